/*
 * Copyright 2026 Ormix developers
 */
// The C interface of the WebAssembly module. The ES module wrapper (ormix.mjs) passes pixels in the module's
// memory and the options as "name=value" lines, and receives JSON text, which keeps the glue small: no binding
// library, one string per call. Every exception of the library is caught here and returned as {"error": ...}.
#include "Barcode.h"
#include "ECI.h"
#include "Json.h"
#include "ReadBarcode.h"
#include "Version.h"

#ifndef ORMIX_WASM_READ_ONLY
#include "BitMatrixIO.h"
#include "MultiFormatWriter.h"
#endif

#include <charconv>
#include <cstdint>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
// extern "C" keeps the function names unmangled so that the wrapper can find them, and
// EMSCRIPTEN_KEEPALIVE stops the linker from dropping functions that no C++ code calls. The other
// branch lets the same source build with a native compiler.
#define ORMIX_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define ORMIX_EXPORT extern "C"
#endif

using namespace Ormix;
using Ormix::Cli::JsonString;

namespace {

// The answer of the last call; the wrapper copies it out before the next call.
std::string g_answer;

// Deriving from std::invalid_argument makes Answer report a bad option as "RangeError", the same
// kind as other invalid arguments.
struct OptionError : std::invalid_argument
{
    using std::invalid_argument::invalid_argument;
};

// Accepts a whole decimal integer with min and max included; anything else throws, with the
// permitted range in the message.
int ParseInt(std::string_view name, std::string_view value, int min, int max)
{
    int v = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // from_chars stops at the first character that is not part of the number, so comparing ptr
    // with the end rejects "12px". Empty text and values too large for int are reported through
    // ec.
    if (ec != std::errc() || ptr != value.data() + value.size() || v < min || v > max)
        throw OptionError("Invalid option " + std::string(name) + ": " + std::string(value) + " (an integer from " +
                          std::to_string(min) + " to " + std::to_string(max) + ")");
    return v;
}

// The accepted values are 0 and 1; words such as "true" throw, with the range 0 to 1 in the
// message.
bool ParseBool(std::string_view name, std::string_view value) { return ParseInt(name, value, 0, 1) == 1; }

// Compares value with the names in order, case-sensitively. N is deduced from the array, so a
// table can grow without a separate count.
template <typename E, std::size_t N>
E ParseChoice(std::string_view name, std::string_view value, const std::pair<const char*, E> (&choices)[N])
{
    std::string names;
    for (const auto& [n, e] : choices) {
        if (value == n) return e;
        // Collects the names passed so far. The list is complete when the loop ends without a
        // match, which is the one case where it is used.
        names += (names.empty() ? "" : ", ") + std::string(n);
    }
    throw OptionError("Invalid option " + std::string(name) + ": " + std::string(value) + " (one of " + names + ")");
}

// Calls f(name, value) for every "name=value" line of text.
template <typename F>
void ForEachOption(std::string_view text, F f)
{
    while (!text.empty()) {
        auto nl = text.find('\n');
        auto line = text.substr(0, nl);
        // The last line may lack a newline. Then nl is npos, and npos + 1 wraps to 0, so substr
        // would return the whole text again and the loop would never end; an empty view ends it
        // instead.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // Lets the text end in a newline or contain blank lines.
        if (line.empty()) continue;
        // Splits at the first '=', so a value may itself contain one: "a=b=c" gives "a" and "b=c".
        // An empty name is passed on, and both callers reject it as an unknown option.
        auto eq = line.find('=');
        if (eq == std::string_view::npos) throw OptionError("Invalid option line: " + std::string(line));
        f(line.substr(0, eq), line.substr(eq + 1));
    }
}

// Starts from the defaults of ReaderOptions and changes what the text names, so empty text leaves
// them as they are. Names and choices are case-sensitive, and a misspelt name throws instead of
// being ignored.
ReaderOptions ParseReaderOptions(std::string_view text)
{
    static constexpr std::pair<const char*, Binarizer> binarizers[] = {{"Hybrid", Binarizer::Hybrid},
                                                                       {"GlobalHistogram", Binarizer::GlobalHistogram},
                                                                       {"Threshold127", Binarizer::Threshold127},
                                                                       {"ThresholdZero", Binarizer::ThresholdZero}};
    static constexpr std::pair<const char*, EanAddOnMode> addOns[] = {
        {"Off", EanAddOnMode::Off}, {"Optional", EanAddOnMode::Optional}, {"Mandatory", EanAddOnMode::Mandatory}};
    static constexpr std::pair<const char*, TextMode> textModes[] = {{"Plain", TextMode::Plain},
                                                                     {"WithECI", TextMode::WithECI},
                                                                     {"HumanReadable", TextMode::HumanReadable},
                                                                     {"Hex", TextMode::Hex},
                                                                     {"Escaped", TextMode::Escaped}};
    ReaderOptions o;
    // The ranges given to ParseInt also protect the narrowing casts: 255 is the largest value of a
    // uint8_t and 65535 that of a uint16_t, so a larger number is reported and not wrapped. When
    // raising a limit, check the type of the cast too.
    ForEachOption(text, [&](std::string_view name, std::string_view v) {
        if (name == "formats")
            o.formats(BarcodeFormatsFromString(v));
        else if (name == "thoroughSearch")
            o.thoroughSearch(ParseBool(name, v));
        else if (name == "scanRotated")
            o.scanRotated(ParseBool(name, v));
        else if (name == "scanInverted")
            o.scanInverted(ParseBool(name, v));
        else if (name == "useDownscaling")
            o.useDownscaling(ParseBool(name, v));
        else if (name == "pureSymbol")
            o.pureSymbol(ParseBool(name, v));
        else if (name == "code39FullAscii")
            o.code39FullAscii(ParseBool(name, v));
        else if (name == "code39CheckDigit")
            o.code39CheckDigit(ParseBool(name, v));
        else if (name == "itfCheckDigit")
            o.itfCheckDigit(ParseBool(name, v));
        else if (name == "codabarStartStop")
            o.codabarStartStop(ParseBool(name, v));
        else if (name == "reportErrors")
            o.reportErrors(ParseBool(name, v));
        else if (name == "downscaleFactor")
            o.downscaleFactor(static_cast<std::uint8_t>(ParseInt(name, v, 2, 4)));
        else if (name == "downscaleLimit")
            o.downscaleLimit(static_cast<std::uint16_t>(ParseInt(name, v, 0, 65535)));
        else if (name == "minLineMatches")
            o.minLineMatches(static_cast<std::uint8_t>(ParseInt(name, v, 0, 255)));
        else if (name == "maxSymbols")
            o.maxSymbols(static_cast<std::uint8_t>(ParseInt(name, v, 0, 255)));
        else if (name == "binarizer")
            o.binarizer(ParseChoice(name, v, binarizers));
        else if (name == "eanAddOn")
            o.eanAddOn(ParseChoice(name, v, addOns));
        else if (name == "textMode")
            o.textMode(ParseChoice(name, v, textModes));
        else if (name == "characterSet") {
            auto cs = CharacterSetFromString(v);
            // Unknown is a legitimate choice when the value is empty or spells "Unknown". For
            // other text it means that the name was not recognised, which would otherwise go
            // unnoticed.
            if (cs == CharacterSet::Unknown && !v.empty() && v != "Unknown")
                throw OptionError("Invalid option characterSet: " + std::string(v));
            o.characterSet(cs);
        } else
            throw OptionError("Unknown option " + std::string(name));
    });
    return o;
}

void AppendHex(std::ostringstream& out, const ByteArray& bytes)
{
    static const char hex[] = "0123456789abcdef";
    out << '"';
    // Writes the high four bits first, always two digits per byte, so 0x0A becomes "0a" and no
    // bytes give an empty JSON string.
    for (auto b : bytes) out << hex[b >> 4] << hex[b & 0xF];
    out << '"';
}

const char* ErrorKind(const Error& e)
{
    // Whatever is neither Format nor Checksum ends up as "Unsupported", even an object holding no
    // error. AppendResult therefore tests the error before calling this.
    return e.type() == Error::Format ? "Format" : e.type() == Error::Checksum ? "Checksum" : "Unsupported";
}

// Writes one result as a JSON object in a single pass. JsonString supplies the quotes around its
// text, so the pieces here add none for those values; literal names such as the corners and the
// error type are quoted by hand.
void AppendResult(std::ostringstream& out, const Result& r)
{
    // The order must follow the indices of position(), because the loop below pairs corners[i]
    // with point i.
    static const char* const corners[] = {"topLeft", "topRight", "bottomRight", "bottomLeft"};
    out << "{\"isValid\":" << (r.isValid() ? "true" : "false") << ",\"format\":" << JsonString(ToString(r.format()))
        << ",\"text\":" << JsonString(r.text()) << ",\"bytes\":";
    AppendHex(out, r.bytes());
    out << ",\"bytesECI\":";
    AppendHex(out, r.bytesECI());
    out << ",\"position\":{";
    for (int i = 0; i < 4; ++i)
        out << (i ? "," : "") << '"' << corners[i] << "\":{\"x\":" << r.position()[i].x
            << ",\"y\":" << r.position()[i].y << '}';
    out << "},\"orientation\":" << r.orientation() << ",\"ecLevel\":" << JsonString(r.ecLevel())
        << ",\"version\":" << JsonString(r.version())
        << ",\"symbologyIdentifier\":" << JsonString(r.symbologyIdentifier())
        << ",\"contentType\":" << JsonString(ToString(r.contentType()))
        << ",\"hasECI\":" << (r.hasECI() ? "true" : "false")
        << ",\"isMirrored\":" << (r.isMirrored() ? "true" : "false")
        << ",\"isInverted\":" << (r.isInverted() ? "true" : "false")
        << ",\"readerInit\":" << (r.readerInit() ? "true" : "false") << ",\"lineCount\":" << r.lineCount()
        << ",\"sequenceIndex\":" << r.sequenceIndex() << ",\"sequenceSize\":" << r.sequenceSize()
        << ",\"sequenceId\":" << JsonString(r.sequenceId()) << ",\"error\":";
    // The key is always present, with null for a result without error. This object describes one
    // symbol, unlike the top-level "error" that Fail writes when the whole call fails.
    if (r.error())
        out << "{\"type\":\"" << ErrorKind(r.error()) << "\",\"message\":" << JsonString(r.error().msg())
            << ",\"location\":" << JsonString(r.error().location()) << '}';
    else
        out << "null";
    out << '}';
}

// Replaces the shared answer and returns a pointer into it, valid until g_answer changes again.
// The message is escaped but kind is inserted as it is, so pass plain literals.
const char* Fail(const char* kind, const std::string& message)
{
    g_answer = std::string("{\"error\":{\"type\":\"") + kind + "\",\"message\":" + JsonString(message) + "}}";
    return g_answer.c_str();
}

// Runs f, which returns the JSON text, and keeps that text in g_answer so that the returned
// pointer outlives the call. Reading and writing share this one string, so either call replaces
// the answer of the other.
template <typename F>
const char* Answer(F f)
{
    // The specific handlers must precede std::exception, their common base, which would otherwise
    // catch everything and turn each "RangeError" into "Error".
    try {
        g_answer = f();
        return g_answer.c_str();
    } catch (const std::invalid_argument& e) {
        return Fail("RangeError", e.what());
    } catch (const std::bad_alloc&) {
        return Fail("RangeError", "Out of memory");
    } catch (const std::exception& e) {
        return Fail("Error", e.what());
    }
}

} // namespace

