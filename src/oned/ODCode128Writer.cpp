/*
 * Copyright 2026 Ormix developers
 */
#include "ODCode128Writer.h"

#include "ODCode128Patterns.h"
#include "ODWriterHelper.h"
#include "Utf.h"

#include <array>

#include <stdexcept>
#include <vector>

namespace Ormix::OneD {

namespace {

// These values lie above 127, so they cannot collide with a data character. They must stay
// consecutive, because the set choice and the input check both test them as one range from FNC1 to
// FNC4.
constexpr wchar_t ESCAPE_FNC_1 = 241;
constexpr wchar_t ESCAPE_FNC_2 = 242;
constexpr wchar_t ESCAPE_FNC_3 = 243;
constexpr wchar_t ESCAPE_FNC_4 = 244;

using namespace Code128;

constexpr int CODE_FNC_4_A = CODE_CODE_A;
constexpr int CODE_FNC_4_B = CODE_CODE_B;

// None holds only until the start character is chosen. ChooseCode never returns it, so the first
// pass of the encoding loop takes the switching branch and emits a start character.
enum class CodeSet
{
    None,
    A,
    B,
    C
};

enum class CType
{
    Uncodable, // past the end, or neither a digit nor FNC1
    OneDigit,
    TwoDigits,
    Fnc1,
};

bool IsDigit(wchar_t c) { return c >= '0' && c <= '9'; }

// Tells whether set C could carry on from start: "12" gives TwoDigits, "1a" gives OneDigit, and a
// letter gives Uncodable although set A or B can carry it.
CType FindCType(const std::wstring& value, std::size_t start)
{
    if (start >= value.size()) return CType::Uncodable;
    wchar_t c = value[start];
    if (c == ESCAPE_FNC_1) return CType::Fnc1;
    if (!IsDigit(c)) return CType::Uncodable;
    if (start + 1 >= value.size() || !IsDigit(value[start + 1])) return CType::OneDigit;
    return CType::TwoDigits;
}

// The choice has to be stable: asked again with the set it just returned, it must return that set.
// The encoding loop consumes input only when the set does not change, so an unstable choice would
// make it switch forever.
CodeSet ChooseCode(const std::wstring& value, std::size_t start, CodeSet oldCode)
{
    CType lookahead = FindCType(value, start);
    if (lookahead == CType::OneDigit) return oldCode == CodeSet::A ? CodeSet::A : CodeSet::B;
    if (lookahead == CType::Uncodable) {
        if (start < value.size()) {
            wchar_t c = value[start];
            if (c < ' ' || (oldCode == CodeSet::A && (c < '`' || (c >= ESCAPE_FNC_1 && c <= ESCAPE_FNC_4))))
                return CodeSet::A; // control characters, and set A's own characters while in it
        }
        return CodeSet::B;
    }
    if (oldCode == CodeSet::A && lookahead == CType::Fnc1) return CodeSet::A;
    if (oldCode == CodeSet::C) return CodeSet::C; // two digits or FNC1 stay in C
    if (oldCode == CodeSet::B) {
        if (lookahead == CType::Fnc1) return CodeSet::B;
        // two digits: C only pays when a long enough even run of digits follows
        lookahead = FindCType(value, start + 2);
        if (lookahead == CType::Uncodable || lookahead == CType::OneDigit) return CodeSet::B;
        if (lookahead == CType::Fnc1) return FindCType(value, start + 3) == CType::TwoDigits ? CodeSet::C : CodeSet::B;
        // With "12345" after a letter, the pairs 12 and 34 are followed by a single 5, so B stays
        // and sends the 1. On the next call 2345 is an even run and C is chosen.
        std::size_t index = start + 4;
        while ((lookahead = FindCType(value, index)) == CType::TwoDigits) index += 2;
        return lookahead == CType::OneDigit ? CodeSet::B : CodeSet::C;
    }
    // at the start (or in A before two digits); an initial FNC1 is looked past
    if (lookahead == CType::Fnc1) lookahead = FindCType(value, start + 1);
    return lookahead == CType::TwoDigits ? CodeSet::C : CodeSet::B;
}

} // namespace

BitMatrix Code128Writer::encode(const std::wstring& contents, int width, int height) const
{
    if (contents.empty() || contents.size() > 80)
        throw std::invalid_argument("Contents length should be between 1 and 80 characters");
    // FNC4 is not inserted for characters 128 to 240. They are refused, and a caller who wants
    // extended ASCII has to place character 244 itself.
    for (wchar_t c : contents)
        if (c > 127 && (c < ESCAPE_FNC_1 || c > ESCAPE_FNC_4))
            throw std::invalid_argument("Bad character in input: " + ToUtf8(std::wstring(1, c)));

    std::vector<int> codes;
    std::size_t position = 0;
    CodeSet codeSet = CodeSet::None;
    int checkSum = 0;
    int checkWeight = 1;
    while (position < contents.size()) {
        CodeSet newCodeSet = ChooseCode(contents, position, codeSet);
        int code;
        if (newCodeSet == codeSet) {
            wchar_t c = contents[position];
            switch (c) {
            case ESCAPE_FNC_1:
                code = CODE_FNC_1;
                break;
            case ESCAPE_FNC_2:
                code = CODE_FNC_2;
                break;
            case ESCAPE_FNC_3:
                code = CODE_FNC_3;
                break;
            case ESCAPE_FNC_4:
                code = codeSet == CodeSet::A ? CODE_FNC_4_A : CODE_FNC_4_B;
                break;
            default:
                if (codeSet == CodeSet::A) {
                    // Set A has space to '_' at 0 to 63 and the control characters behind them at
                    // 64 to 95, so a line feed (10) becomes 74.
                    code = c >= ' ' ? c - ' ' : c + 64;
                } else if (codeSet == CodeSet::B) {
                    code = c - ' ';
                } else { // C: a digit pair (a last single digit is taken with 0)
                    code = (c - '0') * 10;
                    // Steps onto the second digit of the pair; the common increment below then
                    // moves past it.
                    if (position + 1 < contents.size()) code += contents[++position] - '0';
                }
            }
            ++position;
        } else {
            // A start or switch character takes no input: position stays, and the next pass
            // encodes the same character in the new set.
            if (codeSet == CodeSet::None)
                code = newCodeSet == CodeSet::A ? CODE_START_A : newCodeSet == CodeSet::B ? CODE_START_B : CODE_START_C;
            else
                code = newCodeSet == CodeSet::A ? CODE_CODE_A : newCodeSet == CodeSet::B ? CODE_CODE_B : CODE_CODE_C;
            codeSet = newCodeSet;
        }
        codes.push_back(code);
        checkSum += code * checkWeight;
        // For "1234" the values are 105, 12 and 34, weighted 1, 1 and 2. The sum is 185, and 185
        // mod 103 gives the check value 82.
        if (position != 0) ++checkWeight; // the start character and the first symbol character both weigh 1
    }
    codes.push_back(checkSum % 103);
    codes.push_back(CODE_STOP);

    // Each symbol character takes 11 modules, the stop character included, and its final bar adds
    // 2: "1234" has five of them and needs 57.
    std::vector<bool> row(codes.size() * 11 + 2);
    int pos = 0;
    for (int code : codes) pos += WriterHelper::AppendPattern(row, pos, Code128::CODE_PATTERNS[code], true);
    WriterHelper::AppendPattern(row, pos, std::array{2}, true); // the stop character's final bar
    return WriterHelper::RenderResult(row, width, height, sidesMargin());
}

} // namespace Ormix::OneD
