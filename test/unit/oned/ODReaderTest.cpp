#include "oned/ODReader.h"
#include "BinaryBitmap.h"
#include "ODTestRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace Ormix;
using namespace Ormix::OneD::Test;

namespace {

// A bitmap that serves prepared run-length rows (upright only) and counts the rows asked for.
class RowBitmap : public BinaryBitmap
{
    std::map<int, PatternRow> _rows;
    PatternRow _blank;

public:
    mutable std::vector<int> fetched;

    RowBitmap(const ImageView& iv, std::map<int, PatternRow> rows) : BinaryBitmap(iv), _rows(std::move(rows))
    {
        _blank = {static_cast<PatternType>(iv.width())};
    }
    std::shared_ptr<const BitMatrix> getBlackMatrix() const override { return {}; }
    bool getPatternRow(int row, int rotation, PatternRow& res) const override
    {
        if (rotation != 0) return false;
        fetched.push_back(row);
        auto it = _rows.find(row);
        res = it != _rows.end() ? it->second : _blank;
        return true;
    }
};

int Width(const PatternRow& row)
{
    int w = 0;
    for (auto v : row) w += v;
    return w;
}

} // namespace

TEST(ODReaderTest, MergesRowsAndChecksNeighbours)
{
    auto row = Code128Row({104, 33, 34, 35});
    LumImage img(Width(row), 100);
    ReaderOptions opts;
    opts.thoroughSearch(false).scanRotated(false);
    OneD::Reader reader(opts);

    struct Case
    {
        std::vector<int> rows;
        int minLineMatches;
        int lineCount; // 0: not found
    } cases[] = {
        {{50}, 2, 0},                 // one row, one direction: too few lines
        {{50}, 1, 1},                 //   ... enough with one required line
        {{48, 49, 50, 51, 52}, 2, 5}, // the neighbouring check rows confirm it
        {{47, 50, 53}, 2, 3},         // rows of the regular step (100 / 32 = 3)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.size());
        std::map<int, PatternRow> rows;
        for (int r : c.rows) rows[r] = row;
        RowBitmap bitmap(img, rows);
        opts.minLineMatches(static_cast<std::uint8_t>(c.minLineMatches));
        auto res = reader.decode(bitmap, 0);
        if (c.lineCount == 0) {
            EXPECT_TRUE(res.empty());
            continue;
        }
        ASSERT_EQ(res.size(), 1u);
        EXPECT_EQ(res[0].text(), "ABC");
        EXPECT_EQ(res[0].lineCount(), c.lineCount);
        // each new row replaces the nearer end of the line span: the span stays inside the rows read
        EXPECT_GE(res[0].position().topLeft().y, c.rows.front());
        EXPECT_LE(res[0].position().topLeft().y, res[0].position().bottomLeft().y);
        EXPECT_LE(res[0].position().bottomLeft().y, c.rows.back());
    }
}

TEST(ODReaderTest, ScanOrderAndLimits)
{
    auto row = Code128Row({104, 33, 34, 35});
    LumImage img(Width(row), 64);
    ReaderOptions opts;
    opts.thoroughSearch(false).scanRotated(false).minLineMatches(1);
    OneD::Reader reader(opts);

    // nothing there: 15 rows from the middle out, spaced 64 / 32 = 2
    RowBitmap empty(img, {});
    EXPECT_TRUE(reader.decode(empty, 0).empty());
    EXPECT_EQ(empty.fetched, (std::vector<int>{32, 30, 34, 28, 36, 26, 38, 24, 40, 22, 42, 20, 44, 18, 46}));

    // maxSymbols 1 stops at the first hit
    std::map<int, PatternRow> rows;
    for (int r = 0; r < 64; ++r) rows[r] = row;
    RowBitmap full(img, rows);
    auto res = reader.decode(full);
    EXPECT_TRUE(res.isValid());
    EXPECT_EQ(full.fetched.size(), 1u);

    // a single-row image: the required line count is capped at the height
    LumImage line(Width(row), 1);
    RowBitmap single(line, {{0, row}});
    opts.minLineMatches(2);
    EXPECT_EQ(reader.decode(single, 0).size(), 1u);

    // rows wider than 16-bit run lengths can describe are not scanned at all
    LumImage tooWide(70000, 4);
    RowBitmap wide(tooWide, {});
    EXPECT_TRUE(reader.decode(wide, 0).empty());
    EXPECT_TRUE(wide.fetched.empty());

    // pure symbol: only the middle row
    opts.pureSymbol(true);
    RowBitmap pure(img, rows);
    EXPECT_EQ(reader.decode(pure, 0).size(), 1u);
}