/// The library version, e.g. "2.3.0".
ORMIX_EXPORT const char* ormix_version() { return Version().c_str(); }

/// Reads the symbols in width x height pixels of `channels` bytes each (1: luminance, 4: RGBA) with rowStride
/// bytes per row. Returns {"results": [...]} or {"error": {"type", "message"}}.
ORMIX_EXPORT const char* ormix_read(const std::uint8_t* pixels, int size, int width, int height, int channels,
                                    int rowStride, const char* options)
{
    return Answer([&] {
        // Must come before the view is built, since the choice below treats every count except 4
        // as luminance; 3 channels would be read as grey pixels.
        if (channels != 1 && channels != 4) throw std::invalid_argument("Invalid channel count");
        // A null options pointer counts as no options.
        auto opts = ParseReaderOptions(options ? options : "");
        ImageView view(pixels, size, width, height, channels == 4 ? ImageFormat::RGBA : ImageFormat::Lum, rowStride);
        auto results = ReadBarcodes(view, opts);
        std::ostringstream out;
        out << "{\"results\":[";
        // Tracks whether an object has been written, not the loop position. If the first result is
        // skipped, the second still gets no comma in front, and with nothing written the answer is
        // {"results":[]}.
        bool first = true;
        for (const auto& r : results) {
            // as the CLI: decoding failures only when they were asked for
            if (!r.isValid() && !(opts.reportErrors() && r.error())) continue;
            if (!first) out << ',';
            first = false;
            AppendResult(out, r);
        }
        out << "]}";
        return out.str();
    });
}

