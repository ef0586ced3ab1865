/*
 * Copyright 2026 Ormix developers
 */
#include "Content.h"

#include "Error.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace Ormix;

namespace {

using namespace std::literals;

// The modifier '1' rises by the third field, 1, when the ECI form is requested, which is why those
// forms start with ]Q2 and not ]Q1.
const SymbologyIdentifier QR = {'Q', '1', 1};

std::string Str(const ByteArray& bytes) { return std::string(bytes.asString()); }

// One stretch of input. The view carries its own length, so a block can hold NUL bytes when built
// with sv or an explicit size.
struct Block
{
    int eci; // -2: no switch, the block continues the default interpretation
    std::string_view bytes;
};

// Replays the blocks in order. The switch comes before the append, so an encoding starts at the
// number of bytes stored so far. The cast does no range check, which lets tests pass numbers
// outside the ECI range; -2 alone is taken as the marker.
Content Make(std::initializer_list<Block> blocks, SymbologyIdentifier si = QR)
{
    Content c;
    c.symbology = si;
    for (const auto& b : blocks) {
        if (b.eci != -2) c.switchEncoding(static_cast<ECI>(b.eci));
        c.append(std::string(b.bytes));
    }
    return c;
}

} // namespace

TEST(ContentTest, SymbologyIdentifier)
{
    EXPECT_EQ(QR.toString(), "]Q1");
    EXPECT_EQ(QR.toString(true), "]Q2");
    EXPECT_EQ(SymbologyIdentifier{}.toString(true), "");
    EXPECT_EQ((SymbologyIdentifier{'z', '0', 3}.toString(true)), "]z3");
    EXPECT_EQ((SymbologyIdentifier{'d', '\xFF', 2}.toString(true)), "]d\x01"); // modulo 256
}

TEST(ContentTest, TextModes)
{
    // One content with its expected rendering in five text modes. Hex shows the stored bytes, so
    // it stays filled where the ECI cannot be converted and the other renderings are empty.
    struct Case
    {
        const char* name;
        Content content;
        std::string_view plain;
        std::string_view withECI;
        std::string_view humanReadable;
        std::string_view hex;
        std::string_view escaped;
        ContentType type;
    };
    // With offset 1 the modifier '3' becomes '4', hence ]Q4 in the GS1 rows.
    const SymbologyIdentifier gs1QR = {'Q', '3', 1, ApplicationIndicator::GS1};
    // In the WithECI form the designator describes the output, not the source: text is announced
    // as 26 (UTF-8), so blocks under ECI 3 and 26 share one designator, while a binary block is
    // announced as 899. Backslashes in the data are doubled there, which keeps them apart from the
    // one that starts a designator.
    const Case cases[] = {
        {"no ECI", Make({{-2, "A\\B"}}), "A\\B", "]Q2\\000026A\\\\B", "A\\B", "41 5C 42", "A\\B", ContentType::Text},
        {"ECI 3", Make({{3, "\xE9"}}), "\xC3\xA9", "]Q2\\000026\xC3\xA9", "\xC3\xA9", "E9", "\xC3\xA9",
         ContentType::Text},
        {"binary guess", Make({{-2, "\0\x01"sv}}), "\0\x01"sv, "]Q2\\000026\0\x01"sv, "<NUL><SOH>", "00 01",
         "<NUL><SOH>", ContentType::Binary},
        {"ECI 899", Make({{899, "\xE9\x01"}}), "\xC3\xA9\x01", "]Q2\\000899\xC3\xA9\x01", "\xC3\xA9<SOH>", "E9 01",
         "\xC3\xA9<SOH>", ContentType::Binary},
        {"mixed", Make({{3, "AB"}, {899, "\x01"}}), "AB\x01", "]Q2\\000026AB\\000899\x01", "AB<SOH>", "41 42 01",
         "AB<SOH>", ContentType::Mixed},
        {"two character sets, one designator", Make({{3, "\xE9"}, {26, "\xC3\xA9"}}), "\xC3\xA9\xC3\xA9",
         "]Q2\\000026\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9", "E9 C3 A9", "\xC3\xA9\xC3\xA9", ContentType::Text},
        {"bytes before the first ECI", Make({{-2, "A"}, {26, "B"}}), "AB", "]Q2\\000026AB", "AB", "41 42", "AB",
         ContentType::Text},
        {"GS1", Make({{-2, "0112345678901231"}}, gs1QR), "0112345678901231", "]Q4\\0000260112345678901231",
         "(01)12345678901231", "30 31 31 32 33 34 35 36 37 38 39 30 31 32 33 31", "0112345678901231", ContentType::GS1},
        {"GS1 unparsable", Make({{-2, "99"}}, gs1QR), "99", "]Q4\\00002699", "99", "39 39", "99", ContentType::GS1},
        {"ISO 15434",
         Make({{-2, "[)>\x1E"
                    "06\x1D"
                    "A"}}),
         "[)>\x1E"
         "06\x1D"
         "A",
         "]Q2\\000026[)>\x1E"
         "06\x1D"
         "A",
         "[)>\xE2\x90\x9E"
         "06\xE2\x90\x9D"
         "A",
         "5B 29 3E 1E 30 36 1D 41", "[)><RS>06<GS>A", ContentType::ISO15434},
        {"ISO 15434 header too short",
         Make({{-2, "[)>\x1E"
                    "06"}}),
         "[)>\x1E"
         "06",
         "]Q2\\000026[)>\x1E"
         "06",
         "[)><RS>06", "5B 29 3E 1E 30 36", "[)><RS>06", ContentType::Binary},
        {"unknown ECI", Make({{900, "AB"}}), "", "", "", "41 42", "", ContentType::UnknownECI},
        {"empty", Make({}), "", "", "", "", "", ContentType::Text},
        {"no identifier", Make({{-2, "A"}}, {}), "A", "\\000026A", "A", "41", "A", ContentType::Text},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.content.text(TextMode::Plain), c.plain);
        EXPECT_EQ(c.content.text(TextMode::WithECI), c.withECI);
        EXPECT_EQ(c.content.text(TextMode::HumanReadable), c.humanReadable);
        EXPECT_EQ(c.content.text(TextMode::Hex), c.hex);
        EXPECT_EQ(c.content.text(TextMode::Escaped), c.escaped);
        EXPECT_EQ(c.content.type(), c.type);
        EXPECT_EQ(c.content.text(static_cast<TextMode>(7)), "");
    }
}

