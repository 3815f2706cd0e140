/*
 * Encodes a 32-bit xRGB image as PNG bytes through libpng and hands each chunk to a caller's
 * function. WritePng sets up libpng with callbacks that reach a Writing record. WriteBytes
 * forwards the bytes and marks any refusal. OnError keeps libpng's message and jumps back into
 * Encode, which then returns false. The row buffer belongs to WritePng, so the jump skips no
 * destructor.
 */
#include "generator/print/png_writer.h"

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Shared by the callbacks through libpng's io and error pointers: the caller's write function,
// whether it refused bytes, and the last error message, cut to 127 characters.
struct Writing {
    const std::function<bool(std::string_view)>* write;
    bool refused = false;
    char message[128] = "";
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* writing = static_cast<Writing*>(png_get_io_ptr(png));
    if ((*writing->write)(std::string_view(reinterpret_cast<const char*>(data), length))) return;
    writing->refused = true;
    // png_error does not return: it reaches OnError, which jumps back to the setjmp in Encode.
    png_error(png, "the bytes were not kept");
}

// Nothing is buffered here, so a flush has nothing to do.
void Flush(png_structp) {}

void OnError(png_structp png, png_const_charp message)
{
    auto* writing = static_cast<Writing*>(png_get_error_ptr(png));
    std::snprintf(writing->message, sizeof writing->message, "%s", message);
    // png_longjmp makes setjmp in Encode return 1, so Encode gives false.
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors end the encoding.
void OnWarning(png_structp, png_const_charp) {}

// The encoding proper. libpng reports its errors by a long jump back here, so nothing in
// this function may need a destructor: the row is a plain buffer that the caller owns.
bool Encode(png_structp png, png_infop info, const unsigned char* pixels, int width, int height, int stride, int dpi,
            png_bytep row)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // PNG stores pixels per metre: 300 dpi gives 300 / 0.0254, rounded to 11811.
    const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Each pixel is read as a 32-bit value, so the shifts take red from bits 16-23, green
            // from 8-15 and blue from 0-7 whatever the byte order. The top byte is ignored.
            row[3 * x] = static_cast<png_byte>(source[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(source[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(source[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

std::string WritePng(const unsigned char* pixels, int width, int height, int stride, int dpi,
                     const std::function<bool(std::string_view bytes)>& write)
{
    Writing writing{&write};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writing, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "the PNG encoder could not start";
    }
    png_set_write_fn(png, &writing, WriteBytes, Flush);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    const bool encoded = Encode(png, info, pixels, width, height, stride, dpi, row.data());
    png_destroy_write_struct(&png, &info);
    // A refusal also arrives as a libpng error, so it is tested first, and the error text it
    // raised is not reported.
    if (writing.refused) return {};  // the caller knows why its bytes were not kept
    if (!encoded) return std::string("the PNG could not be encoded: ") + writing.message;
    return {};
}