#ifndef ORMIX_WASM_READ_ONLY

namespace {
// The cells of the last written symbol, one byte each (1 = dark), row by row.
std::vector<std::uint8_t> g_cells;
} // namespace

/// Writes `text` (UTF-8) as a symbol of `format`. Options: width, height, margin, eccLevel, characterSet.
/// Returns {"svg", "width", "height"}, the cells in ormix_cells(), or {"error": ...}.
ORMIX_EXPORT const char* ormix_write(const char* format, const char* text, const char* options)
{
    return Answer([&] {
        auto fmt = BarcodeFormatFromString(format ? format : "");
        if (fmt == BarcodeFormat::None) throw std::invalid_argument("Invalid format: " + std::string(format));
        MultiFormatWriter writer(fmt);
        // The size is an argument of encode, not a setting of the writer, so it is collected here
        // while the other options go straight to the writer. A dimension that is not named stays
        // 0.
        int width = 0, height = 0;
        ForEachOption(options ? options : "", [&](std::string_view name, std::string_view v) {
            if (name == "width")
                width = ParseInt(name, v, 0, 65535);
            else if (name == "height")
                height = ParseInt(name, v, 0, 65535);
            else if (name == "margin")
                writer.setMargin(ParseInt(name, v, -1, 1000));
            else if (name == "eccLevel")
                writer.setEccLevel(ParseInt(name, v, -1, 8));
            else if (name == "characterSet") {
                auto cs = CharacterSetFromString(v);
                // The same rule as for reading: Unknown is accepted for an empty value or
                // "Unknown" itself, and other text that yields it is an error.
                if (cs == CharacterSet::Unknown && !v.empty() && v != "Unknown")
                    throw OptionError("Invalid option characterSet: " + std::string(v));
                writer.setEncoding(cs);
            } else
                throw OptionError("Unknown option " + std::string(name));
        });
        // Encoding comes before g_cells is touched, so an exception from it leaves the cells of
        // the previous symbol in place.
        auto matrix = writer.encode(std::string(text ? text : ""), width, height);
        // The cast makes the product unsigned before multiplying: 65535 x 65535 is 4294836225, too
        // large for a 32-bit int. Resizing may move the storage, so fetch ormix_cells() again
        // after each write. Cell (x, y) is at y * width + x, for example (3, 2) at 61 when the
        // width is 29.
        g_cells.resize(static_cast<std::size_t>(matrix.width()) * matrix.height());
        for (int y = 0; y < matrix.height(); ++y)
            for (int x = 0; x < matrix.width(); ++x)
                g_cells[static_cast<std::size_t>(y) * matrix.width() + x] = matrix.get(x, y) ? 1 : 0;
        // Reports the size of the finished matrix, not the requested one. The caller needs it to
        // read the cells, as ormix_cells() returns a bare pointer to width * height bytes.
        return "{\"svg\":" + JsonString(ToSVG(matrix)) + ",\"width\":" + std::to_string(matrix.width()) +
               ",\"height\":" + std::to_string(matrix.height()) + "}";
    });
}

/// The cells of the symbol of the last successful ormix_write.
ORMIX_EXPORT const std::uint8_t* ormix_cells() { return g_cells.data(); }

#endif
