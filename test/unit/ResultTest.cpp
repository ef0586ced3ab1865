/*
 * Copyright 2026 Ormix developers
 */
#include "Barcode.h"

#include "DecoderResult.h"
#include "DetectorResult.h"

#include <gtest/gtest.h>

using namespace Ormix;

namespace {

// The third symbology value is added to the modifier when the content carries an ECI: '1' plus 1
// turns ]Q1 into ]Q2 in the WithECI text.
Content MakeContent(const std::string& text, SymbologyIdentifier si = {'Q', '1', 1})
{
    Content c;
    c.symbology = si;
    c.append(text);
    return c;
}

// Corners run from top-left clockwise with y pointing down. The order matters, because
// orientation() is derived from it.
Position Square(int x, int y, int size)
{
    return {PointI{x, y}, PointI{x + size, y}, PointI{x + size, y + size}, PointI{x, y + size}};
}

Result MatrixResult(const std::string& text, Position pos, BarcodeFormat format = BarcodeFormat::QRCode,
                    Error error = {})
{
    return Result(DecoderResult(MakeContent(text)).setError(std::move(error)), std::move(pos), format);
}

// Index counts from 0. The squares are 5 wide and 10 apart, so pieces of one sequence never
// overlap.
Result Piece(const std::string& text, int index, int count, const std::string& id)
{
    return Result(DecoderResult(MakeContent(text)).setSequence({index, count, id}), Square(10 * index, 0, 5),
                  BarcodeFormat::QRCode);
}

} // namespace

TEST(ResultTest, Default)
{
    Result r;
    EXPECT_FALSE(r.isValid());
    EXPECT_EQ(r.format(), BarcodeFormat::None);
    EXPECT_EQ(r.ecLevel(), "");
    EXPECT_EQ(r.version(), "");
    EXPECT_EQ(r.sequenceIndex(), -1);
    EXPECT_EQ(r.sequenceSize(), -1);
    EXPECT_EQ(r.sequenceId(), "");
    EXPECT_FALSE(r.isPartOfSequence());
    EXPECT_EQ(r.error().line(), -1);
    // No error is set although the result is invalid, so error() alone does not tell whether
    // something was decoded.
    EXPECT_FALSE(r.error());
    EXPECT_EQ(r.orientation(), 0);
    EXPECT_EQ(r.text(), "");
    EXPECT_TRUE(r.bytesECI().empty());
    EXPECT_EQ(r.symbologyIdentifier(), "");
    EXPECT_EQ(r.readerOptions().textMode(), TextMode::HumanReadable);
}

TEST(ResultTest, FromDecoderAndDetectorResults)
{
    auto content = MakeContent("\xE9");
    content.switchEncoding(ECI::ISO8859_1);
    auto dr = DecoderResult(std::move(content))
                  .setEcLevel("ABCD")
                  .setVersionNumber(40)
                  .setLineCount(3)
                  .setIsMirrored(true)
                  .setReaderInit(true)
                  .setSequence({1, 2, "id"});
    BitMatrix bits(21, 21);
    Result r(std::move(dr), DetectorResult(std::move(bits), Square(1, 2, 10)), BarcodeFormat::QRCode);

    EXPECT_TRUE(r.isValid());
    EXPECT_EQ(r.format(), BarcodeFormat::QRCode);
    // The level is cut to three characters, and the version number is kept as text with the same
    // limit: 1234 becomes "123" below.
    EXPECT_EQ(r.ecLevel(), "ABC");
    EXPECT_EQ(r.version(), "40");
    EXPECT_EQ(r.lineCount(), 3);
    EXPECT_TRUE(r.isMirrored());
    EXPECT_FALSE(r.isInverted());
    EXPECT_TRUE(r.readerInit());
    EXPECT_EQ(r.sequenceIndex(), 1);
    EXPECT_EQ(r.sequenceSize(), 2);
    EXPECT_EQ(r.sequenceId(), "id");
    EXPECT_EQ(r.position(), Square(1, 2, 10));
    EXPECT_TRUE(r.hasECI());
    EXPECT_EQ(r.symbologyIdentifier(), "]Q1"); // without the ECI adjustment
    // The text is emitted as UTF-8, announced by ECI 000026, so the single byte E9 appears as C3
    // A9.
    EXPECT_EQ(r.text(TextMode::WithECI), "]Q2\\000026\xC3\xA9");
    EXPECT_EQ(r.contentType(), ContentType::Text);

    Result big(DecoderResult(MakeContent("A")).setVersionNumber(1234), Position{}, BarcodeFormat::QRCode);
    EXPECT_EQ(big.version(), "123");

    // An error from the decoder makes the result invalid even though position and format are
    // present.
    Result failed(DecoderResult(ChecksumError()), Square(0, 0, 5), BarcodeFormat::QRCode);
    EXPECT_FALSE(failed.isValid());
    EXPECT_EQ(failed.error().type(), Error::Checksum);
}

