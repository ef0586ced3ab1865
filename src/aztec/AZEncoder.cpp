/*
 * Copyright 2026 Ormix developers
 */

#include "AZEncoder.h"

#include "AZHighLevelEncoder.h"
#include "GenericGF.h"
#include "ReedSolomonEncoder.h"

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace Ormix::Aztec {

// Codeword size by layer count; index 0 is the mode message.
static constexpr std::array<int, 33> WORD_SIZE = {4,  6,  6,  8,  8,  8,  8,  8,  8,  10, 10, 10, 10, 10, 10, 10, 10,
                                                  10, 10, 10, 10, 10, 10, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12};

// Closed form of what the layer loop in Encode consumes, 8 * rowSize bits for each layer, so the
// two must change together. One compact layer gives (88 + 16) * 1 = 104 = 8 * 13; 32 full layers
// give 19968.
static int TotalBitsInLayer(int layers, bool compact) { return ((compact ? 88 : 112) + 16 * layers) * layers; }

// A codeword is one field element, so the field must have 2^wordSize elements.
static const GenericGF& FieldForWordSize(int wordSize)
{
    switch (wordSize) {
    case 4:
        return GenericGF::AztecParam();
    case 6:
        return GenericGF::AztecData6();
    case 8:
        return GenericGF::AztecData8();
    case 10:
        return GenericGF::AztecData10();
    case 12:
        return GenericGF::AztecData12();
    default:
        throw std::invalid_argument("Unsupported word size " + std::to_string(wordSize));
    }
}

// With wordSize 6 the mask is 62 (111110). Six 1 bits read as 63, go out as 111110, and the last 1
// is read again; padding makes that second word 63 too, so the result is 111110 twice, 12 bits.
// Empty input gives an empty result.
BitArray Encoder::StuffBits(const BitArray& bits, int wordSize)
{
    BitArray out;
    const int n = bits.size();
    const int mask = (1 << wordSize) - 2;
    for (int i = 0; i < n; i += wordSize) {
        int word = 0;
        for (int j = 0; j < wordSize; ++j)
            if (i + j >= n || bits.get(i + j)) word |= 1 << (wordSize - 1 - j);
        if ((word & mask) == mask) {
            out.appendBits(word & mask, wordSize);
            // Steps back one bit, so that the low bit replaced in the output starts the next word
            // instead of being lost.
            --i;
        } else if ((word & mask) == 0) {
            out.appendBits(word | 1, wordSize);
            --i;
        } else {
            out.appendBits(word, wordSize);
        }
    }
    return out;
}

// Check words fill what the message leaves: 104 bits hold 17 words of 6 bits, so a message of 10
// words gets 7. The 2 bits left over go in front as zeros. stuffed must be a whole number of
// words, since the division would drop a remainder.
BitArray Encoder::GenerateCheckWords(const BitArray& stuffed, int totalBits, int wordSize)
{
    ReedSolomonEncoder rs(FieldForWordSize(wordSize));
    const int messageWords = stuffed.size() / wordSize;
    const int totalWords = totalBits / wordSize;
    std::vector<int> words = ToInts(stuffed, wordSize, totalWords);
    rs.encode(words, totalWords - messageWords);
    BitArray out;
    out.appendBits(0, totalBits % wordSize);
    for (int word : words) out.appendBits(word, wordSize);
    return out;
}

// Both numbers are stored less one, so that 1..4 layers fit 2 bits and 1..64 codewords fit 6; the
// full form takes 1..32 and 1..2048. Compact with 2 layers and 20 codewords starts 01 010011,
// followed by five 4-bit check words.
BitArray Encoder::GenerateModeMessage(bool compact, int layers, int dataCodewordCount)
{
    BitArray bits;
    if (compact) {
        bits.appendBits(layers - 1, 2);
        bits.appendBits(dataCodewordCount - 1, 6);
        return GenerateCheckWords(bits, 28, 4);
    }
    bits.appendBits(layers - 1, 5);
    bits.appendBits(dataCodewordCount - 1, 11);
    return GenerateCheckWords(bits, 40, 4);
}

// Draws square rings at the even distances below size: 0, 2 and 4 for size 5, and also 6 for size
// 7. The marks lie at distance size, so the matrix must reach at least that far from center on
// each side.
static void DrawBullsEye(BitMatrix& matrix, int center, int size)
{
    for (int i = 0; i < size; i += 2)
        for (int j = center - i; j <= center + i; ++j) {
            matrix.set(j, center - i);
            matrix.set(j, center + i);
            matrix.set(center - i, j);
            matrix.set(center + i, j);
        }
    // orientation marks: three modules top left, two top right, one bottom right
    matrix.set(center - size, center - size);
    matrix.set(center - size + 1, center - size);
    matrix.set(center - size, center - size + 1);
    matrix.set(center + size, center - size);
    matrix.set(center + size, center - size + 1);
    matrix.set(center + size, center + size - 1);
}

// Bits run clockwise from the top left, a quarter of the message to each side. The bottom and left
// sides are filled backwards, hence the falling indices: in a compact symbol bit 14 is at the
// right end of the bottom side and bit 20 at its left end.
static void DrawModeMessage(BitMatrix& matrix, bool compact, int size, const BitArray& modeMessage)
{
    const int center = size / 2;
    if (compact) {
        for (int i = 0; i < 7; ++i) {
            const int offset = center - 3 + i;
            if (modeMessage.get(i)) matrix.set(offset, center - 5);
            if (modeMessage.get(i + 7)) matrix.set(center + 5, offset);
            if (modeMessage.get(20 - i)) matrix.set(offset, center + 5);
            if (modeMessage.get(27 - i)) matrix.set(center - 5, offset);
        }
    } else {
        for (int i = 0; i < 10; ++i) {
            const int offset = center - 5 + i + i / 5; // skips the reference-grid module in the middle
            if (modeMessage.get(i)) matrix.set(offset, center - 7);
            if (modeMessage.get(i + 10)) matrix.set(center + 7, offset);
            if (modeMessage.get(29 - i)) matrix.set(offset, center + 7);
            if (modeMessage.get(39 - i)) matrix.set(center - 7, offset);
        }
    }
}

// The byte makes two 4-bit words, followed by five check words. Value 25 (0001 1001) becomes 1011
// 0011 after the XOR, which sets a rune apart from an ordinary compact symbol.
static EncodedSymbol EncodeRune(int value)
{
    BitArray modeMessage;
    modeMessage.appendBits(value, 8);
    modeMessage = Encoder::GenerateCheckWords(modeMessage, 28, 4);
    BitArray pattern;
    pattern.appendBits(0xAAAAAAA, 28); // every 4-bit word XOR 1010
    modeMessage.bitwiseXOR(pattern);

    EncodedSymbol res{true, 11, 0, 0, BitMatrix(11, 11)};
    DrawModeMessage(res.matrix, true, 11, modeMessage);
    DrawBullsEye(res.matrix, 5, 5);
    return res;
}

EncodedSymbol Encoder::Encode(const std::string& data, int minECCPercent, int userLayers, ECI eci)
{
    if (minECCPercent < 0 || minECCPercent > 100)
        throw std::invalid_argument("Illegal value for eccPercent: " + std::to_string(minECCPercent));
    if (userLayers != RUNE_LAYERS && (userLayers < -4 || userLayers > 32))
        throw std::invalid_argument("Illegal value for layers: " + std::to_string(userLayers));
    if (data.empty()) throw std::invalid_argument("Found empty contents");
    if (userLayers == RUNE_LAYERS) return EncodeRune(static_cast<unsigned char>(data[0]));

    // No byte takes fewer than 2.5 bits (a Punct pair in 5), so longer input cannot fit the largest symbol;
    // refusing it here keeps the search below bounded.
    constexpr int maxBits = ((112 + 16 * 32) * 32);
    const char* tooLarge =
        userLayers != 0 ? "Data to large for user specified layer" : "Data too large for an Aztec code";
    if (data.size() > static_cast<std::size_t>(maxBits * 2 / 5)) throw std::invalid_argument(tooLarge);

    const BitArray bits = HighLevelEncoder::Encode(data, eci);
    // Taken from the unstuffed length and rounded down: 100 bits at 33 percent need 33 + 11 = 44.
    const int eccBits = bits.size() * minECCPercent / 100 + 11;
    const int totalSizeBits = bits.size() + eccBits;

    bool compact = false;
    int layers = 0;
    int totalBits = 0;
    int wordSize = 0;
    BitArray stuffed;
    if (userLayers != 0) {
        compact = userLayers < 0;
        layers = std::abs(userLayers);
        totalBits = TotalBitsInLayer(layers, compact);
        wordSize = WORD_SIZE[layers];
        const int usableBits = totalBits - totalBits % wordSize;
        stuffed = StuffBits(bits, wordSize);
        if (stuffed.size() + eccBits > usableBits || (compact && stuffed.size() > wordSize * 64))
            throw std::invalid_argument(tooLarge);
    } else {
        bool found = false;
        // compact 1..4 layers, then full 4..32 (a full symbol of fewer layers is never smaller than a compact one)
        for (int i = 0; i <= 32 && !found; ++i) {
            // Steps 0..3 try compact symbols of 1..4 layers, steps 4..32 full ones of as many
            // layers. found is tested before the next step assigns anything, so these variables
            // keep the values of the accepted symbol.
            compact = i < 4;
            layers = compact ? i + 1 : i;
            totalBits = TotalBitsInLayer(layers, compact);
            // Stuffing never shortens the stream, so a symbol too small for the unstuffed bits is
            // skipped without stuffing. A total of 144 bits skips compact 1 (104 bits) and goes on
            // to compact 2 (240 bits).
            if (totalSizeBits > totalBits) continue;
            // The stuffed bits depend only on the word size, so successive candidates with the
            // same size share them.
            if (wordSize != WORD_SIZE[layers]) {
                wordSize = WORD_SIZE[layers];
                stuffed = StuffBits(bits, wordSize);
            }
            const int usableBits = totalBits - totalBits % wordSize;
            if (compact && stuffed.size() > wordSize * 64) continue; // the mode message counts up to 64 words
            found = stuffed.size() + eccBits <= usableBits;
        }
        if (!found) throw std::invalid_argument(tooLarge);
    }

    const BitArray messageBits = GenerateCheckWords(stuffed, totalBits, wordSize);
    const int dataCodewordCount = stuffed.size() / wordSize;
    const BitArray modeMessage = GenerateModeMessage(compact, layers, dataCodewordCount);

    // Full symbols have reference-grid lines every 16 modules from the centre; the alignment map takes a data
    // module's position without them to its position in the symbol.
    const int baseMatrixSize = (compact ? 11 : 14) + layers * 4;
    std::vector<int> alignmentMap(static_cast<std::size_t>(baseMatrixSize));
    int matrixSize;
    if (compact) {
        matrixSize = baseMatrixSize;
        for (int i = 0; i < baseMatrixSize; ++i) alignmentMap[i] = i;
    } else {
        // Adds the centre line and a pair of lines for each further 15 data modules from it. Five
        // layers have a base of 34 and give 34 + 1 + 2 * (16 / 15) = 37.
        matrixSize = baseMatrixSize + 1 + 2 * ((baseMatrixSize / 2 - 1) / 15);
        const int origCenter = baseMatrixSize / 2;
        const int center = matrixSize / 2;
        for (int i = 0; i < origCenter; ++i) {
            // For base 34 and center 18, i = 14 maps to 3 and 33, and i = 15 to 1 and 35, which
            // leaves 2 and 34 to the reference grid.
            const int newOffset = i + i / 15;
            alignmentMap[origCenter - i - 1] = center - newOffset - 1;
            alignmentMap[origCenter + i] = center + newOffset + 1;
        }
    }

    EncodedSymbol res{compact, matrixSize, layers, dataCodewordCount, BitMatrix(matrixSize, matrixSize)};
    BitMatrix& matrix = res.matrix;
    auto map = [&](int i) { return alignmentMap[static_cast<std::size_t>(i)]; };

    // the data layers, outermost first, each side two modules deep, counter-clockwise from the top left
    for (int i = 0, rowOffset = 0; i < layers; ++i) {
        // Two less than the side of this ring, so the four strips interlock without writing a
        // module twice: a compact symbol of one layer is 15 wide and its strips are 13 long.
        const int rowSize = (layers - i) * 4 + (compact ? 9 : 12);
        const int low = i * 2;
        const int high = baseMatrixSize - 1 - low;
        for (int j = 0; j < rowSize; ++j) {
            const int columnOffset = j * 2;
            for (int k = 0; k < 2; ++k) {
                if (messageBits.get(rowOffset + columnOffset + k)) matrix.set(map(low + k), map(low + j));
                if (messageBits.get(rowOffset + rowSize * 2 + columnOffset + k))
                    matrix.set(map(low + j), map(high - k));
                if (messageBits.get(rowOffset + rowSize * 4 + columnOffset + k))
                    matrix.set(map(high - k), map(high - j));
                if (messageBits.get(rowOffset + rowSize * 6 + columnOffset + k))
                    matrix.set(map(high - j), map(low + k));
            }
        }
        rowOffset += rowSize * 8;
    }

    DrawModeMessage(matrix, compact, matrixSize, modeMessage);

    const int center = matrixSize / 2;
    if (compact) {
        DrawBullsEye(matrix, center, 5);
    } else {
        DrawBullsEye(matrix, center, 7);
        // every reference-grid line, out to the symbol's edge (the outermost pair included)
        for (int j = 0; j <= center; j += 16)
            for (int k = center & 1; k < matrixSize; k += 2) {
                // k starts at the parity of center, so the lines are dark at even distances from
                // the centre, in step with the bull's-eye rings.
                matrix.set(center - j, k);
                matrix.set(center + j, k);
                matrix.set(k, center - j);
                matrix.set(k, center + j);
            }
    }
    return res;
}

} // namespace Ormix::Aztec
