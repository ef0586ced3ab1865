/*
 * Copyright 2026 Ormix developers
 */
#include "ImageLoader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <new>

#ifdef ORMIX_HAVE_PNG
#include <png.h>
#endif
#ifdef ORMIX_HAVE_JPEG
#include <jpeglib.h>
#endif

namespace Ormix::Cli {

namespace {

// Checks the declared size before any pixel memory is allocated.
bool CheckSize(std::uint64_t width, std::uint64_t height, int channels, std::uint64_t maxPixels, std::string& error)
{
    if (width == 0 || height == 0) {
        error = "image has no pixels";
        return false;
    }
    if (width > MaxImageSide || height > MaxImageSide) {
        error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " exceeds the maximum of " +
                std::to_string(MaxImageSide) + " pixels per side";
        return false;
    }
    if (width * height > maxPixels) {
        error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " exceeds the limit of " +
                std::to_string(maxPixels) + " pixels (see --max-pixels)";
        return false;
    }
    if (width * height * channels > MaxImageBytes) {
        error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " needs too much memory";
        return false;
    }
    return true;
}

// Transparent pixels (the background of many generated images) become white, as they look on a page; the alpha
// channel then says fully opaque.
void CompositeOntoWhite(LoadedImage& image)
{
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const unsigned a = image.pixels[i + 3];
        for (int c = 0; c < 3; ++c)
            image.pixels[i + c] = static_cast<std::uint8_t>((image.pixels[i + c] * a + 255 * (255 - a) + 127) / 255);
        image.pixels[i + 3] = 255;
    }
}

bool Allocate(LoadedImage& image, int width, int height, ImageFormat format, std::string& error)
{
    try {
        image.pixels.assign(static_cast<std::size_t>(width) * height * pixelStrideOf(format), 0);
    } catch (const std::bad_alloc&) {
        error = "out of memory for a " + std::to_string(width) + "x" + std::to_string(height) + " image";
        return false;
    }
    image.width = width;
    image.height = height;
    image.format = format;
    return true;
}

#ifdef ORMIX_HAVE_PNG
struct PngReader
{
    const std::vector<std::uint8_t>& data;
    std::size_t pos = 0;
    bool truncated = false;
    char message[200] = {};
};

void PngRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
    if (r->data.size() - r->pos < length) {
        r->truncated = true;
        png_error(png, "truncated");
    }
    std::memcpy(out, r->data.data() + r->pos, length);
    r->pos += length;
}

void PngError(png_structp png, png_const_charp msg)
{
    auto* r = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(r->message, sizeof(r->message), "%s", msg);
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

bool DecodePng(const std::vector<std::uint8_t>& data, LoadedImage& image, std::string& error, std::uint64_t maxPixels)
{
    PngReader reader{data};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, PngError, PngWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    // Everything below may longjmp back here: keep no C++ objects with destructors alive across calls.
    std::vector<png_bytep>* volatile rows = nullptr; // volatile: it changes between setjmp and a longjmp
    if (setjmp(png_jmpbuf(png))) {
        delete rows;
        png_destroy_read_struct(&png, &info, nullptr);
        error = reader.truncated ? "truncated PNG" : std::string("corrupt PNG: ") + reader.message;
        return false;
    }
    png_set_read_fn(png, &reader, PngRead);
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff); // the size is checked below, with a clearer message
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    png_size_t fileRowBytes = png_get_rowbytes(png, info); // before the transformations below

    // Normalize to 8-bit grey, RGB or RGBA.
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA ||
        (colorType == PNG_COLOR_TYPE_GRAY && png_get_valid(png, info, PNG_INFO_tRNS)))
        png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    int channels = png_get_channels(png, info);
    ImageFormat format = channels == 1 ? ImageFormat::Lum : channels == 3 ? ImageFormat::RGB : ImageFormat::RGBA;
    // Deflate compresses at most 1032:1: a file too short for the declared rows (each with its filter byte) is
    // refused before gigabytes of pixel memory are allocated for a header of a few bytes.
    bool tooShort = std::uint64_t(height) * (fileRowBytes + 1) / 1032 > data.size();
    if (channels == 2 || channels > 4 || !CheckSize(width, height, channels, maxPixels, error) || tooShort ||
        !Allocate(image, static_cast<int>(width), static_cast<int>(height), format, error)) {
        if (tooShort && error.empty()) error = "truncated PNG";
        if (error.empty()) error = "unsupported PNG pixel layout";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    rows = new std::vector<png_bytep>(height); // a longjmp from here on frees it above
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = image.pixels.data() + static_cast<std::size_t>(y) * width * channels;
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    delete rows;
    png_destroy_read_struct(&png, &info, nullptr);
    if (channels == 4) CompositeOntoWhite(image);
    return true;
}
#endif