TEST(ResultTest, Linear)
{
    // Built from one scan line: row 7, from x = 10 to x = 90. The position is therefore flat, with
    // the upper and lower corners coinciding, and the line count starts at 0 until
    // IncrementLineCount is called.
    Result r("12345", 7, 10, 90, BarcodeFormat::Code128, {'C', '0'}, {}, true);
    EXPECT_TRUE(r.isValid());
    EXPECT_EQ(r.text(), "12345");
    EXPECT_EQ(r.position(), Position(PointI{10, 7}, PointI{90, 7}, PointI{90, 7}, PointI{10, 7}));
    EXPECT_EQ(r.lineCount(), 0);
    EXPECT_TRUE(r.readerInit());
    EXPECT_EQ(r.symbologyIdentifier(), "]C0");
    IncrementLineCount(r);
    EXPECT_EQ(r.lineCount(), 1);

    Result bad("", 7, 10, 90, BarcodeFormat::Code128, {}, FormatError("x"));
    EXPECT_FALSE(bad.isValid());
    EXPECT_EQ(bad.error().msg(), "x");
}

TEST(ResultTest, Orientation)
{
    auto r = MatrixResult("A", Square(0, 0, 10));
    EXPECT_EQ(r.orientation(), 0);
    auto q = Square(0, 0, 10);
    r.setPosition({q[1], q[2], q[3], q[0]}); // listed from the top-right corner on: a quarter turn
    EXPECT_EQ(r.orientation(), 90);
    r.setPosition({q[2], q[3], q[0], q[1]});
    EXPECT_EQ(r.orientation(), 180);
    r.setPosition({PointI{0, 0}, PointI{10, 1}, PointI{10, 11}, PointI{0, 10}});
    EXPECT_EQ(r.orientation(), 6); // 5.7 degrees, rounded
}

TEST(ResultTest, SetReaderOptions)
{
    auto r = MatrixResult("\x82\xA0", Square(0, 0, 10));
    EXPECT_EQ(r.text(TextMode::Plain), "\xE3\x81\x82"); // guessed Shift JIS
    ReaderOptions opts;
    opts.characterSet(CharacterSet::ISO_8859_1).textMode(TextMode::Hex);
    EXPECT_EQ(&r.setReaderOptions(opts), &r);
    // The stored bytes are decoded again with the new character set. In ISO 8859-1 each byte is
    // its own code point, so 82 A0 gives U+0082 and U+00A0, two UTF-8 bytes each.
    EXPECT_EQ(r.text(TextMode::Plain), "\xC2\x82\xC2\xA0");
    // Without an argument, text() uses the mode from the options just set.
    EXPECT_EQ(r.text(), "82 A0");
    EXPECT_EQ(r.readerOptions().characterSet(), CharacterSet::ISO_8859_1);

    // Unknown leaves the character set as it was
    r.setReaderOptions(ReaderOptions());
    EXPECT_EQ(r.text(TextMode::Plain), "\xC2\x82\xC2\xA0");
}

TEST(ResultTest, SameMatrixSymbol)
{
    auto a = MatrixResult("A", Square(0, 0, 100));
    EXPECT_TRUE(a == MatrixResult("A", Square(10, 10, 100)));
    EXPECT_FALSE(a == MatrixResult("B", Square(10, 10, 100)));
    EXPECT_FALSE(a == MatrixResult("A", Square(10, 10, 100), BarcodeFormat::DataMatrix));
    EXPECT_FALSE(a == MatrixResult("A", Square(60, 60, 100))); // centre (110, 110) is outside
    // Overlap is judged by the centre, here (99, 99), which is still inside the first square.
    EXPECT_TRUE(a == MatrixResult("A", Square(49, 49, 100)));
    // an invalid result at the same place is the same symbol, whatever its bytes
    EXPECT_TRUE(a == MatrixResult("B", Square(10, 10, 100), BarcodeFormat::QRCode, FormatError()));
    EXPECT_TRUE(MatrixResult("B", Square(10, 10, 100), BarcodeFormat::QRCode, FormatError()) == a);
    // the centre is truncated toward zero: (-1, -1) for this one, which lies outside a
    EXPECT_FALSE(a == MatrixResult("A", Position(PointI{-3, -3}, PointI{0, -3}, PointI{0, 0}, PointI{-3, 0})));
}

