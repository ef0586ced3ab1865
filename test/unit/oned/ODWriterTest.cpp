/*
 * Copyright 2026 Ormix developers
 */
#include "MultiFormatWriter.h"
#include "ReadBarcode.h"
#include "TestSupport.h"
#include "oned/ODCodabarWriter.h"
#include "oned/ODCode128Writer.h"
#include "oned/ODCode39Writer.h"
#include "oned/ODCode93Writer.h"
#include "oned/ODEAN13Writer.h"
#include "oned/ODEAN8Writer.h"
#include "oned/ODITFWriter.h"
#include "oned/ODUPCAWriter.h"
#include "oned/ODUPCEWriter.h"

#include <gtest/gtest.h>

#include <string>

using namespace Ormix;
using namespace Ormix::OneD;
using Ormix::Test::ExceptionMessage;

namespace {

// The bars of the first matrix row as a string of 1 (bar) and 0, without the quiet zone.
std::string Modules(const BitMatrix& m)
{
    // On a row with no bar, first runs up to the width and last stays at width - 1, so the loop
    // that builds the string never runs and the result is empty.
    int first = 0, last = m.width() - 1;
    while (first < m.width() && !m.get(first, 0)) ++first;
    while (last > first && !m.get(last, 0)) --last;
    // Only the white ends are cut off. Spaces between bars stay, so the string length is the width
    // of the symbol in modules as long as the matrix has one pixel per module, which a requested
    // width of 0 gives.
    std::string res;
    for (int x = first; x <= last; ++x) res += m.get(x, 0) ? '1' : '0';
    return res;
}

// Writes the text at 3 pixels per module, 60 pixels high, and reads it back.
Result WrittenAndRead(BarcodeFormat format, const std::string& text, ReaderOptions opts = {})
{
    // Width 0 yields the natural width, margin included, at one pixel per module. Asking for
    // exactly three times that width in the second call makes the scale exactly 3, with no pixels
    // left over.
    auto matrix = MultiFormatWriter(format).encode(text, 0, 60);
    matrix = MultiFormatWriter(format).encode(text, matrix.width() * 3, 60);
    // The view below is built from the raw data pointer of this matrix, so it is kept in a named
    // local that lives until the read is done.
    auto pixels = ToMatrix<std::uint8_t>(matrix);
    // The reader is limited to the format just written. Otherwise related formats could answer for
    // each other, as an EAN-13 symbol with a leading 0 can also be taken for UPC-A.
    return ReadBarcode(ImageView(pixels.data(), pixels.width(), pixels.height(), ImageFormat::Lum),
                       opts.formats(format));
}

} // namespace

TEST(ODWriterTest, RoundTrips)
{
    struct
    {
        BarcodeFormat format;
        // The two differ where writing or reading adds something: a missing check digit is
        // appended (9638507 weighs 27+6+9+8+15+0+21 = 86, so 4 follows), Codabar without guards
        // gets A and A, the guards T and N come back as A and B, and control characters are shown
        // by name.
        std::string text, expected;
    } cases[] = {
        {BarcodeFormat::Code128, "1234", "1234"},
        {BarcodeFormat::Code128, "12a", "12a"},
        {BarcodeFormat::Code128, "Hello, World! 0123456789", "Hello, World! 0123456789"},
        {BarcodeFormat::Code128, "\tTAB and 123456 digits", "\tTAB and 123456 digits"},
        {BarcodeFormat::Code128, std::string("abc\x01\x1f") + "DEF", "abc<SOH><US>DEF"},
        {BarcodeFormat::Code39, "CODE39-1 $/+%", "CODE39-1 $/+%"},
        {BarcodeFormat::Code39, "lower case & *stars*", "lower case & *stars*"},
        {BarcodeFormat::Code93, "CODE 93", "CODE 93"},
        {BarcodeFormat::Code93, "Full ASCII: @[]{}~\x7f", "Full ASCII: @[]{}~\x7f"},
        {BarcodeFormat::Codabar, "A40156B", "A40156B"},
        {BarcodeFormat::Codabar, "1234-$:/.+", "A1234-$:/.+A"},
        {BarcodeFormat::Codabar, "T123N", "A123B"},
        {BarcodeFormat::EAN8, "9638507", "96385074"},
        {BarcodeFormat::EAN13, "400638133393", "4006381333931"},
        {BarcodeFormat::UPCA, "03600029145", "036000291452"},
        {BarcodeFormat::UPCE, "0123456", "01234565"},
        {BarcodeFormat::UPCE, "1234567", "12345670"},
        {BarcodeFormat::ITF, "00012345678905", "00012345678905"},
    };
    for (const auto& c : cases) {
        // The EXPECT checks let the loop go on after a failure, so each message needs the format
        // and text of its case.
        SCOPED_TRACE(ToString(c.format) + " " + c.text);
        auto res = WrittenAndRead(c.format, c.text);
        EXPECT_EQ(res.format(), c.format);
        EXPECT_EQ(res.text(), c.expected);
    }
}

