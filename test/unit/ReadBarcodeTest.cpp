/*
 * Copyright 2026 Ormix developers
 */
#include "ReadBarcode.h"

#include "DecoderResult.h"
#include "TestSupport.h"
#include "oned/ODCode128Patterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

using namespace Ormix;
using Ormix::Test::ExceptionMessage;

namespace {

// An image of white pixels with black rectangles.
struct TestImage
{
    int width, height;
    std::vector<uint8_t> pixels;

    TestImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 255) {}

    TestImage& fill(int left, int top, int w, int h, uint8_t value = 0)
    {
        for (int y = top; y < top + h; ++y)
            std::fill_n(pixels.data() + static_cast<size_t>(y) * width + left, w, value);
        return *this;
    }

    ImageView view() const { return {pixels.data(), width, height, ImageFormat::Lum}; }
};

// Draws a Code 128 symbol (code set B) of text with its left edge at left; returns the right edge.
int DrawCode128(TestImage& img, const std::string& text, int left, int top, int moduleWidth, int height)
{
    std::vector<int> values = {104}; // Start B
    for (char c : text) values.push_back(c - ' ');
    int checksum = values[0];
    for (size_t i = 1; i < values.size(); ++i) checksum += static_cast<int>(i) * values[i];
    values.push_back(checksum % 103);
    values.push_back(106); // Stop

    int x = left;
    for (int v : values) {
        const auto& widths = OneD::Code128::CODE_PATTERNS[v];
        for (size_t i = 0; i < widths.size(); ++i) {
            if (i % 2 == 0) img.fill(x, top, widths[i] * moduleWidth, height);
            x += widths[i] * moduleWidth;
        }
    }
    img.fill(x, top, 2 * moduleWidth, height); // final bar of the stop character
    return x + 2 * moduleWidth;
}

Position Box(int left, int top, int right, int bottom)
{
    return {PointI{left, top}, PointI{right, top}, PointI{right, bottom}, PointI{left, bottom}};
}

Result MakeResult(const std::string& text, Position pos)
{
    Content c;
    c.append(text);
    return Result(DecoderResult(std::move(c)), std::move(pos), BarcodeFormat::QRCode);
}

// "Decodes" the bounding box of the black cells of the bitmap's matrix: the text is the box in the layer's
// coordinates, so that results depend on the image, the layer and the inversion.
class BlobReader : public Reader
{
public:
    explicit BlobReader(const ReaderOptions& opts) : Reader(opts, true) {}
    using Reader::decode;

    Result decode(const BinaryBitmap& image) const override
    {
        const BitMatrix* bits = image.getBitMatrix();
        if (!bits) return {};
        int left = bits->width(), top = bits->height(), right = -1, bottom = -1;
        for (int y = 0; y < bits->height(); ++y)
            for (int x = 0; x < bits->width(); ++x)
                if (bits->get(x, y)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        if (right < 0) return {};
        return MakeResult(std::to_string(image.width()) + ":" + ToString(Box(left, top, right, bottom)),
                          Box(left, top, right, bottom));
    }
};

// Records the bitmaps it is shown and answers with results chosen per layer width and pass, at most maxSymbols.
class ScriptedReader : public Reader
{
public:
    struct Call
    {
        int width, height;
        bool inverted;
        int maxSymbols;
        bool operator==(const Call&) const = default;
    };
    mutable std::vector<Call> calls;
    // (layer width, inverted) -> results
    std::vector<std::tuple<int, bool, Results>> script;

    explicit ScriptedReader(const ReaderOptions& opts) : Reader(opts, true) {}

    Result decode(const BinaryBitmap& image) const override
    {
        auto rs = decode(image, 1);
        return rs.empty() ? Result() : rs.front();
    }

    Results decode(const BinaryBitmap& image, int maxSymbols) const override
    {
        calls.push_back({image.width(), image.height(), image.inverted(), maxSymbols});
        for (const auto& [width, inverted, results] : script)
            if (width == image.width() && inverted == image.inverted()) {
                // like the real readers, stop when the budget is used up
                auto n = maxSymbols > 0 ? std::min<size_t>(maxSymbols, results.size()) : results.size();
                return Results(results.begin(), results.begin() + n);
            }
        return {};
    }
};

struct ScriptedRead
{
    ReaderOptions opts;
    ScriptedReader* reader = nullptr;
    std::unique_ptr<MultiFormatReader> dispatcher;

