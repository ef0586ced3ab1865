/*
 * Copyright 2026 Ormix developers
 */
#include "ReadCommand.h"

#include "Barcode.h"
#include "ECI.h"
#include "ImageLoader.h"
#include "Json.h"
#include "ReadBarcode.h"
#include "Version.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace Ormix::Cli {

namespace {

// Runs the read command: arguments become Settings, each input is loaded and searched for
// barcodes, and the results are printed as plain lines or JSON Lines. ParseArguments and its
// helpers report bad input by throwing UsageError, which RunReadCommand turns into a message and
// an exit status. The inputs are then handled one after another, so an unreadable one is reported
// and the rest are still read. JsonLine builds the object for a symbol, with EciList, HexBytes and
// ErrorText preparing fields that need more than a plain conversion.
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Everything the command line decides. Defaults stand for options that are not given; `files` is
// never empty once ParseArguments has returned, and "-" in it means standard input.
struct Settings
{
    ReaderOptions options;
    bool json = false;
    std::uint64_t maxPixels = DefaultMaxPixels;
    std::vector<std::string> files;
};

// One accepted spelling of an option value and the enumerator it selects. Tables of these drive
// both the matching and the error text in ParseChoice, so a new entry is accepted and listed
// without further changes.
template <typename E>
struct Choice
{
    const char* name;
    E value;
};

// Compares exactly, including case, and collects the names passed over, so that by the time no
// entry has matched the list is complete: "--ean-addon on" ends with "accepted:
// off|optional|mandatory". N is deduced from the table, so no separate count can go out of step.
template <typename E, std::size_t N>
E ParseChoice(const std::string& option, const std::string& value, const Choice<E> (&choices)[N])
{
    std::string names;
    for (const auto& c : choices) {
        if (value == c.name) return c.value;
        names += (names.empty() ? "" : "|") + std::string(c.name);
    }
    throw UsageError("invalid value '" + value + "' for " + option + " (accepted: " + names + ")");
}

// Accepts a value only if the whole string is a decimal number within min..max, both inclusive;
// otherwise throws UsageError naming the option and the range.
int ParseInt(const std::string& option, const std::string& value, int min, int max)
{
    int v = -1;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // from_chars stops at the first character it cannot use, so the end pointer has to be checked
    // too: "12x" parses as 12 but leaves ptr at 'x' and is refused. An empty string or a number
    // too large for int comes back as an error code.
    if (ec != std::errc() || ptr != value.data() + value.size() || v < min || v > max)
        throw UsageError("invalid value '" + value + "' for " + option + " (accepted: an integer from " +
                         std::to_string(min) + " to " + std::to_string(max) + ")");
    return v;
}

// The upper bound of 255 keeps the cast from dropping bits; `min` must not be negative for the
// same reason. It lets --max-symbols take 0 (no limit) while --min-line-matches starts at 1.
std::uint8_t ParseByte(const std::string& option, const std::string& value, int min)
{
    return static_cast<std::uint8_t>(ParseInt(option, value, min, 255));
}

// Walks the arguments once, left to right. Options and files may be mixed, and an option applies
// to all files wherever it stands. The first bad argument ends the parse with UsageError.
Settings ParseArguments(const std::vector<std::string>& args)
{
    Settings s;
    auto& o = s.options;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is standard input and not an option, and an empty argument counts as a file
        // name. After "--" everything is a file, which allows names that begin with a dash.
        if (onlyFiles || a == "-" || a.empty() || a[0] != '-') {
            s.files.push_back(a);
            continue;
        }
        // --option=value or --option value
        std::string name = a, inlineValue;
        // Kept apart from inlineValue so that "--charset=" (a value that is empty) differs from
        // "--charset" (the value is the next argument).
        bool hasInline = false;
        // Only arguments beginning with "--" are split, at their first '=', so a value may itself
        // contain '='.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            inlineValue = a.substr(eq + 1);
            hasInline = true;
        }
        // Advances `i` when the value is a separate argument, so it must be called exactly once
        // per option; branches that need the value again for a message store it first. The next
        // argument is taken even if it begins with a dash.
        auto value = [&]() -> std::string {
            if (hasInline) return inlineValue;
            if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
            return args[++i];
        };
        // Called ahead of the setter in each switch without a value, so "--fast=1" is refused
        // before any setting changes.
        auto flag = [&]() {
            if (hasInline) throw UsageError("option " + name + " takes no value");
        };

