/*
 * Copyright 2026 Ormix developers
 */
#include "QRDecoder.h"

#include "BitMatrix.h"
#include "CharacterSet.h"
#include "ECI.h"
#include "GenericGF.h"
#include "OrxAlgorithms.h"
#include "QRBitMatrixParser.h"
#include "QRCodecMode.h"
#include "QRDataBlock.h"
#include "QRFormatInformation.h"
#include "QRVersion.h"
#include "ReedSolomonDecoder.h"
#include "StructuredAppend.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Ormix::QRCode {

namespace {

// GB 2312 characters of the Hanzi mode (GB/T 18284): 13 bits each.
void DecodeHanziSegment(BitSource& bits, int count, Content& result)
{
    result.switchEncoding(CharacterSet::GB18030);
    result.reserve(2 * count);
    while (count-- > 0) {
        int value = bits.readBits(13);
        // The quotient by 0x60 becomes the high byte and the remainder the low byte, before the
        // offsets are added. Value 961 gives 10 and 1, so 0x0A01, and adding 0xA6A1 yields 0xB0A2.
        int assembled = ((value / 0x060) << 8) | (value % 0x060);
        assembled += assembled < 0x00A00 ? 0x0A1A1 : 0x0A6A1; // A1A1..AAFE or B0A1..FAFE
        result.push_back(static_cast<std::uint8_t>((assembled >> 8) & 0xFF));
        result.push_back(static_cast<std::uint8_t>(assembled & 0xFF));
    }
}

// Shift JIS characters of the Kanji mode (ISO/IEC 18004 7.4.6): 13 bits each.
void DecodeKanjiSegment(BitSource& bits, int count, Content& result)
{
    result.switchEncoding(CharacterSet::SJIS);
    result.reserve(2 * count);
    while (count-- > 0) {
        int value = bits.readBits(13);
        // The same packing with 0xC0 cells per lead byte. Value 6000 splits into 31 and 48, so
        // 0x1F30, which takes the second offset and becomes 0xE070.
        int assembled = ((value / 0x0C0) << 8) | (value % 0x0C0);
        assembled += assembled < 0x01F00 ? 0x08140 : 0x0C140; // 8140..9FFC or E040..EBBF
        result.push_back(static_cast<std::uint8_t>(assembled >> 8));
        result.push_back(static_cast<std::uint8_t>(assembled));
    }
}

void DecodeByteSegment(BitSource& bits, int count, Content& result)
{
    // The character set is left to the content's interpretation (ECI, reader option or guess).
    result.switchEncoding(CharacterSet::Unknown);
    result.reserve(count);
    // Bytes go straight into the result, so those read before a truncated stream throws are still
    // returned to the caller.
    for (int i = 0; i < count; i++) result.push_back(static_cast<std::uint8_t>(bits.readBits(8)));
}

void DecodeAlphanumericSegment(BitSource& bits, int count, Content& result)
{
    std::string buffer;
    buffer.reserve(count);
    // A pair is packed as 45 * first + second: 461 is 10 and 11, "AB". Eleven bits can also hold
    // 2025 to 2047, whose quotient of 45 makes ToAlphaNumericChar throw.
    while (count > 1) {
        int nextTwoCharsBits = bits.readBits(11);
        buffer += ToAlphaNumericChar(nextTwoCharsBits / 45);
        buffer += ToAlphaNumericChar(nextTwoCharsBits % 45);
        count -= 2;
    }
    if (count == 1) buffer += ToAlphaNumericChar(bits.readBits(6));

    // With FNC1, "%%" stands for "%" and a single "%" for the GS separator (ISO/IEC 18004 7.4.8.1).
    if (result.symbology.aiFlag != ApplicationIndicator::None) {
        // After an erase, i still points at the surviving '%', and the loop step moves past it so
        // it isn't taken for a separator. "A%%B%C" becomes "A%B", GS, "C".
        for (std::size_t i = 0; i < buffer.length(); i++) {
            if (buffer[i] == '%') {
                if (i < buffer.length() - 1 && buffer[i + 1] == '%')
                    buffer.erase(i + 1, 1);
                else
                    buffer[i] = static_cast<char>(0x1D);
            }
        }
    }
    result.switchEncoding(CharacterSet::ISO_8859_1);
    result.append(buffer);
}

void DecodeNumericSegment(BitSource& bits, int count, Content& result)
{
    result.switchEncoding(CharacterSet::ISO_8859_1);
    result.reserve(count);
    while (count > 0) {
        // Digits come in groups of three with a shorter last group: 8 digits take 10 + 10 + 7
        // bits. Passing n as the digit count keeps leading zeros, so 7 in a group of three gives
        // "007".
        int n = std::min(count, 3);
        int value = bits.readBits(3 * n + 1);     // 10, 7 or 4 bits
        result.append(Ormix::ToString(value, n)); // a value needing more digits throws "Invalid value"
        count -= n;
    }
}

// The leading bits of the first byte select the length: 0 means one byte with 7 value bits, 10 two
// bytes with 14, and 110 three bytes with 21. For example, 0x81 0x2C gives 0x012C = 300.
int ParseECIValue(BitSource& bits)
{
    int firstByte = bits.readBits(8);
    int value;
    if ((firstByte & 0x80) == 0)
        value = firstByte & 0x7F;
    else if ((firstByte & 0xC0) == 0x80)
        value = ((firstByte & 0x3F) << 8) | bits.readBits(8);
    else if ((firstByte & 0xE0) == 0xC0)
        value = ((firstByte & 0x1F) << 16) | bits.readBits(16);
    else
        throw FormatError("ParseECIValue: invalid value");
    // ECI assignment numbers have six decimal digits; the 3-byte form can carry larger values.
    if (value > 999999) throw FormatError("ParseECIValue: invalid value");
    return value;
}

} // namespace

