/*
 * Copyright 2026 Ormix developers
 */

// The Python module `ormix._ormix`: reading from numpy arrays and Pillow images, writing to numpy arrays, the
// formats and options as enums. The package `ormix` (python/ormix/__init__.py) re-exports everything.

#include "Ormix.h"
#include "BitMatrixIO.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace py = pybind11;
using namespace Ormix;

namespace {

// --- arguments ------------------------------------------------------------------------------------------------

// An enum argument given as the enum member or as its name ("Hex", "hybrid"): TypeError for anything else,
// ValueError for an unknown name.
template <typename E>
E EnumArg(const py::handle& arg, const char* name)
{
    // A member of the right enum passes straight through, so the name lookup below runs for
    // strings only.
    if (py::isinstance<E>(arg)) return arg.cast<E>();
    const py::object type = py::type::of<E>();
    if (py::isinstance<py::str>(arg)) {
        auto wanted = arg.cast<std::string>();
        // pybind11 keeps the registered names of an enum in __members__, a dict from name to
        // member. The accepted strings are therefore the names given to value() in the module
        // definition at the end of this file, and a renamed member changes what callers may pass.
        auto members = type.attr("__members__").cast<py::dict>();
        for (auto [key, value] : members) {
            auto k = py::cast<std::string>(key);
            // The sizes are compared first because this form of std::equal reads as many
            // characters from wanted as k has, without a bound of its own. The casts to unsigned
            // char are needed since std::tolower is undefined for negative char values, which
            // non-ASCII text can produce.
            if (k.size() == wanted.size() && std::equal(k.begin(), k.end(), wanted.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                }))
                return py::cast<E>(value);
        }
        // Reached when no member matched. The argument name goes into the message, so a bad
        // binarizer="foo" reads "Unknown binarizer: foo".
        throw py::value_error(std::string("Unknown ") + name + ": " + wanted);
    }
    throw py::type_error(std::string(name) + " must be a " + type.attr("__name__").cast<std::string>() +
                         " or its name, not " + std::string(py::str(py::type::of(arg).attr("__name__"))));
}

// Strings go to the library's own parser instead of the member names, because the members have
// underscores where the character set names have dashes or spaces.
CharacterSet CharsetArg(const py::handle& arg, const char* name)
{
    if (py::isinstance<py::str>(arg)) {
        auto str = arg.cast<std::string>();
        auto cs = CharacterSetFromString(str);
        // Unknown is both a valid choice and the parser's answer to a name it does not know. The
        // two are told apart by the input: an empty string or "unknown" in any letter case is
        // accepted as Unknown, any other string that ends up here raises ValueError.
        if (cs == CharacterSet::Unknown && !str.empty() &&
            py::str(arg).attr("lower")().cast<std::string>() != "unknown")
            throw py::value_error(std::string("Unknown ") + name + ": " + str);
        return cs;
    }
    // Members pass through here, and a value that is neither a member nor a string gets the
    // TypeError of EnumArg.
    return EnumArg<CharacterSet>(arg, name);
}

// A format set given as None (all), a BarcodeFormat, a BarcodeFormats, a name list ("QRCode, EAN-13") or an
// iterable of these.
BarcodeFormats FormatsArg(const py::handle& arg)
{
    // None becomes the empty set, which reading takes as all formats.
    if (arg.is_none()) return {};
    if (py::isinstance<BarcodeFormat>(arg)) return arg.cast<BarcodeFormat>();
    // Sets and strings are handled before the general iterable case below, since both are iterable
    // themselves: a string would otherwise be split into single characters.
    if (py::isinstance<BarcodeFormats>(arg)) return arg.cast<BarcodeFormats>();
    if (py::isinstance<py::str>(arg)) return BarcodeFormatsFromString(arg.cast<std::string>());
    // Lists, tuples, sets and generators are accepted. Bytes are iterable too but yield integers,
    // so they are left to the TypeError at the end, which names the type that was passed.
    if (py::isinstance<py::iterable>(arg) && !py::isinstance<py::bytes>(arg)) {
        // Starts empty, so an empty list gives the same result as None: all formats when reading.
        BarcodeFormats res;
        for (auto item : arg) {
            // Keeps the recursion one level deep. ["QRCode", "EAN13"] is fine and ["QRCode",
            // ["EAN13"]] raises; strings and BarcodeFormats are iterable as well but count as
            // single items, so they are exempt.
            if (py::isinstance<py::iterable>(item) && !py::isinstance<py::str>(item) &&
                !py::isinstance<BarcodeFormats>(item))
                throw py::type_error("formats must not nest lists");
            // The union makes order and duplicates irrelevant. A None item adds nothing to the
            // set, so it does not widen a list that names other formats.
            res |= FormatsArg(item);
        }
        return res;
    }
    throw py::type_error("formats must be a BarcodeFormat, BarcodeFormats, str or a list of them, not " +
                         std::string(py::str(py::type::of(arg).attr("__name__"))));
}