        if (name == "--") {
            onlyFiles = true;
        } else if (name == "--formats") {
            auto v = value();
            try {
                o.formats(BarcodeFormatsFromString(v));
            } catch (const std::invalid_argument& e) {
                // RunReadCommand catches only UsageError around the parse, so the library's
                // exception is translated here; otherwise it would leave the command uncaught.
                throw UsageError("invalid value '" + v + "' for --formats (" + e.what() +
                                 "; accepted: format names such as EAN-13, Code128, QRCode, separated by commas)");
            }
        } else if (name == "--fast") {
            flag(), o.thoroughSearch(false);
        } else if (name == "--no-rotate") {
            flag(), o.scanRotated(false);
        } else if (name == "--no-invert") {
            flag(), o.scanInverted(false);
        } else if (name == "--no-downscale") {
            flag(), o.useDownscaling(false);
        } else if (name == "--pure") {
            flag(), o.pureSymbol(true);
        } else if (name == "--downscale-factor") {
            // The ranges given here and for --downscale-limit fit the narrower types, so neither
            // cast changes the value.
            o.downscaleFactor(static_cast<std::uint8_t>(ParseInt(name, value(), 2, 4)));
        } else if (name == "--downscale-limit") {
            o.downscaleLimit(static_cast<std::uint16_t>(ParseInt(name, value(), 0, 65535)));
        } else if (name == "--binarizer") {
            static constexpr Choice<Binarizer> choices[] = {{"hybrid", Binarizer::Hybrid},
                                                            {"global", Binarizer::GlobalHistogram},
                                                            {"threshold", Binarizer::Threshold127},
                                                            {"zero", Binarizer::ThresholdZero}};
            o.binarizer(ParseChoice(name, value(), choices));
        } else if (name == "--text-mode") {
            static constexpr Choice<TextMode> choices[] = {{"plain", TextMode::Plain},
                                                           {"eci", TextMode::WithECI},
                                                           {"hri", TextMode::HumanReadable},
                                                           {"hex", TextMode::Hex},
                                                           {"escaped", TextMode::Escaped}};
            o.textMode(ParseChoice(name, value(), choices));
        } else if (name == "--charset") {
            auto v = value();
            auto cs = CharacterSetFromString(v);
            if (cs == CharacterSet::Unknown)
                throw UsageError("invalid value '" + v +
                                 "' for --charset (accepted: a character set name such as "
                                 "ISO-8859-1, UTF-8, Shift_JIS, GB18030, Cp1252)");
            o.characterSet(cs);
        } else if (name == "--max-symbols") {
            o.maxSymbols(ParseByte(name, value(), 0));
        } else if (name == "--min-line-matches") {
            o.minLineMatches(ParseByte(name, value(), 1));
        } else if (name == "--ean-addon") {
            static constexpr Choice<EanAddOnMode> choices[] = {{"off", EanAddOnMode::Off},
                                                               {"optional", EanAddOnMode::Optional},
                                                               {"mandatory", EanAddOnMode::Mandatory}};
            o.eanAddOn(ParseChoice(name, value(), choices));
        } else if (name == "--no-code39-full-ascii") {
            flag(), o.code39FullAscii(false);
        } else if (name == "--code39-check") {
            flag(), o.code39CheckDigit(true);
        } else if (name == "--itf-check") {
            flag(), o.itfCheckDigit(true);
        } else if (name == "--no-codabar-start-stop") {
            flag(), o.codabarStartStop(false);
        } else if (name == "--errors") {
            flag(), o.reportErrors(true);
        } else if (name == "--json") {
            flag(), s.json = true;
        } else if (name == "--max-pixels") {
            auto v = value();
            // Parsed here and not with ParseInt because the limit is 64 bits wide and may exceed
            // the range of int. With an unsigned target from_chars refuses a minus sign, so "-5"
            // fails and does not wrap to a huge limit.
            std::uint64_t n = 0;
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || ptr != v.data() + v.size() || n == 0)
                throw UsageError("invalid value '" + v + "' for --max-pixels (accepted: a positive integer)");
            s.maxPixels = n;
        } else {
            throw UsageError("unknown option " + name);
        }
    }
    // Checked after the loop because files may come after, between or before the options.
    if (s.files.empty()) throw UsageError("no input file given");
    return s;
}

// Two lowercase digits per byte, high half first: 0x4F gives "4f". The result holds nothing that
// JSON would escape, so JsonLine puts it between quotes directly.
std::string HexBytes(const ByteArray& bytes)
{
    static const char hex[] = "0123456789abcdef";
    std::string res;
    res.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        res += hex[b >> 4];
        res += hex[b & 0xF];
    }
    return res;
}

// The kind and message of a decoding error, without the source location of the library that raised it.
std::string ErrorText(const Error& e)
{
    // Any type other than Format and Checksum falls through to "Unsupported".
    std::string kind = e.type() == Error::Format     ? "FormatError"
                       : e.type() == Error::Checksum ? "ChecksumError"
                                                     : "Unsupported";
    return e.msg().empty() ? kind : kind + ": " + e.msg();
}

