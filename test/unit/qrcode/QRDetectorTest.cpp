/*
 * Copyright 2026 Ormix developers
 */
#include "qrcode/QRDetector.h"
#include "qrcode/QRDecoder.h"
#include "qrcode/QRFormatInformation.h"
#include "qrcode/QRVersion.h"

#include "Barcode.h"
#include "PerspectiveTransform.h"
#include "Quadrilateral.h"
#include "ReadBarcode.h"

#include "QRTestSymbols.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace Ormix;
using namespace Ormix::QRCode;
using namespace Ormix::QRCode::Test;

namespace {

// A module grid drawn at `scale` pixels per module with `border` white pixels around it (set = black).
BitMatrix Render(const BitMatrix& grid, int scale, int border)
{
    BitMatrix image(grid.width() * scale + 2 * border, grid.height() * scale + 2 * border);
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x)
            if (grid.get(x, y)) image.setRegion(border + x * scale, border + y * scale, scale, scale);
    return image;
}

// A module grid drawn at `scale` pixels per module, turned by `degrees` about its centre, on a white image large
// enough for every turn.
BitMatrix RenderRotated(const BitMatrix& grid, double scale, double degrees)
{
    double a = degrees / 180 * M_PI;
    double diagonal = std::hypot(grid.width(), grid.height()) * scale;
    int size = static_cast<int>(diagonal) + 40;
    BitMatrix image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
            double mx = (std::cos(a) * dx + std::sin(a) * dy) / scale + grid.width() / 2.0;
            double my = (-std::sin(a) * dx + std::cos(a) * dy) / scale + grid.height() / 2.0;
            if (mx >= 0 && my >= 0 && mx < grid.width() && my < grid.height() && grid.get(int(mx), int(my)))
                image.set(x, y);
        }
    return image;
}

// 8-bit luminance of a rendered image (black 0, white 255), for the reading entry points.
struct Luminance
{
    std::vector<std::uint8_t> pixels;
    int width, height;
    explicit Luminance(const BitMatrix& image) : width(image.width()), height(image.height())
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(image.get(x, y) ? 0 : 255);
    }
    ImageView view() const { return {pixels.data(), width, height, ImageFormat::Lum}; }
};

// Places a second symbol to the right of the first, both with a quiet zone.
BitMatrix SideBySide(const BitMatrix& a, const BitMatrix& b)
{
    BitMatrix res(a.width() + b.width(), std::max(a.height(), b.height()));
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) res.set(x, y, a.get(x, y));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) res.set(a.width() + x, y, b.get(x, y));
    return res;
}

ConcentricPattern Pattern(double x, double y, int size)
{
    ConcentricPattern p;
    p.x = x;
    p.y = y;
    p.size = size;
    return p;
}

// A module grid seen in perspective and bent: drawn at 6 pixels per module at its left end, its right end
// shrunk to farScale of that, bent along its length by `bend` modules (a half sine wave), and its rows spaced
// unevenly by `bulge` (0 to 1: the middle rows that much higher than the edge rows, as on a cylinder whose axis
// runs along the symbol), with a quiet zone.
BitMatrix RenderForeshortened(const BitMatrix& grid, double farScale, double bend, double bulge = 0)
{
    const double s = 6, m = 30, w = grid.width(), h = grid.height();
    const double length = w * s * (1 + farScale) / 2, shift = (1 - farScale) * h * s / 2;
    PerspectiveTransform pix2mod(QuadrilateralF(PointF(m, m), PointF(m + length, m + shift),
                                                PointF(m + length, m + h * s - shift), PointF(m, m + h * s)),
                                 QuadrilateralF(PointF(0, 0), PointF(w, 0), PointF(w, h), PointF(0, h)));
    BitMatrix image(static_cast<int>(length + 2 * m), static_cast<int>(h * s + 2 * m + bend * s));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            double along = std::clamp((x + 0.5 - m) / length, 0.0, 1.0);
            auto mod = pix2mod(PointF(x + 0.5, y + 0.5 - bend * s * std::sin(M_PI * along)));
            // row spacing 1 - bulge cos(2 pi t) over the height t from 0 to 1, integrated and inverted by bisection
            double lo = 0, hi = 1, t = mod.y / h;
            for (int i = 0; i < 30 && t > 0 && t < 1; ++i) {
                double mid = (lo + hi) / 2;
                (mid - bulge * std::sin(2 * M_PI * mid) / (2 * M_PI) < t ? lo : hi) = mid;
            }
            if (t > 0 && t < 1) mod.y = (lo + hi) / 2 * h;
            if (mod.x >= 0 && mod.y >= 0 && mod.x < w && mod.y < h && grid.get(int(mod.x), int(mod.y))) image.set(x, y);
        }
    return image;
}

} // namespace

