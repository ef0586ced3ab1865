/*
 * Copyright 2026 Ormix developers
 */
#include "ODDXFilmEdgeReader.h"

#include "BitArray.h"

#include <cstdlib>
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

struct Clock
{
    bool hasFrameNumber = false;
    int rowNumber = 0;
    int xStart = 0, xStop = 0;

    int dataLength() const { return hasFrameNumber ? 23 : 15; }
    double moduleSize() const { return static_cast<double>(xStop - xStart) / (hasFrameNumber ? 31 : 23); }

    bool isCloseTo(int x, int y, int edge) const
    {
        return std::abs(x - edge) < static_cast<int>(moduleSize() * 0.5) &&
               std::abs(y - rowNumber) < static_cast<int>(moduleSize() * 4);
    }
};

struct DXFEState : public RowReader::DecodingState
{
    int centerRow = 0;
    std::vector<Clock> clocks;

    Clock* findClockAtStart(int x, int y)
    {
        for (auto& c : clocks)
            if (c.isCloseTo(x, y, c.xStart)) return &c;
        return nullptr;
    }
};

int SpaceInFront(const PatternView& v) { return v.startsAtFirstBar() ? QUIET_ZONE_UNLIMITED : v[-1]; }

} // namespace

Result DXFilmEdgeReader::decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>& state) const
{
    if (!state) {
        auto s = std::make_unique<DXFEState>();
        s->centerRow = rowNumber;
        state = std::move(s);
    }
    auto& dxState = *static_cast<DXFEState*>(state.get());

    // The film is scanned from the middle outwards; without rotated scanning only the lower half is looked at.
    if (!_opts.scanRotated() && rowNumber < dxState.centerRow) return {};

    // a wide bar followed by four equal narrow elements: the start of a clock or data track
    next = FindLeftGuard<4>(next, 10, [](const PatternView& window, int spaceInPixels) {
        int lo = window[1], hi = window[1];
        for (int i = 2; i <= 4; ++i) {
            lo = std::min<int>(lo, window[i]);
            hi = std::max<int>(hi, window[i]);
        }
        return hi <= lo * 4 / 3 + 1 && spaceInPixels > lo / 2;
    });
    if (!next.isValid()) return {};

    // clock track
    for (bool fn : {true, false}) {
        auto clock = next.subView(0, fn ? 25 : 17);
        if (!clock.fitsInRow()) continue;
        bool isClock = fn ? IsPattern(clock, CLOCK_PATTERN_FN, SpaceInFront(clock), 0.5) != 0
                          : IsPattern(clock, CLOCK_PATTERN_NO_FN, SpaceInFront(clock), 2.0) != 0;
        if (!isClock) continue;
        Clock c{fn, rowNumber, clock.pixelsBefore(), clock.lastPixel()};
        if (auto* known = dxState.findClockAtStart(c.xStart, rowNumber))
            *known = c;
        else
            dxState.clocks.push_back(c);
        next = clock;
        next.advanceWindow();
        return {};
    }

    // data track, next to a known clock
    if (dxState.clocks.empty()) return {};
    next = next.subView(0, 5);
    if (!next.fitsInRow() || !IsPattern(next, DATA_START_PATTERN, SpaceInFront(next), 0.5)) return {};
    int xStart = next.pixelsBefore();
    auto* clock = dxState.findClockAtStart(xStart, rowNumber);
    if (!clock) return {};

    next.advanceWindow();
    next = next.subView(0, 1);
    BitArray bits;
    while (next.fitsInRow(1) && bits.size() < clock->dataLength()) {
        int modules = static_cast<int>(next[0] / clock->moduleSize() + 0.5);
        bool bar = next.barIndex() % 2 == 0;
        for (int i = 0; i < modules && bits.size() <= clock->dataLength(); ++i) bits.appendBit(bar);
        next.advance(1);
    }
    if (bits.size() != clock->dataLength()) return {};

    next = next.subView(0, 3);
    if (!next.fitsInRow(4)) return {};
    int spaceBehind = next.endsAtLastBar() ? QUIET_ZONE_UNLIMITED : next[3];
    if (!IsPattern(next, DATA_STOP_PATTERN, spaceBehind, 0.5)) return {};

    // separators and even parity
    bool fn = clock->hasFrameNumber;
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
    std::string txt;
    txt.reserve(10);
    txt = std::to_string(product) + "-" + std::to_string(number(9, 12));
    if (fn) {
        txt += "/" + std::to_string(number(13, 18));
        if (bits.get(19)) txt += "A";
    }

    int xStop = next.lastPixel();
    if (!clock->isCloseTo(xStop, rowNumber, clock->xStop)) return {};
    clock->xStart = xStart;
    clock->xStop = xStop;

    return Result(txt, rowNumber, xStart, xStop, BarcodeFormat::DXFilmEdge, {});
}

} // namespace Ormix::OneD
