/*
 * Copyright 2026 Ormix developers
 */
#include "HRI.h"

#include <gtest/gtest.h>

using namespace Ormix;

namespace {

struct Case
{
    const char* input;
    const char* hri;
};

} // namespace

TEST(HRITest, GS1ElementStrings)
{
    const std::string GS = "\x1D";
    const Case cases[] = {
        {"", ""},
        // fixed-length AIs, one after the other
        {"0112345678901231", "(01)12345678901231"},
        {"011234567890123117240101", "(01)12345678901231(17)240101"},
        {"00123456789012345678", "(00)123456789012345678"},
        // a fixed field cut short, or an AI without data
        {"011234567890123", ""},
        {"01", ""},
        // the fourth digit of 31nn..36nn, 39nn, 703n and 723n belongs to the AI
        {"3103000123", "(3103)000123"},
        {"3922123", "(3922)123"},
        {"7030ABC", "(7030)ABC"},
        {"310", ""},
        // AI 30 is matched before the 31nn family and is variable length
        {"3012", "(30)12"},
        // a variable field ends at its maximum length, and the next AI follows directly
        {"1012345678901234567890"
         "2112",
         "(10)12345678901234567890(21)12"},
        // four-digit AIs
        {"800112345678901234", "(8001)12345678901234"},
        {"4321"
         "1",
         "(4321)1"},
        // entries from the end of the table
        {"4309"
         "12345678901234567890",
         "(4309)12345678901234567890"},
        {"7001"
         "1234567890123",
         "(7001)1234567890123"},
        {"8200"
         "http://x",
         "(8200)http://x"},
        {"7240"
         "A"
         "\x1D"
         "8111"
         "1234",
         "(7240)A(8111)1234"},
        // unknown AI prefixes
        {"1412", ""},
        {"2A", ""},
        {"ABC", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(HRIFromGS1(c.input), c.hri);
    }
}

TEST(HRITest, GS1GroupSeparators)
{
    const std::string GS = "\x1D";
    // a variable field ends at the separator, which is dropped
    EXPECT_EQ(HRIFromGS1("10ABC" + GS + "0112345678901231"), "(10)ABC(01)12345678901231");
    // a separator after a fixed field is dropped too
    EXPECT_EQ(HRIFromGS1("0112345678901231" + GS + "10ABC"), "(01)12345678901231(10)ABC");
    // a trailing separator
    EXPECT_EQ(HRIFromGS1("10ABC" + GS), "(10)ABC");
    // an empty variable field makes the whole string unparsable
    EXPECT_EQ(HRIFromGS1("10" + GS + "0112345678901231"), "");
    // two separators in a row: the second one is where the next AI should be
    EXPECT_EQ(HRIFromGS1("10AB" + GS + GS + "0112345678901231"), "");
}

TEST(HRITest, ISO15434ControlPictures)
{
    // RS (30) becomes U+241E, GS (29) U+241D, EOT (4) U+2404, space U+2420
    EXPECT_EQ(HRIFromISO15434("[)>\x1E"
                              "06\x1DP1 2\x04"),
              "[)>\xE2\x90\x9E"
              "06\xE2\x90\x9DP1\xE2\x90\xA0"
              "2\xE2\x90\x84");
    EXPECT_EQ(HRIFromISO15434(std::string("\0!", 2)), "\xE2\x90\x80!");
    EXPECT_EQ(HRIFromISO15434("\xC3\xA9"), "\xC3\xA9"); // other bytes are copied
    EXPECT_EQ(HRIFromISO15434(""), "");
}

TEST(HRITest, AiSize)
{
    EXPECT_EQ((AiInfo{"310", 6}.aiSize()), 4);
    EXPECT_EQ((AiInfo{"390", -15}.aiSize()), 4);
    EXPECT_EQ((AiInfo{"37", -8}.aiSize()), 2);
    EXPECT_EQ((AiInfo{"380", 6}.aiSize()), 3); // second digit 8 is not one of the four-digit families
    EXPECT_EQ((AiInfo{"723", -30}.aiSize()), 4);
    EXPECT_EQ((AiInfo{"8001", 14}.aiSize()), 4);
    EXPECT_EQ((AiInfo{"400", -30}.aiSize()), 3);
}
