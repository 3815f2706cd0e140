// PNG files of printed pages, written with libpng: cairo's own writer records no
// resolution, so a page would print at the wrong size.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Encodes an image of `width` by `height` pixels whose rows, `stride` bytes apart, hold
// 32-bit xRGB pixels in the machine's byte order (cairo's RGB24), as an 8-bit RGB PNG that
// says `dpi` pixels per inch. The bytes go to `write` as they are made; a false from it
// stops the encoding. Gives what went wrong, or an empty string.
std::string WritePng(const unsigned char* pixels, int width, int height, int stride, int dpi,
                     const std::function<bool(std::string_view bytes)>& write);
