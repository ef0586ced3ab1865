/*
 * Checks the values a default-constructed ReaderOptions reports, then that its setters can be
 * chained without disturbing one another. An option has one name for both directions: called
 * without an argument it reads, with an argument it writes and hands back an object to chain on.
 * The two tests share no state.
 */
#include "ReaderOptions.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace Ormix;

TEST(ReaderOptionsTest, Defaults)
{
    ReaderOptions o;
    EXPECT_TRUE(o.thoroughSearch());
    EXPECT_TRUE(o.scanRotated());
    EXPECT_TRUE(o.scanInverted());
    EXPECT_TRUE(o.useDownscaling());
    EXPECT_FALSE(o.pureSymbol());
    EXPECT_TRUE(o.code39FullAscii());
    EXPECT_FALSE(o.code39CheckDigit());
    EXPECT_FALSE(o.itfCheckDigit());
    EXPECT_TRUE(o.codabarStartStop());
    EXPECT_FALSE(o.reportErrors());
    EXPECT_EQ(o.downscaleFactor(), 3);
    EXPECT_EQ(o.eanAddOn(), EanAddOnMode::Off);
    EXPECT_EQ(o.binarizer(), Binarizer::Hybrid);
    EXPECT_EQ(o.textMode(), TextMode::HumanReadable);
    EXPECT_EQ(o.characterSet(), CharacterSet::Unknown);
    EXPECT_EQ(o.minLineMatches(), 2);
    EXPECT_EQ(o.maxSymbols(), 255);
    EXPECT_EQ(o.downscaleLimit(), 500);
    EXPECT_TRUE(o.formats().empty());
    EXPECT_TRUE(o.hasFormat(BarcodeFormat::QRCode)); // the empty set means all
    // The old and new names must denote one type, not merely convertible ones. The extra
    // parentheses keep the comma between the template arguments from splitting the macro argument.
    EXPECT_TRUE((std::is_same_v<DecodeHints, ReaderOptions>));
}

TEST(ReaderOptionsTest, SettersChainAndFieldsAreIndependent)
{
    // Several values sit at the top of their range (7, 255, 65535), so a field that is too narrow
    // or spills into its neighbour shows up below.
    auto o = ReaderOptions()
                 .thoroughSearch(false)
                 .pureSymbol(true)
                 .reportErrors(true)
                 .downscaleFactor(7)
                 .eanAddOn(EanAddOnMode::Mandatory)
                 .binarizer(Binarizer::ThresholdZero)
                 .textMode(TextMode::Escaped)
                 .characterSet(CharacterSet::BINARY)
                 .minLineMatches(255)
                 .maxSymbols(0)
                 .downscaleLimit(65535)
                 .formats(BarcodeFormat::EAN8 | BarcodeFormat::QRCode);
    EXPECT_FALSE(o.thoroughSearch());
    // Not touched by the chain, so the default must have survived the writes around it.
    EXPECT_TRUE(o.scanRotated());
    EXPECT_TRUE(o.pureSymbol());
    EXPECT_TRUE(o.reportErrors());
    EXPECT_TRUE(o.codabarStartStop());
    EXPECT_EQ(o.downscaleFactor(), 7); // the largest value of the 3-bit field
    EXPECT_EQ(o.eanAddOn(), EanAddOnMode::Mandatory);
    EXPECT_EQ(o.binarizer(), Binarizer::ThresholdZero);
    EXPECT_EQ(o.textMode(), TextMode::Escaped);
    EXPECT_EQ(o.characterSet(), CharacterSet::BINARY);
    EXPECT_EQ(o.minLineMatches(), 255);
    // Zero is stored as given and not replaced by the default 255.
    EXPECT_EQ(o.maxSymbols(), 0);
    EXPECT_EQ(o.downscaleLimit(), 65535);
    EXPECT_EQ(o.formats(), BarcodeFormat::EAN8 | BarcodeFormat::QRCode);
    EXPECT_TRUE(o.hasFormat(BarcodeFormat::QRCode));
    EXPECT_FALSE(o.hasFormat(BarcodeFormat::Aztec));

    ReaderOptions lvalue;
    // The returned object is dropped here, so the setters have to change lvalue itself; a setter
    // working on a copy would leave 255 and true.
    lvalue.maxSymbols(1).scanInverted(false);
    EXPECT_EQ(lvalue.maxSymbols(), 1);
    EXPECT_FALSE(lvalue.scanInverted());
    EXPECT_LE(sizeof(ReaderOptions), 16u);
}
