#include "generator/grid_text.h"

std::string GridText(const uint8_t cells[81])
{
    std::string text(81, '0');
    for (int i = 0; i < 81; ++i) text[i] = cells[i] <= 9 ? static_cast<char>('0' + cells[i]) : '?';
    return text;
}
