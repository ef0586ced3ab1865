/*
 * Copyright 2026 Ormix developers
 */
#include "ODDataBarLimitedReader.h"

#include "GTIN.h"
#include "ODDataBarCommon.h"

#include <algorithm>
#include <string>

namespace Ormix::OneD {

using namespace DataBar;

namespace {

// DataBar Limited characters (26 modules, 14 elements) by group, in the order of their odd-element sums
constexpr int ODD_SUM[] = {17, 13, 9, 15, 11, 19, 7};
constexpr int WIDEST_ODD[] = {6, 5, 3, 5, 4, 8, 1};
constexpr int EVEN_TOTAL[] = {28, 728, 6454, 203, 2408, 1, 16632};
constexpr int GSUM[] = {0, 183064, 820064, 1000776, 1491021, 1979845, 1996939};

} // namespace

// The 89 check characters (14 elements, 18 modules) as module-run codes, in the order of their check value
// (ISO/IEC 24724); generated from the standard's table by tools/gen_databar_limited_check_chars.py.
const std::array<int, 89> DataBarLimitedCheckChars = {
    174818, 174706, 174650, 174450, 174394, 174266, 173426, 173370, 173242, 172730, 169330, 169274, 169146,
    168634, 166586, 152946, 152890, 152762, 152250, 150202, 142010, 174946, 174898, 174874, 174514, 174490,
    174298, 173490, 173466, 173274, 172762, 169394, 169370, 169178, 168666, 166618, 153010, 152986, 152794,
    152282, 150234, 142042, 175010, 174994, 174546, 169426, 153042, 175458, 175410, 175386, 175282, 169650,
    169626, 169562, 168794, 166746, 153266, 153242, 150362, 177506, 177458, 177434, 177330, 177306, 176818,
    154290, 154266, 154202, 153946, 150874, 142682, 185698, 185650, 185626, 185522, 185498, 185434, 185010,
    184986, 182962, 218418, 218394, 218290, 218266, 218202, 217754, 217690, 215706, 218514,
};

namespace {

Character ReadLimitedCharacter(const PatternView& view)
{
    auto widths = NormalizedPatternFromE2E<14>(view, 26, false, true);
    std::array<int, 7> odd{}, even{};
    int oddSum = 0, checksum = 0;
    for (int i = 13; i >= 0; --i) checksum = 3 * checksum + widths[i];
    for (int i = 0; i < 7; ++i) {
        odd[i] = widths[2 * i];
        even[i] = widths[2 * i + 1];
        oddSum += odd[i];
    }
    auto g = std::find(std::begin(ODD_SUM), std::end(ODD_SUM), oddSum) - std::begin(ODD_SUM);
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

Result DataBarLimitedReader::decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>&) const
{
    next = next.subView(-2, 45);
    while (next.advance(2)) {
        const auto& v = next;
        if (!v.fitsInRow(46)) break;
        if (!IsGuard(v[27], v[43])) continue;
        int m = (v[43] + v[27]) / 2;
        if (!v.startsAtFirstBar() && v[-1] < m) continue;
        if (!v.endsAtLastBar() && v[45] < 4 * m) continue;

        int minSingle = std::min({v[0], v[28], v[44]});
        int maxSingle = std::max({v[0], v[28], v[44]});
        if (maxSingle > minSingle * 4 / 3 + 1) continue;

        double s1 = v.window(1, 14).sum(), s2 = v.window(15, 14).sum(), s3 = v.window(29, 14).sum();
        double l = s2 / 18 * 26;
        if (std::abs(s1 - l) >= s1 * 1.5 / 26 || std::abs(l - s3) >= s3 * 1.5 / 26) continue;
        double o = (s1 + s2 + s3) / 70;
        if (!v.startsAtFirstBar() && v[-1] < o) continue;
        if (!v.endsAtLastBar() && v[45] < 5 * o) continue;

        int checkCode = ToInt(NormalizedPatternFromE2E<14>(v.window(15, 14), 18, false, true));
        auto checkIt = std::find(DataBarLimitedCheckChars.begin(), DataBarLimitedCheckChars.end(), checkCode);
        if (checkIt == DataBarLimitedCheckChars.end()) continue;
        int checkValue = static_cast<int>(checkIt - DataBarLimitedCheckChars.begin());

        auto left = ReadLimitedCharacter(v.window(1, 14));
        auto right = ReadLimitedCharacter(v.window(29, 14));
        if (!left.isValid() || !right.isValid()) continue;
        if ((left.checksum + 20 * right.checksum) % 89 != checkValue) continue;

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