TEST(ODWriterTest, ModuleRows)
{
    // known layouts: lengths, guards, check characters
    EXPECT_EQ(Modules(EAN13Writer().encode("5901234123457", 0, 1)).size(), 95u);
    // The lengths are sums of guards and 7-module digits: EAN-13 above has 3 + 42 + 5 + 42 + 3 =
    // 95, EAN-8 has 3 + 28 + 5 + 28 + 3 = 67.
    EXPECT_EQ(Modules(EAN8Writer().encode("96385074", 0, 1)).size(), 67u);
    // Only the six middle digits are drawn, between a 3-module start and a 6-module end guard: 3 +
    // 42 + 6 = 51. The number system and check digit are carried by the parities of those six.
    EXPECT_EQ(Modules(UPCEWriter().encode("01234565", 0, 1)).size(), 51u);
    // Digits go in pairs, the first in the bars and the second in the spaces, with wide elements
    // of 3 modules. Each pair takes 2 * (3 * 1 + 2 * 3) = 18 modules, between the start 1010 and
    // the end 11101.
    EXPECT_EQ(Modules(ITFWriter().encode("1234", 0, 1)),
              "1010" + std::string("111010001010111000") + "111011101000101000" + "11101");
    // A character is 12 modules plus a gap of 1. The start and stop characters with the one gap
    // left between them add 12 + 12 + 1 = 25.
    EXPECT_EQ(Modules(Code39Writer().encode("A", 0, 1)).size(), 13u * 1 + 25);
    // Characters are 9 modules without gaps. Start, two check characters and stop make 36, and the
    // closing bar makes 37.
    EXPECT_EQ(Modules(Code93Writer().encode("TEST93", 0, 1)).size(), 9u * 6 + 37);
    // UPC-A is the EAN-13 symbol of a 0 and its digits
    EXPECT_EQ(UPCAWriter().encode("03600029145", 0, 1), EAN13Writer().encode("003600029145", 0, 1));
    // Code 128: 1234 in set C (Start C, 12, 34); 12a starts in C too (Start C, 12, Code B, a: no longer than all
    // in B); FNC1 before digits: Start C, FNC1
    auto code128 = [](const std::wstring& text) { return Modules(Code128Writer().encode(text, 0, 1)); };
    // Each of these is 11 modules wide, so the prefixes below are cut at multiples of 11: 11 is
    // the start, 22 one more character, 33 two more.
    const std::string startC = "11010011100", codeB = "10111101110", fnc1 = "11110101110";
    EXPECT_EQ(code128(L"1234").substr(0, 11), startC);
    // The stop character is 13 modules wide, two more than the others, hence the + 2.
    EXPECT_EQ(code128(L"1234").size(), 11u * 5 + 2); // start, 12, 34, check, stop
    // The 11 modules between the start and the code change are the digit pair 12.
    EXPECT_EQ(code128(L"12a").substr(0, 33), startC + "10110011100" + codeB);
    EXPECT_EQ(code128(L"\u00f11234").substr(0, 22), startC + fnc1);
}

TEST(ODWriterTest, Code39SendsStarsInFullAscii)
{
    // '*' is the start/stop character: inside the data it must not appear as itself, which would end the symbol
    auto withStar = Modules(Code39Writer().encode("A*B", 0, 1));
    // The star becomes the two characters / and J, so the symbol has 13 * 4 + 25 = 77 modules. A
    // star sent as itself would give 64.
    EXPECT_EQ(withStar.size(), 13u * 4 + 25); // A, /, J, B
    EXPECT_EQ(WrittenAndRead(BarcodeFormat::Code39, "A*B").text(), "A*B");
}