char ToAlphaNumericChar(int value)
{
    static const char ALPHANUMERIC_CHARS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    // The size minus one leaves out the terminating NUL, so valid values are 0 to 44.
    // DecodeBitStream catches this exception and reports it as a format error.
    if (value < 0 || value >= static_cast<int>(sizeof(ALPHANUMERIC_CHARS) - 1))
        throw std::out_of_range("ToAlphaNumericChar: out of range");
    return ALPHANUMERIC_CHARS[value];
}

bool IsEndOfStream(const BitSource& bits, const Version& version)
{
    const int bitsRequired = TerminatorBitsLength(version);
    // A symbol filled to the end may have room for only part of the terminator, or none, so the
    // remaining bits are compared instead. Peeking leaves them in place for the mode indicator
    // when the stream goes on.
    const int bitsAvailable = std::min(bits.available(), bitsRequired);
    return bitsAvailable == 0 || bits.peakBits(bitsAvailable) == 0;
}

// Decodes segment after segment into one Content until the terminator. Exceptions end the loop but
// not the function: the text decoded so far is returned together with the error.
DecoderResult DecodeBitStream(ByteArray&& bytes, const Version& version, ErrorCorrectionLevel ecLevel)
{
    BitSource bits(bytes);
    Content result;
    Error error;
    result.symbology = {'Q', version.isModel1() ? '0' : '1', 1};
    SequenceInfo sequence;

    try {
        // These bits must be skipped before the loop, or every later field would be read 4 bits
        // off. ReadModel1Codewords clears them in the first codeword.
        if (version.isModel1()) bits.readBits(4); // Model 1 streams begin with 4 bits that carry no data

        while (!IsEndOfStream(bits, version)) {
            CodecMode mode;
            if (CodecModeBitsLength(version) == 0)
                mode = CodecMode::Numeric; // M1 has only the numeric mode and no mode indicator
            else
                mode = CodecModeForBits(bits.readBits(CodecModeBitsLength(version)), version.type());

            switch (mode) {
            case CodecMode::FNC1FirstPosition:
                // The flag stays set for the rest of the stream and changes how later alphanumeric
                // segments treat '%'.
                result.symbology.modifier = '3';
                result.symbology.aiFlag = ApplicationIndicator::GS1;
                break;
            case CodecMode::FNC1SecondPosition: {
                // The application indicator has to be the first content, so data already decoded
                // makes this mode illegal.
                if (!result.empty())
                    throw FormatError("AIM Application Indicator (FNC1 in second position) at illegal position");
                result.symbology.modifier = '5';
                result.symbology.aiFlag = ApplicationIndicator::AIM;
                // The application indicator is a two-digit number or a single letter (value + 100 in ASCII).
                int appInd = bits.readBits(8);
                // 7 becomes "07", 165 becomes 'A' (65) and 197 becomes 'a' (97).
                if (appInd < 100)
                    result.append(Ormix::ToString(appInd, 2));
                else if ((appInd >= 165 && appInd <= 190) || (appInd >= 197 && appInd <= 222))
                    result.push_back(static_cast<std::uint8_t>(appInd - 100));
                else
                    throw FormatError("Invalid AIM Application Indicator");
                break;
            }
            case CodecMode::StructuredAppend:
                sequence.index = bits.readBits(4);
                // The field stores the count minus one, so 4 bits cover 1 to 16 symbols.
                sequence.count = bits.readBits(4) + 1;
                sequence.id = std::to_string(bits.readBits(8)); // the parity byte
                break;
            case CodecMode::ECI:
                if (version.isModel1()) throw FormatError("QRCode Model 1 does not support ECI");
                result.switchEncoding(static_cast<ECI>(ParseECIValue(bits)));
                break;
            case CodecMode::Hanzi: {
                // Hanzi has its own case because a 4-bit subset comes between the mode indicator
                // and the count.
                int subset = bits.readBits(4);
                if (subset != 1) // GB 2312
                    throw FormatError("Unsupported HANZI subset");
                int count = bits.readBits(CharacterCountBits(mode, version));
                DecodeHanziSegment(bits, count, result);
                break;
            }
            case CodecMode::Numeric:
            case CodecMode::Alphanumeric:
            case CodecMode::Byte:
            case CodecMode::Kanji: {
                // The count is in characters, not bytes or bits. Its width is not 0 here, because
                // short Micro indicators can't name a mode the version lacks: the single bit of M2
                // selects just Numeric or Alphanumeric.
                int count = bits.readBits(CharacterCountBits(mode, version));
                switch (mode) {
                case CodecMode::Numeric:
                    DecodeNumericSegment(bits, count, result);
                    break;
                case CodecMode::Alphanumeric:
                    DecodeAlphanumericSegment(bits, count, result);
                    break;
                case CodecMode::Byte:
                    DecodeByteSegment(bits, count, result);
                    break;
                default:
                    DecodeKanjiSegment(bits, count, result);
                    break;
                }
                break;
            }
            // Terminator is the mode without a case; IsEndOfStream normally ends the loop before
            // its zero bits are read as an indicator.
            default:
                throw FormatError("Invalid CodecMode");
            }
        }
    } catch (const std::out_of_range&) {
        // the bit source ran dry or an alphanumeric index was out of range
        error = FormatError("Truncated bit stream");
    } catch (Error e) {
        error = std::move(e);
    }

    return DecoderResult(std::move(result))
        .setError(std::move(error))
        .setEcLevel(ToString(ecLevel))
        .setVersionNumber(version.versionNumber())
        .setSequence(std::move(sequence));
}