TEST(ResultTest, SameLinearSymbol)
{
    // A symbol seen on 12 lines, 100 wide and 20 high. The constructor yields only a flat
    // position, so the real outline is set afterwards.
    auto multi = Result("123", 20, 10, 110, BarcodeFormat::Code128, {'C', '0'});
    multi.setPosition({PointI{10, 20}, PointI{110, 20}, PointI{110, 40}, PointI{10, 40}});
    multi.setLineCount(12);

    auto single = [](int y, int xStart, int xStop, const std::string& text = "123") {
        auto r = Result(text, y, xStart, xStop, BarcodeFormat::Code128, {'C', '0'});
        // The constructor leaves the count at 0; setting 1 makes this a single-line result, which
        // is compared by other rules than two multi-line ones.
        r.setLineCount(1);
        return r;
    };

    EXPECT_TRUE(multi == single(30, 10, 110));
    EXPECT_TRUE(single(30, 10, 110) == multi);
    EXPECT_TRUE(multi == single(30, 15, 105)); // 90 long: |90 - 100| < 90 / 5
    // |80 - 100| = 20 is not below 80 / 5 = 16.
    EXPECT_FALSE(multi == single(30, 10, 90)); // 80 long, differs by a fifth or more
    EXPECT_FALSE(multi == single(30, 10, 110, "124"));
    EXPECT_FALSE(multi == single(100, 10, 110)); // far below the symbol

    // different errors: not the same
    auto withError = Result("123", 30, 10, 110, BarcodeFormat::Code128, {'C', '0'}, ChecksumError());
    withError.setLineCount(1);
    EXPECT_FALSE(multi == withError);

    // different orientation
    auto rotated = single(30, 10, 110);
    // Still 100 long and starting at the same point, but running down instead of to the right.
    rotated.setPosition({PointI{10, 30}, PointI{10, 130}, PointI{10, 130}, PointI{10, 30}});
    EXPECT_FALSE(multi == rotated);

    // two multi-line results: bounding boxes decide
    auto other = multi;
    // The boxes share just the corner (110, 40), which counts as touching; the next position
    // leaves a gap of one pixel and no longer matches.
    other.setPosition({PointI{110, 40}, PointI{200, 40}, PointI{200, 60}, PointI{110, 60}});
    EXPECT_TRUE(multi == other); // touching
    other.setPosition({PointI{111, 40}, PointI{200, 40}, PointI{200, 60}, PointI{111, 60}});
    EXPECT_FALSE(multi == other);
}

TEST(ResultTest, MergeStructuredAppendSequence)
{
    EXPECT_FALSE(MergeStructuredAppendSequence({}).isValid());

    // The pieces arrive out of order; the text shows that they are joined by sequence index.
    auto merged = MergeStructuredAppendSequence({Piece("C", 2, 3, "X"), Piece("A", 0, 3, "X"), Piece("B", 1, 3, "X")});
    EXPECT_TRUE(merged.isValid());
    EXPECT_EQ(merged.text(), "ABC");
    // Index -1 with a size of 3 marks the result as the whole sequence and not one of its pieces.
    // The position is left empty, as the pieces lie in different places.
    EXPECT_EQ(merged.sequenceIndex(), -1);
    EXPECT_EQ(merged.sequenceSize(), 3);
    EXPECT_EQ(merged.sequenceId(), "X");
    EXPECT_EQ(merged.position(), Position());

    auto incomplete =
        MergeStructuredAppendSequence({Piece("C", 2, 4, "X"), Piece("A", 0, 4, "X"), Piece("B", 1, 4, "X")});
    // Piece 3 of 4 is absent. This is reported through the error of the returned result, not by an
    // exception.
    EXPECT_FALSE(incomplete.isValid());
    EXPECT_EQ(incomplete.error().type(), Error::Format);
    EXPECT_EQ(incomplete.error().msg(), "sequenceIDs not matching during structured append sequence merging");
    EXPECT_EQ(incomplete.text(), "ABC"); // the merged content stays

    // The count is complete here, so it is the differing IDs that cause the error.
    auto mixedIds = MergeStructuredAppendSequence({Piece("A", 0, 2, "X"), Piece("B", 1, 2, "Y")});
    EXPECT_EQ(mixedIds.error().type(), Error::Format);
}

TEST(ResultTest, MergeStructuredAppendSequences)
{
    Results all = {Piece("B2", 1, 2, "B"), Piece("A1", 0, 2, "A"), MatrixResult("lonely", Square(0, 0, 5)),
                   Piece("B1", 0, 2, "B"), Piece("A2", 1, 2, "A"), Piece("C1", 0, 2, "C")};
    auto merged = MergeStructuredAppendSequences(all);
    ASSERT_EQ(merged.size(), 2u); // C is incomplete, the lonely symbol is not part of a sequence
    // B comes first in the input but A in the output: the merged results follow the sequence ID,
    // not the order of discovery.
    EXPECT_EQ(merged[0].text(), "A1A2");
    EXPECT_EQ(merged[1].text(), "B1B2");
    EXPECT_TRUE(MergeStructuredAppendSequences({}).empty());
}

TEST(ResultTest, FirstOrDefault)
{
    // An empty list yields a default, invalid result, so callers need no emptiness check of their
    // own.
    EXPECT_FALSE(FirstOrDefault({}).isValid());
    EXPECT_EQ(FirstOrDefault({MatrixResult("A", Square(0, 0, 5)), MatrixResult("B", Square(0, 0, 5))}).text(), "A");
}
