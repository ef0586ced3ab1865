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

    next = FindLeftGuard(next, minSize, START_END_PATTERN, 6.0);
    if (!next.isValid()) return {};

    PartialResult res;
    auto begin = next;
    const auto formats = _opts.formats();

    if (!(((_opts.hasFormat(BarcodeFormat::EAN13 | BarcodeFormat::UPCA)) && EAN13(res, begin)) ||
          (_opts.hasFormat(BarcodeFormat::EAN8) && EAN8(res, begin)) ||
          (_opts.hasFormat(BarcodeFormat::UPCE) && UPCE(res, begin))))
        return {};

    Error error;
    if (!GTIN::IsCheckDigitValid(res.format == BarcodeFormat::UPCE ? UPCEANCommon::ConvertUPCEtoUPCA(res.txt)
                                                                   : res.txt))
        error = ChecksumError();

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