TEST(ODReaderTest, SameSymbolRule)
{
    ReaderOptions opts;
    opts.thoroughSearch(false).scanRotated(false).minLineMatches(1);
    OneD::Reader reader(opts);
    auto shifted = [](PatternRow row, int by) {
        row.front() = static_cast<PatternType>(row.front() + by);
        row.back() = static_cast<PatternType>(std::max(0, row.back() - by));
        return row;
    };

    // A tilted symbol: each line starts 3 pixels further right than the one above, so the lines merged so far span
    // much more than one line's length; they are still one symbol.
    auto row = Code128Row({104, 33, 34, 35}, 40, 2);
    LumImage img(Width(row), 100);
    std::map<int, PatternRow> tilted;
    for (int y = 2; y < 100; y += 3) tilted[y] = shifted(row, y);
    auto res = reader.decode(RowBitmap(img, tilted), 0);
    ASSERT_EQ(res.size(), 1u);
    EXPECT_GT(res[0].lineCount(), 1);

    // Two sizes of one code, one above the other a row step apart: two symbols, not one with both line counts.
    auto narrow = Code128Row({104, 33, 34, 35}, 10, 2);
    auto wide = Code128Row({104, 33, 34, 35}, 10, 3);
    LumImage wideImg(Width(wide), 100);
    res = reader.decode(RowBitmap(wideImg, {{50, narrow}, {53, wide}}), 0);
    ASSERT_EQ(res.size(), 2u);
    EXPECT_EQ(res[0].lineCount() + res[1].lineCount(), 2);

    // Identical labels side by side on every row: two symbols (a thorough search reads on past the first symbol of
    // a row).
    auto pair = narrow; // ends with its quiet zone, which becomes the gap between the two
    pair.back() = static_cast<PatternType>(pair.back() + 30);
    pair.insert(pair.end(), narrow.begin() + 1, narrow.end());
    LumImage pairImg(Width(pair), 100);
    std::map<int, PatternRow> labels;
    for (int y = 0; y < 100; ++y) labels[y] = pair;
    EXPECT_EQ(OneD::Reader(ReaderOptions(opts).thoroughSearch(true)).decode(RowBitmap(pairImg, labels), 0).size(), 2u);
}

TEST(ODReaderTest, EANReadAgainOrMisread)
{
    // Lines read along x from (x0, y0) to (x1, y1); the known symbol's 20 lines span x 100..400, y 100..160.
    auto result = [](const char* text, int lines, int x0, int y0, int x1, int y1) {
        Result r(text, y0, x0, x1, BarcodeFormat::EAN13, {'E', '0'}, {});
        r.setPosition(Position(PointI(x0, y0), PointI(x1, y0), PointI(x1, y1), PointI(x0, y1)));
        r.setLineCount(lines);
        return r;
    };
    const auto known = result("4006381333931", 20, 100, 100, 400, 160);
    struct Case
    {
        Result r;
        bool conflicts;
        const char* what;
    } cases[] = {
        {result("4006381333948", 3, 100, 150, 400, 155), true, "over it"},
        {result("4006381333948", 3, 100, 190, 400, 200), true, "next to it, closer than a quarter of its length"},
        {result("4006381333948", 3, 100, 250, 400, 260), false, "a quarter of its length away: another symbol"},
        {result("4006381333948", 3, 500, 120, 800, 140), false, "beside it along the lines"},
        {result("4006381333948", 30, 100, 150, 400, 155), false, "read on more lines"},
        {result("4006381333931", 30, 100, 190, 400, 200), true, "the same text next to it, on any number of lines"},
        {result("4006381333931", 3, 100, 250, 400, 260), false, "the same text a quarter of its length away"},
    };
    for (const auto& c : cases) EXPECT_EQ(OneD::IsEANReadAgainOrMisread(c.r, known), c.conflicts) << c.what;
    // only EAN/UPC results are compared
    const Result code128("4006381333948", 150, 100, 400, BarcodeFormat::Code128, {'C', '0'}, {});
    EXPECT_FALSE(OneD::IsEANReadAgainOrMisread(code128, known));
}