#ifdef ORMIX_HAVE_JPEG
struct JpegError
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings = 0;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    // a warning (level -1) such as premature end of data: libjpeg fills the rest with grey, which is a broken image
    if (level < 0) {
        auto* err = reinterpret_cast<JpegError*>(cinfo->err);
        if (err->warnings++ == 0) (*cinfo->err->format_message)(cinfo, err->message);
    }
}

bool DecodeJpeg(const std::vector<std::uint8_t>& data, LoadedImage& image, std::string& error, std::uint64_t maxPixels)
{
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegEmitMessage;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        error = std::string("corrupt JPEG: ") + err.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    // CMYK and YCCK (Adobe) images cannot be converted to RGB by libjpeg: they are read as CMYK and converted here
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (cinfo.num_components == 1)
        cinfo.out_color_space = JCS_GRAYSCALE;
    else
        cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // check the declared size before libjpeg allocates its buffers
    if (!CheckSize(cinfo.image_width, cinfo.image_height, cinfo.num_components == 1 ? 1 : 3, maxPixels, error)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // A Huffman-coded scan spends at least one bit on each block of its components (the DC code), so a file
    // holds at least blocks / 8 bytes for its component of fewest blocks; arithmetic coding is given 64 times
    // that. A header declaring more is refused before libjpeg allocates buffers for the whole image (progressive
    // images keep every coefficient, 2 bytes per sample) and before the pixels are: memory stays bounded by the
    // file size.
    std::uint64_t fewestBlocks = std::numeric_limits<std::uint64_t>::max();
    for (int c = 0; c < cinfo.num_components; ++c)
        fewestBlocks = std::min(fewestBlocks, std::uint64_t(cinfo.comp_info[c].width_in_blocks) *
                                                  cinfo.comp_info[c].height_in_blocks);
    if (fewestBlocks > std::uint64_t(data.size()) * 8 * (cinfo.arith_code ? 64 : 1)) {
        jpeg_destroy_decompress(&cinfo);
        error = "truncated JPEG";
        return false;
    }
    jpeg_start_decompress(&cinfo);
    ImageFormat format = cinfo.output_components == 1 ? ImageFormat::Lum : ImageFormat::RGB;
    if (!Allocate(image, static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), format, error)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Adobe writes CMYK inverted (0 = full ink); without its marker the values are taken as they are
    const bool adobeInverted = cinfo.saw_Adobe_marker;
    std::vector<JSAMPLE> cmykRow(cmyk ? static_cast<std::size_t>(cinfo.output_width) * 4 : 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.pixels.data() + static_cast<std::size_t>(cinfo.output_scanline) * cinfo.output_width *
                                                 (cmyk ? 3 : cinfo.output_components);
        if (!cmyk) {
            jpeg_read_scanlines(&cinfo, &row, 1);
            continue;
        }
        JSAMPROW in = cmykRow.data();
        jpeg_read_scanlines(&cinfo, &in, 1);
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
            unsigned k = adobeInverted ? in[4 * x + 3] : 255 - in[4 * x + 3];
            for (int c = 0; c < 3; ++c) {
                unsigned v = adobeInverted ? in[4 * x + c] : 255 - in[4 * x + c];
                row[3 * x + c] = static_cast<JSAMPLE>((v * k + 127) / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (err.warnings && std::strstr(err.message, "Premature end")) {
        error = "truncated JPEG";
        return false;
    }
    return true;
}
#endif

// A small PNM parser: P1 (ASCII bitmap), P2 (ASCII grey), P3 (ASCII RGB), P4 (binary bitmap), P5 (binary grey),
// P6 (binary RGB), maxval up to 65535.
class PnmParser
{
    const std::vector<std::uint8_t>& _data;
    std::size_t _pos = 2;

    void skipSpaceAndComments()
    {
        while (_pos < _data.size()) {
            if (_data[_pos] == '#')
                while (_pos < _data.size() && _data[_pos] != '\n') ++_pos;
            else if (std::isspace(_data[_pos]))
                ++_pos;
            else
                break;
        }
    }

public:
    explicit PnmParser(const std::vector<std::uint8_t>& data) : _data(data) {}

    // An ASCII decimal number; false at the end of the data or on a non-digit.
    bool number(std::uint64_t& v, bool singleDigit = false)
    {
        skipSpaceAndComments();
        if (_pos >= _data.size() || !std::isdigit(_data[_pos])) return false;
        v = 0;
        do {
            v = v * 10 + (_data[_pos++] - '0');
            if (v > 0xFFFFFFFFu) return false;
        } while (!singleDigit && _pos < _data.size() && std::isdigit(_data[_pos]));
        return true;
    }

    bool parse(LoadedImage& image, std::string& error, std::uint64_t maxPixels)
    {
        char type = static_cast<char>(_data[1]);
        bool bitmap = type == '1' || type == '4';
        int channels = (type == '3' || type == '6') ? 3 : 1;
        bool ascii = type <= '3';

        std::uint64_t width, height, maxval = 1;
        if (!number(width) || !number(height) || (!bitmap && !number(maxval))) {
            error = _pos >= _data.size() ? "truncated PNM header" : "corrupt PNM header";
            return false;
        }
        if (maxval == 0 || maxval > 65535) {
            error = "corrupt PNM header: maxval " + std::to_string(maxval);
            return false;
        }
        if (!CheckSize(width, height, channels, maxPixels, error)) return false;
        int w = static_cast<int>(width), h = static_cast<int>(height);

        // Refuse a file too short for its declared size before allocating the pixels: a header of a few bytes
        // must not cost gigabytes. Every ASCII sample takes at least one byte.
        std::size_t samples = static_cast<std::size_t>(width) * height * channels;
        std::size_t bytesPerSample = maxval > 255 ? 2 : 1;
        std::size_t needed = ascii    ? samples
                             : bitmap ? (static_cast<std::size_t>(w) + 7) / 8 * h
                                      : samples * bytesPerSample;
        std::size_t dataStart = ascii ? _pos : _pos + 1; // one whitespace character ends a binary header
        if (dataStart > _data.size() || _data.size() - dataStart < needed) {
            error = "truncated PNM";
            return false;
        }
        if (!Allocate(image, w, h, channels == 3 ? ImageFormat::RGB : ImageFormat::Lum, error)) return false;

        auto scale = [maxval](std::uint64_t v) {
            return static_cast<std::uint8_t>(std::min<std::uint64_t>(v, maxval) * 255 / maxval);
        };
        std::size_t count = image.pixels.size();
        if (ascii) {
            for (std::size_t i = 0; i < count; ++i) {
                std::uint64_t v;
                if (!number(v, bitmap)) {
                    error = _pos >= _data.size() ? "truncated PNM" : "corrupt PNM data";
                    return false;
                }
                image.pixels[i] = bitmap ? (v ? 0 : 255) : scale(v);
            }
            return true;
        }

        ++_pos; // exactly one whitespace character ends the header of the binary formats
        if (bitmap) {
            std::size_t rowBytes = (static_cast<std::size_t>(w) + 7) / 8;
            if (_pos > _data.size() || _data.size() - _pos < rowBytes * h) {
                error = "truncated PNM";
                return false;
            }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    bool black = (_data[_pos + y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
                    image.pixels[static_cast<std::size_t>(y) * w + x] = black ? 0 : 255;
                }
            return true;
        }
        if (_pos > _data.size() || (_data.size() - _pos) / bytesPerSample < count) {
            error = "truncated PNM";
            return false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            std::uint64_t v =
                bytesPerSample == 2 ? (_data[_pos + 2 * i] << 8) | _data[_pos + 2 * i + 1] : _data[_pos + i];
            image.pixels[i] = scale(v);
        }
        return true;
    }
};

} // namespace

bool DecodeImage(const std::vector<std::uint8_t>& data, LoadedImage& image, std::string& error, std::uint64_t maxPixels)
{
    image = {};
    error.clear();
    if (data.empty()) {
        error = "empty file";
        return false;
    }
    static const std::uint8_t pngMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() >= 8 && std::memcmp(data.data(), pngMagic, 8) == 0) {
#ifdef ORMIX_HAVE_PNG
        return DecodePng(data, image, error, maxPixels);
#else
        error = "PNG support not built in (libpng was not found)";
        return false;
#endif
    }
    if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
#ifdef ORMIX_HAVE_JPEG
        return DecodeJpeg(data, image, error, maxPixels);
#else
        error = "JPEG support not built in (libjpeg was not found)";
        return false;
#endif
    }
    if (data.size() >= 2 && data[0] == 'P' && data[1] >= '1' && data[1] <= '6')
        return PnmParser(data).parse(image, error, maxPixels);

    error = "not a PNG, JPEG or PNM image";
    return false;
}

bool ReadStream(std::istream& in, std::vector<std::uint8_t>& data, std::uint64_t maxBytes)
{
    data.clear();
    constexpr std::size_t Chunk = 1 << 20;
    while (in) {
        if (data.size() > maxBytes) return false;
        std::size_t old = data.size();
        if (old + Chunk > data.capacity()) {
            // grow by doubling; the step that would pass half the limit goes to the limit at once, so that the
            // buffer is never copied into one beyond it
            std::uint64_t capacity = 2 * std::uint64_t(data.capacity()) + Chunk;
            if (2 * capacity > maxBytes) capacity = maxBytes + Chunk;
            data.reserve(static_cast<std::size_t>(capacity));
        }
        data.resize(old + Chunk);
        in.read(reinterpret_cast<char*>(data.data() + old), Chunk);
        data.resize(old + static_cast<std::size_t>(in.gcount()));
    }
    return data.size() <= maxBytes;
}

bool LoadImage(const std::string& path, LoadedImage& image, std::string& error, std::uint64_t maxPixels)
{
    std::vector<std::uint8_t> data;
    try {
        if (path == "-") {
            if (!ReadStream(std::cin, data, MaxFileBytes)) {
                error = "file too large";
                return false;
            }
        } else {
            std::error_code ec;
            if (std::filesystem::is_directory(path, ec)) {
                error = "is a directory";
                return false;
            }
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                error = std::strerror(errno);
                return false;
            }
            // a device such as /dev/zero has no size: the read itself stops at the limit
            auto size = std::filesystem::file_size(path, ec);
            if ((!ec && size > MaxFileBytes) || !ReadStream(in, data, MaxFileBytes)) {
                error = "file too large";
                return false;
            }
            if (in.bad()) {
                error = "read error";
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        error = "file too large";
        return false;
    }
    return DecodeImage(data, image, error, maxPixels);
}

} // namespace Ormix::Cli
