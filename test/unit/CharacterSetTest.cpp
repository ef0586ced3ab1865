/*
 * Pins down the conversions between character set names, character sets and ECI numbers, and the
 * fixed-width printing of numbers. Names and EciMapping check both directions, since neither
 * conversion is a plain inverse of the other, and FixedWidthNumbers covers padding and the error
 * for values that do not fit. The tests share no state.
 */
#include "CharacterSet.h"
#include "ECI.h"
#include "OrxAlgorithms.h"

#include <gtest/gtest.h>

using namespace Ormix;

TEST(CharacterSetTest, Names)
{
    struct Case
    {
        const char* name;
        CharacterSet cs;
    } cases[] = {
        {"UnicodeBig", CharacterSet::UTF_16BE},
        {"utf8", CharacterSet::UTF_8},
        {"UTF_8", CharacterSet::UTF_8},
        {"shiftjis", CharacterSet::SJIS},
        {"Windows 1252", CharacterSet::Cp1252},
        {"latin1", CharacterSet::Unknown},
        {"GBK", CharacterSet::GB18030},
        {"us-ascii", CharacterSet::ASCII},
        {"", CharacterSet::Unknown},
        {"[ISO-8859-16]", CharacterSet::ISO_8859_16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name lookup tolerates case and separators, so utf8 and UTF_8 give the same set, but
        // latin1 is not a known alias.
        EXPECT_EQ(CharacterSetFromString(c.name), c.cs);
    }
    EXPECT_EQ(ToString(CharacterSet::UTF_16BE), "UTF-16BE");
    EXPECT_EQ(ToString(CharacterSet::SJIS), "SJIS");
    EXPECT_EQ(ToString(CharacterSet::Cp1250), "Cp1250");
    EXPECT_EQ(ToString(CharacterSet::Unknown), "");
    EXPECT_EQ(ToString(CharacterSet::Reserved26), "");
    EXPECT_EQ(ToString(static_cast<CharacterSet>(60)), "");
}

TEST(CharacterSetTest, EciMapping)
{
    // ECI 1 and ECI 3 share one character set, and the way back picks 3, so a number need not
    // survive the round trip.
    EXPECT_EQ(ToECI(ToCharacterSet(ECI(1))), ECI(3));
    EXPECT_EQ(ToECI(ToCharacterSet(ECI(0))), ECI(2));
    EXPECT_EQ(ToCharacterSet(ECI(14)), CharacterSet::Unknown);
    EXPECT_EQ(ToCharacterSet(ECI::Unknown), CharacterSet::Unknown);
    EXPECT_EQ(ToCharacterSet(ECI(170)), CharacterSet::ASCII);
    EXPECT_EQ(ToECI(CharacterSet::ASCII), ECI(27));
    EXPECT_EQ(ToECI(CharacterSet::Unknown), ECI::Unknown);
    EXPECT_EQ(ToECI(CharacterSet::Reserved26), ECI::Unknown);
    EXPECT_EQ(ToECI(CharacterSet::UTF_8), ECI(26));
    EXPECT_EQ(ToECI(CharacterSet::BINARY), ECI(899));
    // Every named character set maps to an ECI and back.
    for (int i = 1; i <= 33; ++i) {
        auto cs = static_cast<CharacterSet>(i);
        // Reserved26 has no ECI, so it would come back as Unknown and fail the check.
        if (cs == CharacterSet::Reserved26) continue;
        SCOPED_TRACE(ToString(cs));
        EXPECT_EQ(ToCharacterSet(ToECI(cs)), cs);
    }
}

TEST(CharacterSetTest, FixedWidthNumbers)
{
    EXPECT_EQ(ToString(ECI(26)), "\\000026");
    EXPECT_EQ(ToString(899, 6), "000899");
    EXPECT_EQ(ToString(7, 2), "07");
    EXPECT_EQ(ToString(0, 0), "");
    EXPECT_THROW(ToString(1000000, 6), Error);
    EXPECT_THROW(ToString(-1, 3), Error);
    EXPECT_THROW(ToString(ECI::Unknown), Error);
    // EXPECT_THROW checks just the type, so the kind and message are read from a second, caught
    // throw.
    try {
        ToString(1000000, 6);
    } catch (const Error& e) {
        EXPECT_EQ(e.type(), Error::Format);
        EXPECT_EQ(e.msg(), "Invalid value");
    }
}
