/*
 * Copyright 2026 Ormix developers
 */
#include "MultiFormatReader.h"

#include "DecoderResult.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Ormix;

namespace {

using F = ReaderFamily;

// A bitmap that never binarizes; the fake readers only look at its inversion flag.
class NullBitmap : public BinaryBitmap
{
    std::shared_ptr<const BitMatrix> getBlackMatrix() const override { return {}; }

public:
    using BinaryBitmap::BinaryBitmap;
    bool getPatternRow(int, int, PatternRow&) const override { return false; }
};

// The symbol is a 10 pixel square with its top-left corner at (x, y), the point the sort test
// relies on. The format is set even for an empty text, so such a result is invalid yet differs
// from a default Result().
Result Found(const std::string& text, int x, int y, Error error = {})
{
    Content c;
    c.append(text);
    return Result(DecoderResult(std::move(c)).setError(std::move(error)),
                  Position(PointI{x, y}, PointI{x + 10, y}, PointI{x + 10, y + 10}, PointI{x, y + 10}),
                  BarcodeFormat::QRCode);
}

// Returns a fixed list of results and counts how often it was asked.
class FakeReader : public Reader
{
    Results _results;
    // Points into the fixture's calls array, so the count stays readable after the reader has
    // moved into the dispatcher.
    mutable int* _calls;

public:
    FakeReader(const ReaderOptions& opts, bool supportsInversion, Results results, int* calls)
        : Reader(opts, supportsInversion), _results(std::move(results)), _calls(calls)
    {
    }

    Result decode(const BinaryBitmap&) const override
    {
        ++*_calls;
        return _results.empty() ? Result() : _results.front();
    }

    // Ignores the symbol budget and hands out the whole list, so the tests can tell what the
    // dispatcher itself does with surplus results.
    Results decode(const BinaryBitmap&, int) const override
    {
        ++*_calls;
        return _results;
    }
};

// Uses the base class's list decode.
class SingleReader : public Reader
{
    Result _result;

public:
    SingleReader(const ReaderOptions& opts, Result result) : Reader(opts), _result(std::move(result)) {}
    using Reader::decode;
    // On its own this override would hide the base's list overload; the using-declaration keeps
    // decode(bitmap, n) callable.
    Result decode(const BinaryBitmap&) const override { return _result; }
};

class MultiFormatReaderTest : public ::testing::Test
{
protected:
    // Order matters from here on: view points into pixels and bitmap is built from view, and
    // members are initialised in the order they are declared.
    std::vector<uint8_t> pixels = std::vector<uint8_t>(16, 255);
    ImageView view{pixels.data(), 4, 4, ImageFormat::Lum};
    NullBitmap bitmap{view};
    // Tests turn reportErrors on here after Make and expect the existing dispatcher to follow, so
    // it has to refer to this object and not to a copy.
    ReaderOptions opts;
    // Slot i belongs to the i-th reader passed to Make, so a test can pass at most three.
    // Dispatchers made in the same test share the slots, and counts add up until the test zeroes
    // them.
    int calls[3] = {};

    // Each pair is a reader's supportsInversion flag and its fixed results; list order is the
    // order in which the dispatcher asks.
    MultiFormatReader Make(std::vector<std::pair<bool, Results>> readers)
    {
        std::vector<std::unique_ptr<Reader>> list;
        for (size_t i = 0; i < readers.size(); ++i)
            list.push_back(std::make_unique<FakeReader>(opts, readers[i].first, readers[i].second, &calls[i]));
        return MultiFormatReader(opts, std::move(list));
    }
};

} // namespace