// One format (for writing): a BarcodeFormat member or a display name; ValueError for a set or an unknown name.
BarcodeFormat FormatArg(const py::handle& arg)
{
    // Both accepted branches overwrite this value, and the check after them treats None as an
    // error, so BarcodeFormat.NONE passed as a member is refused as well.
    BarcodeFormat format = BarcodeFormat::None;
    if (py::isinstance<BarcodeFormat>(arg))
        format = arg.cast<BarcodeFormat>();
    else if (py::isinstance<py::str>(arg)) {
        // The string is kept in a variable because the error message quotes it as the caller wrote
        // it.
        auto str = arg.cast<std::string>();
        format = BarcodeFormatFromString(str);
        if (format == BarcodeFormat::None) throw py::value_error("This is not a valid barcode format: " + str);
    } else
        throw py::type_error("format must be a BarcodeFormat or its name, not " +
                             std::string(py::str(py::type::of(arg).attr("__name__"))));
    // Each single format is one bit of the enum value, so a popcount of 1 identifies one
    // symbology. Members such as LinearCodes and AllFormats are of the same enum type but have
    // several bits set, and this is where they are stopped.
    if (format == BarcodeFormat::None || std::popcount(static_cast<std::uint32_t>(format)) != 1)
        throw py::value_error("format must be a single barcode format, not " + ToString(BarcodeFormats(format)));
    return format;
}

// Checks an integer option against lo..hi, both inclusive, before narrowing it to T. The value
// arrives as long long so that the check sees what the caller wrote: cast straight to uint8, 256
// would become 0, which for max_number_of_symbols means no limit. The bounds given must themselves
// fit in T.
template <typename T>
T RangeArg(long long v, long long lo, long long hi, const char* name)
{
    if (v < lo || v > hi)
        throw py::value_error(std::string(name) + " must be in " + std::to_string(lo) + ".." + std::to_string(hi) +
                              ", not " + std::to_string(v));
    return static_cast<T>(v);
}

// --- images -----------------------------------------------------------------------------------------------------

// An image argument ready for reading: the array (kept alive, possibly a copy) and the view of its pixels.
struct ImageArg
{
    // Owns a reference to the numpy array whose buffer the view points into. It must live as long
    // as the view is used, and it must be released with the GIL held, like any Python reference.
    py::array array;
    // Holds a bare pointer into the array's data and owns nothing.
    ImageView view;
};

std::string TypeName(const py::handle& h) { return py::str(py::type::of(h).attr("__name__")); }

// A Pillow image as an array of grey, RGB or RGBA pixels. Transparent pixels are composited onto white (as the
// command-line tool does), since the library ignores alpha and black-on-transparent would read as all black.
py::object FromPillow(const py::handle& image)
{
    auto mode = image.attr("mode").cast<std::string>();
    py::object img = py::reinterpret_borrow<py::object>(image);
    // These modes hold integers or floats wider than 8 bits, and how to scale them to grey is left
    // to the caller. The rfind call with position 0 is a prefix test, which catches variants such
    // as "I;16".
    if (mode == "I" || mode == "F" || mode.rfind("I;", 0) == 0)
        throw py::type_error("Pillow images of mode " + mode + " are not supported: convert them to L or RGB");
    // A palette image has transparency only if its info dict says so, hence the extra lookup for
    // mode P. The other modes listed carry an alpha band of their own.
    bool alpha = mode == "RGBA" || mode == "LA" || mode == "PA" || mode == "La" || mode == "RGBa" ||
                 (mode == "P" && py::bool_(image.attr("info").attr("__contains__")("transparency")));
    if (alpha) {
        img = img.attr("convert")("RGBA");
        // For an image with several bands getextrema returns one (min, max) pair per band. Index 3
        // is the alpha band of RGBA, and its minimum tells whether any pixel is less than fully
        // opaque.
        auto alphaRange = img.attr("getextrema")().cast<py::tuple>()[3].cast<py::tuple>();
        // With a minimum of 255 the composite would change nothing, so the opaque image is used as
        // it is.
        if (alphaRange[0].cast<int>() < 255) {
            auto pil = py::module_::import("PIL.Image");
            // alpha_composite needs two RGBA images of the same size, so the white background is
            // made to match. A black pixel with alpha 0 comes out as 255 in each colour channel,
            // while one with alpha 255 stays black.
            auto white = pil.attr("new")("RGBA", img.attr("size"), py::make_tuple(255, 255, 255, 255));
            img = pil.attr("alpha_composite")(white, img);
        }
    } else if (mode == "1")
        img = img.attr("convert")("L");
    else if (mode != "L" && mode != "RGB" && mode != "RGBX")
        img = img.attr("convert")("RGB");
    // The modes left at this point give uint8 arrays with the layouts ToImage accepts. Mode "1"
    // had to go through "L" first, because numpy would turn it into a bool array, which the dtype
    // check in ToImage refuses.
    return py::module_::import("numpy").attr("asarray")(img);
}