// The ECI designators of the content, in order, read from its ECI-annotated bytes ("\NNNNNN"; a doubled
// backslash is a data byte).
std::vector<int> EciList(const Result& r)
{
    const ByteArray bytes = r.bytesECI();
    std::vector<int> res;
    // Skips a leading symbology identifier, which is ']' and two more characters, so that scanning
    // starts at the content.
    std::size_t i = bytes.size() >= 3 && bytes[0] == ']' ? 3 : 0;
    for (; i < bytes.size(); ++i) {
        if (bytes[i] != '\\') continue;
        // Both bytes of a doubled backslash are consumed together. If only the first were skipped,
        // the second would look like the start of a designator whenever six digits of data follow
        // it.
        if (i + 1 < bytes.size() && bytes[i + 1] == '\\') {
            ++i;
            continue;
        }
        int eci = 0;
        std::size_t n = 0;
        // Reads up to six digits without running past the end: "\000026" gives 26 with n == 6.
        // With fewer digits nothing is recorded and the scan goes on with the next byte.
        for (; n < 6 && i + 1 + n < bytes.size() && bytes[i + 1 + n] >= '0' && bytes[i + 1 + n] <= '9'; ++n)
            eci = eci * 10 + (bytes[i + 1 + n] - '0');
        if (n == 6) {
            // Repeats are dropped, so the list holds each designator once, in order of first
            // appearance.
            if (std::find(res.begin(), res.end(), eci) == res.end()) res.push_back(eci);
            // Steps over the digits; the loop's own increment accounts for the backslash.
            i += 6;
        }
    }
    return res;
}

// The object printed for an input that could not be read. It has "error" but no "format", which
// lets a consumer tell it from a symbol.
std::string JsonError(const std::string& file, const std::string& error)
{
    return "{\"file\":" + JsonString(file) + ",\"error\":" + JsonString(error) + "}";
}

// Builds one object on a single line, without the newline, as JSON Lines needs. Strings go through
// JsonString, so text with quotes, line breaks or malformed UTF-8 cannot break the line or the
// syntax.
std::string JsonLine(const std::string& file, const Result& r)
{
    const auto ecis = EciList(r);
    // in the ECI text mode the text starts with the identifier, whose modifier then tells of the ECI protocol
    const bool eciMode = r.readerOptions().textMode() == TextMode::WithECI;
    // The bytes are fetched only in ECI mode. If they do not begin with a three-character
    // identifier, the result's own symbologyIdentifier() is used.
    const ByteArray withEci = eciMode ? r.bytesECI() : ByteArray();
    const std::string identifier = eciMode && withEci.size() >= 3 && withEci[0] == ']'
                                       ? std::string(withEci.begin(), withEci.begin() + 3)
                                       : r.symbologyIdentifier();
    std::ostringstream out;
    out << "{\"file\":" << JsonString(file) << ",\"format\":" << JsonString(ToString(r.format()))
        << ",\"text\":" << JsonString(r.text()) << ",\"bytes\":\"" << HexBytes(r.bytes()) << "\",\"position\":[";
    for (int i = 0; i < 4; ++i)
        out << (i ? "," : "") << "{\"x\":" << r.position()[i].x << ",\"y\":" << r.position()[i].y << "}";
    out << "],\"orientation\":" << r.orientation() << ",\"ecLevel\":" << JsonString(r.ecLevel())
        << ",\"version\":" << JsonString(r.version()) << ",\"symbologyIdentifier\":" << JsonString(identifier)
        << ",\"contentType\":" << JsonString(ToString(r.contentType()))
        << ",\"hasECI\":" << (r.hasECI() ? "true" : "false") << ",\"eci\":[";
    // May be empty, which gives "eci":[]; characterSet is then null, and otherwise names the set
    // of the first designator only.
    for (std::size_t i = 0; i < ecis.size(); ++i) out << (i ? "," : "") << ecis[i];
    out << "],\"characterSet\":"
        << (ecis.empty() ? std::string("null") : JsonString(ToString(ToCharacterSet(static_cast<ECI>(ecis[0])))))
        << ",\"isMirrored\":" << (r.isMirrored() ? "true" : "false")
        << ",\"isInverted\":" << (r.isInverted() ? "true" : "false")
        << ",\"readerInit\":" << (r.readerInit() ? "true" : "false") << ",\"lineCount\":" << r.lineCount()
        << ",\"sequence\":{\"index\":" << r.sequenceIndex() << ",\"size\":" << r.sequenceSize()
        << ",\"id\":" << JsonString(r.sequenceId())
        << "},\"error\":" << (r.error() ? JsonString(ErrorText(r.error())) : std::string("null"))
        << ",\"errorLocation\":" << (r.error() ? JsonString(r.error().location()) : std::string("null")) << "}";
    return out.str();
}

} // namespace

