/*
 * Copyright 2026 Ormix developers
 */
#include "HRI.h"

#include <algorithm>
#include <array>

namespace Ormix {

namespace {

// Turns raw barcode content into human-readable text. For GS1 data, a table lookup by prefix gives
// the length rule of each element, and a loop consumes the text from the front, writing each
// identifier in parentheses followed by its data. Parsing is all or nothing: an element that
// doesn't fit its rule makes the whole result empty. ISO 15434 text takes a separate path that has
// no failure case and only replaces control characters and spaces with visible symbols.
constexpr char GS = 29;

// The GS1 application identifiers, in search order: the first entry whose prefix matches wins.
constexpr std::array<AiInfo, 205> AI_TABLE = {{
    {"00", 18},    {"01", 14},    {"02", 14},    {"10", -20},   {"11", 6},     {"12", 6},     {"13", 6},
    {"15", 6},     {"16", 6},     {"17", 6},     {"20", 2},     {"21", -20},   {"22", -20},   {"30", -8},
    {"37", -8},    {"90", -30},   {"91", -90},   {"92", -90},   {"93", -90},   {"94", -90},   {"95", -90},
    {"96", -90},   {"97", -90},   {"98", -90},   {"99", -90},   {"235", -28},  {"240", -30},  {"241", -30},
    {"242", -6},   {"243", -20},  {"250", -30},  {"251", -30},  {"253", -30},  {"254", -20},  {"255", -25},
    {"400", -30},  {"401", -30},  {"402", 17},   {"403", -30},  {"410", 13},   {"411", 13},   {"412", 13},
    {"413", 13},   {"414", 13},   {"415", 13},   {"416", 13},   {"417", 13},   {"420", -20},  {"421", -12},
    {"422", 3},    {"423", -15},  {"424", 3},    {"425", -15},  {"426", 3},    {"427", -3},   {"710", -20},
    {"711", -20},  {"712", -20},  {"713", -20},  {"714", -20},  {"715", -20},  {"310", 6},    {"311", 6},
    {"312", 6},    {"313", 6},    {"314", 6},    {"315", 6},    {"316", 6},    {"320", 6},    {"321", 6},
    {"322", 6},    {"323", 6},    {"324", 6},    {"325", 6},    {"326", 6},    {"327", 6},    {"328", 6},
    {"329", 6},    {"330", 6},    {"331", 6},    {"332", 6},    {"333", 6},    {"334", 6},    {"335", 6},
    {"336", 6},    {"337", 6},    {"340", 6},    {"341", 6},    {"342", 6},    {"343", 6},    {"344", 6},
    {"345", 6},    {"346", 6},    {"347", 6},    {"348", 6},    {"349", 6},    {"350", 6},    {"351", 6},
    {"352", 6},    {"353", 6},    {"354", 6},    {"355", 6},    {"356", 6},    {"357", 6},    {"360", 6},
    {"361", 6},    {"362", 6},    {"363", 6},    {"364", 6},    {"365", 6},    {"366", 6},    {"367", 6},
    {"368", 6},    {"369", 6},    {"390", -15},  {"391", -18},  {"392", -15},  {"393", -18},  {"394", 4},
    {"395", 6},    {"703", -30},  {"723", -30},  {"4300", -35}, {"4301", -35}, {"4302", -70}, {"4303", -70},
    {"4304", -70}, {"4305", -70}, {"4306", -70}, {"4307", 2},   {"4308", -30}, {"4309", 20},  {"4310", -35},
    {"4311", -35}, {"4312", -70}, {"4313", -70}, {"4314", -70}, {"4315", -70}, {"4316", -70}, {"4317", 2},
    {"4318", -20}, {"4319", -30}, {"4320", -35}, {"4321", 1},   {"4322", 1},   {"4323", 1},   {"4324", 10},
    {"4325", 10},  {"4326", 6},   {"4330", -7},  {"4331", -7},  {"4332", -7},  {"4333", -7},  {"7001", 13},
    {"7002", -30}, {"7003", 10},  {"7004", -4},  {"7005", -12}, {"7006", 6},   {"7007", -12}, {"7008", -3},
    {"7009", -10}, {"7010", -2},  {"7011", -10}, {"7020", -20}, {"7021", -20}, {"7022", -20}, {"7023", -30},
    {"7040", 4},   {"7240", -20}, {"7241", 2},   {"7242", -25}, {"7250", 8},   {"7251", 12},  {"7252", 1},
    {"7253", -40}, {"7254", -40}, {"7255", -10}, {"7256", -90}, {"7257", -70}, {"7258", 3},   {"7259", -40},
    {"8001", 14},  {"8002", -20}, {"8003", -30}, {"8004", -30}, {"8005", 6},   {"8006", 18},  {"8007", -34},
    {"8008", -12}, {"8009", -50}, {"8010", -30}, {"8011", -12}, {"8012", -20}, {"8013", -25}, {"8017", 18},
    {"8018", 18},  {"8019", -10}, {"8020", -25}, {"8026", 18},  {"8030", -90}, {"8110", -70}, {"8111", 4},
    {"8112", -70}, {"8200", -70},
}};

// An array with fewer initializers than its declared size ends in entries with an empty prefix,
// and an empty prefix would match the start of any text. The count in the array type therefore has
// to follow each added or removed entry.
static_assert(std::all_of(AI_TABLE.begin(), AI_TABLE.end(), [](const AiInfo& ai) { return ai.aiPrefix.size() >= 2; }),
              "every AI table entry must be filled in");

} // namespace

// Gives the length of the full identifier, which can be one digit longer than the table prefix.
// The prefix "310" stands for all identifiers "3100" to "3109", so 4 is returned and the last
// digit is printed inside the parentheses. "30" and "37" are not in these families and keep their
// length of 2.
int AiInfo::aiSize() const
{
    constexpr std::string_view fourDigitFamilies = "1234569";
    if ((aiPrefix.size() >= 2 && aiPrefix[0] == '3' && fourDigitFamilies.find(aiPrefix[1]) != std::string_view::npos) ||
        aiPrefix == "703" || aiPrefix == "723")
        return 4;
    return static_cast<int>(aiPrefix.size());
}

// Each pass removes one identifier, its data and an optional separator from the front of the view.
// For example, "200110AB" becomes "(20)01(10)AB": "20" takes exactly two characters, "10" takes
// what is left. Empty input gives an empty result, the same as a failure.
std::string HRIFromGS1(std::string_view gs1)
{
    std::string res;
    res.reserve(gs1.size() * 2);

    while (!gs1.empty()) {
        auto i = std::find_if(AI_TABLE.begin(), AI_TABLE.end(),
                              [gs1](const AiInfo& ai) { return gs1.starts_with(ai.aiPrefix); });
        if (i == AI_TABLE.end()) return {};
        const int aiSize = i->aiSize();
        // The prefix alone may have matched, as with a text that ends after "310", where the
        // fourth digit is absent.
        if (static_cast<int>(gs1.size()) < aiSize) return {};

        res += '(';
        res += gs1.substr(0, aiSize);
        res += ')';
        gs1.remove_prefix(aiSize);

        // A negative table value is the maximum length of a variable field, a positive one the
        // exact length.
        int fieldSize = i->fieldSize;
        if (i->isVariableLength()) {
            auto gsPos = gs1.find(GS);
            int available = static_cast<int>(gsPos == std::string_view::npos ? gs1.size() : gsPos);
            // The field ends at the separator, the end of the text or its maximum length,
            // whichever comes first. With "10" (at most 20), 3 characters before a GS give 3; 25
            // characters without a GS give 20, and the other 5 are then read as a new identifier.
            fieldSize = std::min(-fieldSize, available);
        }
        // Rejects a variable field without data and a fixed field that is cut short.
        if (fieldSize == 0 || static_cast<int>(gs1.size()) < fieldSize) return {};

        res += gs1.substr(0, fieldSize);
        gs1.remove_prefix(fieldSize);
        // One separator is skipped after fixed-length fields too, where it is not required. A
        // second one in a row would be looked up as an identifier and fail.
        if (!gs1.empty() && gs1.front() == GS) gs1.remove_prefix(1);
    }

    return res;
}

std::string HRIFromISO15434(std::string_view str)
{
    std::string res;
    res.reserve(str.size());

    for (char c : str) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test below; the
        // cast lets UTF-8 sequences through unchanged.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x21) {
            // U+2400 + u, always three bytes in UTF-8: E2 90 (80 + u)
            res += '\xE2';
            res += '\x90';
            // With u at most 0x20 the last byte stays within 0x80 to 0xA0, a valid continuation
            // byte. GS (0x1D) gives E2 90 9D, which is U+241D.
            res += static_cast<char>(0x80 + u);
        } else {
            res += c;
        }
    }

    return res;
}

} // namespace Ormix
