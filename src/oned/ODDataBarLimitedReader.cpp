/*
 * Copyright 2026 Ormix developers
 */
#include "ODDataBarLimitedReader.h"

#include "GTIN.h"
#include "ODDataBarCommon.h"
#include "ODDataBarLimitedCheckChars.h"

#include <algorithm>
#include <string>

namespace Ormix::OneD {

using namespace DataBar;

namespace {

// DataBar Limited characters (26 modules, 14 elements) by group, in the order of their odd-element sums
constexpr int ODD_SUM[] = {17, 13, 9, 15, 11, 19, 7};
constexpr int WIDEST_ODD[] = {6, 5, 3, 5, 4, 8, 1};
// Number of even-element values in each group. It is the multiplier of the odd value, so the even
// value must stay below it for the sum to be unambiguous.
constexpr int EVEN_TOTAL[] = {28, 728, 6454, 203, 2408, 1, 16632};
// First character value of each group: group 0 covers 0 to 183063, and the last one ends at
// 1996939 + 16632 = 2013571, exclusive.
constexpr int GSUM[] = {0, 183064, 820064, 1000776, 1491021, 1979845, 1996939};

} // namespace

namespace {

// Splits the 14 widths by position into odd and even elements, picks the group from the odd sum
// and combines both partial values into one. A misfit gives an empty character, which the caller
// has to test with isValid().
Character ReadLimitedCharacter(const PatternView& view)
{
    auto widths = NormalizedPatternFromE2E<14>(view, 26, false, true);
    std::array<int, 7> odd{}, even{};
    int oddSum = 0, checksum = 0;
    // Running from the last element to the first gives widths[i] the weight 3^i.
    for (int i = 13; i >= 0; --i) checksum = 3 * checksum + widths[i];
    for (int i = 0; i < 7; ++i) {
        odd[i] = widths[2 * i];
        even[i] = widths[2 * i + 1];
        oddSum += odd[i];
    }
    auto g = std::find(std::begin(ODD_SUM), std::end(ODD_SUM), oddSum) - std::begin(ODD_SUM);
    // An odd sum that belongs to no group leaves g one past the tables, so this test has to come
    // before g is used as an index.
    if (g == std::ssize(ODD_SUM) || widths[0] == 0) return {};
    // a misread usually breaks the widest-element limits of its group or leaves the group's range
    int widest = WIDEST_ODD[g];
    if (!FitsWidest(odd, widest) || !FitsWidest(even, 9 - widest)) return {};
    int vEven = GetValue(even, 9 - widest, true);
    int value = GetValue(odd, widest, false) * EVEN_TOTAL[g] + vEven + GSUM[g];
    if (vEven >= EVEN_TOTAL[g] || value >= (g < 6 ? GSUM[g + 1] : 2013571)) return {};
    return {value, checksum};
}

} // namespace

// Tries each start two elements apart, cheapest tests first: guards, light margins and widths,
// then the check character, and the data characters last.
Result DataBarLimitedReader::decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>&) const
{
    next = next.subView(0, 45);
    for (bool first = true; first || next.advance(2); first = false) {
        const auto& v = next;
        if (!v.fitsInRow(46)) break;
        if (!IsGuard(v[27], v[43])) continue;
        // A provisional module size from two guard elements; the margins are tested again below
        // with the size taken from all three characters.
        int m = (v[43] + v[27]) / 2;
        if (!v.startsAtFirstBar() && v[-1] < m) continue;
        if (!v.endsAtLastBar() && v[45] < 4 * m) continue;

        int minSingle = std::min({v[0], v[28], v[44]});
        int maxSingle = std::max({v[0], v[28], v[44]});
        if (maxSingle > minSingle * 4 / 3 + 1) continue;

        double s1 = v.window(1, 14).sum(), s2 = v.window(15, 14).sum(), s3 = v.window(29, 14).sum();
        // The check character has 18 modules, so its width is scaled to 26 for comparison: 36
        // pixels become 52.
        double l = s2 / 18 * 26;
        // the characters' widths agree within 5 of their 26 modules: perspective and curvature change the module
        // size along the symbol; the check character and checksum reject what does not belong together
        if (std::abs(s1 - l) >= s1 * 5 / 26 || std::abs(l - s3) >= s3 * 5 / 26) continue;
        // 26 + 18 + 26 = 70 modules.
        double o = (s1 + s2 + s3) / 70;
        if (!v.startsAtFirstBar() && v[-1] < o) continue;
        if (!v.endsAtLastBar() && v[45] < 5 * o) continue;

        int checkCode = ToInt(NormalizedPatternFromE2E<14>(v.window(15, 14), 18, false, true));
        auto checkIt = std::find(LimitedCheckChars.begin(), LimitedCheckChars.end(), checkCode);
        if (checkIt == LimitedCheckChars.end()) continue;
        int checkValue = static_cast<int>(checkIt - LimitedCheckChars.begin());

        auto left = ReadLimitedCharacter(v.window(1, 14));
        auto right = ReadLimitedCharacter(v.window(29, 14));
        if (!left.isValid() || !right.isValid()) continue;
        // The factor 20 is 3^14 modulo 89, which continues the left character's weights into the
        // right one.
        if ((left.checksum + 20 * right.checksum) % 89 != checkValue) continue;

        // The left value counts in steps of 2013571, the number of character values; the product
        // exceeds 32 bits. Left 1 and right 5 give 2013576, padded below to 0000002013576.
        long long value = 2013571LL * left.value + right.value;
        if (value >= 2015133531096LL) value -= 2015133531096LL; // composite linkage flag
        std::string digits = std::to_string(value);
        if (digits.size() > 13) continue;
        digits = std::string(13 - digits.size(), '0') + digits;
        std::string txt = "01" + digits + GTIN::ComputeCheckDigit(digits);

        return Result(txt, rowNumber, v.pixelsBefore(), v.window(0, 45).lastPixel(), BarcodeFormat::DataBarLimited,
                      {'e', '0', 0, ApplicationIndicator::None});
    }

    // the whole row was searched
    next = {};
    return {};
}

} // namespace Ormix::OneD
