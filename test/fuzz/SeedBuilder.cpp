/*
 * Copyright 2026 Ormix developers
 */
// Builds the seed corpora of the fuzzing targets from the clean images of a barcode corpus:
//   fuzz_seeds <corpus>/clean <output>
// writes <output>/<area>/<n>: for qr and aztec the sampled module grids, the data codewords or bit streams and
// the symbols redrawn at 1 and 2 pixels per module; for linear the middle scan line of each linear symbol as
// run lengths and as a frame image; for image_read the images downscaled to at most 256 pixels; for
// image_loader the smallest files, also as PNM; for writer and eci the texts read from the images. Each seed is
// laid out as the target consumes its input (see FuzzInput.h).

#include "BinaryBitmap.h"
#include "BitArray.h"
#include "BitMatrix.h"
#include "GenericGF.h"
#include "ImageLoader.h"
#include "PatternRow.h"
#include "ReadBarcode.h"
#include "ReedSolomonDecoder.h"
#include "ThresholdBinarizer.h"
#include "aztec/AZDetector.h"
#include "aztec/AZHighLevelEncoder.h"
#include "datamatrix/DMBitLayout.h"
#include "datamatrix/DMDetector.h"
#include "datamatrix/DMVersion.h"
#include "maxicode/MCDetector.h"
#include "qrcode/QRBitMatrixParser.h"
#include "qrcode/QRDataBlock.h"
#include "qrcode/QRDetector.h"
#include "qrcode/QRFormatInformation.h"
#include "qrcode/QRVersion.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

using namespace Ormix;
namespace fs = std::filesystem;

namespace {

// The inverse of Fuzz::Input: appends values so that the target reads them back.
struct Seed
{
    // Fields carry no tags or separators, so the sequence of calls is the whole format: each
    // target has to consume the same types and bounds in the same order.
    std::vector<std::uint8_t> bytes;