// Each stage depends on the one before: the format information supplies the type for the version
// lookup and the mask, mirroring and error-correction level for reading and splitting the
// codewords. Failures up to the block split return an error without content.
DecoderResult Decode(const BitMatrix& bits)
{
    if (!Version::HasValidSize(bits)) return FormatError("Invalid symbol size");
    auto formatInfo = ReadFormatInformation(bits);
    if (!formatInfo.isValid()) return FormatError("Invalid format information");

    const Version* version = ReadVersion(bits, formatInfo.type());
    if (!version) return FormatError("Invalid version");

    ByteArray codewords = ReadCodewords(bits, *version, formatInfo);
    if (codewords.empty()) return FormatError("Failed to read codewords");

    auto dataBlocks = DataBlock::GetDataBlocks(codewords, *version, formatInfo.ecLevel);
    if (dataBlocks.empty()) return FormatError("Failed to get data blocks");

    int totalBytes = 0;
    for (const auto& dataBlock : dataBlocks) totalBytes += dataBlock.dataCount;
    ByteArray resultBytes;
    resultBytes.reserve(totalBytes);
    Error checksumError;
    std::vector<int> codewordsInts;
    for (const auto& dataBlock : dataBlocks) {
        const auto& blockBytes = dataBlock.blockBytes;
        // Correction works in place on this int copy, which leaves the block's own bytes available
        // as a fallback.
        codewordsInts.assign(blockBytes.begin(), blockBytes.end());
        // A block of 26 bytes with 19 data codewords has 7 for error correction.
        int ecCount = static_cast<int>(blockBytes.size()) - dataBlock.dataCount;
        if (!ReedSolomonDecode(GenericGF::QRCodeField256(), codewordsInts, ecCount)) {
            // keep the uncorrected data so that the caller still sees what the symbol says
            checksumError = ChecksumError();
            // Restoring from the block discards anything the failed attempt may have changed.
            codewordsInts.assign(blockBytes.begin(), blockBytes.end());
        }
        // Appending the data part of each block in order undoes the interleaving and drops the
        // error-correction codewords.
        for (int i = 0; i < dataBlock.dataCount; i++)
            resultBytes.push_back(static_cast<std::uint8_t>(codewordsInts[i]));
    }

    auto result = DecodeBitStream(std::move(resultBytes), *version, formatInfo.ecLevel);
    result.setIsMirrored(formatInfo.isMirrored);
    // Set last so that it replaces any format error from the bit stream, which may merely follow
    // from the uncorrected data.
    if (checksumError) result.setError(std::move(checksumError));
    return result;
}

} // namespace Ormix::QRCode