TEST(QRDetectorTest, PureSymbols)
{
    struct Case
    {
        const char* name;
        BitMatrix grid;
        DetectorResult (*detect)(const BitMatrix&);
    } cases[] = {
        {"QR version 7", Grid(Model2V7), DetectPureQR},
        {"Micro QR M3", Grid(MicroM3L), DetectPureMQR},
        {"Micro QR M1", Grid(MicroM1), DetectPureMQR},
        {"rMQR R7x43", Grid(RMQR7x43), DetectPureRMQR},
    };
    for (const auto& c : cases) {
        for (int scale : {1, 3, 4}) {
            SCOPED_TRACE(testing::Message() << c.name << " scale " << scale);
            auto image = Render(c.grid, scale, 1);
            auto r = c.detect(image);
            ASSERT_TRUE(r.isValid());
            EXPECT_EQ(r.bits(), c.grid);
            EXPECT_EQ(r.position().topLeft(), PointI(1, 1));
            EXPECT_EQ(r.position().bottomRight(), PointI(c.grid.width() * scale, c.grid.height() * scale));
        }
    }
    // a bounding box 2 pixels wider than high is no QR Code symbol
    auto wide = Render(Grid(Model2V7), 3, 1);
    BitMatrix widened(wide.width() + 2, wide.height());
    for (int y = 0; y < wide.height(); ++y)
        for (int x = 0; x < wide.width(); ++x) widened.set(x, y, wide.get(x, y));
    widened.set(wide.width() + 1, 5);
    EXPECT_FALSE(DetectPureQR(widened).isValid());
    // a square image is no rMQR symbol, an rMQR symbol no QR Code symbol
    EXPECT_FALSE(DetectPureRMQR(Render(Grid(Model2V7), 3, 1)).isValid());
    EXPECT_FALSE(DetectPureQR(Render(Grid(RMQR7x43), 3, 1)).isValid());
    EXPECT_FALSE(DetectPureMQR(BitMatrix(30, 30)).isValid());
}

TEST(QRDetectorTest, PureRMQRStaysInsideTheImage)
{
    // Symbols flush with the image border and cut by a few pixels: sampling never reaches outside the image.
    for (int scale : {2, 3, 4})
        for (int cutRight = 0; cutRight < scale; ++cutRight)
            for (int cutBottom = 0; cutBottom < scale; ++cutBottom) {
                SCOPED_TRACE(testing::Message() << scale << " " << cutRight << " " << cutBottom);
                auto full = Render(Grid(RMQR7x43), scale, 0);
                BitMatrix cut(full.width() - cutRight, full.height() - cutBottom);
                for (int y = 0; y < cut.height(); ++y)
                    for (int x = 0; x < cut.width(); ++x) cut.set(x, y, full.get(x, y));
                DetectorResult r;
                EXPECT_NO_THROW(r = DetectPureRMQR(cut));
                if (r.isValid()) {
                    EXPECT_EQ(r.bits().width(), 43);
                    EXPECT_EQ(r.bits().height(), 7);
                }
            }
}

TEST(QRDetectorTest, FinderPatternSets)
{
    // An isosceles right triangle in image orientation: top-left corner, top-right, bottom-left.
    FinderPatterns patterns = {Pattern(200, 100, 21), Pattern(100, 100, 21), Pattern(100, 200, 21)};
    auto sets = GenerateFinderPatternSets(patterns);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(PointF(sets[0].topLeft), PointF(100, 100));
    EXPECT_EQ(PointF(sets[0].topRight), PointF(200, 100));
    EXPECT_EQ(PointF(sets[0].bottomLeft), PointF(100, 200));

    // The corner angle may lie between 45 and 135 degrees.
    for (auto [degrees, accepted] : {std::pair(130.0, true), {140.0, false}, {90.0, true}, {70.0, true}}) {
        SCOPED_TRACE(degrees);
        double a = degrees / 180 * M_PI;
        FinderPatterns triangle = {Pattern(100, 100, 21), Pattern(200, 100, 21),
                                   Pattern(100 + 100 * std::cos(a), 100 + 100 * std::sin(a), 21)};
        EXPECT_EQ(GenerateFinderPatternSets(triangle).size(), accepted ? 1u : 0u);
    }
    // legs of too different lengths, and patterns of too different sizes
    FinderPatterns uneven = {Pattern(100, 100, 21), Pattern(350, 100, 21), Pattern(100, 200, 21)};
    EXPECT_TRUE(GenerateFinderPatternSets(uneven).empty());
    FinderPatterns sizes = {Pattern(200, 100, 10), Pattern(100, 100, 21), Pattern(100, 200, 21)};
    EXPECT_TRUE(GenerateFinderPatternSets(sizes).empty());
    FinderPatterns two = {Pattern(200, 100, 21), Pattern(100, 100, 21)};
    EXPECT_TRUE(GenerateFinderPatternSets(two).empty());

    // Many candidates: at most 256 sets, best first.
    FinderPatterns grid;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) grid.push_back(Pattern(50 + 150 * x, 50 + 150 * y, 21 + (x + y) % 3));
    sets = GenerateFinderPatternSets(grid);
    EXPECT_EQ(sets.size(), 256u);
    EXPECT_EQ(grid.size(), 400u); // all patterns stay (sorted by size) for Micro QR and rMQR
}