    // Writes sizeof(T) bytes, lowest first: the 32-bit value 0x01020304 becomes 04 03 02 01. The
    // template argument decides the width, so callers that pass flags name std::uint32_t
    // explicitly.
    template <typename T>
    Seed& integral(T v)
    {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        return *this;
    }
    // Stores v as its distance from min, highest byte first. The number of bytes follows from max
    // - min alone, never from v, so changing a bound can shift everything behind it. With 0,
    // 0x11000 and 0xFFFD the span needs three bytes, giving 00 FF FD; with 1..160 one byte is
    // enough. When min equals max nothing is written. v must lie within the bounds, as nothing
    // here checks it.
    Seed& range(std::int64_t min, std::int64_t max, std::int64_t v)
    {
        std::uint64_t r = static_cast<std::uint64_t>(max - min), x = static_cast<std::uint64_t>(v - min);
        int n = 0;
        for (; r > 0; r >>= 8) ++n;
        for (int i = n - 1; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
        return *this;
    }
    Seed& boolean(bool b) { return bytes.push_back(b), *this; }
    // Writes no length in front of the data, so raw bytes belong at the end of a seed, where the
    // target takes whatever remains.
    Seed& raw(const std::vector<std::uint8_t>& data)
    {
        return bytes.insert(bytes.end(), data.begin(), data.end()), *this;
    }
    Seed& raw(const std::string& data) { return bytes.insert(bytes.end(), data.begin(), data.end()), *this; }
    // options as ConsumeOptions reads them: flags, downscale limit, and formats when the target asks for them
    Seed& options(std::uint32_t flags, bool withFormats, std::uint32_t formats = 0)
    {
        // The limit 500 within 16..600 is written as 484 in two bytes, 01 E4, behind the four flag
        // bytes.
        integral<std::uint32_t>(flags).range(16, 600, 500);
        if (withFormats) integral<std::uint32_t>(formats);
        return *this;
    }
    // Packs the cells row by row, the first cell in the highest bit. Rows are not padded to whole
    // bytes: a row of 21 cells ends in the middle of a byte and the next row continues there. The
    // dimensions are not stored, so they must be written before or follow from other fields.
    Seed& bits(const BitMatrix& m)
    {
        std::uint8_t b = 0;
        int n = 0;
        for (int y = 0; y < m.height(); ++y)
            for (int x = 0; x < m.width(); ++x) {
                b = static_cast<std::uint8_t>(b << 1 | m.get(x, y));
                if (++n == 8) bytes.push_back(b), b = 0, n = 0;
            }
        // Moves the cells left over to the top of the last byte: 1, 0, 1 is collected as 5 and
        // written as 5 << 5 = 0xA0.
        if (n) bytes.push_back(static_cast<std::uint8_t>(b << (8 - n)));
        return *this;
    }
};

// Default-like option flags: thorough, rotated, inverted, downscaling, full ASCII, start/stop, hybrid binarizer,
// human-readable text, minLineMatches 2, maxSymbols 1.
constexpr std::uint32_t Flags = 1 | 2 | 4 | 8 | 32 | 256 | (1u << 10) | (2u << 16) | (2u << 25) | (1u << 27);

class Writer
{
    fs::path _dir;
    // The next file number per area. A new area starts at 0, since the map creates its entry with
    // that value.
    std::map<std::string, int> _counts;

public:
    explicit Writer(fs::path dir) : _dir(std::move(dir)) {}
    // Opens the numbered file for overwriting, so a second run into the same directory replaces
    // equal numbers but leaves higher ones from a longer earlier run in place.
    void operator()(const std::string& area, const Seed& seed)
    {
        fs::create_directories(_dir / area);
        std::ofstream(_dir / area / std::to_string(_counts[area]++), std::ios::binary)
            .write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
    }
    void report() const
    {
        for (const auto& [area, n] : _counts) std::cout << area << ": " << n << " seeds\n";
    }
};

// The grid drawn at `scale` pixels per module with a quiet zone of `quiet` modules.
BitMatrix Redraw(const BitMatrix& grid, int scale, int quiet)
{
    // A grid of 21 modules at scale 2 with quiet 2 becomes (21 + 4) * 2 = 50 pixels wide, 4 of
    // them margin on each side. Inflate is handed a copy because the callers go on using the grid.
    return Inflate(grid.copy(), (grid.width() + 2 * quiet) * scale, (grid.height() + 2 * quiet) * scale, quiet * scale);
}

// `mode` is the value of the target's selector and `modes` its upper bound; both must agree with
// the range the target's switch reads.
void ImageSeeds(Writer& out, const std::string& area, int mode, int modes, const BitMatrix& grid, bool withOptions)
{
    for (int scale : {1, 2}) {
        auto image = Redraw(grid, scale, 2);
        // Larger sizes cannot be expressed in the 1..160 ranges below. With the margin of 2, grids
        // of up to 76 modules pass at scale 2 and up to 156 at scale 1; a grid of 177 modules
        // gives no image seed at all.
        if (image.width() > 160 || image.height() > 160) continue;
        Seed s;
        s.range(0, modes, mode);
        if (withOptions)
            s.options(Flags, false);
        else if (area == "qr")
            s.boolean(true);
        else
            s.boolean(scale == 1).boolean(true).range(1, 8, 5); // aztec: pure, thorough, cell modules
        out(area, s.range(1, 160, image.width()).range(1, 160, image.height()).bits(image));
    }
}

void QRSeeds(Writer& out, const BitMatrix& image)
{
    using namespace QRCode;
    // Tries the three symbol kinds in turn and stops at the first one whose format information and
    // version can be read, so an image contributes one symbol at most.
    for (auto detect : {DetectPureQR, DetectPureMQR, DetectPureRMQR}) {
        auto d = detect(image);
        if (!d.isValid()) continue;
        const auto& grid = d.bits();
        auto fi = ReadFormatInformation(grid);
        // The version lookup needs the type found in the format information, hence the validity
        // check before it.
        const Version* version = fi.isValid() ? ReadVersion(grid, fi.type()) : nullptr;
        if (!version) continue;
        int type = static_cast<int>(version->type()), number = version->versionNumber();
        // No width or height is written: the target derives the grid size from the type and
        // version number.
        out("qr", Seed().range(0, 3, 1).range(0, 3, type).range(1, 40, number).bits(grid));
        auto blocks = DataBlock::GetDataBlocks(ReadCodewords(grid, *version, fi), *version, fi.ecLevel);
        std::vector<std::uint8_t> data;
        for (const auto& block : blocks) {
            std::vector<int> words(block.blockBytes.begin(), block.blockBytes.end());
            // Corrects the block in place. Its last words are the error-correction ones, so their
            // number is the difference: 26 words with 19 data words leave 7. The decoder works on
            // ints, hence the copy from bytes.
            ReedSolomonDecode(GenericGF::QRCodeField256(), words, static_cast<int>(words.size()) - block.dataCount);
            // Keeps the data words only and joins them block after block, which undoes the
            // interleaving and restores the continuous bit stream.
            for (int i = 0; i < block.dataCount; ++i) data.push_back(static_cast<std::uint8_t>(words[i]));
        }
        out("qr", Seed()
                      .range(0, 3, 0)
                      .range(0, 3, type)
                      .range(1, 40, number)
                      .range(0, 3, static_cast<int>(fi.ecLevel))
                      .raw(data));
        ImageSeeds(out, "qr", 2, 3, grid, false);
        ImageSeeds(out, "qr", 3, 3, grid, true);
        return;
    }
}

void AztecSeeds(Writer& out, const BitMatrix& image, const std::string& text)
{
    auto d = Aztec::Detect(image, true, true);
    if (!d.isValid()) return;
    bool compact = d.isCompact();
    Seed s;
    // `compact` goes first because it selects the bounds of the layer and codeword counts. The
    // codeword count takes one byte with the bound 64 but two with 2048.
    s.range(0, 4, 2).boolean(compact).range(0, compact ? 4 : 32, d.layerCount());
    s.range(0, compact ? 64 : 2048, d.dataCodewordCount()).boolean(d.readerInit()).boolean(d.isMirrored());
    // The rune value is present only for zero layers, so the target must test the layer count
    // before reading on.
    if (d.layerCount() == 0) s.range(0, 255, d.runeCode());
    out("aztec", s.bits(d.bits()));
    // Text the encoder refuses costs only this bit-stream seed; the grid seed is already written
    // and the image seeds still follow.
    try {
        auto bits = Aztec::HighLevelEncoder::Encode(text);
        // Rounds up to whole bytes, 13 bits giving 2. Bit i then lands highest first: bit 10 is
        // 0x20 in byte 1.
        std::vector<std::uint8_t> packed((bits.size() + 7) / 8);
        for (int i = 0; i < bits.size(); ++i)
            if (bits.get(i)) packed[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
        out("aztec", Seed().range(0, 4, 0).raw(packed));
    } catch (const std::exception&) {
    }
    ImageSeeds(out, "aztec", 3, 4, d.bits(), false);
    ImageSeeds(out, "aztec", 4, 4, d.bits(), true);
}

void DataMatrixSeeds(Writer& out, const BitMatrix& image)
{
    using namespace DataMatrix;
    // Only the first detected symbol is used: every path through the body returns.
    for (auto&& d : Detect(image, false, false, true)) {
        const auto& grid = d.bits();
        const Version* version = VersionForDimensions(grid.height(), grid.width());
        if (!version) return;
        auto versions = Versions();
        // The position in the version table serves as the seed's version field. The subtraction is
        // valid only while VersionForDimensions returns a pointer into the same array that
        // Versions() exposes.
        int index = static_cast<int>(version - versions.data());
        auto codewords = CodewordsFromBitMatrix(grid, *version);
        if (codewords.empty()) return;
        // error-free: the data codewords are the first of the interleaved sequence, in order
        std::vector<std::uint8_t> data(codewords.begin(), codewords.begin() + version->ecBlocks.totalDataCodewords());
        // The bound is inclusive and comes from the table's size, so adding versions changes the
        // seeds' range and the target has to use the same bound.
        const int last = static_cast<int>(versions.size()) - 1;
        out("datamatrix", Seed().range(0, 4, 0).range(0, last, index).raw(data));
        out("datamatrix", Seed().range(0, 4, 1).range(0, last, index).raw(codewords));
        out("datamatrix", Seed().range(0, 4, 2).range(1, 150, grid.width()).range(1, 150, grid.height()).bits(grid));
        for (int scale : {1, 2}) {
            auto small = Redraw(grid, scale, 2);
            if (small.width() > 160 || small.height() > 160) continue;
            out("datamatrix", Seed()
                                  .range(0, 4, 3)
                                  .boolean(true)
                                  .boolean(true)
                                  .boolean(scale == 1)
                                  .range(1, 160, small.width())
                                  .range(1, 160, small.height())
                                  .bits(small));
            out("datamatrix", Seed()
                                  .range(0, 4, 4)
                                  .options(Flags, false)
                                  .range(1, 160, small.width())
                                  .range(1, 160, small.height())
                                  .bits(small));
        }
        return;
    }
}

// Every f-th pixel of every f-th row, f the smallest factor that fits the image into maxW x maxH.
BitMatrix Downscale(const BitMatrix& bits, int maxW, int maxH)
{
    // Both divisions round up and the larger factor wins, so proportions are kept: 1000 x 300 into
    // 400 x 160 gives max(1, 3, 2) = 3 and a result of 333 x 100. The 1 keeps small images at
    // their size.
    int f = std::max({1, (bits.width() + maxW - 1) / maxW, (bits.height() + maxH - 1) / maxH});
    // Rounding down drops incomplete cells at the right and bottom, which keeps the sampled centre
    // x * f + f / 2 inside the image. A side shorter than f becomes 0, so callers check for that.
    BitMatrix res(bits.width() / f, bits.height() / f);
    for (int y = 0; y < res.height(); ++y)
        for (int x = 0; x < res.width(); ++x)
            if (bits.get(x * f + f / 2, y * f + f / 2)) res.set(x, y);
    return res;
}

void PDF417Seeds(Writer& out, const BitMatrix& image)
{
    // The limits must equal the upper bounds of the two size ranges written below.
    auto small = Downscale(image, 400, 160);
    if (small.width() < 1 || small.height() < 1) return;
    // Flags leaves bit 16 clear, so the two passes give the same image once without and once with
    // it.
    for (std::uint32_t pure : {0u, 16u})
        out("pdf417", Seed()
                          .range(0, 3, 3)
                          .options(Flags | pure, false)
                          .range(1, 400, small.width())
                          .range(1, 160, small.height())
                          .bits(small));
}

void MaxiCodeSeeds(Writer& out, const BitMatrix& image)
{
    // The grid goes without dimensions, as MaxiCode symbols have one fixed size. The image seeds
    // below do not depend on this detection succeeding.
    if (auto d = MaxiCode::DetectPure(image); d.isValid()) out("maxicode", Seed().range(0, 2, 0).bits(d.bits()));
    auto small = Downscale(image, 200, 200);
    if (small.width() < 1 || small.height() < 1) return;
    out("maxicode",
        Seed().range(0, 2, 1).range(1, 200, small.width()).range(1, 200, small.height()).boolean(true).bits(small));
    for (std::uint32_t pure : {0u, 16u})
        out("maxicode", Seed()
                            .range(0, 2, 2)
                            .options(Flags | pure, false)
                            .range(1, 200, small.width())
                            .range(1, 200, small.height())
                            .bits(small));
}

// Writes the run lengths of a row, which must not be empty. The first entry is the leading white
// run and may be 0, so it is stored as it is.
void Row(Seed& s, const PatternRow& row)
{
    s.integral<std::uint8_t>(static_cast<std::uint8_t>(std::min<int>(row[0], 255)));
    // At most 200 runs follow the first entry. The cap is even, so a cut row still has an odd
    // number of entries, 201, and ends on white.
    int runs = std::min<int>(static_cast<int>(row.size()) - 1, 200);
    s.range(0, 200, runs);
    // Runs after the first are stored less one, so a byte covers 1 to 256: 1 becomes 0, 256
    // becomes 255, and longer runs are shortened to 256.
    for (int i = 1; i <= runs; ++i)
        s.integral<std::uint8_t>(static_cast<std::uint8_t>(std::clamp<int>(row[i] - 1, 0, 255)));
    if ((runs + 1) % 2 == 0) s.integral<std::uint8_t>(0);
}

void LinearSeeds(Writer& out, const BinaryBitmap& bitmap)
{
    PatternRow row;
    // Fewer than three entries means there is no bar between two white runs, so the line holds
    // nothing to decode.
    if (!bitmap.getPatternRow(bitmap.height() / 2, 0, row) || row.size() < 3) return;
    {
        Seed s;
        s.boolean(true).options(Flags, false).range(1, 8, 2);
        // The same row is written twice, matching the 2 at the end of the line above.
        Row(s, row), Row(s, row);
        out("linear", s);
    }
    Seed s;
    s.boolean(false)
        .options(Flags, false)
        .range(1, 1024, std::min(bitmap.width(), 1024))
        .range(1, 6, 1)
        .range(1, 16, 8);
    Row(s, row);
    out("linear", s);
}

void ImageReadSeed(Writer& out, const Cli::LoadedImage& img)
{
    // luminance, box-filtered down to at most 256 pixels per side
    int factor = std::max({1, (img.width + 255) / 256, (img.height + 255) / 256});
    // 1000 x 700 has the factor 4 and becomes 250 x 175; pixels beyond the last full box are
    // dropped. A very thin image can reach 0 here and is skipped.
    int w = img.width / factor, h = img.height / factor;
    if (w < 1 || h < 1) return;
    int ps = img.format == ImageFormat::Lum ? 1 : pixelStrideOf(img.format);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            // Sums one box of factor x factor pixels, taking the first byte of each pixel. The
            // index assumes rows without padding in img.pixels.
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    sum += img.pixels[(static_cast<std::size_t>(y * factor + dy) * img.width + x * factor + dx) * ps];
            pixels[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(sum / (factor * factor));
        }
    Seed s;
    s.options(Flags, true, 0)
        .range(0, 7, 0)
        .range(1, 256, w)
        .range(1, 256, h)
        .range(0, 1, 0)
        .range(0, 3, 0)
        .raw(pixels);
    out("image_read", s);
}

void TextSeeds(Writer& out, const Result& r)
{
    // Turns the single format bit into its position, which WriterFuzzer reverses with 1u << index.
    // The format must have a bit set: for 0 the result would be 32, outside the range 0..20.
    int formatIndex = std::countr_zero(static_cast<std::uint32_t>(r.format()));
    const std::string text = r.text(TextMode::Plain);
    Seed w;
    w.range(0, 20, formatIndex).range(0, static_cast<int>(CharacterSet::CharsetCount) - 1, 0).range(-2, 10, -1);
    // The two true values make WriterFuzzer take 0 for width and height without reading a size, so
    // no ranges follow them. The false selects narrow text, which is the rest of the input.
    w.range(-2, 40, -1).boolean(true).boolean(true).boolean(false).raw(text);
    out("writer", w);
    // Each number yields two seeds, one from the decoded text and one from the bytes of the
    // result.
    for (int eci : {3, 4, 20, 26, 28, 29, 30}) {
        out("eci", Seed().boolean(true).range(-2, 40, eci).boolean(true).range(0, 7, 0).boolean(true).raw(text));
        out("eci", Seed()
                       .boolean(true)
                       .range(-2, 40, eci)
                       .boolean(false)
                       .range(0, 0x11000, 0xFFFD)
                       .range(0, 7, 0)
                       .boolean(false)
                       .raw(r.bytes()));
    }
}

// Reads the file unchanged in binary mode; one that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void LoaderSeeds(Writer& out, const fs::path& file, const Cli::LoadedImage& img, int& count)
{
    // `count` is shared by all calls, so only the first 30 files of at most 4096 bytes, in the
    // order main visits them, are used.
    if (fs::file_size(file) > 4096 || count >= 30) return;
    ++count;
    out("image_loader", Seed().raw(ReadFile(file)));
    // The maps below take one byte per pixel straight from img.pixels, which fits luminance images
    // only.
    if (img.format != ImageFormat::Lum || img.width > 200) return;
    // the same pixels as binary and plain grey maps and as a bitmap
    std::string header = std::to_string(img.width) + " " + std::to_string(img.height) + "\n";
    out("image_loader", Seed().raw("P5\n" + header + "255\n").raw(img.pixels));
    std::string plain = "P2\n" + header + "255\n", bitmap = "P1\n" + header;
    // The plain formats spend up to four characters on a pixel, so the limit of 400 keeps the grey
    // map's pixel data within 1600 characters.
    for (std::size_t i = 0; i < img.pixels.size() && i < 400; ++i) {
        // Sixteen values of at most four characters make 64, below the 70 characters a plain PNM
        // line should not exceed.
        plain += std::to_string(img.pixels[i]) + (i % 16 == 15 ? "\n" : " ");
        // A plain bitmap uses 1 for black, the reverse of grey values, so dark pixels below 128
        // become 1.
        bitmap += img.pixels[i] < 128 ? "1" : "0";
    }
    out("image_loader", Seed().raw(plain));
    out("image_loader", Seed().raw(bitmap));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: fuzz_seeds <corpus>/clean <output directory>\n";
        return 2;
    }
    Writer out(argv[2]);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(argv[1]))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory iteration has no specified order. Sorting makes the seed numbers and the choice of
    // loader files the same on each run over the same corpus.
    std::sort(files.begin(), files.end());
    int loaderCount = 0;
    for (const auto& file : files) {
        Cli::LoadedImage img;
        std::string error;
        if (!Cli::LoadImage(file.string(), img, error)) continue;
        // The directory directly above the image names its symbology: clean/qrcode/a.png gives
        // "qrcode".
        const std::string family = file.parent_path().filename().string();
        ThresholdBinarizer bitmap(img.view());
        const BitMatrix* bits = bitmap.getBitMatrix();
        // Without a black and white matrix the image is skipped entirely, including its image_read
        // and image_loader seeds.
        if (!bits) continue;
        auto results = ReadBarcodes(img.view(), ReaderOptions().pureSymbol(true));
        // Stays empty when nothing was read; only the Aztec seeds use it.
        const std::string text = results.empty() ? std::string() : results.front().text(TextMode::Plain);
        // Directory names not listed in this chain fall through to the linear seeds.
        if (family == "qrcode" || family == "microqrcode" || family == "rmqrcode")
            QRSeeds(out, *bits);
        else if (family == "aztec")
            AztecSeeds(out, *bits, text);
        else if (family == "datamatrix")
            DataMatrixSeeds(out, *bits);
        else if (family == "pdf417")
            PDF417Seeds(out, *bits);
        else if (family == "maxicode")
            MaxiCodeSeeds(out, *bits);
        else if (family != "datamatrix" && family != "pdf417" && family != "maxicode")
            LinearSeeds(out, bitmap);
        for (const auto& r : results)
            if (r.isValid()) TextSeeds(out, r);
        ImageReadSeed(out, img);
        LoaderSeeds(out, file, img, loaderCount);
    }
    out.report();
    return 0;
}
