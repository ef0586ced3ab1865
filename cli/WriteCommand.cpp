/*
 * Copyright 2026 Ormix developers
 */

#include "WriteCommand.h"

#include "BarcodeFormat.h"
#include "BitMatrixIO.h"
#include "CharacterSet.h"
#include "GTIN.h"
#include "MultiFormatWriter.h"
#include "PngWriter.h"
#include "SvgWriter.h"
#include "TextEncoder.h"
#include "TextFont.h"
#include "Utf.h"
#include "aztec/AZWriter.h"
#include "oned/ODUPCEANCommon.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <optional>
#include <unistd.h>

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
// The bar height of linear symbols in modules when neither --size nor --scale sets one: a little over half the
// width of an EAN-13 symbol with its quiet zone, as printed.
constexpr int LINEAR_HEIGHT = 60;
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

// --ecc as a percentage of the symbol ("23%"), the form Aztec knows: 0 to 100.
std::optional<int> ParseEccPercent(const std::string& s)
{
    if (s.size() < 2 || s.back() != '%') return std::nullopt;
    const auto percent = ParseInt(s.substr(0, s.size() - 1));
    if (!percent || *percent < 0 || *percent > 100) return std::nullopt;
    return percent;
}

// The human-readable line under a linear symbol: the text with EAN/UPC's check digit added when it was left out,
// and without the characters the font lacks (controls, Code 128's function characters).
std::string HumanReadable(const std::string& text, BarcodeFormat format)
{
    std::string res;
    for (wchar_t c : FromUtf8(text))
        if (c >= 0x20 && c <= 0x7E) res += static_cast<char>(c);
    const bool digits =
        !res.empty() && std::all_of(res.begin(), res.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return res;
    switch (format) {
    case BarcodeFormat::EAN8:
        if (res.size() == 7) res += GTIN::ComputeCheckDigit(res);
        break;
    case BarcodeFormat::EAN13:
        if (res.size() == 12) res += GTIN::ComputeCheckDigit(res);
        break;
    case BarcodeFormat::UPCA:
        if (res.size() == 11) res += GTIN::ComputeCheckDigit(res);
        break;
    case BarcodeFormat::UPCE:
        if (res.size() == 7) res += GTIN::ComputeCheckDigit(OneD::UPCEANCommon::ConvertUPCEtoUPCA(res));
        break;
    default:
        break;
    }
    return res;
}

// The bars with the human-readable line centred below them, its font dots at most `scale` pixels and small enough
// for the line to fit the symbol's width (the image widens for a line that does not fit at one pixel per dot).
BitMatrix WithText(const BitMatrix& bars, const std::string& line, int scale)
{
    if (line.empty()) return bars.copy();
    const int units = TextWidth(line.size(), 1);
    const int dot = std::clamp(bars.width() / units, 1, scale);
    const int textWidth = TextWidth(line.size(), dot);
    const int width = std::max(bars.width(), textWidth + 2 * dot);
    const int gap = std::max(dot, scale);
    BitMatrix res(width, bars.height() + gap + GLYPH_HEIGHT * dot + 2 * dot);
    const int left = (width - bars.width()) / 2;
    for (int y = 0; y < bars.height(); ++y)
        std::memcpy(res.row(y) + left, bars.row(y), static_cast<std::size_t>(bars.width()));
    DrawText(res, line, (width - textWidth) / 2, bars.height() + gap, dot);
    return res;
}

// Each module as a block of `sx` x `sy` pixels: what the writers' own scaling gives for a size of whole multiples,
// drawn a run at a time and a pixel row once per module row.
BitMatrix Scale(const BitMatrix& modules, int sx, int sy)
{
    BitMatrix res(modules.width() * sx, modules.height() * sy);
    const auto rowBytes = static_cast<std::size_t>(res.width());
    for (int my = 0; my < modules.height(); ++my) {
        auto* out = res.row(my * sy);
        for (int mx = 0; mx < modules.width(); ++mx)
            if (modules.get(mx, my)) std::memset(out + mx * sx, 0xFF, static_cast<std::size_t>(sx));
        for (int y = 1; y < sy; ++y) std::memcpy(res.row(my * sy + y), out, rowBytes);
    }
    return res;
}

// EAN/UPC print their digits the usual way: under the two halves of the symbol between longer guard bars, the
// number system digit (EAN-13, UPC-A, UPC-E) left of the start guard, UPC's check digit right of the end guard.
struct EanLayout
{
    std::size_t digits;
    std::vector<double> centres;             // of each digit, in modules from the start of the start guard
    std::vector<std::pair<int, int>> guards; // bar ranges drawn down into the digits' row
};

std::optional<EanLayout> EanLayoutOf(BarcodeFormat format)
{
    const auto half = [](int start, int from, int to) {
        std::vector<double> res;
        for (int i = from; i < to; ++i) res.push_back(start + 7 * i + 3.5);
        return res;
    };
    const auto join = [](std::vector<double> a, const std::vector<double>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    switch (format) {
    case BarcodeFormat::EAN13:
        return EanLayout{13, join({-4}, join(half(3, 0, 6), half(50, 0, 6))), {{0, 3}, {45, 50}, {92, 95}}};
    case BarcodeFormat::EAN8:
        return EanLayout{8, join(half(3, 0, 4), half(36, 0, 4)), {{0, 3}, {31, 36}, {64, 67}}};
    case BarcodeFormat::UPCA:
        return EanLayout{
            12, join(join({-4}, half(3, 1, 6)), join(half(50, 0, 5), {99})), {{0, 10}, {45, 50}, {85, 95}}};
    case BarcodeFormat::UPCE:
        return EanLayout{8, join(join({-4}, half(3, 0, 6)), {55}), {{0, 3}, {45, 51}}};
    default:
        return std::nullopt;
    }
}

// The EAN/UPC digits laid out as above, one font dot per module; nullopt for a line or symbol of another shape.
std::optional<BitMatrix> WithEanText(const BitMatrix& bars, const BitMatrix& modules, const std::string& line,
                                     BarcodeFormat format, int scale)
{
    const auto layout = EanLayoutOf(format);
    if (!layout || line.size() != layout->digits || modules.height() != 1) return std::nullopt;
    int start = 0; // the first pixel of the start guard
    while (start < bars.width() && !bars.get(start, 0)) ++start;
    const auto glyphLeft = [&](double centre) {
        return start + static_cast<int>(std::lround((centre - GLYPH_WIDTH / 2.0) * scale));
    };
    const int minX = glyphLeft(layout->centres.front()) - scale;
    const int maxX = glyphLeft(layout->centres.back()) + (GLYPH_WIDTH + 1) * scale;
    const int padLeft = std::max(0, -minX), width = padLeft + std::max(bars.width(), maxX);
    const int textTop = bars.height() + scale;
    BitMatrix res(width, textTop + (GLYPH_HEIGHT + 2) * scale);
    for (int y = 0; y < bars.height(); ++y)
        std::memcpy(res.row(y) + padLeft, bars.row(y), static_cast<std::size_t>(bars.width()));
    const int guardEnd = textTop + GLYPH_HEIGHT * scale / 2;
    for (auto [from, to] : layout->guards)
        for (int x = start + from * scale; x < std::min(bars.width(), start + to * scale); ++x)
            if (bars.get(x, bars.height() - 1))
                for (int y = bars.height(); y < guardEnd; ++y) res.set(padLeft + x, y);
    for (std::size_t i = 0; i < line.size(); ++i)
        DrawText(res, line.substr(i, 1), padLeft + glyphLeft(layout->centres[i]), textTop, scale);
    return res;
}

// The image with a white border of `margin` pixels.
BitMatrix Pad(const BitMatrix& image, int margin)
{
    BitMatrix res(image.width() + 2 * margin, image.height() + 2 * margin);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(res.row(y + margin) + margin, image.row(y), static_cast<std::size_t>(image.width()));
    return res;
}

// Writes the bytes to the file, or to the standard output for '-'.
bool WriteBytes(const std::string& path, const std::string& bytes)
{
    if (path == "-") {
        std::cout << bytes << std::flush;
        return static_cast<bool>(std::cout);
    }
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    out.close();
    return !out.fail();
}

// An 8-bit binary grey map: set cells black.
std::string ToPgm(const BitMatrix& m)
{
    std::string res = "P5\n" + std::to_string(m.width()) + " " + std::to_string(m.height()) + "\n255\n";
    res.reserve(res.size() + m.cellCount());
    for (std::size_t i = 0; i < m.cellCount(); ++i) res += static_cast<char>(m.data()[i] ? 0 : 255);
    return res;
}

// The text from the command line, or the standard input for '-' (without one trailing line break, which echo and
// here-documents add).
std::optional<std::string> ReadText(const std::string& arg)
{
    if (arg != "-") return arg;
    std::string text(std::istreambuf_iterator<char>(std::cin), {});
    if (std::cin.bad()) return std::nullopt;
    if (text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    else if (text.ends_with("\n"))
        text.pop_back();
    return text;
}

bool IsAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c > 0x7F) return false;
    return true;
}

// "Unexpected charcode" names neither the character nor the set: find the first character the set lacks.
std::string CharsetMessage(const std::string& text, CharacterSet charset)
{
    for (wchar_t c : FromUtf8(text)) {
        try {
            TextEncoder::FromUnicode(std::wstring(1, c), charset);
        } catch (const std::invalid_argument&) {
            char code[16];
            std::snprintf(code, sizeof(code), "U+%04X", static_cast<unsigned>(c));
            return "the character '" + ToUtf8(std::wstring(1, c)) + "' (" + code + ") cannot be written in " +
                   ToString(charset);
        }
    }
    return "Unexpected charcode";
}

} // namespace

