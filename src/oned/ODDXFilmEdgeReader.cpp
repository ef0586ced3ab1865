/*
 * Copyright 2026 Ormix developers
 */
#include "ODDXFilmEdgeReader.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace Ormix::OneD {

namespace {

// clock tracks: a wide start bar, single-module elements, a wide end bar
constexpr auto CLOCK_PATTERN_FN =
    FixedPattern<25, 31>{{5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3}};
constexpr auto CLOCK_PATTERN_NO_FN = FixedPattern<17, 23>{{5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3}};
constexpr auto DATA_START_PATTERN = FixedPattern<5, 5>{{1, 1, 1, 1, 1}};
constexpr auto DATA_STOP_PATTERN = FixedPattern<3, 3>{{1, 1, 1}};

// The clock and data tracks lie side by side: the rows of one are at most this many modules from the rows of the
// other (each track is about five modules high).
constexpr double TRACK_DISTANCE = 8;

struct Clock
{
    bool hasFrameNumber = false;
    int rowNumber = 0;
    int xStart = 0, xStop = 0;
    bool reversed = false; // seen in the right-to-left pass (its coordinates are those of the reversed row)

    int dataLength() const { return hasFrameNumber ? 23 : 15; }
    double moduleSize() const { return static_cast<double>(xStop - xStart) / (hasFrameNumber ? 31 : 23); }

    bool isCloseTo(int x, int y, int edge) const
    {
        return std::abs(x - edge) < static_cast<int>(moduleSize() * 0.5) &&
               std::abs(y - rowNumber) < static_cast<int>(moduleSize() * TRACK_DISTANCE);
    }
};

// A data track seen before a clock next to it: its runs from the one in front of the start pattern on, kept until
// a clock shows up (the rows are scanned from the middle outwards, so the data track may come first).
struct DataCandidate
{
    int rowNumber = 0, xStart = 0;
    bool reversed = false;
    std::vector<PatternType> runs;
};

struct DXFEState : public RowReader::DecodingState
{
    int centerRow = 0;
    // The frame offers every row left to right, then right to left: the passes alternate. A data track read in
    // one direction must not meet a clock read in the other, whose coordinates are mirrored.
    int passes = 0;
    std::vector<Clock> clocks;
    std::deque<DataCandidate> candidates;

    bool reversed() const { return passes % 2 == 0; }

    // The pixel position of a window, counted on from the last one asked for in the same pass (the frame calls
    // again and again along a row): the row is summed once instead of once per call.
    const PatternType* countedTo = nullptr;
    int countedPixels = 0, countedPass = -1;

    int pixelsBefore(const PatternView& v)
    {
        const PatternType* rowStart = v.data() - v.barIndex() - 1;
        if (countedPass != passes || !countedTo || countedTo > v.data()) {
            countedTo = rowStart;
            countedPixels = 0;
            countedPass = passes;
        }
        for (; countedTo < v.data(); ++countedTo) countedPixels += *countedTo;
        return countedPixels;
    }

    Clock* findClockAtStart(int x, int y)
    {
        for (auto& c : clocks)
            if (c.reversed == reversed() && c.isCloseTo(x, y, c.xStart)) return &c;
        return nullptr;
    }
};

constexpr std::size_t MAX_CANDIDATES = 64;
constexpr int CANDIDATE_RUNS = 1 + 5 + 23 + 3 + 1; // space in front, start, data elements (at most), stop, behind

int SpaceInFront(const PatternView& v) { return v.startsAtFirstBar() ? QUIET_ZONE_UNLIMITED : v[-1]; }

struct DataTrack
{
    std::string text;
    int xStop;
};

// The data track whose start pattern is the 5-element window `start` (at pixel xStart), measured with the clock.
std::optional<DataTrack> DecodeDataTrack(PatternView start, int xStart, const Clock& clock, bool checkEnd = true)
{
    int x = xStart + start.sum();
    auto next = start.subView(5, 1);
    // at most 23 bits, one byte each (no allocation: this runs for every start pattern of every row)
    struct
    {
        std::array<std::uint8_t, 24> b{};
        int n = 0;
        int size() const { return n; }
        bool get(int i) const { return b[static_cast<std::size_t>(i)]; }
    } bits;
    const double moduleSize = clock.moduleSize();
    const int length = clock.dataLength();
    while (next.fitsInRow(1) && bits.n < length) {
        int modules = static_cast<int>(next[0] / moduleSize + 0.5);
        bool bar = next.barIndex() % 2 == 0;
        if (bits.n + modules > length) return {};
        for (int i = 0; i < modules; ++i) bits.b[static_cast<std::size_t>(bits.n++)] = bar;
        x += next[0];
        next.advance(1);
    }
    if (bits.n != length) return {};

    next = next.subView(0, 3);
    if (!next.fitsInRow(4)) return {};
    int spaceBehind = next.endsAtLastBar() ? QUIET_ZONE_UNLIMITED : next[3];
    if (!IsPattern(next, DATA_STOP_PATTERN, spaceBehind, 0.5)) return {};

    // separators and even parity
    bool fn = clock.hasFrameNumber;
    if (bits.get(0) || bits.get(8) || (fn ? bits.get(20) || bits.get(22) : bits.get(14))) return {};
    int ones = 0;
    for (int i = 0; i < bits.size() - 2; ++i) ones += bits.get(i);
    if (ones % 2 != static_cast<int>(bits.get(bits.size() - 2))) return {};

    auto number = [&bits](int from, int to) {
        int v = 0;
        for (int i = from; i <= to; ++i) v = (v << 1) | static_cast<int>(bits.get(i));
        return v;
    };
    int product = number(1, 7);
    if (product == 0) return {};
    std::string txt = std::to_string(product) + "-" + std::to_string(number(9, 12));
    if (fn) {
        txt += "/" + std::to_string(number(13, 18));
        if (bits.get(19)) txt += "A";
    }

    int xStop = x + next.sum() - 1;
    if (checkEnd && !clock.isCloseTo(xStop, clock.rowNumber, clock.xStop)) return {};
    return DataTrack{std::move(txt), xStop};
}

} // namespace