// Works in three steps: turn the object into a numpy array, check dtype and shape, then build a
// view on its buffer, copying only when the layout demands it. It uses the Python API throughout,
// so it must run before the GIL is released.
ImageArg ToImage(const py::handle& image)
{
    py::object obj = py::reinterpret_borrow<py::object>(image);
    if (!py::isinstance<py::array>(obj)) {
        // Pillow images are recognised by their attributes, which avoids importing Pillow just for
        // the test. This comes before the array protocols because Pillow images support those too
        // and would then skip the handling of transparency and modes in FromPillow.
        if (py::hasattr(obj, "mode") && py::hasattr(obj, "convert") && py::hasattr(obj, "size"))
            obj = FromPillow(obj);
        else if (py::hasattr(obj, "__array_interface__") || py::hasattr(obj, "__array__") ||
                 PyObject_CheckBuffer(obj.ptr()))
            obj = py::module_::import("numpy").attr("asarray")(obj);
        else
            throw py::type_error("image must be a numpy array (uint8, H x W, H x W x 1/2/3/4) or a Pillow image, not " +
                                 TypeName(obj));
    }
    auto arr = obj.cast<py::array>();
    // No conversion is attempted: a float or bool array is refused, since its value range would
    // have to be guessed.
    if (!arr.dtype().is(py::dtype::of<std::uint8_t>()))
        throw py::type_error("image must have dtype uint8, not " + std::string(py::str(arr.dtype())));
    if (arr.ndim() != 2 && arr.ndim() != 3)
        throw py::type_error("image must have 2 (H x W) or 3 (H x W x C) dimensions, not " +
                             std::to_string(arr.ndim()));
    // Stays at this value for 2-D arrays, which have no channel axis to inspect.
    ImageFormat format = ImageFormat::Lum;
    if (arr.ndim() == 3) {
        // The last axis holds the channels, so (480, 640, 3) is RGB. An array with the channels
        // first, (3, 480, 640), would count as 640 channels and ends in the TypeError below.
        switch (arr.shape(2)) {
        case 1:
            format = ImageFormat::Lum;
            break;
        case 2:
            format = ImageFormat::LumA;
            break;
        case 3:
            format = ImageFormat::RGB;
            break;
        case 4:
            format = ImageFormat::RGBA;
            break;
        default:
            throw py::type_error("image must have 1 (grey), 2 (grey, alpha), 3 (RGB) or 4 (RGBA) channels, not " +
                                 std::to_string(arr.shape(2)));
        }
    }
    // numpy shapes put the rows first, so axis 0 is the height.
    auto height = arr.shape(0), width = arr.shape(1);
    // Compared in numpy's wide index type, ahead of the casts to int further down.
    if (width > MaxImageSide || height > MaxImageSide)
        throw py::value_error("Maximum image width/height is " + std::to_string(MaxImageSide));
    if (width == 0 || height == 0) throw py::value_error("ImageView is null/empty");

    // The view takes any row and pixel stride (negative too) as long as the channels of a pixel are adjacent and
    // the strides fit in an int; otherwise a C-ordered copy.
    auto fits = [](py::ssize_t s) { return s >= INT_MIN && s <= INT_MAX; };
    // For a 640 pixel wide grey image, a[:, ::-1] has strides (640, -1) and its data pointer at
    // the last pixel of the first row, so it is used directly. Reversing the channels of an RGB
    // array makes the third stride -1, which leads to a copy.
    bool direct = fits(arr.strides(0)) && fits(arr.strides(1)) && (arr.ndim() == 2 || arr.strides(2) == 1);
    if (!direct) arr = py::module_::import("numpy").attr("ascontiguousarray")(arr).cast<py::array>();
    // Read only after the possible copy, because arr may now be a different array with another
    // buffer. The same goes for the strides on the next line: a contiguous RGB copy has a row
    // stride of 3 * width and a pixel stride of 3.
    auto data = static_cast<const std::uint8_t*>(arr.data());
    ImageView view(data, static_cast<int>(width), static_cast<int>(height), format, static_cast<int>(arr.strides(0)),
                   static_cast<int>(arr.strides(1)));
    // Moving arr hands over the Python reference without touching the buffer, so the pointer
    // inside view stays valid.
    return {std::move(arr), view};
}

// A 2-D array as a bit matrix: dark cells (below 128, or True for bool arrays) are set.
BitMatrix ToBitMatrix(const py::handle& image)
{
    py::object obj = py::reinterpret_borrow<py::object>(image);
    if (!py::isinstance<py::array>(obj)) throw py::type_error("matrix must be a 2-D numpy array, not " + TypeName(obj));
    auto arr = obj.cast<py::array>();
    // Remembered because the two dtypes have opposite meanings: True is dark, while for uint8 the
    // low values are dark.
    bool isBool = arr.dtype().is(py::dtype::of<bool>());
    if (!isBool && !arr.dtype().is(py::dtype::of<std::uint8_t>()))
        throw py::type_error("matrix must have dtype uint8 or bool, not " + std::string(py::str(arr.dtype())));
    if (arr.ndim() != 2) throw py::type_error("matrix must have 2 dimensions, not " + std::to_string(arr.ndim()));
    // BitMatrix takes int sizes, so larger shapes must be refused before the casts below.
    if (arr.shape(0) > INT_MAX || arr.shape(1) > INT_MAX)
        throw py::value_error("Invalid size: width * height is too big");
    int h = static_cast<int>(arr.shape(0)), w = static_cast<int>(arr.shape(1));
    BitMatrix res(w, h);
    // A char pointer, because numpy strides count bytes.
    auto base = static_cast<const char*>(arr.data());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Going through the strides makes transposed, sliced and reversed arrays work without
            // a copy. In a[::2, ::2] of an array 100 cells wide the strides are 200 and 2, so cell
            // (x=3, y=1) is read at offset 206.
            auto v = *reinterpret_cast<const std::uint8_t*>(base + y * arr.strides(0) + x * arr.strides(1));
            // The cut lies between 127, which is set, and 128, which is not. Light cells are
            // skipped, relying on a new matrix being clear.
            if (isBool ? v != 0 : v < 128) res.set(x, y);
        }
    return res;
}

