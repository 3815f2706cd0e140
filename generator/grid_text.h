// How the tool writes a grid: 81 characters, row by row, '0' for an empty cell, and '?' for
// a byte that no cell can hold (a damaged record). Every command prints grids so, and reads
// them back (puzzle_input.h).
#pragma once

#include <cstdint>
#include <string>

std::string GridText(const uint8_t cells[81]);
// The same, added to the end of `text`.
void AppendGridText(std::string& text, const uint8_t cells[81]);
