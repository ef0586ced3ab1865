/*
 * Copyright 2026 Ormix developers
 */
#include "aztec/AZReader.h"

#include "AZTestSymbols.h"
#include "BitMatrix.h"
#include "ReaderOptions.h"
#include "ThresholdBinarizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Ormix;
using namespace Ormix::Aztec::Test;

namespace {

// Feeds drawn Aztec symbols straight to the Aztec reader and checks the flags, text and errors it
// returns. Module grids are scaled up with a quiet zone, turned into 8-bit grey pixels here and
// binarized again before decoding. One test covers readable symbols, the other a symbol whose data
// is ruined.
struct Luminance
{
    std::vector<std::uint8_t> pixels;
    int width, height;
    explicit Luminance(const BitMatrix& image) : width(image.width()), height(image.height())
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(image.get(x, y) ? 0 : 255);
    }
    // The view points into `pixels`, so this object must outlive its use.
    ImageView view() const { return {pixels.data(), width, height, ImageFormat::Lum}; }
};

} // namespace

TEST(AZReaderTest, Flags)
{
    ReaderOptions opts;
    Aztec::Reader reader(opts);

    BitMatrix mirrored = Grid(AZTEC);
    mirrored.mirror();
    Luminance lum(SymbolImage(mirrored));
    auto r = reader.decode(ThresholdBinarizer(lum.view()));
    EXPECT_TRUE(r.isValid());
    EXPECT_TRUE(r.isMirrored());
    EXPECT_FALSE(r.readerInit());
    EXPECT_EQ(r.format(), BarcodeFormat::Aztec);
    EXPECT_EQ(r.text(), "AZTEC");
    EXPECT_EQ(r.version(), "1");

    // The same reader decodes again, so the mirrored flag of the previous symbol must not carry
    // over.
    Luminance init(SymbolImage(Grid(INIT)));
    r = reader.decode(ThresholdBinarizer(init.view()));
    EXPECT_EQ(r.text(), "INIT");
    EXPECT_TRUE(r.readerInit());
    EXPECT_FALSE(r.isMirrored());

    Luminance rune(SymbolImage(Grid(RUNE_68)));
    r = reader.decode(ThresholdBinarizer(rune.view()));
    EXPECT_EQ(r.text(), "068");
    EXPECT_EQ(r.version(), ""); // layer count 0
}

TEST(AZReaderTest, UncorrectableSymbol)
{
    // ruin the whole (only) data layer, the outer two rows and columns of each side
    BitMatrix grid = Grid(AZTEC);
    // Flipping indices 0, 1, 13 and 14 leaves the central 11 x 11 modules, with bull's-eye and
    // mode message, intact: the symbol is still found, but its data fails error correction.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            if (x < 2 || y < 2 || x > 12 || y > 12) grid.flip(x, y);
    Luminance lum(SymbolImage(grid));
    ThresholdBinarizer image(lum.view());

    ReaderOptions opts;
    Aztec::Reader reader(opts);
    // By default the list form drops the failed symbol, while the single form returns it with its
    // error.
    EXPECT_TRUE(reader.decode(image, 0).empty());
    auto single = reader.decode(image);
    EXPECT_FALSE(single.isValid());
    EXPECT_EQ(single.error().type(), Error::Checksum);

    ReaderOptions withErrors;
    withErrors.reportErrors(true);
    Aztec::Reader reporting(withErrors);
    auto rs = reporting.decode(image, 0);
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0].error().type(), Error::Checksum);
    EXPECT_EQ(rs[0].format(), BarcodeFormat::Aztec);
}
