/*
 * Copyright 2026 Ormix developers
 */
#include "ODMultiUPCEANReader.h"

#include "GTIN.h"
#include "ODUPCEANCommon.h"
#include "OrxAlgorithms.h"

#include <cmath>
#include <string>

namespace Ormix::OneD {

bool _ret_false_debug_helper() { return false; }
#define CHECK(A)                                                                                                       \
    if (!(A)) return _ret_false_debug_helper();

namespace {

using namespace UPCEANCommon;

// Parity patterns of the six left digits of EAN-13 (1 = G) by leading digit.

constexpr FixedPattern<3, 4> EXT_START_PATTERN = {1, 1, 2};
// Parity patterns of the EAN-5 add-on by check value.
constexpr int EAN5_CHECK_DIGIT_ENCODINGS[] = {0x18, 0x14, 0x12, 0x11, 0x0C, 0x06, 0x03, 0x0A, 0x09, 0x05};

struct PartialResult
{
    std::string txt;
    PatternView end;
    BarcodeFormat format = BarcodeFormat::None;

    PartialResult() { txt.reserve(14); }
    bool isValid() const { return format != BarcodeFormat::None; }
};

constexpr float MAX_AVG_VARIANCE = 0.48f;
constexpr float MAX_INDIVIDUAL_VARIANCE = 0.7f;

// Decodes one digit with the L rows, or with the L and G rows collecting the parity bit; -1 on failure.
template <typename Patterns>
int DecodeDigit(const PatternView& view, const Patterns& patterns, int* lgPattern)
{
    int best = RowReader::DecodeDigit(view.window(0, 4), patterns, MAX_AVG_VARIANCE, MAX_INDIVIDUAL_VARIANCE, false);
    if (best == -1) return -1;
    if (lgPattern) *lgPattern = (*lgPattern << 1) | (best >= 10);
    return best % 10;
}

bool DecodeDigits(int digitCount, PatternView& next, std::string& txt, int* lgPattern = nullptr)
{
    for (int j = 0; j < digitCount; ++j, next.advance(4)) {
        int d = lgPattern ? DecodeDigit(next, L_AND_G_PATTERNS, lgPattern) : DecodeDigit(next, L_PATTERNS, nullptr);
        CHECK(d != -1);
        txt += ToDigit(d);
    }
    return true;
}

// The guard of `view` matches `pattern` and has the quiet zone behind it (unless it ends the row).
template <int N, int SUM>
bool IsRightGuard(const PatternView& view, const FixedPattern<N, SUM>& pattern, double minQuietZone)
{
    int spaceInPixels = view.endsAtLastBar() ? QUIET_ZONE_UNLIMITED : view[N];
    return IsPattern(view, pattern, spaceInPixels, minQuietZone) != 0;
}

bool IsMiddleGuard(const PatternView& mid)
{
    double moduleSize = mid.sum(5) / 5.0;
    CHECK(moduleSize != 0);
    for (int i = 0; i < 5; ++i) CHECK(std::abs(mid[i] - moduleSize) <= moduleSize * 0.5 + 0.5);
    return true;
}

// Every digit window of EAN-8 and UPC-E must be close to 7 modules: these short codes are easily found in noise.
bool HaveSevenModuleDigits(const PatternView& begin, const int* offsets, int count, double moduleSize)
{
    for (int i = 0; i < count; ++i) CHECK(std::abs(begin.window(offsets[i], 4).sum(4) / 7.0 / moduleSize - 1) < 0.2);
    return true;
}

bool EAN13(PartialResult& res, PatternView begin)
{
    auto mid = begin.window(27, 5);
    auto end = begin.window(56, 3);

    CHECK(end.fitsInRow());
    CHECK(IsRightGuard(end, START_END_PATTERN, 3.0) && IsMiddleGuard(mid));

    auto next = begin.window(3, 4);
    res.txt = " "; // placeholder for the leading digit
    int lgPattern = 0;
    CHECK(DecodeDigits(6, next, res.txt, &lgPattern));

    next = next.window(5, 4); // skip the middle guard
    CHECK(DecodeDigits(6, next, res.txt));

    int i = IndexOf(FIRST_DIGIT_ENCODINGS, lgPattern);
    CHECK(i != -1);
    res.txt[0] = ToDigit(i);
    res.end = end;
    res.format = BarcodeFormat::EAN13;
    return true;
}

// Blurred rows: a threshold that does not lie half-way between the grey levels of bars and spaces makes every bar
// wider (or narrower) by about the same amount, often by more than half a module on the narrow bars of a blurred
// photo. The distances from an edge to the next edge of the same kind (bar + space, space + bar) keep their
// widths, so these rows are decoded from them (the "edge to similar edge" decoding of ISO/IEC 15420).

// The module size of a 1-1-1 guard measured between similar edges, 0 when the three elements do not look like one.
double BlurredGuardModuleSize(const PatternView& view, int spaceInPixels, double minQuietZone)
{
    const int a = view[0] + view[1], b = view[1] + view[2];
    if (view[0] == 0 || view[1] == 0 || view[2] == 0) return 0;
    const double moduleSize = (a + b) / 4.0;
    if (std::abs(a - b) > moduleSize * 0.5 + 1) return 0;
    // the bars may grow or shrink, but by less than a module
    if (std::abs(view[0] - view[2]) > moduleSize * 0.6 + 1 || view[1] < moduleSize * 0.25) return 0;
    if (minQuietZone * moduleSize - 1 > spaceInPixels) return 0;
    return moduleSize;
}

// How far (in modules) the two edge distances of a 4-element window (in sevenths of the window) lie from those of
// a digit pattern; `odd` receives the same for the widths of elements 1 and 3, which tell apart the digits whose
// edge distances are the same (1 and 7, 2 and 8: they differ there by 2 modules). `gain` is how much wider (in
// modules) those two elements are than they should be, as measured on the guards.
template <typename Pattern>
double EdgeError(const PatternView& view, const Pattern& p, double gain, double& odd)
{
    const double width = view.sum(4);
    if (width == 0) return 7;
    const double e1 = (view[0] + view[1]) * 7 / width, e2 = (view[1] + view[2]) * 7 / width;
    odd = std::abs((view[1] + view[3]) * 7 / width - 2 * gain - (p[1] + p[3]));
    return std::max(std::abs(e1 - (p[0] + p[1])), std::abs(e2 - (p[1] + p[2])));
}

// The digit of a 4-element window by its edge distances: the index of the nearest of `patterns` (the L and
// maybe G widths; the window's widths follow them in order) within half a module and with elements 1 and 3 within
// 0.7 modules; -1 when there is none.
template <typename Patterns>
int DecodeDigitFromEdges(const PatternView& view, const Patterns& patterns, double gain)
{
    int best = -1;
    double bestErr = 0.5;
    for (int i = 0; i < static_cast<int>(std::size(patterns)); ++i) {
        double odd;
        const double err = EdgeError(view, patterns[i], gain, odd);
        if (err < bestErr && odd < 0.7) best = i, bestErr = err;
    }
    return best;
}

// Decodes digitCount digits from their edge distances. A digit that matches no pattern is left as '?' (its window
// in `doubtful`) when no other digit of the symbol is doubtful yet.
bool DecodeDigitsFromEdges(int digitCount, PatternView& next, std::string& txt, double moduleSize, double gain,
                           PatternView& doubtful, int* lgPattern = nullptr)
{
    for (int j = 0; j < digitCount; ++j, next.advance(4)) {
        // every digit is 7 modules wide
        CHECK(std::abs(next.sum(4) / 7.0 / moduleSize - 1) < 0.25);
        int d = lgPattern ? DecodeDigitFromEdges(next, L_AND_G_PATTERNS, gain)
                          : DecodeDigitFromEdges(next, L_PATTERNS, gain);
        if (d == -1) {
            CHECK(!doubtful.isValid());
            doubtful = next;
            if (lgPattern) *lgPattern <<= 1;
            txt += '?';
            continue;
        }
        if (lgPattern) *lgPattern = (*lgPattern << 1) | (d >= 10);
        txt += ToDigit(d % 10);
    }
    return true;
}

// The one doubtful digit of an EAN-13 text (at `pos`, window `view`): of the patterns within 0.75 modules (and 1
// module for elements 1 and 3), the only one that gives a valid first digit and check digit; false when none or
// several do.
bool ResolveDoubtfulDigit(std::string& txt, int& lgPattern, int pos, const PatternView& view, double gain)
{
    const bool left = pos <= 6;
    std::string found;
    int foundLg = 0;
    for (int i = 0; i < (left ? 20 : 10); ++i) {
        double odd;
        if (EdgeError(view, L_AND_G_PATTERNS[i], gain, odd) >= 0.75 || odd >= 1) continue;
        std::string t = txt;
        t[pos] = ToDigit(i % 10);
        int lg = left ? lgPattern | ((i >= 10) << (6 - pos)) : lgPattern;
        int first = IndexOf(FIRST_DIGIT_ENCODINGS, lg);
        if (first == -1) continue;
        t[0] = ToDigit(first);
        if (!GTIN::IsCheckDigitValid(t)) continue;
        CHECK(found.empty());
        found = t, foundLg = lg;
    }
    CHECK(!found.empty());
    txt = found, lgPattern = foundLg;
    return true;
}

// The middle guard (1 1 1 1 1, starting with a space) by its similar-edge distances, each close to 2 modules.
bool IsBlurredMiddleGuard(const PatternView& mid, double moduleSize)
{
    for (int i = 0; i < 4; ++i) CHECK(std::abs(mid[i] + mid[i + 1] - 2 * moduleSize) < moduleSize * 0.6 + 1);
    return true;
}

// An EAN-13 (or UPC-A) row whose bars have grown or shrunk too much for EAN13(): decoded from its edge distances;
// only a valid check digit makes it a result.
bool BlurredEAN13(PartialResult& res, PatternView begin)
{
    auto mid = begin.window(27, 5);
    auto end = begin.window(56, 3);
    CHECK(end.fitsInRow());

    const double moduleSize = begin.window(0, 59).sum(59) / 95.0;
    // the guard, the digits and two elements of the middle guard on either side: 47 modules
    const double leftModule = begin.sum(29) / 47.0, rightModule = mid.window(3, 29).sum(29) / 47.0;
    CHECK(std::abs(leftModule / rightModule - 1) < 0.2);
    CHECK(BlurredGuardModuleSize(begin, QUIET_ZONE_UNLIMITED, 0) != 0);
    CHECK(BlurredGuardModuleSize(end, end.endsAtLastBar() ? QUIET_ZONE_UNLIMITED : end[3], 3.0) != 0);
    CHECK(IsBlurredMiddleGuard(mid, moduleSize));

    // How much wider than a module the bars of the guards are (the spaces are narrower by as much).
    double barGain = 0;
    for (int i : {0, 2, 28, 30, 56, 58}) barGain += begin[i];
    barGain = barGain / 6 / moduleSize - 1;
    if (std::abs(barGain) > 0.6) return false;

    auto next = begin.window(3, 4);
    res.txt = " ";
    int lgPattern = 0;
    PatternView doubtful;
    // elements 1 and 3 of a left digit are bars, of a right digit spaces
    CHECK(DecodeDigitsFromEdges(6, next, res.txt, leftModule, barGain, doubtful, &lgPattern));
    next = next.window(5, 4);
    CHECK(DecodeDigitsFromEdges(6, next, res.txt, rightModule, -barGain, doubtful));

    if (doubtful.isValid()) {
        const int pos = static_cast<int>(res.txt.find('?'));
        CHECK(ResolveDoubtfulDigit(res.txt, lgPattern, pos, doubtful, pos <= 6 ? barGain : -barGain));
    }
    int i = IndexOf(FIRST_DIGIT_ENCODINGS, lgPattern);
    CHECK(i != -1);
    res.txt[0] = ToDigit(i);
    CHECK(GTIN::IsCheckDigitValid(res.txt));
    res.end = end;
    res.format = BarcodeFormat::EAN13;
    return true;
}

bool EAN8(PartialResult& res, PatternView begin)
{
    auto mid = begin.window(19, 5);
    auto end = begin.window(40, 3);

    CHECK(end.fitsInRow());
    CHECK(IsRightGuard(end, START_END_PATTERN, 3.0) && IsMiddleGuard(mid));

    double moduleSize = (begin.sum(3) + mid.sum(5) + end.sum(3)) / 11.0;
    constexpr int offsets[] = {3, 7, 11, 15, 24, 28, 32, 36};
    CHECK(HaveSevenModuleDigits(begin, offsets, 8, moduleSize));

    auto next = begin.window(3, 4);
    res.txt.clear(); // a failed EAN-13 attempt on the same guard may have left digits behind
    CHECK(DecodeDigits(4, next, res.txt));
    next = next.window(5, 4);
    CHECK(DecodeDigits(4, next, res.txt));

    res.end = end;
    res.format = BarcodeFormat::EAN8;
    return true;
}

bool UPCE(PartialResult& res, PatternView begin)
{
    auto end = begin.window(27, 6);

    CHECK(end.fitsInRow());
    CHECK(IsRightGuard(end, UPCE_END_PATTERN, 6.0));

    double moduleSize = (begin.sum(3) + end.sum(6)) / 9.0;
    constexpr int offsets[] = {3, 7, 11, 15, 19, 23};
    CHECK(HaveSevenModuleDigits(begin, offsets, 6, moduleSize));

    auto next = begin.window(3, 4);
    int lgPattern = 0;
    res.txt = " "; // placeholder for the number system
    CHECK(DecodeDigits(6, next, res.txt, &lgPattern));

    int i = IndexOf(NUMSYS_AND_CHECK_DIGIT_PATTERNS, lgPattern);
    CHECK(i != -1);

    res.txt[0] = ToDigit(i / 10);
    res.txt += ToDigit(i % 10);
    res.end = end;
    res.format = BarcodeFormat::UPCE;
    return true;
}

int Ean5Checksum(const std::string& s)
{
    int sum = 0;
    for (int i = 0; i < 5; ++i) sum += (s[i] - '0') * (i % 2 == 0 ? 3 : 9);
    return sum % 10;
}

bool AddOn(PartialResult& res, PatternView ext, int len)
{
    ext = ext.window(0, 6 * len + 1); // guard (3) + len digits (4 each) + (len - 1) separators (2 each)
    CHECK(ext.fitsInRow());
    double moduleSize = IsPattern(ext, EXT_START_PATTERN);
    CHECK(moduleSize != 0);
    CHECK(ext.endsAtLastBar() || ext[ext.size()] > 3 * moduleSize - 1);

    res.end = ext;
    auto next = ext.window(3, 4);
    int lgPattern = 0;
    res.txt.clear();

    for (int i = 0; i < len; ++i) {
        int d = DecodeDigit(next, L_AND_G_PATTERNS, &lgPattern);
        CHECK(d != -1);
        res.txt += ToDigit(d);
        if (i < len - 1) {
            // the 1 1 separator between two add-on digits
            auto sep = next.window(4, 2);
            CHECK(sep[0] + sep[1] != 0);
            CHECK(std::abs(sep[0] - moduleSize) <= moduleSize * 0.5 + 0.5 &&
                  std::abs(sep[1] - moduleSize) <= moduleSize * 0.5 + 0.5);
            next = next.window(6, 4);
        }
    }

    if (len == 2) {
        CHECK(std::stoi(res.txt) % 4 == lgPattern);
    } else {
        int i = IndexOf(EAN5_CHECK_DIGIT_ENCODINGS, lgPattern);
        CHECK(i != -1 && Ean5Checksum(res.txt) == i);
    }
    res.format = BarcodeFormat::AllFormats; // marks the add-on as read
    return true;
}

} // namespace

Result MultiUPCEANReader::decodePattern(int rowNumber, PatternView& next, std::unique_ptr<DecodingState>&) const
{
    const int minSize = 3 + 6 * 4 + 6; // UPC-E

    const bool ean13 = _opts.hasFormat(BarcodeFormat::EAN13 | BarcodeFormat::UPCA);
    next = FindLeftGuard<3>(next, minSize, [ean13](const PatternView& window, int spaceInPixels) {
        return IsPattern(window, START_END_PATTERN, spaceInPixels, 6.0) != 0 ||
               (ean13 && window.fitsInRow(59) && BlurredGuardModuleSize(window, spaceInPixels, 6.0) != 0);
    });
    if (!next.isValid()) return {};

    PartialResult res;
    auto begin = next;
    const auto formats = _opts.formats();
    const bool isGuard =
        IsPattern(begin, START_END_PATTERN, begin.startsAtFirstBar() ? QUIET_ZONE_UNLIMITED : begin[-1], 6.0) != 0;

    // the edge decoding runs only where the width decoding of every format found nothing
    if (!((isGuard && ((ean13 && EAN13(res, begin)) || (_opts.hasFormat(BarcodeFormat::EAN8) && EAN8(res, begin)) ||
                       (_opts.hasFormat(BarcodeFormat::UPCE) && UPCE(res, begin)))) ||
          (ean13 && BlurredEAN13(res, begin))))
        return {};

    Error error;
    if (!GTIN::IsCheckDigitValid(res.format == BarcodeFormat::UPCE ? UPCEANCommon::ConvertUPCEtoUPCA(res.txt)
                                                                   : res.txt)) {
        // the widths of a blurred row may decode to wrong digits that the edge distances get right
        PartialResult edges;
        if (res.format == BarcodeFormat::EAN13 && BlurredEAN13(edges, begin))
            res = edges;
        else
            error = ChecksumError();
    }

    // An EAN-13 with leading 0 is a UPC-A.
    if (_opts.hasFormat(BarcodeFormat::UPCA) && res.format == BarcodeFormat::EAN13 && res.txt.front() == '0') {
        res.txt = res.txt.substr(1);
        res.format = BarcodeFormat::UPCA;
    }

    // Only UPC-A asked for: an EAN-13 proper is not wanted.
    if (res.format == BarcodeFormat::EAN13 && !formats.empty() && !formats.contains(BarcodeFormat::EAN13)) return {};

    SymbologyIdentifier symbologyIdentifier = {'E', res.format == BarcodeFormat::EAN8 ? '4' : '0'};

    next = res.end;

    auto ext = res.end;
    PartialResult addOnRes;
    if (_opts.eanAddOn() != EanAddOnMode::Off && ext.advanceWindow() &&
        ext[0] <= static_cast<int>(3.5 * begin.sum(3)) && (ext.shift(1), ext.fitsInRow())) {
        if (AddOn(addOnRes, ext, 5) || AddOn(addOnRes, ext, 2)) {
            res.txt += " " + addOnRes.txt;
            next = addOnRes.end;
            if (res.format != BarcodeFormat::EAN8) symbologyIdentifier.modifier = '3';
        }
    }

    if (_opts.eanAddOn() == EanAddOnMode::Mandatory && !addOnRes.isValid()) return {};

    return Result(res.txt, rowNumber, begin.pixelsBefore(), next.lastPixel(), res.format, symbologyIdentifier, error);
}

} // namespace Ormix::OneD