    explicit ScriptedRead(ReaderOptions o) : opts(o)
    {
        auto r = std::make_unique<ScriptedReader>(opts);
        reader = r.get();
        std::vector<std::unique_ptr<Reader>> list;
        list.push_back(std::move(r));
        dispatcher = std::make_unique<MultiFormatReader>(opts, std::move(list));
    }

    Results operator()(const ImageView& iv) { return ReadBarcodes(iv, *dispatcher); }
};

} // namespace

TEST(ReadBarcodeTest, SizeAndEmptinessChecks)
{
    std::vector<uint8_t> row(65536, 255);
    EXPECT_NO_THROW(ReadBarcodes(ImageView(row.data(), 65535, 1, ImageFormat::Lum)));
    EXPECT_NO_THROW(ReadBarcodes(ImageView(row.data(), 1, 65535, ImageFormat::Lum)));
    EXPECT_EQ(ExceptionMessage([&] { ReadBarcodes(ImageView(row.data(), 65536, 1, ImageFormat::Lum)); }),
              "Maximum image width/height is 65535");
    EXPECT_EQ(ExceptionMessage([&] { ReadBarcode(ImageView(row.data(), 1, 65536, ImageFormat::Lum)); }),
              "Maximum image width/height is 65535");
    EXPECT_EQ(ExceptionMessage([] { ReadBarcodes(ImageView()); }), "ImageView is null/empty");
    EXPECT_EQ(ExceptionMessage([] { ReadBarcode(ImageView()); }), "ImageView is null/empty");
    // both sides legal, the pixel count beyond the int range: refused before any pixel is read (a zero row
    // stride keeps the view over the small buffer valid)
    EXPECT_EQ(ExceptionMessage([&] { ReadBarcodes(ImageView(row.data(), 65535, 32769, ImageFormat::Lum, 0)); }),
              "Maximum image size is 2147483647 pixels");
    // the checks come first, also with the caller's dispatcher
    ScriptedRead read{ReaderOptions()};
    EXPECT_EQ(ExceptionMessage([&] { read(ImageView()); }), "ImageView is null/empty");
    EXPECT_TRUE(read.reader->calls.empty());

    // errors of the luminance preparation pass through
    EXPECT_EQ(ExceptionMessage([&] { ReadBarcodes(ImageView(row.data(), 4, 4, ImageFormat::None)); }),
              "Invalid image format");
    EXPECT_EQ(ExceptionMessage([&] {
                  ReadBarcodes(ImageView(row.data(), 4, 4, ImageFormat::Lum), ReaderOptions().downscaleFactor(1));
              }),
              "Invalid ReaderOptions::downscaleFactor");
}

TEST(ReadBarcodeTest, PureSymbolGivesOneResult)
{
    TestImage img(50, 40);
    ReaderOptions opts;
    opts.pureSymbol(true).textMode(TextMode::Hex);

    auto res = ReadBarcodes(img.view(), opts);
    ASSERT_EQ(res.size(), 1u);
    EXPECT_FALSE(res[0].isValid());
    EXPECT_EQ(res[0].readerOptions().textMode(), TextMode::Hex);
    EXPECT_FALSE(ReadBarcode(img.view(), opts).isValid());

    // one read of the full image, no inverted pass, no pyramid
    ScriptedRead read(opts);
    read.reader->script.push_back({50, false, {MakeResult("A", Box(1, 2, 3, 4))}});
    res = read(img.view());
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0].text(), "41");
    EXPECT_EQ(read.reader->calls, (std::vector<ScriptedReader::Call>{{50, 40, false, 1}}));
}