TEST(QRDetectorTest, SampledSymbols)
{
    // The finder search and sampling of a version 7 symbol (version information, alignment grid), rotated by
    // quarter turns, and a mirrored one.
    auto grid = Grid(Model2V7);
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        auto image = Render(grid, 4, 16);
        auto fps = FindFinderPatterns(image, true);
        EXPECT_EQ(fps.size(), 3u);
        auto sets = GenerateFinderPatternSets(fps);
        ASSERT_FALSE(sets.empty());
        auto r = SampleQR(image, sets.front());
        ASSERT_TRUE(r.isValid());
        auto decoded = Decode(r.bits());
        EXPECT_FALSE(decoded.error()) << ToString(decoded.error());
        EXPECT_EQ(decoded.versionNumber(), 7);
        // no Micro QR symbol in the corners of a QR Code symbol
        for (const auto& fp : fps) EXPECT_FALSE(SampleMQR(image, fp).isValid());
        grid.rotate90();
    }

    auto micro = Render(Grid(MicroM3L), 5, 20);
    auto fps = FindFinderPatterns(micro, true);
    ASSERT_EQ(fps.size(), 1u);
    auto r = SampleMQR(micro, fps[0]);
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(r.bits(), Grid(MicroM3L));

    auto rmqr = Render(Grid(RMQR7x43), 5, 20);
    fps = FindFinderPatterns(rmqr, true);
    ASSERT_EQ(fps.size(), 1u);
    r = SampleRMQR(rmqr, fps[0]);
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(r.bits(), Grid(RMQR7x43));
}

namespace {

// Whether the Micro QR sampler accepts the grid drawn at 5 pixels per module.
bool MicroQRSampled(const BitMatrix& grid)
{
    auto image = Render(grid, 5, 20);
    auto fps = FindFinderPatterns(image, true);
    return fps.size() == 1 && SampleMQR(image, fps[0]).isValid();
}

} // namespace

TEST(QRDetectorTest, MicroQRFormatInformationWithFourBitErrorsIsRejected)
{
    // Every set of flipped format modules that leaves the read bits 4 errors from any format codeword (in either
    // reading direction) is refused; 3 flipped modules are corrected.
    const auto grid = Grid(MicroM3L);
    std::array<PointI, 15> coords; // most significant bit first, as the sampler reads them
    for (int i = 0; i < 15; ++i) coords[i] = i < 8 ? PointI(i + 1, 8) : PointI(8, 15 - i);
    auto flipped = [&](std::initializer_list<int> bits) {
        auto g = grid.copy();
        for (int b : bits) g.flip(coords[b].x, coords[b].y);
        return g;
    };
    auto readErrors = [&](const BitMatrix& g) {
        std::uint32_t bits = 0;
        for (auto c : coords) bits = bits << 1 | (g.get(c.x, c.y) ? 1 : 0);
        return FormatInformation::DecodeMQR(bits).bitErrors;
    };

    int fourErrorCases = 0;
    for (int a = 0; a < 15; ++a)
        for (int b = a + 1; b < 15; ++b)
            for (int c = b + 1; c < 15; ++c) {
                EXPECT_TRUE(MicroQRSampled(flipped({a, b, c}))) << a << " " << b << " " << c;
                for (int d = c + 1; d < 15; ++d) {
                    auto g = flipped({a, b, c, d});
                    if (readErrors(g) != 4) continue;
                    ++fourErrorCases;
                    EXPECT_FALSE(MicroQRSampled(g)) << a << " " << b << " " << c << " " << d;
                }
            }
    EXPECT_GT(fourErrorCases, 100);
}