TEST(ContentTest, PlainTextKeepsControlsAndNULs)
{
    // embedded NULs survive every mode that does not escape them
    auto c = Make({{-2, std::string_view("\0\x01", 2)}});
    EXPECT_EQ(c.text(TextMode::Plain), std::string("\0\x01", 2));
    // The length is given because the literal contains a NUL: 3 bytes for ]Q2, 7 for the
    // designator and 2 for the data make 12.
    EXPECT_EQ(c.text(TextMode::WithECI), std::string("]Q2\\000026\0\x01", 12));
}

TEST(ContentTest, SwitchEncoding)
{
    // an ECI overrides earlier symbology-specific switches, later symbology switches are ignored
    Content c;
    c.switchEncoding(CharacterSet::SJIS);
    c.append("a");
    c.switchEncoding(ECI::UTF8);
    c.append("\xE3\x81\x82");
    c.switchEncoding(CharacterSet::SJIS);
    c.append("\xC3\xA9");
    // One entry remains: the ECI removed the earlier Shift JIS switch, and the later one had no
    // effect. Its position is 1 because one byte was already stored.
    ASSERT_EQ(c.encodings.size(), 1u);
    EXPECT_EQ(c.encodings[0].eci, ECI::UTF8);
    EXPECT_EQ(c.encodings[0].pos, 1);
    EXPECT_TRUE(c.hasECI);
    // the bytes before the ECI fall back to ISO-8859-1
    EXPECT_EQ(c.text(TextMode::Plain), "a\xE3\x81\x82\xC3\xA9");
    EXPECT_EQ(Str(c.bytesECI()), "\\000003a\\000026\xE3\x81\x82\xC3\xA9");

    // symbology switches without any ECI are kept
    Content s;
    s.append("A");
    s.switchEncoding(CharacterSet::SJIS);
    // 82 A0 is one Shift JIS character, and 5C becomes a backslash here, not a yen sign.
    s.append("\x82\xA0\x5C");
    EXPECT_FALSE(s.hasECI);
    EXPECT_EQ(s.text(TextMode::Plain), "A\xE3\x81\x82\\");
    // the unlabelled first byte is guessed, the Shift JIS block converts to UTF-8 for the ECI form
    EXPECT_EQ(s.text(TextMode::WithECI), "\\000026A\xE3\x81\x82\\\\");
    // Without an ECI the raw bytes stay in Shift JIS with no designator, but the backslash is
    // still doubled.
    EXPECT_EQ(Str(s.bytesECI()), "A\x82\xA0\\\\");
}