// The reverse of ToBitMatrix: a set module becomes 0 and a clear one 255, so the array that
// write_barcode returns can be passed to to_svg or to_text and gives the same matrix back.
py::array_t<std::uint8_t> ToArray(const BitMatrix& m)
{
    py::array_t<std::uint8_t> res({m.height(), m.width()});
    // This accessor does no bounds checks, so the loops must stay within the shape allocated
    // above. It is indexed (row, column), while BitMatrix takes x first.
    auto out = res.mutable_unchecked<2>();
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) out(y, x) = m.get(x, y) ? 0 : 255;
    return res;
}

// --- reading ----------------------------------------------------------------------------------------------------

ReaderOptions MakeOptions(const py::object& formats, bool tryHarder, bool tryRotate, bool tryInvert, bool tryDownscale,
                          bool pureSymbol, const py::object& binarizer, const py::object& textMode,
                          long long maxSymbols, const py::object& eanAddOn, bool reportErrors,
                          long long downscaleFactor, long long downscaleLimit, long long minLineMatches,
                          const py::object& characterSet, bool code39FullAscii, bool code39CheckDigit,
                          bool itfCheckDigit, bool codabarStartStop)
{
    // Enum arguments arrive as Python objects and numbers as long long, so that names are accepted
    // and bad values get a message with the option's Python name: downscale_factor=5 raises
    // "downscale_factor must be in 2..4, not 5". The argument helpers use Python objects, so this
    // needs the GIL.
    return ReaderOptions()
        .formats(FormatsArg(formats))
        .thoroughSearch(tryHarder)
        .scanRotated(tryRotate)
        .scanInverted(tryInvert)
        .useDownscaling(tryDownscale)
        .pureSymbol(pureSymbol)
        .binarizer(EnumArg<Binarizer>(binarizer, "binarizer"))
        .textMode(EnumArg<TextMode>(textMode, "text_mode"))
        .maxSymbols(RangeArg<std::uint8_t>(maxSymbols, 0, 255, "max_number_of_symbols"))
        .eanAddOn(EnumArg<EanAddOnMode>(eanAddOn, "ean_add_on"))
        .reportErrors(reportErrors)
        .downscaleFactor(RangeArg<std::uint8_t>(downscaleFactor, 2, 4, "downscale_factor"))
        .downscaleLimit(RangeArg<std::uint16_t>(downscaleLimit, 0, 65535, "downscale_limit"))
        .minLineMatches(RangeArg<std::uint8_t>(minLineMatches, 0, 255, "min_line_matches"))
        .characterSet(CharsetArg(characterSet, "character_set"))
        .code39FullAscii(code39FullAscii)
        .code39CheckDigit(code39CheckDigit)
        .itfCheckDigit(itfCheckDigit)
        .codabarStartStop(codabarStartStop);
}

// The image comes by reference and its owner stays with the caller, so no Python reference count
// changes while the GIL is released.
Results Read(const ImageArg& img, const ReaderOptions& opts)
{
    // Nothing below may touch a Python object. The destructor takes the GIL back on return and
    // also when ReadBarcodes throws, so pybind11 can translate the exception. Other Python threads
    // run meanwhile, and the view may point straight into the caller's array, so that array must
    // not be modified during the call.
    py::gil_scoped_release release;
    return ReadBarcodes(img.view, opts);
}

// The keyword arguments shared by read_barcodes, read_barcode and the timing helper, with their defaults (those of
// ReaderOptions).
#define ORMIX_READ_ARGS                                                                                                \
    py::kw_only(), py::arg("formats") = py::none(), py::arg("try_harder") = true, py::arg("try_rotate") = true,        \
                   py::arg("try_invert") = true, py::arg("try_downscale") = true, py::arg("pure_symbol") = false,      \
                   py::arg("binarizer") = Binarizer::Hybrid, py::arg("text_mode") = TextMode::HumanReadable,           \
                   py::arg("max_number_of_symbols") = 255, py::arg("ean_add_on") = EanAddOnMode::Off,                  \
                   py::arg("report_errors") = false, py::arg("downscale_factor") = 3,                                  \
                   py::arg("downscale_limit") = 500, py::arg("min_line_matches") = 2,                                  \
                   py::arg("character_set") = CharacterSet::Unknown, py::arg("code39_full_ascii") = true,              \
                   py::arg("code39_check_digit") = false, py::arg("itf_check_digit") = false,                          \
                   py::arg("codabar_start_stop") = true

// pybind11 pairs parameters with the py::arg entries by position, so the order here must match
// ORMIX_READ_ARGS exactly. Two swapped bool options would still compile and silently trade their
// meaning.
#define ORMIX_READ_PARAMS                                                                                              \
    const py::object &formats, bool tryHarder, bool tryRotate, bool tryInvert, bool tryDownscale, bool pureSymbol,     \
        const py::object &binarizer, const py::object &textMode, long long maxSymbols, const py::object &eanAddOn,     \
        bool reportErrors, long long downscaleFactor, long long downscaleLimit, long long minLineMatches,              \
        const py::object &characterSet, bool code39FullAscii, bool code39CheckDigit, bool itfCheckDigit,               \
        bool codabarStartStop

// Uses the parameter names declared by ORMIX_READ_PARAMS, so it works only inside a function that
// has them. It expands to a ReaderOptions expression, to which a caller can append further
// setters. A new option has to be added to all three macros and to MakeOptions.
#define ORMIX_READ_FORWARD                                                                                             \
    MakeOptions(formats, tryHarder, tryRotate, tryInvert, tryDownscale, pureSymbol, binarizer, textMode, maxSymbols,   \
                eanAddOn, reportErrors, downscaleFactor, downscaleLimit, minLineMatches, characterSet,                 \
                code39FullAscii, code39CheckDigit, itfCheckDigit, codabarStartStop)

