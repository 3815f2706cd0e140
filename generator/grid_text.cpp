/*
 * Turns 81 cell bytes into the characters '0' to '9', any byte above 9 becoming '?', appended in
 * place.
 */
#include "generator/grid_text.h"

void AppendGridText(std::string& text, const uint8_t cells[81])
{
    const size_t at = text.size();
    text.resize(at + 81);
    char* out = text.data() + at;
    for (int i = 0; i < 81; ++i) out[i] = cells[i] <= 9 ? static_cast<char>('0' + cells[i]) : '?';
}

std::string GridText(const uint8_t cells[81])
{
    std::string text;
    AppendGridText(text, cells);
    return text;
}