TEST(ContentTest, DefaultCharsetAndGuess)
{
    auto c = Make({{-2, "\x82\xA0"}});
    EXPECT_EQ(c.guessEncoding(), CharacterSet::SJIS);
    c.defaultCharset = CharacterSet::ISO_8859_1;
    // A default character set wins over the guess: read as ISO-8859-1 the two bytes become U+0082
    // and U+00A0. Setting it back to Unknown restores the guess, and the pair reads as U+3042.
    EXPECT_EQ(c.text(TextMode::Plain), "\xC2\x82\xC2\xA0");
    c.defaultCharset = CharacterSet::Unknown;
    EXPECT_EQ(c.text(TextMode::Plain), "\xE3\x81\x82");

    // Guessing concerns unlabelled bytes, so content that is fully covered by an ECI, or is empty,
    // yields Unknown.
    EXPECT_EQ(Make({{3, "\xE9"}}).guessEncoding(), CharacterSet::Unknown);
    EXPECT_EQ(Content().guessEncoding(), CharacterSet::Unknown);
    // with an ECI, the default character set is not used for the default block
    auto e = Make({{-2, "\xE9"}, {26, "A"}});
    e.defaultCharset = CharacterSet::SJIS;
    // E9 comes out as U+00E9, the ISO-8859-1 reading; in Shift JIS it would be a lead byte without
    // its trail byte.
    EXPECT_EQ(e.text(TextMode::Plain), "\xC3\xA9"
                                       "A");
}

TEST(ContentTest, Type)
{
    struct Case
    {
        const char* name;
        Content content;
        ContentType type;
    };
    // The byte 01 is judged by its ECI: binary under 26, text under 0 and 170. One ECI that cannot
    // be processed decides the type of the entire content, even after readable text.
    const Case cases[] = {
        {"tab and line breaks are text", Make({{-2, "a\tb\r\n"}}), ContentType::Text},
        {"UTF-16 allows NULs", Make({{25, std::string_view("\0A", 2)}}), ContentType::Text},
        {"control in UTF-8", Make({{26, "\x01"}}), ContentType::Binary},
        {"Cp437 has glyphs for controls", Make({{0, "\x01"}}), ContentType::Text},
        {"control in ECI 170", Make({{170, "\x01"}}), ContentType::Text},
        {"ECI above 170", Make({{171, "A"}}), ContentType::Binary},
        {"text then binary", Make({{26, "A"}, {899, "B"}}), ContentType::Mixed},
        {"unknown ECI after text", Make({{26, "A"}, {1000, "B"}}), ContentType::UnknownECI},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.content.type(), c.type);
    }
    EXPECT_EQ(ToString(ContentType::Text), "Text");
    EXPECT_EQ(ToString(ContentType::Binary), "Binary");
    EXPECT_EQ(ToString(ContentType::Mixed), "Mixed");
    EXPECT_EQ(ToString(ContentType::GS1), "GS1");
    EXPECT_EQ(ToString(ContentType::ISO15434), "ISO15434");
    EXPECT_EQ(ToString(ContentType::UnknownECI), "UnknownECI");
}

TEST(ContentTest, BytesECI)
{
    EXPECT_TRUE(Content().bytesECI().empty());
    // without ECI no designator is written, but the identifier has the ECI modifier
    EXPECT_EQ(Str(Make({{-2, "A\\B"}}).bytesECI()), "]Q2A\\\\B");
    EXPECT_EQ(Str(Make({{-2, "AB"}, {20, "\x82\xA0"}}).bytesECI()), "]Q2\\000003AB\\000020\x82\xA0");
    EXPECT_EQ(Str(Make({{1000, "A"}}).bytesECI()), "]Q2\\001000A");
    EXPECT_EQ(Str(Make({{999999, "A"}}).bytesECI()), "]Q2\\999999A");
}