const char* const ReadDoc = R"(All symbols in the image, a list of Result.

image: a uint8 numpy array (H x W grey, H x W x 1/2/3/4 grey, grey+alpha, RGB, RGBA; any strides) or a
    Pillow image (transparent pixels count as white). Alpha channels of arrays are ignored.
formats: the symbologies to look for (a BarcodeFormat, BarcodeFormats, "QRCode|EAN-13" or a list); all by default.
try_harder: spend more effort (more scan lines, more thorough detectors).
try_rotate: also search linear codes turned by 90 degrees.
try_invert: also search light-on-dark symbols.
try_downscale: also search downscaled copies of the image (downscale_factor 2..4, while the larger side of the
    last copy exceeds downscale_limit pixels).
pure_symbol: the image holds exactly one upright symbol with a clean quiet zone (then the list holds exactly one
    result, valid or not).
binarizer: Binarizer or its name. text_mode: TextMode or its name, the rendering of Result.text.
max_number_of_symbols: stop after this many symbols (0..255, 0 = no limit).
ean_add_on: EanAddOnMode or its name. report_errors: also return symbols found but not decoded (Result.error).
min_line_matches: scan lines on which a linear symbol must be read identically.
character_set: CharacterSet or a name ("ISO-8859-1") for bytes without ECI.
code39_full_ascii, code39_check_digit, itf_check_digit, codabar_start_stop: symbology options.

Raises TypeError for an unsupported image type, dtype or shape, ValueError for bad option values and the
library's image errors (empty, too large). The GIL is released while reading.)";

// --- text forms -------------------------------------------------------------------------------------------------

std::string Repr(const PointI& p) { return "Point(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// Nests the form of Point, as in "Position(Point(1, 1), Point(9, 1), Point(9, 9), Point(1, 9))",
// with the corners in index order.
std::string Repr(const Position& pos)
{
    std::string res = "Position(";
    for (int i = 0; i < 4; ++i) res += (i ? ", " : "") + Repr(pos[i]);
    return res + ")";
}

std::string Repr(const BarcodeFormats& f) { return "BarcodeFormats(\"" + ToString(f) + "\")"; }

// Leaves quoting to Python, so quotes, line breaks and control characters in decoded text appear
// escaped and a repr stays on one line.
std::string PyRepr(const py::object& o) { return py::repr(o).cast<std::string>(); }

std::string Repr(const Result& r)
{
    // A result with neither valid content nor an error has nothing to describe, so format and
    // position are left out. One with an error takes the long form, which helps to locate a symbol
    // that was found but not decoded.
    if (!r.isValid() && !r.error()) return "Result(valid=False)";
    std::string res = "Result(format=" + ToString(r.format()) + ", text=" + PyRepr(py::str(r.text()));
    if (r.error()) res += ", error=" + PyRepr(py::str(ToString(r.error())));
    res += ", position=" + Repr(r.position()) + ")";
    return res;
}

} // namespace