Result DXFilmEdgeReader::decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>& state) const
{
    if (!state) {
        auto s = std::make_unique<DXFEState>();
        s->centerRow = rowNumber;
        state = std::move(s);
    }
    auto& dxState = *static_cast<DXFEState*>(state.get());

    if (next.isValid() && next.barIndex() == 0) ++dxState.passes; // a new row or direction

    // The film is scanned from the middle outwards; without rotated scanning only the lower half is looked at.
    if (!_opts.scanRotated() && rowNumber < dxState.centerRow) return {};

    // a wide bar followed by four equal narrow elements of at least two pixels (single-pixel runs are noise, and
    // they are everywhere in a noisy row): the start of a clock or data track
    next = FindLeftGuard<4>(next, 10, [](const PatternView& window, int spaceInPixels) {
        int lo = window[1], hi = window[1];
        for (int i = 2; i <= 4; ++i) {
            lo = std::min<int>(lo, window[i]);
            hi = std::max<int>(hi, window[i]);
        }
        return lo >= 2 && hi <= lo * 4 / 3 + 1 && spaceInPixels > lo / 2;
    });
    if (!next.isValid()) return {};

    // clock track
    for (bool fn : {true, false}) {
        auto clockView = next.subView(0, fn ? 25 : 17);
        if (!clockView.fitsInRow()) continue;
        bool isClock = fn ? IsPattern(clockView, CLOCK_PATTERN_FN, SpaceInFront(clockView), 0.5) != 0
                          : IsPattern(clockView, CLOCK_PATTERN_NO_FN, SpaceInFront(clockView), 2.0) != 0;
        if (!isClock) continue;
        int x = dxState.pixelsBefore(clockView);
        Clock c{fn, rowNumber, x, x + clockView.sum() - 1, dxState.reversed()};
        Clock* clock = dxState.findClockAtStart(c.xStart, rowNumber);
        if (clock)
            *clock = c;
        else
            clock = &dxState.clocks.emplace_back(c);
        next = clockView;
        next.advanceWindow();

        // a data track seen earlier next to this clock
        for (auto it = dxState.candidates.begin(); it != dxState.candidates.end(); ++it) {
            if (it->reversed != clock->reversed || !clock->isCloseTo(it->xStart, it->rowNumber, clock->xStart))
                continue;
            const auto& runs = it->runs;
            PatternView start(runs.data() + 1, 5, runs.data(), runs.data() + runs.size());
            auto track = DecodeDataTrack(start, it->xStart, *clock);
            if (!track) continue;
            Result res(track->text, it->rowNumber, it->xStart, track->xStop, BarcodeFormat::DXFilmEdge, {});
            clock->xStart = it->xStart;
            clock->xStop = track->xStop;
            dxState.candidates.erase(it);
            return res;
        }
        return {};
    }

    // data track
    next = next.subView(0, 5);
    if (!next.fitsInRow() || !IsPattern(next, DATA_START_PATTERN, SpaceInFront(next), 0.5)) return {};
    int xStart = dxState.pixelsBefore(next);
    if (auto* clock = dxState.findClockAtStart(xStart, rowNumber)) {
        if (auto track = DecodeDataTrack(next, xStart, *clock)) {
            clock->xStart = xStart;
            clock->xStop = track->xStop;
            return Result(track->text, rowNumber, xStart, track->xStop, BarcodeFormat::DXFilmEdge, {});
        }
        return {};
    }

    // No clock (yet): keep the runs for a clock found later, when they read with the module size of their own
    // start pattern.
    {
        bool plausible = false;
        for (bool fn : {true, false}) {
            Clock own{fn, rowNumber, 0, static_cast<int>(next.sum() * (fn ? 31 : 23) / 5.0 + 0.5), dxState.reversed()};
            plausible = plausible || DecodeDataTrack(next, 0, own, false);
        }
        if (!plausible) return {};
    }
    DataCandidate candidate{rowNumber, xStart, dxState.reversed(), {}};
    auto window = next.subView(-1, CANDIDATE_RUNS);
    if (!window.fitsInRow()) window.extendToRowEnd(); // its last run is then the row's own last one
    candidate.runs.assign(window.begin(), window.end());
    if (dxState.candidates.size() == MAX_CANDIDATES) dxState.candidates.pop_front();
    dxState.candidates.push_back(std::move(candidate));
    return {};
}

} // namespace Ormix::OneD