std::string WriteUsage()
{
    return "Usage: ormix write --format FORMAT [options] [--] TEXT OUTPUT\n"
           "Writes TEXT (UTF-8; '-' reads it from the standard input) as a barcode symbol to OUTPUT. The\n"
           "extension picks the file type: .png (1-bit grey), .svg, .pgm (8-bit grey map), .txt (text art);\n"
           "'-' prints block characters on a terminal and a PNG image otherwise (see --type).\n"
           "Options:\n"
           "  --format FORMAT   the symbology: QRCode, DataMatrix, Aztec, PDF417, EAN-13, EAN-8, UPC-A, UPC-E,\n"
           "                    Code128, Code39, Code93, Codabar, ITF\n"
           "  --ecc LEVEL       error-correction level 0 (least) to 8 (most); for QR Code also L, M, Q or H,\n"
           "                    for Aztec also the least share of the symbol in percent, e.g. 23%\n"
           "                    (default: the symbology's own: L for QR Code, 33% for Aztec)\n"
           "  --margin N        quiet zone in modules (default: the symbology's own)\n"
           "  --charset NAME    character set of the text in the symbol (e.g. ISO-8859-1, Shift_JIS); default:\n"
           "                    ASCII as it is, any other text as UTF-8 announced by ECI\n"
           "  --scale N         pixels per module (default 4 unless --size is given); linear symbols get bars\n"
           "                    60 modules high\n"
           "  --size WxH        minimum image size in pixels, in whole pixels per module (SVG: its size)\n"
           "  --type TYPE       png, svg, pgm, txt or blocks, whatever the OUTPUT name\n"
           "  --text            linear symbols: the human-readable text under the bars (PNG, PGM, SVG)\n"
           "  --invert          block characters: draw the dark modules (default: the light ones, so that the\n"
           "                    symbol reads on a dark terminal)\n"
           "  --help            this help\n";
}

