/*
 * Copyright 2026 Ormix developers
 */
#include "QRVersion.h"

#include "OrxAlgorithms.h"
#include "QRECBlockTables.h"

#include <bit>
#include <limits>
#include <utility>

namespace Ormix::QRCode {

namespace {

// rMQR symbol sizes (width, height) in ISO/IEC 23941 version order.
constexpr std::array<PointI, 32> RMQR_SIZES = {{
    {43, 7},  {59, 7},  {77, 7},  {99, 7},  {139, 7},  {43, 9},  {59, 9},  {77, 9},  {99, 9},  {139, 9},  {27, 11},
    {43, 11}, {59, 11}, {77, 11}, {99, 11}, {139, 11}, {27, 13}, {43, 13}, {59, 13}, {77, 13}, {99, 13},  {139, 13},
    {43, 15}, {59, 15}, {77, 15}, {99, 15}, {139, 15}, {43, 17}, {59, 17}, {77, 17}, {99, 17}, {139, 17},
}};

// A table row reads: error correction codewords per block, then block count and data codewords per
// block for a first and a second group of blocks.
constexpr ECBlocks ToECBlocks(const Tables::ECBlockRow& r) { return {r[0], {{{r[1], r[2]}, {r[3], r[4]}}}}; }

// One group of equal blocks: ec codewords per block, block count, data codewords per block.
constexpr ECBlocks EqualBlocks(int ec, int count, int data) { return {ec, {{{count, data}, {0, 0}}}}; }

// Polynomial division over GF(2): the generator is shifted under the highest set bit of the value
// and XORed until the rest is shorter than the generator. For 7 << 12 = 0x7000 (15 bits) and
// 0x1F25 (13 bits), one step with shift 2 gives 0x7000 ^ 0x7C94 = 0x0C94, which has 12 bits and is
// the remainder. The generator must not be 0, or the loop would not end; a value of 0 returns 0.
int BCHRemainder(int value, int generator)
{
    int generatorBits = static_cast<int>(std::bit_width(static_cast<unsigned>(generator)));
    // Each XOR clears the top bit, so the width shrinks on every pass and the shift below is never
    // negative.
    while (static_cast<int>(std::bit_width(static_cast<unsigned>(value))) >= generatorBits)
        value ^= generator << (std::bit_width(static_cast<unsigned>(value)) - generatorBits);
    return value;
}

} // namespace

// `ecBlocks` is indexed by the integer value of ErrorCorrectionLevel. Levels that a version lacks
// hold an empty ECBlocks.
Version::Version(int versionNumber, std::vector<int> alignmentCenters, const std::array<ECBlocks, 4>& ecBlocks,
                 Type type)
    : _versionNumber(versionNumber), _alignmentCenters(std::move(alignmentCenters)), _ecBlocks(ecBlocks), _type(type)
{
    // Model 2 and rMQR always have level M; Model 1 and Micro QR always have level L.
    const auto& ref = ecBlocks[type == Type::Model2 || type == Type::rMQR ? 1 : 0];
    // The total comes from one level that is sure to be filled. In Model 1 the levels need not
    // agree exactly: version 8 has 2 x (24 + 104) = 256 codewords in its first entry but 3 x (56 +
    // 29) = 255 in its fourth.
    _codewordCount = ref.totalCodewords();
}

const ECBlocks& Version::blocksForLevel(ErrorCorrectionLevel level) const
{
    // Static because a reference to it is returned. A level outside 0..3 yields the same kind of
    // empty entry as a level the version lacks, so callers need just one test for both.
    static const ECBlocks none{};
    int i = static_cast<int>(level);
    return i >= 0 && i < 4 ? _ecBlocks[i] : none;
}

const Version* Version::Model2(int number)
{
    // Alignment pattern centres of ISO/IEC 18004 Annex E, Table E.1.
    static const std::vector<int> ALIGNMENT[40] = {
        {},
        {6, 18},
        {6, 22},
        {6, 26},
        {6, 30},
        {6, 34},
        {6, 22, 38},
        {6, 24, 42},
        {6, 26, 46},
        {6, 28, 50},
        {6, 30, 54},
        {6, 32, 58},
        {6, 34, 62},
        {6, 26, 46, 66},
        {6, 26, 48, 70},
        {6, 26, 50, 74},
        {6, 30, 54, 78},
        {6, 30, 56, 82},
        {6, 30, 58, 86},
        {6, 34, 62, 90},
        {6, 28, 50, 72, 94},
        {6, 26, 50, 74, 98},
        {6, 30, 54, 78, 102},
        {6, 28, 54, 80, 106},
        {6, 32, 58, 84, 110},
        {6, 30, 58, 86, 114},
        {6, 34, 62, 90, 118},
        {6, 26, 50, 74, 98, 122},
        {6, 30, 54, 78, 102, 126},
        {6, 26, 52, 78, 104, 130},
        {6, 30, 56, 82, 108, 134},
        {6, 34, 60, 86, 112, 138},
        {6, 30, 58, 86, 114, 142},
        {6, 34, 62, 90, 118, 146},
        {6, 30, 54, 78, 102, 126, 150},
        {6, 24, 50, 76, 102, 128, 154},
        {6, 28, 54, 80, 106, 132, 158},
        {6, 32, 58, 84, 110, 136, 162},
        {6, 26, 54, 82, 110, 138, 166},
        {6, 30, 58, 86, 114, 142, 170},
    };
    // Built once, on the first call, and not changed afterwards, so the pointers handed out below
    // stay valid and can be compared or kept by callers.
    static const std::vector<Version> versions = [] {
        std::vector<Version> res;
        res.reserve(40);
        for (int v = 0; v < 40; ++v) {
            // Row v belongs to version v + 1; its four entries must be in the order of the level
            // values, since blocksForLevel uses them as indices.
            const auto& t = Tables::Model2ECBlocks[v];
            res.emplace_back(v + 1, ALIGNMENT[v],
                             std::array{ToECBlocks(t[0]), ToECBlocks(t[1]), ToECBlocks(t[2]), ToECBlocks(t[3])},
                             Type::Model2);
        }
        return res;
    }();
    return number >= 1 && number <= 40 ? &versions[number - 1] : nullptr;
}

// Block tables exist for versions 1 to 14 only, although SymbolSize and IsValidSize accept Model 1
// up to version 32. A 77 x 77 matrix thus has a valid size but gets nullptr here for number 15.
const Version* Version::Model1(int number)
{
    // ISO/IEC 18004:2000 Annex M (QR Code Model 1): all blocks of one version and level are equal.
    static const Version versions[] = {
        {1,
         {},
         {EqualBlocks(7, 1, 19), EqualBlocks(10, 1, 16), EqualBlocks(13, 1, 13), EqualBlocks(17, 1, 9)},
         Type::Model1},
        {2,
         {},
         {EqualBlocks(10, 1, 36), EqualBlocks(16, 1, 30), EqualBlocks(22, 1, 24), EqualBlocks(30, 1, 16)},
         Type::Model1},
        {3,
         {},
         {EqualBlocks(15, 1, 57), EqualBlocks(28, 1, 44), EqualBlocks(36, 1, 36), EqualBlocks(48, 1, 24)},
         Type::Model1},
        {4,
         {},
         {EqualBlocks(20, 1, 80), EqualBlocks(40, 1, 60), EqualBlocks(50, 1, 50), EqualBlocks(66, 1, 34)},
         Type::Model1},
        {5,
         {},
         {EqualBlocks(26, 1, 108), EqualBlocks(52, 1, 82), EqualBlocks(66, 1, 68), EqualBlocks(44, 2, 23)},
         Type::Model1},
        {6,
         {},
         {EqualBlocks(34, 1, 136), EqualBlocks(32, 2, 53), EqualBlocks(42, 2, 43), EqualBlocks(56, 2, 29)},
         Type::Model1},
        {7,
         {},
         {EqualBlocks(42, 1, 170), EqualBlocks(40, 2, 66), EqualBlocks(52, 2, 54), EqualBlocks(46, 3, 24)},
         Type::Model1},
        {8,
         {},
         {EqualBlocks(24, 2, 104), EqualBlocks(48, 2, 80), EqualBlocks(64, 2, 64), EqualBlocks(56, 3, 29)},
         Type::Model1},
        {9,
         {},
         {EqualBlocks(30, 2, 123), EqualBlocks(60, 2, 93), EqualBlocks(50, 3, 52), EqualBlocks(68, 3, 34)},
         Type::Model1},
        {10,
         {},
         {EqualBlocks(34, 2, 145), EqualBlocks(68, 2, 111), EqualBlocks(58, 3, 61), EqualBlocks(58, 4, 31)},
         Type::Model1},
        {11,
         {},
         {EqualBlocks(40, 2, 168), EqualBlocks(40, 4, 64), EqualBlocks(52, 4, 52), EqualBlocks(54, 5, 29)},
         Type::Model1},
        {12,
         {},
         {EqualBlocks(46, 2, 192), EqualBlocks(46, 4, 73), EqualBlocks(58, 4, 61), EqualBlocks(62, 5, 33)},
         Type::Model1},
        {13,
         {},
         {EqualBlocks(36, 3, 144), EqualBlocks(52, 4, 83), EqualBlocks(66, 4, 69), EqualBlocks(58, 6, 32)},
         Type::Model1},
        {14,
         {},
         {EqualBlocks(40, 3, 163), EqualBlocks(60, 4, 92), EqualBlocks(60, 5, 62), EqualBlocks(66, 6, 35)},
         Type::Model1},
    };
    return number >= 1 && number <= 14 ? &versions[number - 1] : nullptr;
}

// The unused slots stay empty, so blocksForLevel returns no blocks for them. The data counts of M1
// and M3 are rounded up, as their last data codeword has only 4 bits: M1 holds 20 data bits,
// counted as 3 codewords.
const Version* Version::Micro(int number)
{
    // ISO/IEC 18004 Table 9, M1..M4: one block each.
    static const Version versions[] = {
        {1, {}, {EqualBlocks(2, 1, 3), ECBlocks{}, ECBlocks{}, ECBlocks{}}, Type::Micro},
        {2, {}, {EqualBlocks(5, 1, 5), EqualBlocks(6, 1, 4), ECBlocks{}, ECBlocks{}}, Type::Micro},
        {3, {}, {EqualBlocks(6, 1, 11), EqualBlocks(8, 1, 9), ECBlocks{}, ECBlocks{}}, Type::Micro},
        {4, {}, {EqualBlocks(8, 1, 16), EqualBlocks(10, 1, 14), EqualBlocks(14, 1, 10), ECBlocks{}}, Type::Micro},
    };
    return number >= 1 && number <= 4 ? &versions[number - 1] : nullptr;
}

const Version* Version::rMQR(int number)
{
    static const std::vector<Version> versions = [] {
        std::vector<Version> res;
        res.reserve(32);
        for (int v = 0; v < 32; ++v) {
            const auto& t = Tables::RMQRECBlocks[v];
            std::vector<int> columns;
            // The alignment columns depend on the width alone, so symbols of equal width and
            // different height share them.
            switch (RMQR_SIZES[v].x) {
            case 43:
                columns = {21};
                break;
            case 59:
                columns = {19, 39};
                break;
            case 77:
                columns = {25, 51};
                break;
            case 99:
                columns = {23, 49, 75};
                break;
            case 139:
                columns = {27, 55, 83, 111};
                break;
            // Width 27 is the one that gets here; it has no alignment patterns.
            default:
                columns = {};
                break;
            }
            // rMQR has only levels M and H, so the two table entries go to slots 1 and 3 and the
            // other two stay empty.
            res.emplace_back(v + 1, columns, std::array{ECBlocks{}, ToECBlocks(t[0]), ECBlocks{}, ToECBlocks(t[1])},
                             Type::rMQR);
        }
        return res;
    }();
    return number >= 1 && number <= 32 ? &versions[number - 1] : nullptr;
}

const Version* Version::FromNumber(int number, Type type)
{
    switch (type) {
    case Type::Model1:
        return Model1(number);
    case Type::Model2:
        return Model2(number);
    case Type::Micro:
        return Micro(number);
    case Type::rMQR:
        return rMQR(number);
    }
    // Reached only if `type` holds a value that is no enumerator; numbers out of range already
    // give nullptr in the functions above.
    return nullptr;
}

// The six bits of the number are followed by 12 check bits. For version 7 this is 0x7000 | 0x0C94
// = 0x7C94.
int Version::VersionInformationBits(int number)
{
    if (number < 7 || number > 40) return 0;
    // BCH(18,6), generator x^12 + x^11 + x^10 + x^9 + x^8 + x^5 + x^2 + 1 (ISO/IEC 18004 Annex D)
    return number << 12 | BCHRemainder(number << 12, 0x1F25);
}

// Picks the version whose 18-bit codeword differs in the fewest bits from either copy. The copies
// are compared separately, so one good copy suffices when the other is damaged. An exact match
// ends the search.
const Version* Version::DecodeVersionInformation(int bits1, int bits2)
{
    int bestDifference = std::numeric_limits<int>::max();
    int bestVersion = 0;
    for (int v = 7; v <= 40 && bestDifference > 0; ++v) {
        int target = VersionInformationBits(v);
        for (int bits : {bits1, bits2}) {
            if (bits < 0) continue; // a module of this copy lay outside the image
            int difference = std::popcount(static_cast<unsigned>(bits ^ target));
            if (difference < bestDifference) {
                bestVersion = v;
                bestDifference = difference;
            }
        }
    }
    // Codewords of this code differ in at least 8 bits, so up to 3 wrong bits still point to a
    // single version. If both copies are negative, the difference keeps its initial maximum and
    // the result is nullptr.
    return bestDifference <= 3 ? Model2(bestVersion) : nullptr;
}

// The inverse of Number() for a known type: version 2 of Model 2 gives 17 + 4 x 2 = 25 modules a
// side, Micro version 4 gives 17. Numbers out of range give a default PointI rather than an error.
PointI Version::SymbolSize(int version, Type type)
{
    switch (type) {
    case Type::Model1:
        return version >= 1 && version <= 32 ? PointI(17 + 4 * version, 17 + 4 * version) : PointI();
    case Type::Model2:
        return version >= 1 && version <= 40 ? PointI(17 + 4 * version, 17 + 4 * version) : PointI();
    case Type::Micro:
        return version >= 1 && version <= 4 ? PointI(9 + 2 * version, 9 + 2 * version) : PointI();
    case Type::rMQR:
        return version >= 1 && version <= 32 ? RMQR_SIZES[version - 1] : PointI();
    }
    return {};
}

bool Version::IsValidSize(PointI size, Type type)
{
    switch (type) {
    case Type::Model1:
        return size.x == size.y && size.x >= 21 && size.x <= 145 && size.x % 4 == 1;
    case Type::Model2:
        return size.x == size.y && size.x >= 21 && size.x <= 177 && size.x % 4 == 1;
    case Type::Micro:
        return size.x == size.y && size.x >= 11 && size.x <= 17 && size.x % 2 == 1;
    case Type::rMQR:
        // The ranges only sort out sizes early; the table decides. 27 x 7 lies within the ranges,
        // for example, but is not an rMQR size.
        return size.x != size.y && size.x % 2 == 1 && size.y % 2 == 1 && size.x >= 27 && size.x <= 139 && size.y >= 7 &&
               size.y <= 17 && Contains(RMQR_SIZES, size);
    }
    return false;
}

bool Version::HasValidSize(const BitMatrix& bitMatrix, Type type)
{
    return IsValidSize({bitMatrix.width(), bitMatrix.height()}, type);
}

// The valid Model 1 sizes are all Model 2 sizes too, so a size alone cannot tell these two types
// apart.
bool Version::HasValidSize(const BitMatrix& bitMatrix)
{
    return HasValidSize(bitMatrix, Type::Model1) || HasValidSize(bitMatrix, Type::Model2) ||
           HasValidSize(bitMatrix, Type::Micro) || HasValidSize(bitMatrix, Type::rMQR);
}

// The number is unique only within a type: 21 x 21, 11 x 11 and 43 x 7 all give 1. Callers must
// get the type from elsewhere.
int Version::Number(PointI size)
{
    if (size.x == size.y && size.x >= 21 && size.x <= 177 && size.x % 4 == 1) return (size.x - 17) / 4;
    if (size.x == size.y && size.x >= 11 && size.x <= 17 && size.x % 2 == 1) return (size.x - 9) / 2;
    int i = IndexOf(RMQR_SIZES, size);
    return i + 1; // 0 when not found
}

int Version::Number(const BitMatrix& bitMatrix) { return Number(PointI{bitMatrix.width(), bitMatrix.height()}); }

// `type` must suit the matrix, as the number is not checked against it: 11 x 11 read as Model2
// would give version 1. The result is nullptr when the size is unknown or the type has no such
// version.
const Version* ReadVersion(const BitMatrix& bitMatrix, Type type)
{
    return Version::FromNumber(Version::Number(bitMatrix), type);
}

// Marks the modules that carry no data bits; those left unset are the data modules. Regions may
// overlap, since they only set bits. Version 1 of Model 2 marks 225 corner and 8 timing modules,
// leaving 441 - 233 = 208 = 26 codewords of 8 bits.
BitMatrix Version::buildFunctionPattern() const
{
    auto [width, height] = symbolSize();
    BitMatrix bm(width, height);
    if (isRMQR()) {
        int w = width, h = height;
        // timing pattern borders
        bm.setRegion(0, 0, w, 1);
        bm.setRegion(0, h - 1, w, 1);
        bm.setRegion(0, 1, 1, h - 2);
        bm.setRegion(w - 1, 1, 1, h - 2);
        // alignment patterns at top and bottom, joined by a vertical timing line
        for (int x : _alignmentCenters) {
            // Two rows are enough here and at the bottom: the border already holds the third row
            // of each 3 x 3 pattern.
            bm.setRegion(x - 1, 1, 3, 2);
            bm.setRegion(x - 1, h - 3, 3, 2);
            bm.setRegion(x, 3, 1, h - 6);
        }
        // At height 7 the finder fills the whole height and has no separator row below, and a
        // seventh row would run past the matrix.
        bm.setRegion(1, 1, 7, h == 7 ? 6 : 7); // finder pattern and separator
        // These 15 modules and the 3 in the next column make up the 18 bits of one copy; the
        // second copy beside the sub-finder is split 15 + 3 likewise.
        bm.setRegion(8, 1, 3, 5);              // format information beside the finder
        bm.setRegion(11, 1, 1, 3);
        // The border supplies the last row and column of the 5 x 5 pattern.
        bm.setRegion(w - 5, h - 5, 4, 4); // sub-finder pattern
        bm.setRegion(w - 8, h - 6, 3, 5); // format information beside the sub-finder
        bm.setRegion(w - 5, h - 6, 3, 1);
        bm.setRegion(w - 2, 1, 1, 1);              // corner pattern top right
        // At heights 7 and 9 this module already lies in the finder region above, which reaches
        // down to row 7.
        if (h >= 10) bm.setRegion(1, h - 2, 1, 1); // corner pattern bottom left
        return bm;
    }

    int d = width;
    if (isMicro()) {
        // Finder and separator take 8 x 8 modules; row 8 and column 8 hold the format information.
        // The timing patterns run along the top and left edges, so only their parts from module 9
        // on are added.
        bm.setRegion(0, 0, 9, 9);
        bm.setRegion(9, 0, d - 9, 1);
        bm.setRegion(0, 9, 1, d - 9);
        return bm;
    }

    // finder patterns with separators and format information
    bm.setRegion(0, 0, 9, 9);
    bm.setRegion(d - 8, 0, 8, 9);
    // Includes the dark module at column 8, row d - 8.
    bm.setRegion(0, d - 8, 9, 8);

    int n = static_cast<int>(_alignmentCenters.size());
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            // Version 2, with centres 6 and 18, keeps just the pattern at (18, 18); version 7,
            // with three centres, keeps 9 - 3 = 6. Without centres the loops do nothing.
            if ((x == 0 && y == 0) || (x == 0 && y == n - 1) || (x == n - 1 && y == 0))
                continue; // the three positions that meet finder patterns
            bm.setRegion(_alignmentCenters[x] - 2, _alignmentCenters[y] - 2, 5, 5);
        }

    // timing patterns
    bm.setRegion(6, 9, 1, d - 17);
    // Covers modules 9 to d - 9, the gap between the corner regions: 4 modules for d = 21.
    bm.setRegion(9, 6, d - 17, 1);

    // Two copies of 3 x 6 = 18 modules, one left of the top right finder and one above the bottom
    // left finder, matching the 18 bits of VersionInformationBits.
    if (_versionNumber > 6) {
        bm.setRegion(d - 11, 0, 3, 6);
        bm.setRegion(0, d - 11, 6, 3);
    }
    return bm;
}

} // namespace Ormix::QRCode
