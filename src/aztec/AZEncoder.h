/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include "../BitArray.h"
#include "../BitMatrix.h"
#include "../ECI.h"

#include <string>

namespace Ormix::Aztec {

/// A generated Aztec symbol.
struct EncodedSymbol
{
    bool compact = false;
    int size = 0;              ///< modules per side
    int layerCount = 0;        ///< 0 for a rune
    int dataCodewordCount = 0; ///< data codewords (after bit stuffing); 0 for a rune
    BitMatrix matrix;          ///< one cell per module, set = dark, no quiet zone
};

class Encoder
{
public:
    /// The layers value that asks for a rune: an 11 x 11 compact symbol holding one byte in its mode message.
    static constexpr int RUNE_LAYERS = 255;

    /// Encodes `data` as an Aztec symbol (ISO/IEC 24778).
    /// - minECCPercent (0..100): check bits of at least that share of the data bits, plus 11 bits.
    /// - layers: 0 chooses the smallest symbol (compact 1..4 layers, then full 4..32); 1..32 asks for a full
    ///   symbol of that many layers, -1..-4 for a compact one; `RUNE_LAYERS` encodes the first byte as a rune.
    /// - eci: written as an ECI designator at the start unless `ECI::Unknown` (not in runes).
    /// Throws std::invalid_argument "Found empty contents", "Illegal value for eccPercent: " and the value,
    /// "Illegal value for layers: " and the value, "Data to large for user specified layer", "Data too large for
    /// an Aztec code".
    static EncodedSymbol Encode(const std::string& data, int minECCPercent, int layers, ECI eci = ECI::Unknown);

    /// The stream cut into words of `wordSize` bits, padded with 1 bits, where a word whose `wordSize` - 1 high
    /// bits are all equal gets the opposite low bit and passes its own low bit on to the next word.
    static BitArray StuffBits(const BitArray& bits, int wordSize);

    /// The `wordSize`-bit words of `stuffed` followed by Reed-Solomon check words up to `totalBits`, preceded by
    /// totalBits mod wordSize zero bits. Throws std::invalid_argument "Unsupported word size " and the size for
    /// any size but 4, 6, 8, 10 and 12.
    static BitArray GenerateCheckWords(const BitArray& stuffed, int totalBits, int wordSize);

    /// The mode message with its check words: 28 bits (compact) or 40 bits (full).
    static BitArray GenerateModeMessage(bool compact, int layers, int dataCodewordCount);
};

} // namespace Ormix::Aztec
