/*
 * Copyright 2026 Ormix developers
 */
#include "ODDataBarCommon.h"

#include <algorithm>
#include <cstdlib>

namespace Ormix::OneD::DataBar {

namespace {

// binomial coefficient C(n, r), interleaving multiplication and division so that it stays exact and small
int Combins(int n, int r)
{
    // Zero for an impossible choice lets GetValue ask for splits that cannot exist without testing
    // for them first.
    if (r < 0 || n < r) return 0;
    int minDenom, maxDenom;
    if (n - r > r) {
        minDenom = r;
        maxDenom = n - r;
    } else {
        minDenom = n - r;
        maxDenom = r;
    }
    // C(5, 2) runs as 5 / 1 = 5, then 5 * 4 / 2 = 10.
    long long val = 1;
    int j = 1;
    for (int i = n; i > maxDenom; i--) {
        val *= i;
        if (j <= minDenom) {
            val /= j;
            j++;
        }
    }
    for (; j <= minDenom; j++) val /= j;
    return static_cast<int>(val);
}

} // namespace

// Ranks widths among the allowed combinations: each element adds the number of combinations that
// agree before it and are narrower here. For four modules in three elements, maxWidth 3 and no
// needsNarrow, {1, 1, 2} gives 0, {1, 2, 1} gives 1 and {2, 1, 1} gives 2.
int GetValue(std::span<const int> widths, int maxWidth, bool needsNarrow)
{
    const int elements = static_cast<int>(widths.size());
    int n = 0;
    for (int w : widths) n += w;
    int val = 0;
    int narrowMask = 0;
    for (int bar = 0; bar < elements - 1; bar++) {
        int elmWidth;
        // Bit bar of narrowMask stays set after the loop only if this element is one module wide.
        for (elmWidth = 1, narrowMask |= 1 << bar; elmWidth < widths[bar]; elmWidth++, narrowMask &= ~(1 << bar)) {
            int subVal = Combins(n - elmWidth - 1, elements - bar - 2);
            // With no narrow element so far, splits whose remaining elements are all at least two
            // modules wide are taken out.
            if (needsNarrow && narrowMask == 0 && n - elmWidth - (elements - bar - 1) >= elements - bar - 1)
                subVal -= Combins(n - elmWidth - (elements - bar), elements - bar - 2);
            if (elements - bar - 1 > 1) {
                int lessVal = 0;
                for (int mxwElement = n - elmWidth - (elements - bar - 2); mxwElement > maxWidth; mxwElement--)
                    lessVal += Combins(n - elmWidth - mxwElement - 1, elements - bar - 3);
                // Any of the remaining elements may be the one that is too wide, hence the factor.
                subVal -= lessVal * (elements - 1 - bar);
            } else if (n - elmWidth > maxWidth) {
                subVal--;
            }
            val += subVal;
        }
        n -= widths[bar];
    }
    return val;
}

bool ReadDataCharacterRaw(const PatternView& view, int numModules, bool reversed, std::array<int, 4>& oddPattern,
                          std::array<int, 4>& evenPattern)
{
    // the outside characters of DataBar (16 modules) always have a one-module even element, the others a
    // one-module odd element
    auto widths = NormalizedPatternFromE2E<8>(view, numModules, reversed, numModules == 16);
    int oddSum = 0, evenSum = 0;
    for (int i = 0; i < 4; ++i) {
        oddPattern[i] = widths[2 * i];
        evenPattern[i] = widths[2 * i + 1];
        oddSum += oddPattern[i];
        evenSum += evenPattern[i];
    }
    // Also rejects the all-zero widths of an implausible character. For 17 modules the range of
    // oddSum is left to the caller.
    if (oddSum + evenSum != numModules) return false;
    if (numModules == 16) return oddSum % 2 == 0 && oddSum >= 4 && oddSum <= 12;
    if (numModules == 15) return oddSum % 2 == 1 && oddSum >= 5 && oddSum <= 11;
    return true;
}

Position EstimatePosition(const Pair& left, const Pair& right)
{
    // The width of the left pair is the tolerance for the row distance: a pair at x 10..110, y 50
    // and one from x 120 at y 54 give a flat outline at y 52.
    if (std::abs(left.y - right.y) <= left.xStop - left.xStart && right.xStart >= (left.xStart + left.xStop) / 2) {
        int y = (left.y + right.y) / 2;
        return Position(PointI(left.xStart, y), PointI(right.xStop, y), PointI(right.xStop, y), PointI(left.xStart, y));
    }
    return Position(PointI(left.xStart, left.y), PointI(left.xStop, left.y), PointI(right.xStop, right.y),
                    PointI(right.xStart, right.y));
}

int EstimateLineCount(const Pair& left, const Pair& right)
{
    // A symbol needs both pairs, so the one seen less often limits the count.
    int count = std::min(left.count, right.count);
    // side by side both pairs were read on the same rows, which the frame counts once more itself
    if (left.xStop - left.xStart >= std::abs(left.y - right.y) && right.xStart >= (left.xStart + left.xStop) / 2)
        return count - 1;
    return count;
}

} // namespace Ormix::OneD::DataBar