// Runs once at import. The enums must be registered before the functions, because a default such
// as Binarizer::Hybrid in ORMIX_READ_ARGS is converted to a Python object when m.def runs, and
// that fails for a type pybind11 does not know yet.
PYBIND11_MODULE(_ormix, m)
{
    m.doc() = "Reading and writing barcodes with the Ormix library.";
    m.attr("__version__") = Version();

    // --- enums ---
    py::enum_<BarcodeFormat> format(m, "BarcodeFormat", "A symbology; members combine with | into BarcodeFormats.");
    // Iterating over the set yields its single formats one at a time, so combined values are not
    // visited here.
    for (auto f : BarcodeFormats(BarcodeFormat::AllFormats)) {
        // The member names are the C++ enumerator names (QRCode, EAN13, DataBarExpanded, ...).
        static const std::pair<BarcodeFormat, const char*> names[] = {
            {BarcodeFormat::Aztec, "Aztec"},
            {BarcodeFormat::Codabar, "Codabar"},
            {BarcodeFormat::Code39, "Code39"},
            {BarcodeFormat::Code93, "Code93"},
            {BarcodeFormat::Code128, "Code128"},
            {BarcodeFormat::DataBar, "DataBar"},
            {BarcodeFormat::DataBarExpanded, "DataBarExpanded"},
            {BarcodeFormat::DataMatrix, "DataMatrix"},
            {BarcodeFormat::EAN8, "EAN8"},
            {BarcodeFormat::EAN13, "EAN13"},
            {BarcodeFormat::ITF, "ITF"},
            {BarcodeFormat::MaxiCode, "MaxiCode"},
            {BarcodeFormat::PDF417, "PDF417"},
            {BarcodeFormat::QRCode, "QRCode"},
            {BarcodeFormat::UPCA, "UPCA"},
            {BarcodeFormat::UPCE, "UPCE"},
            {BarcodeFormat::MicroQRCode, "MicroQRCode"},
            {BarcodeFormat::rMQRCode, "rMQRCode"},
            {BarcodeFormat::DXFilmEdge, "DXFilmEdge"},
            {BarcodeFormat::DataBarLimited, "DataBarLimited"},
        };
        // A format without an entry in the table gets no member and no error, so a new symbology
        // has to be added to the table as well.
        for (auto& [value, name] : names)
            if (value == f) format.value(name, f);
    }
    // These are not single formats, so the loop above does not produce them. NONE is in capitals
    // because None is a Python keyword and BarcodeFormat.None would be a syntax error.
    format.value("NONE", BarcodeFormat::None)
        .value("LinearCodes", BarcodeFormat::LinearCodes)
        .value("MatrixCodes", BarcodeFormat::MatrixCodes)
        .value("AllFormats", BarcodeFormat::AllFormats);
    // Assigned as an attribute in order to replace the __str__ that enum_ defines; see the note at
    // CharacterSet below.
    format.attr("__str__") = py::cpp_function([](BarcodeFormat f) { return ToString(f); }, py::is_method(format));
    // The right-hand side goes through FormatsArg, so a member combines with sets, names and lists
    // alike: BarcodeFormat.QRCode | "EAN-13" works, and __ror__ covers the same expression with
    // the string on the left.
    format.def_property_readonly("display_name", [](BarcodeFormat f) { return ToString(f); })
        .def("__or__", [](BarcodeFormat a, const py::object& b) { return BarcodeFormats(a) | FormatsArg(b); })
        .def("__ror__", [](BarcodeFormat a, const py::object& b) { return BarcodeFormats(a) | FormatsArg(b); });

    // The operators take whatever FormatsArg takes. Mind the empty set: an intersection without
    // common formats is falsy and has length 0, yet passed to a read function it means all
    // formats.
    py::class_<BarcodeFormats>(m, "BarcodeFormats", "A set of symbologies; the empty set means all when reading.")
        .def(py::init<>())
        .def(py::init([](const py::object& o) { return FormatsArg(o); }), py::arg("formats"))
        .def("__or__", [](BarcodeFormats a, const py::object& b) { return a | FormatsArg(b); })
        .def("__ror__", [](BarcodeFormats a, const py::object& b) { return a | FormatsArg(b); })
        .def("__and__", [](BarcodeFormats a, const py::object& b) { return a & FormatsArg(b); })
        .def("__rand__", [](BarcodeFormats a, const py::object& b) { return a & FormatsArg(b); })
        .def("__contains__", [](BarcodeFormats a, const py::object& b) { return a.contains(FormatsArg(b)); })
        .def("__eq__",
             [](BarcodeFormats a, const py::object& b) {
                 // The other operand is converted first, so a set also equals a matching member,
                 // name or list, and the empty set equals None.
                 try {
                     return a == FormatsArg(b);
                 } catch (const std::exception&) {
                     // An unknown name or an unsuitable type makes FormatsArg throw. Python code
                     // expects == to answer False for foreign objects, so the exception ends here.
                     return false;
                 }
             })
        .def("__hash__", [](BarcodeFormats a) { return py::hash(py::int_(a.bits())); })
        .def("__len__", [](BarcodeFormats a) { return a.count(); })
        .def("__bool__", [](BarcodeFormats a) { return !a.empty(); })
        .def("__iter__",
             [](BarcodeFormats a) { return py::iter(py::cast(std::vector<BarcodeFormat>(a.begin(), a.end()))); })
        .def("__int__", [](BarcodeFormats a) { return a.bits(); })
        .def("__str__", [](BarcodeFormats a) { return ToString(a); })
        .def("__repr__", [](BarcodeFormats a) { return Repr(a); });
    // pybind11 performs this conversion by calling the Python constructor of BarcodeFormats, so it
    // depends on the init above that accepts any object.
    py::implicitly_convertible<BarcodeFormat, BarcodeFormats>();

    // The names given to this and the following enums are also the strings EnumArg matches,
    // regardless of case: binarizer="globalhistogram" selects GlobalHistogram.
    py::enum_<Binarizer>(m, "Binarizer")
        .value("Hybrid", Binarizer::Hybrid)
        .value("GlobalHistogram", Binarizer::GlobalHistogram)
        .value("Threshold127", Binarizer::Threshold127)
        .value("ThresholdZero", Binarizer::ThresholdZero);
    py::enum_<EanAddOnMode>(m, "EanAddOnMode")
        .value("Off", EanAddOnMode::Off)
        .value("Optional", EanAddOnMode::Optional)
        .value("Mandatory", EanAddOnMode::Mandatory);
    py::enum_<TextMode>(m, "TextMode")
        .value("Plain", TextMode::Plain)
        .value("WithECI", TextMode::WithECI)
        .value("HumanReadable", TextMode::HumanReadable)
        .value("Hex", TextMode::Hex)
        .value("Escaped", TextMode::Escaped);
    py::enum_<ContentType>(m, "ContentType")
        .value("Text", ContentType::Text)
        .value("Binary", ContentType::Binary)
        .value("Mixed", ContentType::Mixed)
        .value("GS1", ContentType::GS1)
        .value("ISO15434", ContentType::ISO15434)
        .value("UnknownECI", ContentType::UnknownECI);
    // NONE is spelled in capitals for the same reason as in BarcodeFormat.
    py::enum_<Error::Type>(m, "ErrorType")
        .value("NONE", Error::Type::None)
        .value("Format", Error::Type::Format)
        .value("Checksum", Error::Type::Checksum)
        .value("Unsupported", Error::Type::Unsupported);

    py::enum_<CharacterSet> charset(m, "CharacterSet", "A character set; functions also take names such as \"UTF-8\".");
    // Builds the members from the numeric values 0 up to CharsetCount - 1, so a character set
    // added before CharsetCount appears in Python without a change here.
    for (int i = 0; i < static_cast<int>(CharacterSet::CharsetCount); ++i) {
        auto cs = static_cast<CharacterSet>(i);
        if (cs == CharacterSet::Reserved26) continue;
        std::string name = cs == CharacterSet::Unknown ? "Unknown" : ToString(cs);
        // Python identifiers cannot contain dashes or spaces, so "UTF-8" becomes
        // CharacterSet.UTF_8. The original spelling still works as a string argument through
        // CharsetArg.
        for (auto& c : name)
            if (c == '-' || c == ' ') c = '_';
        // pybind11 refuses a second member of the same name, so two character sets whose names
        // differ only in these characters would make the import fail.
        charset.value(name.c_str(), cs);
    }
    // enum_ has a __str__ of its own ("CharacterSet.UTF_8"), which an added overload would not replace.
    charset.attr("__str__") = py::cpp_function([](CharacterSet cs) { return ToString(cs); }, py::is_method(charset));

    // --- results ---
    py::class_<PointI>(m, "Point")
        .def(py::init<int, int>(), py::arg("x"), py::arg("y"))
        .def_readonly("x", &PointI::x)
        .def_readonly("y", &PointI::y)
        .def("__iter__", [](const PointI& p) { return py::iter(py::make_tuple(p.x, p.y)); })
        .def(
            "__eq__", [](const PointI& a, const PointI& b) { return a == b; }, py::is_operator())
        .def("__hash__", [](const PointI& p) { return py::hash(py::make_tuple(p.x, p.y)); })
        .def("__repr__", [](const PointI& p) { return Repr(p); });

    // Behaves like a fixed sequence of four points, so it can be unpacked, measured with len() and
    // indexed, besides the named corners.
    py::class_<Position>(m, "Position", "The four corners: top-left, top-right, bottom-right, bottom-left.")
        .def_property_readonly("top_left", &Position::topLeft)
        .def_property_readonly("top_right", &Position::topRight)
        .def_property_readonly("bottom_right", &Position::bottomRight)
        .def_property_readonly("bottom_left", &Position::bottomLeft)
        .def("__len__", [](const Position&) { return 4; })
        .def("__iter__", [](const Position& p) { return py::iter(py::make_tuple(p[0], p[1], p[2], p[3])); })
        .def("__getitem__",
             [](const Position& p, int i) {
                 // Python's negative indices count from the end: -1 becomes 3 and -4 becomes 0,
                 // while -5 becomes -1 and fails the check below.
                 if (i < 0) i += 4;
                 // Must be an IndexError, which is what Python's sequence protocol expects at the
                 // end of a sequence.
                 if (i < 0 || i > 3) throw py::index_error("Position index out of range");
                 return p[i];
             })
        .def(
            "__eq__", [](const Position& a, const Position& b) { return a == b; }, py::is_operator())
        .def("__repr__", [](const Position& p) { return Repr(p); });

    py::class_<Error>(m, "Error", "Why a found symbol could not be decoded.")
        .def_property_readonly("type", &Error::type)
        .def_property_readonly("message", &Error::msg)
        .def_property_readonly("location", &Error::location)
        .def("__str__", [](const Error& e) { return ToString(e); })
        .def("__repr__", [](const Error& e) { return "Error(" + PyRepr(py::str(ToString(e))) + ")"; });

    // The truth value follows valid, so "if result:" is False for a symbol reported with an error,
    // even though the object exists.
    py::class_<Result>(m, "Result", "One symbol found in an image.")
        .def_property_readonly("valid", &Result::isValid)
        .def("__bool__", &Result::isValid)
        .def_property_readonly("text", [](const Result& r) { return r.text(); })
        .def(
            "text_in", [](const Result& r, const py::object& mode) { return r.text(EnumArg<TextMode>(mode, "mode")); },
            py::arg("mode"), "The text in another text mode.")
        .def_property_readonly("bytes",
                               [](const Result& r) {
                                   // The buffer is passed with its explicit size, so zero bytes in
                                   // the content are kept. Python gets its own copy, independent
                                   // of the result.
                                   auto& b = r.bytes();
                                   return py::bytes(reinterpret_cast<const char*>(b.data()), b.size());
                               })
        .def_property_readonly("bytes_eci",
                               [](const Result& r) {
                                   // Kept in a local variable so that the data is alive until
                                   // py::bytes has copied it.
                                   auto b = r.bytesECI();
                                   return py::bytes(reinterpret_cast<const char*>(b.data()), b.size());
                               })
        .def_property_readonly("format", &Result::format)
        .def_property_readonly("content_type", &Result::contentType)
        .def_property_readonly("has_eci", &Result::hasECI)
        .def_property_readonly("position", &Result::position)
        .def_property_readonly("orientation", &Result::orientation)
        .def_property_readonly("ec_level", &Result::ecLevel)
        .def_property_readonly("version", &Result::version)
        .def_property_readonly("symbology_identifier", &Result::symbologyIdentifier)
        .def_property_readonly("is_mirrored", &Result::isMirrored)
        .def_property_readonly("is_inverted", &Result::isInverted)
        .def_property_readonly("reader_init", &Result::readerInit)
        .def_property_readonly("line_count", &Result::lineCount)
        .def_property_readonly("sequence_index", &Result::sequenceIndex)
        .def_property_readonly("sequence_size", &Result::sequenceSize)
        .def_property_readonly("sequence_id", &Result::sequenceId)
        .def_property_readonly("error",
                               [](const Result& r) -> py::object {
                                   // An Error without a type converts to false, and Python sees
                                   // None instead, so callers can test "result.error is None".
                                   if (!r.error()) return py::none();
                                   return py::cast(r.error());
                               })
        .def("__repr__", [](const Result& r) { return Repr(r); });

    // --- reading ---
    m.def(
        "read_barcodes",
        [](const py::object& image, ORMIX_READ_PARAMS) {
            // The options are built before the image is looked at, so a bad option raises without
            // the cost of converting the image.
            auto opts = ORMIX_READ_FORWARD;
            // The temporary ImageArg lives until the end of this statement, so the pixels stay
            // valid during the scan. Read has taken the GIL back by the time the temporary drops
            // its array reference.
            return Read(ToImage(image), opts);
        },
        py::arg("image"), ORMIX_READ_ARGS, ReadDoc);
    m.def(
        "read_barcode",
        [](const py::object& image, ORMIX_READ_PARAMS) -> py::object {
            // Overrides the caller's max_number_of_symbols, which is still range-checked: 300
            // raises here too, and 5 has no effect.
            auto opts = ORMIX_READ_FORWARD.maxSymbols(1);
            auto results = Read(ToImage(image), opts);
            // None means that the list was empty. A returned result can still be invalid, for
            // example with report_errors or pure_symbol, so callers should check valid as well.
            if (results.empty()) return py::none();
            return py::cast(std::move(results.front()));
        },
        py::arg("image"), ORMIX_READ_ARGS, "The first symbol found, or None.");
    // For bench/python_overhead.py: seconds per ReadBarcodes call on the same view, timed in C++.
    m.def(
        "_time_read_barcodes",
        [](const py::object& image, int repeat, ORMIX_READ_PARAMS) {
            auto opts = ORMIX_READ_FORWARD;
            // Declared before the GIL is released, and the order matters: locals are destroyed in
            // reverse, so the GIL is held again when img gives up its array reference. Converting
            // here also keeps that cost out of the timing.
            auto img = ToImage(image);
            py::gil_scoped_release release;
            // Sums the symbols over all repetitions, so 10 runs that find 2 symbols each return
            // 20. It also makes use of every result in the timed loop.
            std::size_t count = 0;
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < repeat; ++i) count += ReadBarcodes(img.view, opts).size();
            std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            // The lower bound of 1 avoids a division by zero when repeat is 0 or negative; the
            // loop then does not run and the count is 0. The pair is a plain C++ value, turned
            // into a Python tuple only after the GIL is back.
            return std::make_pair(elapsed.count() / std::max(repeat, 1), count);
        },
        py::arg("image"), py::arg("repeat"), ORMIX_READ_ARGS);

    // --- writing ---
    m.def(
        "write_barcode",
        [](const py::object& format, const std::string& text, int width, int height, int margin, int eccLevel,
           const py::object& encoding) {
            // FormatArg lets only a single symbology through, so combined members such as
            // MatrixCodes raise before a writer exists.
            auto writer = MultiFormatWriter(FormatArg(format));
            writer.setMargin(margin).setEccLevel(eccLevel).setEncoding(CharsetArg(encoding, "encoding"));
            // Zero is allowed and asks for the natural size, so only negative values are refused.
            if (width < 0 || height < 0) throw py::value_error("width and height must not be negative");
            // The writer takes any other level as "its default"; a caller's typo should not pass silently.
            if (eccLevel != -1 && (eccLevel < 0 || eccLevel > 8))
                throw py::value_error("ecc_level must be in 0..8 (or -1 for the default), not " +
                                      std::to_string(eccLevel));
            // Declared outside the block so that it outlives the release of the GIL and can be
            // converted afterwards.
            BitMatrix matrix;
            {
                // Encoding works on C++ values alone; text is already a std::string copied from
                // the Python argument. If encode throws, leaving the block takes the GIL back
                // before the exception reaches pybind11.
                py::gil_scoped_release release;
                matrix = writer.encode(text, width, height);
            }
            // Allocates a numpy array, so it has to stay outside the block above.
            return ToArray(matrix);
        },
        py::arg("format"), py::arg("text"), py::kw_only(), py::arg("width") = 0, py::arg("height") = 0,
        py::arg("margin") = -1, py::arg("ecc_level") = -1, py::arg("encoding") = CharacterSet::Unknown,
        "The symbol as a uint8 array (0 black, 255 white), at least width x height pixels (0: natural size).");
    // Accepts the output of write_barcode directly, one cell per array element. An array written
    // with a larger width or height is therefore taken at its enlarged size, not reduced to
    // modules.
    m.def(
        "to_svg", [](const py::object& matrix) { return ToSVG(ToBitMatrix(matrix)); }, py::arg("matrix"),
        "An SVG document of a 2-D array (dark cells: below 128, or True).");
    // Uses the same conversion as to_svg, so both agree on which cells are dark; inverted is
    // keyword-only and handed on to the library's text form.
    m.def(
        "to_text",
        [](const py::object& matrix, bool inverted) { return Ormix::ToString(ToBitMatrix(matrix), inverted); },
        py::arg("matrix"), py::kw_only(), py::arg("inverted") = false,
        "Block-character text of a 2-D array, two rows per line.");
}