TEST(ODWriterTest, Scaling)
{
    // narrower than the symbol and its margins: one pixel per module; wider: whole multiples, centred
    auto natural = EAN8Writer().encode("96385074", 0, 0);
    // The margin of 9 is the total for both sides, not the width of each.
    EXPECT_EQ(natural.width(), 67 + 9);
    // A requested height of 0 still yields one row.
    EXPECT_EQ(natural.height(), 1);
    // 157 pixels hold the 76 modules of symbol and margin twice, and the 5 pixels left over must
    // not stretch any bar.
    auto scaled = EAN8Writer().encode("96385074", 2 * 76 + 5, 30);
    EXPECT_EQ(scaled.width(), 157);
    EXPECT_EQ(scaled.height(), 30);
    int left, top, width, height;
    // The four values are uninitialized until this call fills them, so the test has to stop here
    // if no box is found.
    ASSERT_TRUE(scaled.findBoundingBox(left, top, width, height));
    EXPECT_EQ(width, 2 * 67);
    // 157 - 134 leaves 23 white pixels, and the integer division puts the smaller half, 11, on the
    // left.
    EXPECT_EQ(left, (157 - 2 * 67) / 2);
    // the default margins: 9 for EAN/UPC, 10 for the others; a set margin; a negative one is the default
    EXPECT_EQ(Code128Writer().encode("1", 0, 1).width(), 11 * 4 + 2 + 10);
    EXPECT_EQ(Code128Writer().setMargin(0).encode("1", 0, 1).width(), 11 * 4 + 2);
    EXPECT_EQ(Code128Writer().setMargin(-5).encode("1", 0, 1).width(), 11 * 4 + 2 + 10);
    // The whole matrices are compared. They can be equal although the heights asked for differ,
    // because natural was written with height 0 and came out 1 high.
    EXPECT_EQ(MultiFormatWriter(BarcodeFormat::EAN8).setMargin(-1).encode("96385074", 0, 1), natural);
    EXPECT_EQ(MultiFormatWriter(BarcodeFormat::EAN8).setMargin(3).encode("96385074", 0, 1).width(), 67 + 3);
}

TEST(ODWriterTest, Errors)
{
    struct
    {
        BarcodeFormat format;
        std::wstring text;
        // The length limits for Code 39 and Code 93 also hold after expansion to full ASCII: a
        // lower-case letter takes two characters, so 41 of them become 82 and fail although 41 is
        // below the limit.
        std::string message;
    } cases[] = {
        {BarcodeFormat::Code128, L"", "Contents length should be between 1 and 80 characters"},
        {BarcodeFormat::Code128, std::wstring(81, L'a'), "Contents length should be between 1 and 80 characters"},
        {BarcodeFormat::Code128, L"caf\u00e9", "Bad character in input: \xc3\xa9"},
        {BarcodeFormat::Code39, L"", "Found empty contents"},
        {BarcodeFormat::Code39, std::wstring(81, L'A'), "Requested contents should be less than 80 digits long"},
        {BarcodeFormat::Code39, L"\u00e9", "Requested content contains a non-encodable character: '0xe9'"},
        {BarcodeFormat::Code39, std::wstring(41, L'a'),
         "Requested contents should be less than 80 digits long, but got 82 (extended full ASCII mode)"},
        {BarcodeFormat::Code93, L"", "Found empty contents"},
        {BarcodeFormat::Code93, std::wstring(41, L'a'),
         "Requested contents should be less than 80 digits long after converting to extended encoding"},
        {BarcodeFormat::Code93, L"\u00e9", "Requested content contains a non-encodable character: '\xc3\xa9'"},
        {BarcodeFormat::Codabar, L"", "Found empty contents"},
        {BarcodeFormat::Codabar, L"A123", "Invalid start/end guards"},
        {BarcodeFormat::Codabar, L"T123", "Invalid start/end guards"},
        {BarcodeFormat::Codabar, L"123B", "Invalid start/end guards"},
        {BarcodeFormat::Codabar, L"A12X3B", "Cannot encode : 'X'"},
        {BarcodeFormat::EAN13, L"12345", "Invalid input string length"},
        {BarcodeFormat::EAN13, L"40063813339X", "Contents must contain only digits: 0-9"},
        {BarcodeFormat::EAN13, L"4006381333932", "Checksum error"},
        {BarcodeFormat::EAN8, L"96385075", "Checksum error"},
        {BarcodeFormat::UPCA, L"1234567890", "Requested contents should be 11 or 12 digits long"},
        {BarcodeFormat::UPCE, L"2123456", "Number system must be 0 or 1"},
        {BarcodeFormat::UPCE, L"01234560", "Checksum error"},
        {BarcodeFormat::ITF, L"", "Found empty contents"},
        {BarcodeFormat::ITF, L"123", "The length of the input should be even"},
        {BarcodeFormat::ITF, std::wstring(82, L'1'), "Requested contents should be less than 80 digits long"},
        {BarcodeFormat::ITF, L"12a4", "Contents should contain only digits: 0-9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExceptionMessage([&] { MultiFormatWriter(c.format).encode(c.text, 0, 0); }), c.message)
            << ToString(c.format);
}
