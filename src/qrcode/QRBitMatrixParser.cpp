/*
 * Copyright 2026 Ormix developers
 */
#include "QRBitMatrixParser.h"

#include "QRDataMask.h"
#include "QRVersion.h"

#include <algorithm>
#include <utility>

namespace Ormix::QRCode {

namespace {

void AppendBit(std::uint32_t& bits, bool bit) { bits = bits << 1 | (bit ? 1 : 0); }

// Collects module bits into codewords, most significant bit first.
class CodewordCollector
{
    ByteArray _result;
    int _current = 0;
    int _bitCount = 0;
    int _shortIndex;

public:
    // shortIndex: the index of the one codeword that holds only 4 bits (Micro QR M1 and M3), or -1.
    CodewordCollector(int capacity, int shortIndex) : _shortIndex(shortIndex) { _result.reserve(capacity); }

    void add(bool bit)
    {
        _current = _current << 1 | (bit ? 1 : 0);
        if (++_bitCount == 8 || (_bitCount == 4 && static_cast<int>(_result.size()) == _shortIndex)) {
            // A 4-bit codeword is the high nibble of its byte (ISO/IEC 18004 7.4.10): Reed-Solomon and the bit
            // stream see it padded with 4 zero bits.
            _result.push_back(static_cast<std::uint8_t>(_current << (8 - _bitCount)));
            _current = 0;
            _bitCount = 0;
        }
    }

