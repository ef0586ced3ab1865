/*
 * Copyright 2026 Ormix developers
 */
#include "ODDataBarExpandedBitDecoder.h"

#include "BitArray.h"
#include "Error.h"
#include "GTIN.h"

#include <cstdio>
#include <stdexcept>

namespace Ormix::OneD::DataBar {

namespace {

constexpr char GS = 29; // FNC1 as field separator

// count digits with leading zeros
std::string Digits(int value, int count)
{
    std::string res(static_cast<std::size_t>(count), '0');
    // Stops once value is used up, so the zeros in front remain: 42 with count 3 becomes "042".
    for (int i = count - 1; i >= 0 && value > 0; --i, value /= 10)
        res[static_cast<std::size_t>(i)] = ToDigit(value % 10);
    return res;
}

// prefix, then 12 digits in four 10-bit groups, then the check digit of the 13 digits after the AI "01"
std::string DecodeGTIN(BitArrayView& bits, std::string prefix)
{
    for (int i = 0; i < 4; ++i) {
        int v = bits.readBits(10);
        // Ten bits reach 1023, but a group holds three digits.
        if (v > 999) throw FormatError("invalid GTIN digit triple");
        prefix += Digits(v, 3);
    }
    // The prefix must be "01" and one digit: with the 12 digits added and the AI cut off, exactly
    // 13 go into the check digit.
    prefix += GTIN::ComputeCheckDigit(prefix.substr(2));
    return prefix;
}

// The general-purpose data field: numeric, alphanumeric and ISO/IEC 646 encodation with their latches.
std::string DecodeGeneralPurposeField(BitArrayView& bits)
{
    enum class Mode
    {
        Numeric,
        Alpha,
        Iso646
    } mode = Mode::Numeric;
    std::string res;

    // what the remaining (3 or 4) bits are: the start of the 00100 padding
    auto isPadding = [&bits]() {
        // Tested before any character is read: taken for a 5-bit character, these bits would run
        // past the end and the whole text would be lost.
        int n = bits.size();
        return (n == 3 && bits.peakBits(3) == 0b001) || (n == 4 && bits.peakBits(4) == 0b0010);
    };
    // a 5-bit value of the alphanumeric and ISO/IEC 646 sets (digits, FNC1, ISO/IEC 646 or alphanumeric latch)
    auto decodeFiveBits = [&](Mode latchTo) {
        int g = bits.readBits(5);
        if (g == 4) {
            mode = latchTo;
        } else if (g == 15) {
            res += GS;
            mode = Mode::Numeric;
            // FNC1 has already switched to numeric. If four zero bits follow, the first three,
            // which have the form of a numeric latch, are dropped so that they do not count
            // towards the 0000 latch to alphanumeric.
            if (bits.size() >= 7 && bits.peakBits(7) < 8) bits.skipBits(3);
        } else if (g >= 5 && g <= 14) {
            res += static_cast<char>('0' + g - 5);
        } else {
            throw FormatError("invalid 5-bit character");
        }
    };

    // One or two bits left over cannot hold a character or a latch and are ignored.
    while (bits.size() > 2) {
        switch (mode) {
        case Mode::Numeric:
            if (bits.size() == 3) {
                bits.skipBits(3);
            } else if (bits.size() < 7) {
                // Too short for a pair: four bits hold a single digit plus one, and 0 means no
                // digit. At most two bits remain, which ends the loop.
                int f = bits.readBits(4);
                if (f >= 1) res += ToDigit(f - 1);
            } else if (bits.peakBits(4) != 0) {
                // Two base-11 digits offset by 8, where 10 stands for FNC1: 31 - 8 = 23 = 2 * 11 +
                // 1 gives "21". The offset keeps 0000 free as the latch.
                int f = bits.readBits(7) - 8;
                if (f < 0 || f > 120) throw FormatError("invalid numeric pair");
                for (int d : {f / 11, f % 11}) res += d == 10 ? GS : ToDigit(d);
            } else {
                bits.skipBits(4);
                mode = Mode::Alpha;
            }
            break;
        case Mode::Alpha:
            if (isPadding()) {
                bits.skipBits(bits.size());
            } else if (bits.peakBits(1) == 1) {
                if (bits.size() < 6) throw FormatError("truncated character");
                int g = bits.readBits(6);
                if (g >= 32 && g <= 57)
                    res += static_cast<char>('A' + g - 32);
                else if (g >= 58 && g <= 62)
                    res += "*,-./"[g - 58];
                else
                    throw FormatError("invalid 6-bit character");
            } else if (bits.peakBits(3) != 0) {
                decodeFiveBits(Mode::Iso646);
            } else {
                bits.skipBits(3);
                mode = Mode::Numeric;
            }
            break;
        case Mode::Iso646:
            if (isPadding()) {
                bits.skipBits(bits.size());
            } else if (bits.peakBits(3) != 0) {
                // The first five bits tell the length of the character: up to 15 it has five bits,
                // 16 to 28 seven bits (16 * 4 = 64 is the lowest), above that eight.
                if (bits.peakBits(5) <= 15) {
                    decodeFiveBits(Mode::Alpha);
                } else if (bits.peakBits(5) <= 28) {
                    // the 7-bit characters 64..115: A..Z, a..z
                    int h = bits.readBits(7);
                    if (h < 64) throw FormatError("invalid 7-bit character");
                    // 64..89 map to A..Z and 90..115 to a..z: 64 + 1 = 65 is 'A', 90 + 7 = 97 is
                    // 'a'.
                    res += static_cast<char>(h < 90 ? h + 1 : h + 7);
                } else {
                    int h = bits.readBits(8);
                    if (h < 232 || h > 252) throw FormatError("invalid 8-bit character");
                    res += "!\"%&'()*+,-./:;<=>?_ "[h - 232];
                }
            } else {
                bits.skipBits(3);
                mode = Mode::Numeric;
            }
            break;
        }
    }

    // An FNC1 at the end separates nothing; it can be the filler of a last numeric pair with a
    // single digit.
    if (!res.empty() && res.back() == GS) res.pop_back();
    return res;
}

// The encodation method is a prefix code of 1, 2, 4, 5 or 7 bits, so it is peeked at from the
// shortest to the longest and skipped only once it matches. All helpers share the one view, so the
// fields must be read in exactly this order.
std::string Decode(BitArrayView& bits)
{
    bits.skipBits(1); // linkage flag of a composite component

    if (bits.peakBits(1) == 1) {
        bits.skipBits(1 + 2); // method 1, variable-length field
        // Only this method stores the first GTIN digit; the other methods with a GTIN imply a 9.
        int k = bits.readBits(4);
        if (k > 9) throw FormatError("invalid GTIN indicator digit");
        auto res = DecodeGTIN(bits, "01" + std::to_string(k));
        return res + DecodeGeneralPurposeField(bits);
    }
    if (bits.peakBits(2) == 0) {
        bits.skipBits(2 + 2); // method 00, variable-length field
        return DecodeGeneralPurposeField(bits);
    }

    switch (bits.peakBits(4)) {
    case 0b0100: {
        bits.skipBits(4);
        auto res = DecodeGTIN(bits, "019");
        int weight = bits.readBits(15);
        if (weight > 99999) throw FormatError("invalid weight");
        return res + "3103" + Digits(weight, 6);
    }
    case 0b0101: {
        bits.skipBits(4);
        auto res = DecodeGTIN(bits, "019");
        int weight = bits.readBits(15);
        // One 15-bit number covers two AIs: 9999 gives "3202009999", while 12345 has 10000 taken
        // off and gives "3203002345".
        return res + (weight > 9999 ? "3203" + Digits(weight - 10000, 6) : "3202" + Digits(weight, 6));
    }
    }

    switch (bits.peakBits(5)) {
    case 0b01100:
    case 0b01101: {
        bool currency = bits.readBits(5) == 0b01101;
        bits.skipBits(2); // variable-length field
        auto res = DecodeGTIN(bits, "019");
        res += currency ? "393" : "392";
        // The two bits are the last digit of the AI, the number of decimal places (0 to 3) of the
        // price.
        res += ToDigit(bits.readBits(2));
        if (currency) {
            int iso4217 = bits.readBits(10);
            if (iso4217 > 999) throw FormatError("invalid currency code");
            res += Digits(iso4217, 3);
        }
        auto price = DecodeGeneralPurposeField(bits);
        // A price AI without a value makes the whole symbol invalid, not just this field.
        if (price.empty()) return {};
        return res + price;
    }
    }

    int method = bits.readBits(7);
    if (method < 0b0111000) return {};
    // i is 0 to 7: its lowest bit selects kilograms (310) or pounds (320), the other two the date
    // AI. 5 means 320 with AI 15.
    int i = method - 0b0111000;
    auto res = DecodeGTIN(bits, "019");
    int weight = bits.readBits(20);
    if (weight / 100000 > 9) throw FormatError("invalid weight");
    // The first of the six decimal digits completes the AI and the other five are the weight:
    // 201750 gives "3102" and "001750".
    res += (i % 2 == 0 ? "310" : "320") + std::to_string(weight / 100000) + Digits(weight % 100000, 6);
    int date = bits.readBits(16);
    // 38400 is 100 * 384, just past the last date of year 99, and means that there is no date.
    if (date != 38400) {
        static constexpr const char* DATE_AI[] = {"11", "13", "15", "17"};
        // The date is packed as (year * 12 + month - 1) * 32 + day: 9688 gives day 24, month 3 and
        // year 25, written as "250324".
        int day = date % 32, month = (date / 32) % 12 + 1, year = date / 384;
        if (year > 99) throw FormatError("invalid date");
        res += DATE_AI[i / 2] + Digits(year, 2) + Digits(month, 2) + Digits(day, 2);
    }
    return res;
}

} // namespace

// Every stage reports bad data by throwing, and here that becomes "", which the reader takes as no
// result. Text decoded before the failure is dropped.
std::string DecodeExpandedBits(const BitArray& bits)
{
    try {
        BitArrayView view(bits);
        return Decode(view);
    } catch (const Error&) {
        return {};
    } catch (const std::out_of_range&) { // ran out of bits
        return {};
    }
}

} // namespace Ormix::OneD::DataBar