TEST(ReadBarcodeTest, PyramidLayersAndScaling)
{
    TestImage img(2000, 1000);
    ScriptedRead read{ReaderOptions()};
    // found only on the smallest layer, in its coordinates
    read.reader->script.push_back({222, false, {MakeResult("small", Box(10, 20, 30, 40))}});

    auto res = read(img.view());
    using Call = ScriptedReader::Call;
    EXPECT_EQ(read.reader->calls, (std::vector<Call>{{2000, 1000, false, 255},
                                                     {2000, 1000, true, 255},
                                                     {666, 333, false, 255},
                                                     {666, 333, true, 255},
                                                     {222, 111, false, 255},
                                                     {222, 111, true, 254}}));
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0].position(), Box(90, 180, 270, 360));
    EXPECT_FALSE(res[0].isInverted());

    // without downscaling, or with a threshold of 0, there is one layer
    ScriptedRead flat{ReaderOptions().useDownscaling(false).scanInverted(false)};
    flat(img.view());
    EXPECT_EQ(flat.reader->calls, (std::vector<Call>{{2000, 1000, false, 255}}));
    ScriptedRead zero{ReaderOptions().downscaleLimit(0).scanInverted(false)};
    zero(img.view());
    EXPECT_EQ(zero.reader->calls.size(), 1u);

    // factor 2 down to a larger side of at most 500
    ScriptedRead halves{ReaderOptions().downscaleFactor(2).scanInverted(false)};
    halves(img.view());
    EXPECT_EQ(halves.reader->calls,
              (std::vector<Call>{{2000, 1000, false, 255}, {1000, 500, false, 255}, {500, 250, false, 255}}));
}

TEST(ReadBarcodeTest, DuplicatesAcrossLayersAndPasses)
{
    TestImage img(2000, 1000);
    ScriptedRead read{ReaderOptions()};
    // one symbol seen on the full-size layer, again on the 3:1 layer and in the inverted pass
    read.reader->script.push_back({2000, false, {MakeResult("A", Box(300, 300, 600, 600))}});
    read.reader->script.push_back({2000, true, {MakeResult("A", Box(302, 302, 601, 601))}});
    read.reader->script.push_back(
        {666, false, {MakeResult("A", Box(100, 100, 200, 200)), MakeResult("B", Box(500, 10, 600, 100))}});

    auto res = read(img.view());
    ASSERT_EQ(res.size(), 2u);
    EXPECT_EQ(res[0].text(), "A");
    EXPECT_EQ(res[0].position(), Box(300, 300, 600, 600)); // from the first place it was found
    EXPECT_EQ(res[1].text(), "B");
    EXPECT_EQ(res[1].position(), Box(1500, 30, 1800, 300));
}

TEST(ReadBarcodeTest, MaxSymbolsStopsEarly)
{
    TestImage img(600, 400);
    ScriptedRead read{ReaderOptions().maxSymbols(1)};
    read.reader->script.push_back(
        {600, false, {MakeResult("A", Box(0, 0, 10, 10)), MakeResult("B", Box(100, 100, 110, 110))}});
    auto res = read(img.view());
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0].text(), "A");
    // the reader was asked once with a budget of 1: no inverted pass, no smaller layer
    EXPECT_EQ(read.reader->calls, (std::vector<ScriptedReader::Call>{{600, 400, false, 1}}));

    // maxSymbols 0 means no limit
    ScriptedRead all{ReaderOptions().maxSymbols(0)};
    all.reader->script = read.reader->script;
    EXPECT_EQ(all(img.view()).size(), 2u);
    EXPECT_EQ(all.reader->calls.front().maxSymbols, std::numeric_limits<int>::max());
}

TEST(ReadBarcodeTest, InvertedPass)
{
    TestImage img(300, 200);
    ScriptedRead read{ReaderOptions().textMode(TextMode::Hex)};
    read.reader->script.push_back({300, true, {MakeResult("I", Box(0, 0, 10, 10))}});
    auto res = read(img.view());
    ASSERT_EQ(res.size(), 1u);
    EXPECT_TRUE(res[0].isInverted());
    EXPECT_EQ(res[0].text(), "49"); // the options are stamped into the result

    ScriptedRead normalOnly{ReaderOptions().scanInverted(false)};
    normalOnly.reader->script = read.reader->script;
    EXPECT_TRUE(normalOnly(img.view()).empty());
}

TEST(ReadBarcodeTest, RealBitmapsReachTheReaders)
{
    // a black square on white, found in the normal pass; the inverted pass sees the white surroundings
    TestImage img(300, 200);
    img.fill(100, 50, 40, 30);
    ReaderOptions opts;
    std::vector<std::unique_ptr<Reader>> list;
    list.push_back(std::make_unique<BlobReader>(opts));
    MultiFormatReader reader(opts, std::move(list));

    auto res = ReadBarcodes(img.view(), reader);
    ASSERT_EQ(res.size(), 2u);
    EXPECT_EQ(res[0].position(), Box(100, 50, 139, 79));
    EXPECT_FALSE(res[0].isInverted());
    EXPECT_EQ(res[1].position(), Box(0, 0, 299, 199));
    EXPECT_TRUE(res[1].isInverted());
}