TEST(ContentTest, OutOfRangeECIsNeverThrow)
{
    // decoders may hand over ECI numbers they did not range-check
    for (int eci : {-5, -1000, 1000000, 0x7FFFFFFF, static_cast<int>(0x80000000)}) {
        SCOPED_TRACE(eci);
        // The good first block shows that one bad number is enough to suppress the text of the
        // whole content.
        auto c = Make({{26, "A"}, {eci, "B\\"}});
        EXPECT_FALSE(c.canProcess());
        EXPECT_EQ(c.type(), ContentType::UnknownECI);
        EXPECT_NO_THROW(c.bytesECI());
        EXPECT_TRUE(c.bytesECI().empty());
        for (auto mode : {TextMode::Plain, TextMode::WithECI, TextMode::HumanReadable, TextMode::Escaped}) {
            EXPECT_NO_THROW(c.text(mode));
            EXPECT_EQ(c.text(mode), "");
        }
        // Hex needs no ECI, so it still lists the bytes, with the backslash as a single 5C.
        EXPECT_EQ(c.text(TextMode::Hex), "41 42 5C");
    }
    EXPECT_TRUE(Make({{899, "A"}}).canProcess());
    EXPECT_FALSE(Make({{900, "A"}}).canProcess());
}

TEST(ContentTest, AppendContent)
{
    // this without ECI, other with: this one's switches are dropped, its bytes become ISO-8859-1
    Content a;
    a.switchEncoding(CharacterSet::SJIS);
    a.append("\xE9");
    auto b = Make({{26, "\xC3\xA9"}});
    a.append(b);
    EXPECT_TRUE(a.hasECI);
    ASSERT_EQ(a.encodings.size(), 1u);
    // The ECI sat at 0 in b and moves by the one byte already in a.
    EXPECT_EQ(a.encodings[0].pos, 1);
    EXPECT_EQ(a.text(TextMode::Plain), "\xC3\xA9\xC3\xA9");

    // this with ECI, other without: the other's switches are ignored
    auto c = Make({{26, "A"}});
    Content d;
    d.switchEncoding(CharacterSet::SJIS);
    d.append("B");
    c.append(d);
    EXPECT_EQ(c.encodings.size(), 1u);
    EXPECT_EQ(Str(c.bytesECI()), "]Q2\\000026AB");

    // both with ECI: positions move by this one's size
    auto e = Make({{26, "AB"}});
    e.append(Make({{3, "C"}}));
    ASSERT_EQ(e.encodings.size(), 2u);
    EXPECT_EQ(e.encodings[1].pos, 2);
}

TEST(ContentTest, InsertAndEraseKeepEncodingPositions)
{
    auto c = Make({{3, "AB"}, {26, "CD"}});
    c.insert(0, "xy");
    // Inserting does not move the boundary: it stays at 2, so xy takes over ECI 3 and AB slips
    // under ECI 26. The plain text hides this because ASCII reads the same in both; bytesECI shows
    // it.
    EXPECT_EQ(c.encodings[1].pos, 2);
    EXPECT_EQ(c.text(TextMode::Plain), "xyABCD");
    EXPECT_EQ(Str(c.bytesECI()), "]Q2\\000003xy\\000026ABCD");

    // erasing past the positions of later encodings leaves them beyond the end; rendering stays in bounds
    c.erase(1, 100);
    // The count 100 is cut to the bytes that remain. One byte is left while the second encoding
    // still starts at 2, so its designator drops out of the ECI form.
    EXPECT_EQ(c.text(TextMode::Plain), "x");
    EXPECT_EQ(Str(c.bytesECI()), "]Q2\\000003x");
    c.insert(100, "z"); // clamped to the end
    EXPECT_EQ(c.text(TextMode::Plain), "xz");
}

// E9 under ECI 3 is U+00E9, one wide character, not the two bytes of its UTF-8 form.
TEST(ContentTest, UtfW) { EXPECT_EQ(Make({{3, "A\xE9"}}).utfW(), (std::wstring{L'A', 0xE9})); }

TEST(ContentTest, ToHex)
{
    EXPECT_EQ(ToHex(ByteArray{0x00, 0xAB}), "00 AB");
    EXPECT_EQ(ToHex(ByteArray{}), "");
    EXPECT_EQ(ToHex(ByteArray{0x0F}), "0F");
}