int RunWriteCommand(const std::vector<std::string>& args)
{
    std::string formatName, type;
    std::optional<int> eccLevel;
    std::optional<int> eccPercent;
    std::optional<int> margin;
    std::optional<int> scale;
    std::optional<CharacterSet> charset;
    bool invert = false;
    bool withText = false;
    int width = 0, height = 0;
    std::vector<std::string> positional;

    if (args.empty()) {
        std::cerr << "ormix write: no format, text or output given\nTry 'ormix write --help' for more information.\n";
        return EXIT_FAILURE_STATUS;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << WriteUsage();
            return EXIT_OK;
        }
        if (arg == "--invert") {
            invert = true;
            continue;
        }
        if (arg == "--text") {
            withText = true;
            continue;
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
                eccPercent = ParseEccPercent(value);
                if (!eccLevel && !eccPercent)
                    return Fail("invalid error-correction level '" + value +
                                "' (0 to 8, L, M, Q, H, or 0% to 100% for Aztec)");
            } else if (arg == "--margin") {
                margin = ParseInt(value);
                if (!margin || *margin < 0) return Fail("invalid margin '" + value + "'");
            } else if (arg == "--charset") {
                charset = CharacterSetFromString(value);
                if (*charset == CharacterSet::Unknown) return Fail("unknown character set '" + value + "'");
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
            } else if (arg == "--type") {
                type = value;
                if (type != "png" && type != "svg" && type != "pgm" && type != "txt" && type != "blocks")
                    return Fail("unknown type '" + value + "' (png, svg, pgm, txt or blocks)");
            } else {
                return Fail("unknown option " + arg);
            }
            continue;
        }
        positional.push_back(arg);
    }

    if (formatName.empty()) return Fail("missing --format");
    if (positional.size() != 2) return Fail("expected TEXT and OUTPUT (see 'ormix write --help')");
    const std::string& output = positional[1];
    if (positional[0] == "-" && output == "-") return Fail("TEXT and OUTPUT cannot both be the standard streams");
    const auto read = ReadText(positional[0]);
    if (!read) return Fail("cannot read the text from the standard input");
    const std::string& text = *read;
    // the library's UTF-8 decoding stops at the first malformed sequence, which would silently shorten the text
    if (ToUtf8(FromUtf8(text)) != text) return Fail("TEXT is not valid UTF-8");

    const BarcodeFormat format = BarcodeFormatFromString(formatName);
    if (format == BarcodeFormat::None) return Fail("unknown format '" + formatName + "'");
    if (eccPercent && format != BarcodeFormat::Aztec)
        return Fail("an error-correction percentage is for Aztec only (" + ToString(format) + ": 0 to 8" +
                    (format == BarcodeFormat::QRCode ? ", L, M, Q or H)" : ")"));

    if (type.empty()) {
        if (output == "-")
            type = isatty(STDOUT_FILENO) ? "blocks" : "png";
        else
            type = Extension(output);
        if (type != "png" && type != "svg" && type != "pgm" && type != "txt")
            return Fail("unknown output type '" + output + "' (.png, .svg, .pgm, .txt or -)");
    }
    if (type == "png" && !CanWritePng()) return Fail("PNG output is not available: built without libpng");

    // By default ASCII goes as it is and any other text as UTF-8 announced by ECI, which every reader reads back
    // exactly (readers guess at unannounced bytes).
    const CharacterSet encoding = charset.value_or(IsAscii(text) ? CharacterSet::Unknown : CharacterSet::UTF_8);
    try {
        MultiFormatWriter writer(format);
        if (eccLevel) writer.setEccLevel(*eccLevel);
        if (margin) writer.setMargin(*margin);
        writer.setEncoding(encoding);
        // A percentage goes to the Aztec writer itself: the multi-format writer knows only the 0..8 scale.
        const auto encode = [&](int w, int h) {
            if (!eccPercent) return writer.encode(text, w, h);
            Aztec::Writer aztec;
            if (encoding != CharacterSet::Unknown) aztec.setEncoding(encoding);
            if (margin) aztec.setMargin(*margin);
            return aztec.setEccPercent(*eccPercent).encode(text, w, h);
        };
        const BitMatrix modules = encode(0, 0); // one pixel per module, the quiet zone included
        const bool linear = modules.height() == 1;
        if (withText && !linear) return Fail("--text is for linear formats only");
        const std::string line = withText ? HumanReadable(text, format) : std::string();
        const int s = scale.value_or(DEFAULT_SCALE);

        if (type == "blocks")
            return WriteBytes(output, ToString(modules, !invert)) ? EXIT_OK : Fail("cannot write " + output);
        if (type == "txt")
            return WriteBytes(output, ToString(modules, 'X', ' ', true, false)) ? EXIT_OK
                                                                                : Fail("cannot write " + output);
        if (type == "svg") {
            const int rowHeight = linear ? LINEAR_HEIGHT : 1;
            const bool sized = (width || height) && !scale;
            const int w = sized ? width : modules.width() * s, h = sized ? height : modules.height() * rowHeight * s;
            return WriteBytes(output, ToSvgImage(modules, w, h, rowHeight, line)) ? EXIT_OK
                                                                                  : Fail("cannot write " + output);
        }

        // Raster images get whole pixels per module: encoding again at the natural size times the scale keeps the
        // writer's layout.
        BitMatrix image;
        if (scale || (width == 0 && height == 0)) {
            const long long w = static_cast<long long>(modules.width()) * s;
            const long long h = static_cast<long long>(linear ? LINEAR_HEIGHT : modules.height()) * s;
            if (w > 65535 || h > 65535) return Fail("the image would exceed 65535 pixels on a side");
            if (width == 0 && height == 0 && format == BarcodeFormat::PDF417) {
                // the PDF417 writer's quiet zone is in pixels, added after scaling: scale the bare symbol
                MultiFormatWriter bareWriter = writer;
                const BitMatrix bare = bareWriter.setMargin(0).encode(text, 0, 0);
                image = Pad(Scale(bare, s, s), (modules.width() - bare.width()) / 2);
            } else if (width == 0 && height == 0)
                image = Scale(modules, s, static_cast<int>(h) / modules.height());
            else
                image = encode(std::max(width, static_cast<int>(w)), std::max(height, static_cast<int>(h)));
        } else {
            const int pixelsPerModule = std::max(1, width / modules.width());
            image = encode(width, height ? height : linear ? LINEAR_HEIGHT * pixelsPerModule : 0);
        }
        if (!line.empty()) {
            const int pixelsPerModule = std::max(1, image.width() / modules.width());
            auto ean = WithEanText(image, modules, line, format, pixelsPerModule);
            image = ean ? std::move(*ean) : WithText(image, line, pixelsPerModule);
        }
        if (type == "png") {
            const std::string error = WritePng(image, output);
            return error.empty() ? EXIT_OK : Fail(error);
        }
        return WriteBytes(output, ToPgm(image)) ? EXIT_OK : Fail("cannot write " + output);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory (is --size too large?)");
    } catch (const std::invalid_argument& e) {
        return Fail(std::string(e.what()) == "Unexpected charcode" ? CharsetMessage(text, encoding) : e.what());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

} // namespace Ormix::Cli
