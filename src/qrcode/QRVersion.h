/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../BitMatrix.h"
#include "../Point.h"
#include "QRECB.h"
#include "QRErrorCorrectionLevel.h"
#include "QRType.h"

#include <array>
#include <vector>

namespace Ormix::QRCode {

/// One version (symbol size) of a QR-family symbol: its alignment pattern positions and error-correction block
/// structure. The tables are built once, on first use; the factories hand out pointers into them.
class Version
{
public:
    Version(int versionNumber, std::vector<int> alignmentCenters, const std::array<ECBlocks, 4>& ecBlocks, Type type);

    int versionNumber() const noexcept { return _versionNumber; }
    /// Model 2: the row and column coordinates of the alignment pattern centres; rMQR: the x coordinates of the
    /// alignment pattern columns; empty for Model 1 and Micro QR.
    const std::vector<int>& alignmentCenters() const noexcept { return _alignmentCenters; }
    /// All codewords of the symbol, data and error correction.
    int codewordCount() const noexcept { return _codewordCount; }
    /// The block structure at `level`; all zero when the version lacks that level.
    const ECBlocks& blocksForLevel(ErrorCorrectionLevel level) const;

    Type type() const noexcept { return _type; }
    bool isMicro() const noexcept { return _type == Type::Micro; }
    bool isRMQR() const noexcept { return _type == Type::rMQR; }
    bool isModel1() const noexcept { return _type == Type::Model1; }
    bool isModel2() const noexcept { return _type == Type::Model2; }

    /// (width, height) in modules.
    PointI symbolSize() const noexcept { return SymbolSize(_versionNumber, _type); }
    /// The width in modules (the side length of the square symbols).
    int dimension() const noexcept { return symbolSize().x; }
    /// The number of data masks: 8 for QR Code, 4 for Micro QR, 1 for rMQR.
    int dataMaskCount() const noexcept { return isMicro() ? 4 : isRMQR() ? 1 : 8; }

    /// A matrix of the symbol size with every module set that does not carry data (finder, separator, timing,
    /// alignment, format and version information, ...).
    BitMatrix buildFunctionPattern() const;

    /// The factories return null for a number out of range: Model 1 1..14, Model 2 1..40, Micro 1..4 (M1..M4),
    /// rMQR 1..32 (R7x43 .. R17x139 in ISO/IEC 23941 order).
    static const Version* Model1(int number);
    static const Version* Model2(int number);
    static const Version* Micro(int number);
    static const Version* rMQR(int number);
    static const Version* FromNumber(int number, Type type);

    /// The Model 2 version whose 18-bit version information is nearest (at most 3 bits off) to either read copy,
    /// or null.
    static const Version* DecodeVersionInformation(int bits1, int bits2 = 0);
    /// The 18-bit version information codeword (version number and BCH(18,6) check bits) of Model 2 version 7..40.
    static int VersionInformationBits(int number);

    /// (width, height) of `version` of `type`; (0, 0) when out of range (Model 1 accepts 1..32).
    static PointI SymbolSize(int version, Type type);
    static bool IsValidSize(PointI size, Type type);
    static bool HasValidSize(const BitMatrix& bitMatrix, Type type);
    /// True when the size is valid for any of the four types.
    static bool HasValidSize(const BitMatrix& bitMatrix);
    /// The version number implied by a symbol size of any type; 0 when none fits.
    static int Number(PointI size);
    static int Number(const BitMatrix& bitMatrix);

private:
    int _versionNumber;
    std::vector<int> _alignmentCenters;
    std::array<ECBlocks, 4> _ecBlocks;
    int _codewordCount;
    Type _type;
};

/// The version of `type` that the size of `bitMatrix` implies, or null.
const Version* ReadVersion(const BitMatrix& bitMatrix, Type type);

} // namespace Ormix::QRCode
