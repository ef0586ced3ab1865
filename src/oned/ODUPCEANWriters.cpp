/*
 * Copyright 2026 Ormix developers
 */
#include "ODEAN13Writer.h"
#include "ODEAN8Writer.h"
#include "ODUPCAWriter.h"
#include "ODUPCEANCommon.h"
#include "ODUPCEWriter.h"

#include <stdexcept>
#include <vector>

namespace Ormix::OneD {

using namespace UPCEANCommon;

BitMatrix EAN8Writer::encode(const std::wstring& contents, int width, int height) const
{
    const auto digits = DigitString2IntArray<8>(contents);
    // 3 + 4 * 7 + 5 + 4 * 7 + 3 modules. AppendPattern writes by index without a bounds check, so
    // the size must cover all the patterns appended below.
    std::vector<bool> row(67);
    int pos = WriterHelper::AppendPattern(row, 0, START_END_PATTERN, true);
    for (int i = 0; i < 4; ++i) pos += WriterHelper::AppendPattern(row, pos, L_PATTERNS[digits[i]], false);
    pos += WriterHelper::AppendPattern(row, pos, MIDDLE_PATTERN, false);
    // The same widths as in the left half, but started with a bar, which turns them into the
    // right-hand (R) digits.
    for (int i = 4; i < 8; ++i) pos += WriterHelper::AppendPattern(row, pos, L_PATTERNS[digits[i]], true);
    WriterHelper::AppendPattern(row, pos, START_END_PATTERN, true);
    return WriterHelper::RenderResult(row, width, height, sidesMargin());
}

BitMatrix EAN13Writer::encode(const std::wstring& contents, int width, int height) const
{
    const auto digits = DigitString2IntArray<13>(contents);
    // the first digit is encoded by the L/G choice of the next six
    const int parities = FIRST_DIGIT_ENCODINGS[digits[0]];
    // 3 + 6 * 7 + 5 + 6 * 7 + 3 modules.
    std::vector<bool> row(95);
    int pos = WriterHelper::AppendPattern(row, 0, START_END_PATTERN, true);
    for (int i = 1; i <= 6; ++i) {
        // Digit i has its parity in bit 6 - i. A first digit of 1 gives 0x0B, binary 001011, so
        // digits 3, 5 and 6 of this loop use G widths.
        const bool g = (parities >> (6 - i)) & 1;
        pos += WriterHelper::AppendPattern(row, pos, L_AND_G_PATTERNS[digits[i] + (g ? 10 : 0)], false);
    }
    pos += WriterHelper::AppendPattern(row, pos, MIDDLE_PATTERN, false);
    for (int i = 7; i <= 12; ++i) pos += WriterHelper::AppendPattern(row, pos, L_PATTERNS[digits[i]], true);
    WriterHelper::AppendPattern(row, pos, START_END_PATTERN, true);
    return WriterHelper::RenderResult(row, width, height, sidesMargin());
}

BitMatrix UPCAWriter::encode(const std::wstring& contents, int width, int height) const
{
    if (contents.size() != 11 && contents.size() != 12)
        throw std::invalid_argument("Requested contents should be 11 or 12 digits long");
    // The leading 0 selects parity pattern 0x00, so all six left digits are L, and it adds nothing
    // to the check digit sum. The raw margin is passed on, so a negative one still means the
    // default there.
    return EAN13Writer().setMargin(_sidesMargin).encode(L"0" + contents, width, height);
}

BitMatrix UPCEWriter::encode(const std::wstring& contents, int width, int height) const
{
    // the check digit is that of the UPC-A form of the number system and six digits
    std::wstring upca;
    // A shorter text leaves upca empty and is then rejected for its length by
    // DigitString2IntArray.
    if (contents.size() >= 7) {
        std::string narrow;
        // Only seven characters are copied, even when a check digit is given, so the expansion has
        // the 11 digits the check digit is computed from. The mask can turn a foreign character
        // into a digit, but DigitString2IntArray tests the unmasked contents first.
        for (std::size_t i = 0; i < 7; ++i) narrow += static_cast<char>(contents[i] & 0x7F);
        for (char c : ConvertUPCEtoUPCA(narrow)) upca += static_cast<wchar_t>(c);
    }
    const auto digits = DigitString2IntArray<8>(contents, upca);
    // Must come before the table lookup: the table has 20 entries, ten for each of the two number
    // systems.
    if (digits[0] != 0 && digits[0] != 1) throw std::invalid_argument("Number system must be 0 or 1");

    // The check digit is not drawn as a digit; it shows only in the parities. "0123456" has check
    // digit 5, so entry 5, 0x26 or binary 100110, makes digits 1, 4 and 5 G.
    const int parities = NUMSYS_AND_CHECK_DIGIT_PATTERNS[digits[0] * 10 + digits[7]];
    // 3 + 6 * 7 + 6 modules; there is no centre guard or right half.
    std::vector<bool> row(51);
    int pos = WriterHelper::AppendPattern(row, 0, START_END_PATTERN, true);
    for (int i = 1; i <= 6; ++i) {
        const bool g = (parities >> (6 - i)) & 1;
        pos += WriterHelper::AppendPattern(row, pos, L_AND_G_PATTERNS[digits[i] + (g ? 10 : 0)], false);
    }
    WriterHelper::AppendPattern(row, pos, UPCE_END_PATTERN, false);
    return WriterHelper::RenderResult(row, width, height, sidesMargin());
}

} // namespace Ormix::OneD