// The text is kept by hand: the option names, ranges and defaults in it have to be changed
// together with ParseArguments, and the pixel limit together with DefaultMaxPixels (1 << 27 =
// 134217728).
std::string ReadUsage()
{
    return R"(Usage: ormix read [options] FILE...
Reads the barcodes in each image (PNG, JPEG or PNM P1-P6; '-' reads standard input) and prints one line
per symbol: FORMAT: TEXT (FILE: FORMAT: TEXT when several files are given).

Options:
  --formats LIST          only these symbologies, e.g. EAN-13,Code128,QRCode (default: all)
  --fast                  quicker, less thorough search
  --no-rotate             do not search linear codes turned by 90 degrees
  --no-invert             do not search for light-on-dark symbols
  --no-downscale          do not search downscaled copies of the image
  --pure                  the image holds exactly one upright symbol with a clean quiet zone
  --downscale-factor N    size ratio between the downscaled copies: 2, 3 (default) or 4
  --downscale-limit N     downscale while the larger side exceeds N pixels (default 500)
  --binarizer NAME        hybrid (default), global, threshold or zero
  --text-mode MODE        hri (default), plain, eci, hex or escaped
  --charset NAME          character set of bytes without ECI, e.g. ISO-8859-1, Shift_JIS
  --max-symbols N         stop after N symbols, 0 = no limit (default 255)
  --min-line-matches N    scan lines a linear symbol must be read on (default 2)
  --ean-addon MODE        off (default), optional or mandatory
  --no-code39-full-ascii  leave Code 39 text as it is, without the full ASCII expansion
  --code39-check          require and verify a Code 39 check character
  --itf-check             verify the ITF check digit
  --no-codabar-start-stop leave out the Codabar start and stop characters
  --errors                also report symbols found but not decoded cleanly
  --json                  JSON Lines output: one object per symbol, and {"file", "error"} per unreadable input
  --max-pixels N          refuse larger images (default 134217728, 128 megapixels)
  --help                  this help
  --version               the library version

Exit status: 0 when a symbol was read, 1 when none was (symbols reported by --errors only do not count),
2 on a usage error or an unreadable input.
)";
}

// Symbols go to standard output and messages to standard error, so the output can be piped.
int RunReadCommand(const std::vector<std::string>& args)
{
    // Searched before the real parse, so --help and --version work without a file and even beside
    // invalid options. Whichever comes first wins.
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << ReadUsage();
            return ExitFound;
        } else if (a == "--version") {
            std::cout << "ormix " << Version() << "\n";
            return ExitFound;
        }

    Settings s;
    try {
        s = ParseArguments(args);
    } catch (const UsageError& e) {
        std::cerr << "ormix read: " << e.what() << "\nTry 'ormix read --help' for more information.\n";
        return ExitUsageError;
    }

    bool found = false, failed = false;
    bool several = s.files.size() > 1;
    // view() only points into the pixels held here, so the image must stay alive and unchanged
    // while ReadBarcodes works on it.
    LoadedImage image;
    for (const auto& file : s.files) {
        std::string error;
        // Used for both loading and reading failures. In JSON mode the error also goes to standard
        // output, so each failed input leaves a line there, and `failed` is remembered for the
        // exit status.
        auto unreadable = [&](const std::string& why) {
            std::cerr << "ormix read: " << (file == "-" ? "<stdin>" : file) << ": " << why << "\n";
            if (s.json) std::cout << JsonError(file, why) << "\n";
            failed = true;
        };
        if (!LoadImage(file, image, error, s.maxPixels)) {
            unreadable(error);
            continue;
        }
        Results results;
        // An exception while one image is read counts against that input only; the loop goes on
        // with the next file.
        try {
            results = ReadBarcodes(image.view(), s.options);
        } catch (const std::exception& e) {
            unreadable(e.what());
            continue;
        }
        for (const auto& r : results) {
            // A result that is not valid is printed only when --errors was given and it carries an
            // error.
            if (!r.isValid() && !(s.options.reportErrors() && r.error())) continue;
            // Only valid results count, so a run that prints nothing but --errors entries still
            // ends with ExitNotFound.
            found = found || r.isValid();
            if (s.json) {
                std::cout << JsonLine(file, r) << "\n";
            } else {
                if (several) std::cout << file << ": ";
                std::cout << ToString(r.format()) << ": " << r.text();
                if (r.error()) std::cout << " (" << ErrorText(r.error()) << ")";
                std::cout << "\n";
            }
        }
    }
    std::cout.flush();
    // A failed input outranks a found symbol: with two files, one read and one unreadable, the
    // status is ExitUsageError although a symbol was printed.
    return failed ? ExitUsageError : found ? ExitFound : ExitNotFound;
}

} // namespace Ormix::Cli
