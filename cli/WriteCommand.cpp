/*
 * Copyright 2026 Ormix developers
 */

#include "WriteCommand.h"

#include "BarcodeFormat.h"
#include "BitMatrixIO.h"
#include "CharacterSet.h"
#include "MultiFormatWriter.h"
#include "PngWriter.h"
#include "Utf.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>

namespace Ormix::Cli {

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILURE_STATUS = 2;

int Fail(const std::string& message)
{
    std::cerr << "ormix write: " << message << "\n";
    return EXIT_FAILURE_STATUS;
}

std::optional<int> ParseInt(const std::string& s)
{
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::string Extension(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    for (auto& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
}

// Pixels per module when neither --size nor --scale is given: enough for phone cameras and image readers.
constexpr int DEFAULT_SCALE = 4;
// A bound on --scale far beyond any print use, so that the pixel count stays well within memory.
constexpr int MAX_SCALE = 100;

// --ecc on the writer's 0 (least) to 8 (most) scale; QR Code's letters L, M, Q and H stand for 2, 4, 6 and 8.
std::optional<int> ParseEccLevel(const std::string& s)
{
    if (s.size() != 1) return std::nullopt;
    switch (s[0]) {
    case 'L':
    case 'l':
        return 2;
    case 'M':
    case 'm':
        return 4;
    case 'Q':
    case 'q':
        return 6;
    case 'H':
    case 'h':
        return 8;
    }
    if (s[0] >= '0' && s[0] <= '8') return s[0] - '0';
    return std::nullopt;
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    return !out.fail();
}

} // namespace

std::string WriteUsage()
{
    return "Usage: ormix write --format FORMAT [options] [--] TEXT OUTPUT\n"
           "Writes TEXT (UTF-8) as a barcode symbol to OUTPUT; the extension picks the file type:\n"
           "  .png (8-bit grey), .svg, .pgm (8-bit grey map), .txt (text art); '-' prints block characters.\n"
           "Options:\n"
           "  --format FORMAT   the symbology (QRCode)\n"
           "  --ecc LEVEL       error-correction level 0 (least) to 8 (most); for QR Code also L, M, Q or H\n"
           "                    (default: the symbology's own, L for QR Code)\n"
           "  --margin N        quiet zone in modules (default 4)\n"
           "  --charset NAME    character set of the text in the symbol, announced by ECI (e.g. UTF-8,\n"
           "                    ISO-8859-1, Shift_JIS; default: ISO-8859-1 without ECI)\n"
           "  --scale N         pixels per module of PNG and PGM images (default 4 unless --size is given)\n"
           "  --size WxH        minimum image size in pixels, in whole pixels per module\n"
           "  --help            this help\n";
}

int RunWriteCommand(const std::vector<std::string>& args)
{
    std::string formatName;
    std::optional<int> eccLevel;
    std::optional<int> margin;
    std::optional<int> scale;
    CharacterSet charset = CharacterSet::Unknown;
    int width = 0, height = 0;
    std::vector<std::string> positional;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << WriteUsage();
            return EXIT_OK;
        }
        if (arg == "--") { // the rest are TEXT and OUTPUT, even when they start with dashes
            positional.insert(positional.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            if (i + 1 >= args.size()) return Fail("option " + arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--format") {
                formatName = value;
            } else if (arg == "--ecc") {
                eccLevel = ParseEccLevel(value);
                if (!eccLevel) return Fail("invalid error-correction level '" + value + "' (0 to 8, or L, M, Q, H)");
            } else if (arg == "--margin") {
                margin = ParseInt(value);
                if (!margin || *margin < 0) return Fail("invalid margin '" + value + "'");
            } else if (arg == "--charset") {
                charset = CharacterSetFromString(value);
                if (charset == CharacterSet::Unknown) return Fail("unknown character set '" + value + "'");
            } else if (arg == "--scale") {
                scale = ParseInt(value);
                if (!scale || *scale < 1 || *scale > MAX_SCALE)
                    return Fail("invalid scale '" + value + "' (1 to " + std::to_string(MAX_SCALE) + ")");
            } else if (arg == "--size") {
                const auto x = value.find_first_of("xX");
                const auto w = x == std::string::npos ? std::nullopt : ParseInt(value.substr(0, x));
                const auto h = x == std::string::npos ? std::nullopt : ParseInt(value.substr(x + 1));
                if (!w || !h || *w < 0 || *h < 0) return Fail("invalid size '" + value + "' (WxH)");
                width = *w, height = *h;
            } else {
                return Fail("unknown option " + arg);
            }
            continue;
        }
        positional.push_back(arg);
    }

    if (formatName.empty()) return Fail("missing --format");
    if (positional.size() != 2) return Fail("expected TEXT and OUTPUT (see 'ormix write --help')");
    const std::string& text = positional[0];
    const std::string& output = positional[1];
    // the library's UTF-8 decoding stops at the first malformed sequence, which would silently shorten the text
    if (ToUtf8(FromUtf8(text)) != text) return Fail("TEXT is not valid UTF-8");

    const BarcodeFormat format = BarcodeFormatFromString(formatName);
    if (format == BarcodeFormat::None) return Fail("unknown format '" + formatName + "'");

    const std::string ext = output == "-" ? "-" : Extension(output);
    if (ext != "-" && ext != "png" && ext != "svg" && ext != "pgm" && ext != "txt")
        return Fail("unknown output type '" + output + "' (.png, .svg, .pgm, .txt or -)");
    if (ext == "png" && !CanWritePng()) return Fail("PNG output is not available: built without libpng");

    try {
        MultiFormatWriter writer(format);
        if (eccLevel) writer.setEccLevel(*eccLevel);
        if (margin) writer.setMargin(*margin);
        writer.setEncoding(charset);
        BitMatrix matrix = writer.encode(text, width, height);
        // Raster images get whole pixels per module (encoding again at the natural size times the scale keeps the
        // writer's layout); SVG and text art stay one unit per module.
        const bool raster = ext == "png" || ext == "pgm";
        if (raster && (scale || (width == 0 && height == 0))) {
            const int s = scale.value_or(DEFAULT_SCALE);
            const auto w = static_cast<long long>(matrix.width()) * s, h = static_cast<long long>(matrix.height()) * s;
            if (w > 65535 || h > 65535) return Fail("the image would exceed 65535 pixels on a side");
            matrix = writer.encode(text, std::max(width, static_cast<int>(w)), std::max(height, static_cast<int>(h)));
        }

        if (ext == "-") {
            std::cout << ToString(matrix, false) << std::flush;
            return std::cout ? EXIT_OK : Fail("cannot write to the standard output");
        }
        if (ext == "png") {
            const std::string error = WritePng(matrix, output);
            return error.empty() ? EXIT_OK : Fail(error);
        }
        if (ext == "pgm") {
            // SaveAsPBM does not report a file it cannot open
            if (!std::ofstream(output, std::ios::binary)) return Fail("cannot open " + output + " for writing");
            SaveAsPBM(matrix, output, 0);
            return EXIT_OK;
        }
        const std::string content = ext == "svg" ? ToSVG(matrix) : ToString(matrix, 'X', ' ', true, false);
        return WriteText(output, content) ? EXIT_OK : Fail("cannot write " + output);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory (is --size too large?)");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

} // namespace Ormix::Cli