TEST(QRDetectorTest, MicroQRInTheCornerOfALargerSymbolIsRejected)
{
    // A Micro QR symbol has a quiet zone right of and below it; dark modules at both places of more than two
    // thirds of its rows and columns mark the finder pattern of a larger QR Code symbol.
    const auto grid = Grid(MicroM3L); // 15 x 15
    struct
    {
        int darkPairs;
        bool accepted;
    } cases[] = {{0, true}, {5, true}, {10, true}, {11, false}, {13, false}, {15, false}};
    for (auto [darkPairs, accepted] : cases) {
        BitMatrix g(16, 16);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 15; ++x) g.set(x, y, grid.get(x, y));
        for (int i = 0; i < darkPairs; ++i) g.set(15, i), g.set(i, 15);
        EXPECT_EQ(MicroQRSampled(g), accepted) << darkPairs;
    }
}

TEST(QRDetectorTest, TurnedSymbols)
{
    struct Case
    {
        const char* name;
        BitMatrix grid;
    } cases[] = {{"version 7", Grid(Model2V7)}, {"M3", Grid(MicroM3L)}, {"R7x43", Grid(RMQR7x43)}};
    for (const auto& c : cases)
        for (double degrees : {20.0, 45.0, 100.0, 200.0}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << degrees);
            auto image = RenderRotated(c.grid, 4, degrees);
            auto fps = FindFinderPatterns(image, true);
            DecoderResult decoded;
            if (c.grid.width() == c.grid.height() && c.grid.width() > 17) {
                auto sets = GenerateFinderPatternSets(fps);
                ASSERT_FALSE(sets.empty());
                decoded = Decode(SampleQR(image, sets.front()).bits());
            } else {
                ASSERT_EQ(fps.size(), 1u);
                auto r = c.grid.width() == c.grid.height() ? SampleMQR(image, fps[0]) : SampleRMQR(image, fps[0]);
                decoded = Decode(r.bits());
            }
            EXPECT_TRUE(decoded.isValid()) << ToString(decoded.error());
            EXPECT_EQ(decoded.content().bytes, Decode(c.grid).content().bytes);
        }
}

TEST(QRDetectorTest, UnreadableVersionInformationRejectsTheSymbol)
{
    auto grid = Grid(Model2V7);
    int d = grid.width();
    // four wrong bits in each copy of the version information
    for (int i = 0; i < 4; ++i) {
        grid.flip(d - 11 + i % 3, i);
        grid.flip(i, d - 11 + i % 3);
    }
    auto image = Render(grid, 4, 16);
    auto fps = FindFinderPatterns(image, true);
    auto sets = GenerateFinderPatternSets(fps);
    ASSERT_FALSE(sets.empty());
    EXPECT_FALSE(SampleQR(image, sets.front()).isValid());
}

TEST(QRDetectorTest, Reader)
{
    auto qr = Luminance(Render(Grid(Model2V7), 3, 12));
    auto rmqr = Luminance(Render(Grid(RMQR7x43), 3, 12));
    auto pure = ReaderOptions().pureSymbol(true);

    // only the selected formats' pure detectors run
    EXPECT_FALSE(ReadBarcode(qr.view(), ReaderOptions(pure).formats(BarcodeFormat::MicroQRCode)).isValid());
    auto r = ReadBarcode(qr.view(), ReaderOptions(pure).formats(BarcodeFormat::QRCode));
    EXPECT_TRUE(r.isValid());
    EXPECT_EQ(r.format(), BarcodeFormat::QRCode);
    EXPECT_EQ(r.version(), "7");
    EXPECT_EQ(r.ecLevel(), "Q");
    r = ReadBarcode(rmqr.view(), pure);
    EXPECT_EQ(r.format(), BarcodeFormat::rMQRCode);
    EXPECT_EQ(r.text(), "1785");

    // two symbols: the limit holds
    auto two = Luminance(SideBySide(Render(Grid(Model2V7), 3, 12), Render(Grid(Model2V7), 3, 12)));
    auto qrOnly = ReaderOptions().formats(BarcodeFormat::QRCode | BarcodeFormat::MicroQRCode | BarcodeFormat::rMQRCode);
    EXPECT_EQ(ReadBarcodes(two.view(), ReaderOptions(qrOnly).maxSymbols(1)).size(), 1u);
    EXPECT_EQ(ReadBarcodes(two.view(), qrOnly).size(), 2u);

    // a symbol that fails error correction is reported only on request, with its checksum error
    auto damaged = Grid(Model2V7);
    auto functionPattern = Version::Model2(7)->buildFunctionPattern();
    int n = 0;
    for (int y = 0; y < damaged.height(); ++y)
        for (int x = 0; x < damaged.width(); ++x)
            if (!functionPattern.get(x, y) && n++ % 3 == 0) damaged.flip(x, y);
    auto bad = Luminance(Render(damaged, 3, 12));
    EXPECT_TRUE(ReadBarcodes(bad.view(), qrOnly).empty());
    auto withErrors = ReadBarcodes(bad.view(), ReaderOptions(qrOnly).reportErrors(true));
    ASSERT_FALSE(withErrors.empty());
    EXPECT_EQ(withErrors.front().error().type(), Error::Checksum);
}