    ByteArray take(int expected)
    {
        if (static_cast<int>(_result.size()) != expected) return {};
        return std::move(_result);
    }
};

// The two-column zig-zag of ISO/IEC 18004 7.7.3 from column pair (firstX, firstX - 1) leftwards, upward first,
// skipping function modules. skipColumn (if >= 0) is a column that is never part of a pair.
ByteArray ReadZigZag(const BitMatrix& image, const Version& version, const FormatInformation& fi, int firstX, int lastX,
                     int skipColumn, int shortIndex)
{
    BitMatrix functionPattern = version.buildFunctionPattern();
    int width = functionPattern.width(), height = functionPattern.height();
    bool isMicro = version.isMicro();
    CodewordCollector codewords(version.codewordCount(), shortIndex);
    bool upward = true;
    for (int x = firstX; x >= lastX; x -= 2) {
        if (x == skipColumn) x--;
        for (int row = 0; row < height; ++row) {
            int y = upward ? height - 1 - row : row;
            for (int col = 0; col < 2; ++col) {
                int xx = x - col;
                if (xx < 0 || xx >= width || functionPattern.get(xx, y)) continue;
                codewords.add(GetMaskedBit(image, xx, y, fi.maskPattern, isMicro, fi.isMirrored));
            }
        }
        upward = !upward;
    }
    return codewords.take(version.codewordCount());
}

ByteArray ReadModel1Codewords(const BitMatrix& image, const Version& version, const FormatInformation& fi)
{
    // QR Code Model 1 (ISO/IEC 18004:2000 Annex M) places codewords as blocks of 2 x 4 or 4 x 2 modules in
    // column groups from the right edge.
    int d = version.dimension();
    int q = d / 4;
    ByteArray result;
    result.reserve(version.codewordCount());
    auto module = [&](int x, int y) { return GetMaskedBit(image, x, y, fi.maskPattern, false, fi.isMirrored); };
    auto addCodeword = [&](auto position) {
        int value = 0;
        for (int j = 0; j < 8; ++j) {
            auto [x, y] = position(j);
            value = value << 1 | (module(x, y) ? 1 : 0);
        }
        result.push_back(static_cast<std::uint8_t>(value));
    };
    for (int a = 0; a <= q + 2; ++a) {
        if (a <= 1) {
            if (d < 12) continue;
            int n = std::max((d - 8) / 4, 1);
            for (int i = 0; i < n; ++i) {
                if (a == 0 && i % 2 == 0 && i >= 2 && i < (d - 8) / 4 - 1) continue;
                addCodeword([&](int j) { return PointI(d - 1 - 2 * a - (j % 2), d - 1 - 4 * i - j / 2); });
            }
        } else if (a < q - 1) {
            for (int i = 0; i < d / 2; ++i) {
                if (a == 2 && i >= d / 2 - 4) break;
                if (a % 2 == 1 && a != q - 2 && i == 0) continue;
                addCodeword([&](int j) {
                    return PointI(d + 3 - 4 * a - (j % 4), d - 1 - 2 * i - (i >= d / 2 - 3 ? 1 : 0) - j / 4);
                });
            }
        } else {
            if (d < 20) continue;
            int k = q + 3 - a;
            int n = std::max((d - 16) / 4, 1);
            for (int b = 0; b < n; ++b)
                addCodeword([&](int j) { return PointI(2 * k - (k != 4 ? 1 : 0) - (j % 2), d - 9 - 4 * b - j / 2); });
        }
    }
    if (!result.empty()) result[0] &= 0x0F; // the first codeword carries only 4 bits
    if (static_cast<int>(result.size()) != version.codewordCount()) return {};
    return result;
}

} // namespace

FormatInformation ReadFormatInformation(const BitMatrix& image)
{
    if (Version::HasValidSize(image, Type::Micro)) {
        std::uint32_t bits = 0;
        for (int x = 1; x < 9; x++) AppendBit(bits, image.get(x, 8));
        for (int y = 7; y >= 1; y--) AppendBit(bits, image.get(8, y));
        return FormatInformation::DecodeMQR(bits);
    }

    if (Version::HasValidSize(image, Type::rMQR)) {
        int w = image.width(), h = image.height();
        std::uint32_t bits1 = 0, bits2 = 0;
        // beside the finder pattern
        for (int y = 3; y >= 1; y--) AppendBit(bits1, image.get(11, y));
        for (int x = 10; x >= 8; x--)
            for (int y = 5; y >= 1; y--) AppendBit(bits1, image.get(x, y));
        // beside the sub-finder pattern
        for (int x = w - 3; x >= w - 5; x--) AppendBit(bits2, image.get(x, h - 6));
        for (int x = w - 6; x >= w - 8; x--)
            for (int y = h - 2; y >= h - 6; y--) AppendBit(bits2, image.get(x, y));
        return FormatInformation::DecodeRMQR(bits1, bits2);
    }

    int d = image.height();
    if (image.width() != d || d < 9) return {};
    // beside the top-left finder
    std::uint32_t bits1 = 0;
    for (int x = 0; x <= 5; x++) AppendBit(bits1, image.get(x, 8));
    AppendBit(bits1, image.get(7, 8));
    AppendBit(bits1, image.get(8, 8));
    AppendBit(bits1, image.get(8, 7));
    for (int y = 5; y >= 0; y--) AppendBit(bits1, image.get(8, y));
    // beside the bottom-left finder (including the dark module) and the top-right one
    std::uint32_t bits2 = 0;
    for (int y = d - 1; y >= d - 8; y--) AppendBit(bits2, image.get(8, y));
    for (int x = d - 8; x < d; x++) AppendBit(bits2, image.get(x, 8));
    return FormatInformation::DecodeQR(bits1, bits2);
}

ByteArray ReadCodewords(const BitMatrix& image, const Version& version, const FormatInformation& formatInfo)
{
    auto [width, height] = version.symbolSize();
    if (image.width() != width || image.height() != height) return {};
    switch (version.type()) {
    case Type::Model1:
        return ReadModel1Codewords(image, version, formatInfo);
    case Type::Model2:
        return ReadZigZag(image, version, formatInfo, width - 1, 1, 6, -1);
    case Type::Micro: {
        int shortIndex = -1;
        if (version.versionNumber() == 1)
            shortIndex = 2;
        else if (version.versionNumber() == 3)
            shortIndex = formatInfo.ecLevel == ErrorCorrectionLevel::Medium ? 8 : 10;
        return ReadZigZag(image, version, formatInfo, width - 1, 2, -1, shortIndex);
    }
    case Type::rMQR:
        return ReadZigZag(image, version, formatInfo, width - 2, 1, -1, -1);
    }
    return {};
}

} // namespace Ormix::QRCode
