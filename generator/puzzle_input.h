// Reading puzzles as the tool's commands take them: one puzzle a line, from files or
// standard input.
#pragma once

#include <cstdint>
#include <string>

// Blank lines and lines starting with '#' hold no puzzle.
bool IsSkippedLine(const std::string& line);

// Reads one puzzle line: 81 characters, digits with '0' or '.' for an empty cell. Gives an
// empty string, or what is wrong with the line. Lengths and columns count characters, not
// bytes.
std::string ParsePuzzleLine(const std::string& line, uint8_t grid[81]);

// Removes a UTF-8 byte-order mark from the start of a line, as editors on other systems
// write one at the start of a file.
void StripByteOrderMark(std::string& firstLine);

// Why the file at `path` cannot be read: the system's reason ("No such file or directory",
// "Is a directory", "Permission denied"), or an empty string when it can.
std::string ReadableFileProblem(const std::string& path);