TEST(QRDetectorTest, RMQREdgeRowTracing)
{
    // Tracing the top and bottom edge rows follows the finder, timing, alignment, corner and sub-finder modules
    // of both the 7-module-high layout (finder across the full height) and the taller one (bottom-left corner
    // pattern) exactly on an undistorted symbol, and follows perspective and bending that the finder's frame
    // and the alignment patterns alone do not; the rows between the edge rows follow the row places measured at
    // the finder and the alignment columns.
    struct Case
    {
        const char* name;
        BitMatrix grid;
        double farScale, bend, bulge;
        bool byFinderFrame; // whether the finder's frame and the alignment patterns still give a decodable grid
    } cases[] = {
        {"R7x43", Grid(RMQR7x43), 1, 0, 0, true},
        {"R9x43", Grid(RMQR9x43), 1, 0, 0, true},
        {"R7x43 far end 0.8", Grid(RMQR7x43), 0.8, 0, 0, false},
        {"R9x43 far end 0.6", Grid(RMQR9x43), 0.6, 0, 0, false},
        {"R7x43 bent by 2 modules", Grid(RMQR7x43), 1, 2, 0, false},
        {"R9x43 bent by 3 modules, far end 0.7", Grid(RMQR9x43), 0.7, 3, 0, false},
        // uneven rows, which only the measured row places at the finder and alignment columns follow
        {"R9x43 bent by 1 module, rows bulging by 0.35", Grid(RMQR9x43), 1, 1, 0.35, false},
        {"R9x43 bent by 1 module, rows bulging by 0.35, far end 0.9", Grid(RMQR9x43), 0.9, 1, 0.35, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = RenderForeshortened(c.grid, c.farScale, c.bend, c.bulge);
        auto fps = FindFinderPatterns(image, true);
        ASSERT_FALSE(fps.empty());
        std::sort(fps.begin(), fps.end(), [](const auto& a, const auto& b) { return a.size > b.size; });
        auto traced = SampleRMQRByEdgeRows(image, fps[0]);
        ASSERT_TRUE(traced.isValid());
        if (c.farScale == 1 && c.bend == 0 && c.bulge == 0) { EXPECT_EQ(traced.bits(), c.grid); }
        auto decoded = Decode(traced.bits());
        EXPECT_TRUE(decoded.isValid()) << ToString(decoded.error());
        EXPECT_EQ(decoded.content().bytes, Decode(c.grid).content().bytes);
        EXPECT_EQ(Decode(SampleRMQR(image, fps[0]).bits()).isValid(), c.byFinderFrame);

        // the reader falls back on the traced rows
        Luminance lum(image);
        auto results = ReadBarcodes(lum.view(), ReaderOptions().formats(BarcodeFormat::rMQRCode));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].bytes(), Decode(c.grid).content().bytes);
    }

    // a misread timing module right of the finder: no grid from the finder's frame, but one from the edge rows
    {
        auto flipped = Grid(RMQR9x43);
        flipped.flip(11, 0);
        auto image = Render(flipped, 4, 16);
        auto fps = FindFinderPatterns(image, true);
        ASSERT_EQ(fps.size(), 1u);
        EXPECT_FALSE(SampleRMQR(image, fps[0]).isValid());
        auto traced = SampleRMQRByEdgeRows(image, fps[0]);
        ASSERT_TRUE(traced.isValid());
        EXPECT_EQ(Decode(traced.bits()).content().bytes, Decode(Grid(RMQR9x43)).content().bytes);
        flipped.flip(9, 0); // two of them
        image = Render(flipped, 4, 16);
        EXPECT_FALSE(SampleRMQRByEdgeRows(image, FindFinderPatterns(image, true).at(0)).isValid());
    }

    // a row that cannot be followed (the bottom row erased right of its corner pattern) gives no grid
    auto grid = Grid(RMQR9x43);
    for (int x = 3; x < 43; ++x) grid.set(x, 8, false);
    auto image = Render(grid, 4, 16);
    auto fps = FindFinderPatterns(image, true);
    ASSERT_EQ(fps.size(), 1u);
    EXPECT_FALSE(SampleRMQRByEdgeRows(image, fps[0]).isValid());
}