TEST_F(MultiFormatReaderTest, ReaderFamilies)
{
    // Empty formats select all families. The thorough flag only moves Linear, to the end when set
    // and to the front when not. Matrix families keep one fixed order however the formats were
    // combined: MaxiCode | Aztec gives Aztec, then MaxiCode.
    struct Case
    {
        const char* name;
        BarcodeFormats formats;
        bool thorough;
        std::vector<F> families;
    } cases[] = {
        {"all, thorough", {}, true, {F::QRCode, F::DataMatrix, F::Aztec, F::PDF417, F::MaxiCode, F::Linear}},
        {"all, quick", {}, false, {F::Linear, F::QRCode, F::DataMatrix, F::Aztec, F::PDF417, F::MaxiCode}},
        {"Micro QR Code", BarcodeFormat::MicroQRCode, true, {F::QRCode}},
        {"rMQR Code", BarcodeFormat::rMQRCode, false, {F::QRCode}},
        {"EAN-13", BarcodeFormat::EAN13, true, {F::Linear}},
        {"DataBar Limited, quick", BarcodeFormat::DataBarLimited, false, {F::Linear}},
        {"Data Matrix and EAN-8", BarcodeFormat::DataMatrix | BarcodeFormat::EAN8, true, {F::DataMatrix, F::Linear}},
        {"matrix codes",
         BarcodeFormat::MatrixCodes,
         false,
         {F::QRCode, F::DataMatrix, F::Aztec, F::PDF417, F::MaxiCode}},
        {"MaxiCode and Aztec", BarcodeFormat::MaxiCode | BarcodeFormat::Aztec, true, {F::Aztec, F::MaxiCode}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReaderOptions o;
        o.formats(c.formats).thoroughSearch(c.thorough);
        EXPECT_EQ(MultiFormatReader::ReaderFamilies(o), c.families);
    }
}

TEST_F(MultiFormatReaderTest, WithoutReaders)
{
    // No reader list is passed in, and the bitmap offers neither a matrix nor a pattern row, so
    // both calls have to come back with nothing.
    MultiFormatReader reader(opts);
    EXPECT_FALSE(reader.read(bitmap).isValid());
    EXPECT_TRUE(reader.readMultiple(bitmap, 10).empty());
}

TEST_F(MultiFormatReaderTest, ReadReturnsFirstValid)
{
    // The first reader's error result is passed over, the second one's "A" ends the search, and
    // the third is not asked.
    auto reader = Make({{true, {Found("", 0, 0, FormatError("bad"))}}, {true, {Found("A", 0, 0)}}, {true, {}}});
    EXPECT_EQ(reader.read(bitmap).text(), "A");
    EXPECT_EQ(calls[2], 0);

    // nothing valid: the last reader's result with reportErrors, else a default one
    auto failing =
        Make({{true, {Found("", 0, 0, FormatError("first"))}}, {true, {Found("", 0, 0, FormatError("last"))}}});
    EXPECT_FALSE(failing.read(bitmap).error());
    opts.reportErrors(true);
    EXPECT_EQ(failing.read(bitmap).error().msg(), "last");
}

TEST_F(MultiFormatReaderTest, ReadMultipleSortsByTopLeftCorner)
{
    // Sorted by y first, then by x: B at y 20 leads, then C and A share y 50 and C's x of 5 comes
    // before 10. The order found was A, B, C.
    auto reader = Make({{true, {Found("A", 10, 50)}}, {true, {Found("B", 200, 20), Found("C", 5, 50)}}});
    auto res = reader.readMultiple(bitmap, 10);
    ASSERT_EQ(res.size(), 3u);
    EXPECT_EQ(res[0].text(), "B");
    EXPECT_EQ(res[1].text(), "C");
    EXPECT_EQ(res[2].text(), "A");
}

TEST_F(MultiFormatReaderTest, SymbolBudgetStopsFurtherReaders)
{
    auto reader = Make({{true, {Found("A", 0, 0)}}, {true, {Found("B", 0, 0)}}, {true, {Found("C", 0, 0)}}});
    EXPECT_EQ(reader.readMultiple(bitmap, 1).size(), 1u);
    // Has to be checked before the next read, whose budget of 2 does reach the second reader.
    EXPECT_EQ(calls[1], 0);
    EXPECT_EQ(reader.readMultiple(bitmap, 2).size(), 2u);
    EXPECT_EQ(calls[2], 0);
    // a reader may return more than the budget; nothing is cut
    auto greedy = Make({{true, {Found("A", 0, 0), Found("B", 0, 0)}}, {true, {Found("C", 0, 0)}}});
    EXPECT_EQ(greedy.readMultiple(bitmap, 1).size(), 2u);
    // a budget of 0 or less is used up at once: only the first reader is asked
    calls[0] = calls[1] = 0;
    EXPECT_EQ(greedy.readMultiple(bitmap, 0).size(), 2u);
    // The slots were zeroed because the budget of 2 above had already raised calls[1].
    EXPECT_EQ(calls[1], 0);
}

TEST_F(MultiFormatReaderTest, InvalidResultsDroppedUnlessReportErrors)
{
    // One valid result, one with an error, and one with neither text nor error. Only the first
    // survives by default; reportErrors keeps all three, and their rising y makes the checksum
    // error res[1].
    auto reader = Make({{true, {Found("A", 0, 0), Found("", 5, 5, ChecksumError("ec")), Found("", 9, 9)}}});
    EXPECT_EQ(reader.readMultiple(bitmap, 10).size(), 1u);
    opts.reportErrors(true);
    auto res = reader.readMultiple(bitmap, 10);
    ASSERT_EQ(res.size(), 3u);
    EXPECT_EQ(res[1].error().msg(), "ec");
    // invalid results count against the budget too
    EXPECT_EQ(reader.readMultiple(bitmap, 2).size(), 3u);
}

TEST_F(MultiFormatReaderTest, InvertedBitmapSkipsReadersWithoutInversion)
{
    auto reader = Make({{false, {Found("A", 0, 0)}}, {true, {Found("B", 0, 10)}}, {false, {Found("C", 0, 20)}}});
    EXPECT_EQ(reader.readMultiple(bitmap, 10).size(), 3u);
    bitmap.invert();
    auto res = reader.readMultiple(bitmap, 10);
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0].text(), "B");
    // Still 1 from the normal read: readers without inversion support are not asked at all, rather
    // than asked and their results dropped.
    EXPECT_EQ(calls[0], 1);
    EXPECT_EQ(calls[2], 1);
}

TEST_F(MultiFormatReaderTest, BaseListDecode)
{
    // The base class wraps the single result in a list. An error result is kept only with
    // reportErrors, while a default Result() gives an empty list either way.
    EXPECT_EQ(SingleReader(opts, Found("A", 0, 0)).decode(bitmap, 5).size(), 1u);
    EXPECT_TRUE(SingleReader(opts, Result()).decode(bitmap, 5).empty());
    EXPECT_TRUE(SingleReader(opts, Found("", 0, 0, FormatError())).decode(bitmap, 5).empty());
    opts.reportErrors(true);
    EXPECT_EQ(SingleReader(opts, Found("", 0, 0, FormatError())).decode(bitmap, 5).size(), 1u);
    EXPECT_TRUE(SingleReader(opts, Result()).decode(bitmap, 5).empty()); // no format: nothing was found
}
