/*
 * Checks how barcode formats and sets of them turn into text and back, and how the sets behave. A
 * format is one bit, a group such as LinearCodes a union of bits, and the tests rely on that when
 * they build values by casting. Formatting leaves unknown bits unnamed without failing, while
 * parsing a list throws on an unknown name and parsing a single one returns None.
 */
#include "BarcodeFormat.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Ormix;
using Ormix::Test::ExceptionMessage;

TEST(BarcodeFormatTest, DisplayNames)
{
    EXPECT_EQ(ToString(BarcodeFormat::EAN13), "EAN-13");
    EXPECT_EQ(ToString(BarcodeFormat::None), "None");
    EXPECT_EQ(ToString(BarcodeFormat::LinearCodes), "Linear-Codes");
    EXPECT_EQ(ToString(BarcodeFormat::MatrixCodes), "Matrix-Codes");
    // Bit 20 is the first one above AllFormats, whose value 0xFFFFF covers bits 0 to 19.
    EXPECT_EQ(ToString(static_cast<BarcodeFormat>(1 << 20)), "");
    EXPECT_EQ(ToString(static_cast<BarcodeFormat>(0x2100)), ""); // a union that is not a group
}

TEST(BarcodeFormatTest, SetNamesFollowBitOrder)
{
    // The operands are given in the opposite order to show that the bit position alone decides.
    EXPECT_EQ(ToString(BarcodeFormat::QRCode | BarcodeFormat::EAN8), "EAN-8|QRCode");
    EXPECT_EQ(ToString(BarcodeFormat::DataBarLimited | BarcodeFormat::DataMatrix), "DataMatrix|DataBarLimited");
    EXPECT_EQ(ToString(BarcodeFormats()), "None");
    EXPECT_EQ(ToString(BarcodeFormats(BarcodeFormat::None)), "None");
    EXPECT_EQ(ToString(BarcodeFormats(BarcodeFormat::LinearCodes)),
              "Codabar|Code39|Code93|Code128|DataBar|DataBarExpanded|EAN-8|EAN-13|ITF|UPC-A|UPC-E|DXFilmEdge|"
              "DataBarLimited");
    // A bit without a name contributes an empty name but keeps its separator.
    EXPECT_EQ(ToString(BarcodeFormats(BarcodeFormats::Int(1 << 20))), "");
    EXPECT_EQ(ToString(BarcodeFormats(BarcodeFormats::Int(1 | 1 << 20))), "Aztec|");
}

TEST(BarcodeFormatTest, SetOperations)
{
    BarcodeFormats f = BarcodeFormat::QRCode | BarcodeFormat::EAN8;
    EXPECT_TRUE(f.contains(BarcodeFormat::QRCode));
    // contains needs every bit of its argument, so one missing format is enough to fail;
    // intersects is satisfied by one shared bit.
    EXPECT_FALSE(f.contains(BarcodeFormat::QRCode | BarcodeFormat::Aztec));
    EXPECT_TRUE(f.intersects(BarcodeFormat::LinearCodes));
    EXPECT_FALSE(f.intersects(BarcodeFormat::Aztec));
    EXPECT_EQ((f & BarcodeFormat::MatrixCodes), BarcodeFormats(BarcodeFormat::QRCode));
    EXPECT_TRUE(BarcodeFormats().empty());
    EXPECT_EQ(BarcodeFormats(BarcodeFormat::AllFormats).bits(), 0xFFFFFu);
    // Iteration yields single formats from the lowest bit up, whatever the order of construction.
    std::vector<BarcodeFormat> members(f.begin(), f.end());
    EXPECT_EQ(members, (std::vector{BarcodeFormat::EAN8, BarcodeFormat::QRCode}));
}

// Case, hyphens, underscores and brackets do not matter, but a space does. None is the result both
// for "none" and for unknown text, so the caller cannot tell them apart.
TEST(BarcodeFormatTest, ParseOne)
{
    struct Case
    {
        const char* text;
        BarcodeFormat expected;
    } cases[] = {
        {"EAN-13", BarcodeFormat::EAN13},
        {"ean13", BarcodeFormat::EAN13},
        {"Ean_13", BarcodeFormat::EAN13},
        {"[EAN13]", BarcodeFormat::EAN13},
        {"matrix-codes", BarcodeFormat::MatrixCodes},
        {"QR Code", BarcodeFormat::None},
        {"none", BarcodeFormat::None},
        {"rmqrcode", BarcodeFormat::rMQRCode},
        {"", BarcodeFormat::None},
        {"QRCODE", BarcodeFormat::QRCode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BarcodeFormatFromString(c.text), c.expected);
    }
}

TEST(BarcodeFormatTest, ParseList)
{
    // Comma, space and bar all separate names, and empty pieces between them are skipped.
    EXPECT_EQ(BarcodeFormatsFromString("EAN-8, qrcode|Linear_Codes"),
              BarcodeFormat::LinearCodes | BarcodeFormat::QRCode);
    EXPECT_TRUE(BarcodeFormatsFromString("").empty());
    EXPECT_TRUE(BarcodeFormatsFromString(" ,| ,").empty());

    // The message quotes the failing piece in lower case. "QR Code" is split at its space, so "qr"
    // fails first.
    auto message = [](const char* text) { return ExceptionMessage([text] { BarcodeFormatsFromString(text); }); };
    EXPECT_EQ(message("None"), "This is not a valid barcode format: none");
    EXPECT_EQ(message("QR Code"), "This is not a valid barcode format: qr");
    EXPECT_EQ(message("Aztec,foo"), "This is not a valid barcode format: foo");
}
