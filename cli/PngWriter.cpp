/*
 * Copyright 2026 Ormix developers
 */

#include "PngWriter.h"

#include <cstdio>
#include <cstring>
#include <vector>

#ifdef ORMIX_HAVE_PNG
#include <png.h>
#include <zlib.h>
#endif

namespace Ormix::Cli {

#ifdef ORMIX_HAVE_PNG

bool CanWritePng() { return true; }

namespace {

struct PngFile
{
    std::FILE* file = nullptr;
    bool owned = true;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile()
    {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file && owned) std::fclose(file);
    }
};

// libpng reports errors by longjmp; keep the message for the caller.
void OnError(png_structp png, png_const_charp message)
{
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text) *text = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Everything between setjmp and a possible longjmp lives here, with no objects that need destruction.
bool Encode(png_structp png, png_infop info, std::FILE* file, png_bytep* rows, png_uint_32 width, png_uint_32 height)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Each row as its difference to the row above: the repeated rows of a scaled symbol become zeros, which
    // run-length matching packs at a fraction of the cost of the default search
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::string WritePng(const BitMatrix& matrix, const std::string& path)
{
    if (matrix.width() <= 0 || matrix.height() <= 0) return "empty image";
    // One bit per pixel (1 = white), eight pixels to a byte from the most significant bit: a sixth of the work for
    // libpng and zlib of an 8-bit image, which its filter heuristics scan byte by byte. A row equal to the one above
    // (every row of a scaled symbol but the first of each module) shares its packed bytes.
    const std::size_t width = static_cast<std::size_t>(matrix.width());
    const std::size_t stride = (width + 7) / 8;
    std::vector<png_byte> pixels;
    std::vector<png_bytep> rows(static_cast<std::size_t>(matrix.height()));
    std::vector<std::size_t> offsets(rows.size());
    for (int y = 0; y < matrix.height(); ++y) {
        const auto* cells = matrix.row(y);
        if (y > 0 && std::memcmp(cells, matrix.row(y - 1), width) == 0) {
            offsets[static_cast<std::size_t>(y)] = offsets[static_cast<std::size_t>(y) - 1];
            continue;
        }
        offsets[static_cast<std::size_t>(y)] = pixels.size();
        pixels.resize(pixels.size() + stride, 0);
        png_bytep row = &pixels[pixels.size() - stride];
        for (std::size_t x = 0; x < width; ++x) row[x >> 3] |= static_cast<png_byte>((cells[x] ? 0 : 0x80) >> (x & 7));
    }
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = pixels.data() + offsets[y];

    std::string error;
    PngFile f;
    f.owned = path != "-";
    f.file = f.owned ? std::fopen(path.c_str(), "wb") : stdout;
    if (!f.file) return "cannot open " + path + " for writing";
    f.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    if (!f.png) return "libpng initialisation failed";
    f.info = png_create_info_struct(f.png);
    if (!f.info) return "libpng initialisation failed";
    if (!Encode(f.png, f.info, f.file, rows.data(), static_cast<png_uint_32>(matrix.width()),
                static_cast<png_uint_32>(matrix.height())))
        return error.empty() ? "libpng error" : error;
    if (std::fflush(f.file) != 0) return f.owned ? "cannot write " + path : "cannot write to the standard output";
    return {};
}

#else

bool CanWritePng() { return false; }

std::string WritePng(const BitMatrix&, const std::string&)
{
    return "PNG output is not available: built without libpng";
}

#endif

} // namespace Ormix::Cli