TEST(ReadBarcodeTest, CreateBitmap)
{
    TestImage img(50, 50);
    img.fill(0, 0, 25, 50, 100);
    for (auto b : {Binarizer::Hybrid, Binarizer::GlobalHistogram, Binarizer::Threshold127, Binarizer::ThresholdZero}) {
        auto bitmap = CreateBitmap(b, img.view());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->width(), 50);
        EXPECT_FALSE(bitmap->inverted());
    }
    // the threshold binarizers differ in what they call black
    EXPECT_TRUE(CreateBitmap(Binarizer::Threshold127, img.view())->getBitMatrix()->get(0, 0));
    EXPECT_FALSE(CreateBitmap(Binarizer::ThresholdZero, img.view())->getBitMatrix()->get(0, 0));
    EXPECT_EQ(CreateBitmap(static_cast<Binarizer>(4), img.view()), nullptr);
}

TEST(ReadBarcodeTest, ReadsALinearSymbolEndToEnd)
{
    TestImage img(400, 120);
    DrawCode128(img, "Ormix-128", 40, 30, 2, 60);
    auto res = ReadBarcodes(img.view());
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0].format(), BarcodeFormat::Code128);
    EXPECT_EQ(res[0].text(), "Ormix-128");
    EXPECT_FALSE(res[0].isInverted());
    EXPECT_EQ(ReadBarcode(img.view()).text(), "Ormix-128");
    EXPECT_FALSE(ReadBarcode(img.view(), ReaderOptions().formats(BarcodeFormat::QRCode)).isValid());

    // the same in BGR pixels with a padded row: read from the converted luminance
    const int rowStride = img.width * 3 + 5;
    std::vector<uint8_t> bgr(static_cast<size_t>(rowStride) * img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            std::fill_n(bgr.data() + y * rowStride + x * 3, 3, img.pixels[y * img.width + x]);
    auto colour = ReadBarcode(ImageView(bgr.data(), img.width, img.height, ImageFormat::BGR, rowStride));
    EXPECT_EQ(colour.text(), "Ormix-128");
    EXPECT_EQ(colour.position(), ReadBarcode(img.view()).position());
}

TEST(ReadBarcodeTest, ConcurrentCallsMatchSequentialOnes)
{
    // eight different images, each with a Code 128 symbol at its own place
    constexpr int THREADS = 8;
    std::vector<TestImage> images(THREADS, TestImage(800, 400));
    for (int i = 0; i < THREADS; ++i)
        DrawCode128(images[i], "ORMIX-" + std::to_string(i), 20 + 50 * i, 10 + 35 * i, 2, 60);

    ReaderOptions opts;
    auto read = [&opts](const ImageView& iv) {
        auto res = ReadBarcodes(iv, opts); // the library's own dispatcher
        // and one that works on the shared black-and-white matrix, also in the inverted pass
        std::vector<std::unique_ptr<Reader>> list;
        list.push_back(std::make_unique<BlobReader>(opts));
        MultiFormatReader reader(opts, std::move(list));
        auto blobs = ReadBarcodes(iv, reader);
        res.insert(res.end(), blobs.begin(), blobs.end());
        return res;
    };
    auto summary = [](const Results& rs) {
        std::string s;
        for (const auto& r : rs)
            s += ToString(r.format()) + " " + r.text() + "@" + ToString(r.position()) +
                 (r.isInverted() ? " inverted" : "") + ";";
        return s;
    };

    std::vector<std::string> sequential;
    for (int i = 0; i < THREADS; ++i) {
        auto res = read(images[i].view());
        ASSERT_FALSE(res.empty());
        EXPECT_EQ(res[0].text(), "ORMIX-" + std::to_string(i));
        sequential.push_back(summary(res));
    }

    // all threads start reading at once, each a few times
    std::vector<std::vector<std::string>> concurrent(THREADS);
    std::atomic<int> waiting = THREADS;
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
        threads.emplace_back([&, i] {
            for (--waiting; waiting > 0;) std::this_thread::yield();
            for (int round = 0; round < 3; ++round) concurrent[i].push_back(summary(read(images[i].view())));
        });
    for (auto& t : threads) t.join();

    for (int i = 0; i < THREADS; ++i)
        for (const auto& s : concurrent[i]) EXPECT_EQ(s, sequential[i]) << "image " << i;
}
