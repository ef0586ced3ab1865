/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../Barcode.h"
#include "../Pattern.h"
#include "../ReaderOptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace Ormix::OneD {

/// The abstract row decoder of one linear symbology (family): finds and decodes a symbol in one run-length row.
/// It keeps a reference to the caller's options, which must outlive it.
class RowReader
{
protected:
    const ReaderOptions& _opts;

public:
    /// Memory a row decoder keeps across the rows of one scan (stacked and paired symbologies). The row scan owns
    /// one slot per decoder; the decoder fills it on first use with its own subclass.
    struct DecodingState
    {
        virtual ~DecodingState() = default;
    };

    explicit RowReader(const ReaderOptions& opts) : _opts(opts) {}
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;
    virtual ~RowReader() = default;

    /// Searches the row from the start of `next` on. On return `next` is where the search stopped (on a hit
    /// usually the stop pattern; an invalid view when no start pattern was found). An invalid Result without
    /// error means nothing was found; a Result with an error is a symbol that failed a check.
    virtual Result decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>& state) const = 0;

    /// Whether the frame also offers this decoder the rows of the hybrid binarizer's locally thresholded matrix.
    virtual bool wantsExtraRows() const { return false; }

    /// Whether the frame offers this decoder the rows of inverted bitmaps (light symbols on dark).
    virtual bool readsInverted() const { return true; }

    /// The narrow/wide thresholds (bars, spaces) of a window of narrow and wide elements; both 0 when the
    /// elements do not look like a two-width code.
    static std::pair<PatternType, PatternType> NarrowWideThreshold(const PatternView& view)
    {
        // computed in int: products of 16-bit widths must not wrap
        int m[2] = {view[0], view[1]};
        int M[2] = {m[0], m[1]};
        for (int i = 2; i < view.size(); ++i) {
            int& mi = m[i & 1];
            int& Mi = M[i & 1];
            int v = view[i];
            mi = std::min(mi, v);
            Mi = std::max(Mi, v);
        }

        int t[2];
        for (int k = 0; k < 2; ++k) {
            int o = 1 - k;
            // wide/narrow ratio at most about 4, wide bars and spaces of similar size, narrow ones too
            if (M[k] > 4 * (m[k] + 1) || M[k] > 3 * M[o] || m[k] > 2 * (m[o] + 1)) return {0, 0};
            t[k] = std::max((m[k] + M[k]) / 2, (m[k] * 3) / 2);
        }
        return {static_cast<PatternType>(t[0]), static_cast<PatternType>(t[1])};
    }

    /// One bit per element (1 = wide), the first element in the highest bit; -1 when the window is no two-width
    /// pattern or an element is more than twice its threshold.
    static int NarrowWideBitPattern(const PatternView& view)
    {
        auto [tBar, tSpace] = NarrowWideThreshold(view);
        if (tBar == 0 || tSpace == 0) return -1;
        const int threshold[2] = {tBar, tSpace};
        int pattern = 0;
        for (int i = 0; i < view.size(); ++i) {
            int t = threshold[i & 1];
            if (view[i] > 2 * t) return -1;
            pattern = (pattern << 1) | (view[i] > t);
        }
        return pattern;
    }

    /// The module-run code of the window's normalized module widths; 0 when they cannot be normalized.
    template <int LEN, int SUM>
    static int OneToFourBitPattern(const PatternView& view)
    {
        return ToInt(NormalizedPattern<LEN, SUM>(view));
    }

    /// The character of `alphabet` at the index of `code` in `table`; 0 when the code is not in the table.
    template <typename T, int N>
    static char LookupBitPattern(int code, const T (&table)[N], const char (&alphabet)[N + 1])
    {
        for (int i = 0; i < N; ++i)
            if (table[i] == code) return alphabet[i];
        return 0;
    }

    /// The average deviation of the measured widths from a pattern, relative to the total width; the largest
    /// float when any single element deviates by more than maxIndividualVariance modules.
    template <typename CP, typename PP>
    static float PatternMatchVariance(const CP* counters, const PP* pattern, std::size_t length,
                                      float maxIndividualVariance)
    {
        int total = 0, patternLength = 0;
        for (std::size_t i = 0; i < length; ++i) {
            total += counters[i];
            patternLength += pattern[i];
        }
        if (total < patternLength) return std::numeric_limits<float>::max();

        float unitBarWidth = static_cast<float>(total) / patternLength;
        maxIndividualVariance *= unitBarWidth;

        float totalVariance = 0.0f;
        for (std::size_t x = 0; x < length; ++x) {
            float variance = std::abs(counters[x] - pattern[x] * unitBarWidth);
            if (variance > maxIndividualVariance) return std::numeric_limits<float>::max();
            totalVariance += variance;
        }
        return totalVariance / total;
    }

    /// The index of the pattern that matches the window best with an average variance below maxAvgVariance;
    /// -1 when none does or (with requireUnambiguousMatch) two tie.
    template <typename Patterns>
    static int DecodeDigit(const PatternView& view, const Patterns& patterns, float maxAvgVariance,
                           float maxIndividualVariance, bool requireUnambiguousMatch = true)
    {
        float bestVariance = maxAvgVariance;
        int bestMatch = -1;
        for (int i = 0; i < static_cast<int>(std::size(patterns)); ++i) {
            float variance =
                PatternMatchVariance(view.data(), std::data(patterns[i]), view.size(), maxIndividualVariance);
            if (variance < bestVariance) {
                bestVariance = variance;
                bestMatch = i;
            } else if (requireUnambiguousMatch && variance == bestVariance) {
                bestMatch = -1;
            }
        }
        return bestMatch;
    }
};

} // namespace Ormix::OneD
