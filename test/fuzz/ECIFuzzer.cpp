/*
 * Copyright 2026 Ormix developers
 */
// The ECI conversion engine, both ways, for every ECI number (valid or not), replacement character and flag set:
// the predicted lengths must bound (UTF-8 to ECI) or equal (ECI to UTF-8) what the conversions write, and a
// successful UTF-8 to ECI conversion must convert back to the same text.

#include "eci/zueci.h"

#include "FuzzInput.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

// The ECIs whose UTF-8 round trip is exact: the engine maps every character it accepts to one byte sequence
// that decodes back to that character. Binary (899) and the ECIs with straight-through variants are left out.
bool RoundTrips(int eci) { return eci != 899 && eci != 20 && eci != 0 && eci != 1 && eci != 2; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Ormix::Fuzz::Input in(data, size);
    int eci = in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 40) : in.ConsumeIntegralInRange(-1, 1000);
    unsigned int replacement = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange<unsigned int>(0, 0x11000);
    unsigned int flags = in.ConsumeIntegralInRange<unsigned int>(0, 7);
    bool toEci = in.ConsumeBool();
    auto src = in.ConsumeRemainingBytes<unsigned char>();
    const int len = static_cast<int>(src.size());
    // never a null pointer for an empty input: the engine refuses those
    src.push_back(0);

    if (toEci) {
        int bound = 0;
        if (zueci_dest_len_eci(eci, src.data(), len, &bound) != 0) return 0;
        std::vector<unsigned char> dest(static_cast<std::size_t>(bound) + 1);
        int written = -1;
        int rc = zueci_utf8_to_eci(eci, src.data(), len, dest.data(), &written);
        if (rc >= 5) return 0;
        Check(written >= 0 && written <= bound);
        if (!RoundTrips(eci)) return 0;
        int back = 0;
        Check(zueci_dest_len_utf8(eci, dest.data(), written, 0, 0, &back) == 0);
        std::vector<unsigned char> text(static_cast<std::size_t>(back) + 1);
        int textLen = -1;
        Check(zueci_eci_to_utf8(eci, dest.data(), written, 0, 0, text.data(), &textLen) == 0);
        Check(textLen == back);
        Check(textLen == len && std::memcmp(text.data(), src.data(), static_cast<std::size_t>(len)) == 0);
    } else {
        int predicted = 0;
        int rcLen = zueci_dest_len_utf8(eci, src.data(), len, replacement, flags, &predicted);
        if (rcLen >= 5) return 0;
        std::vector<unsigned char> dest(static_cast<std::size_t>(predicted) + 1);
        int written = -1;
        int rc = zueci_eci_to_utf8(eci, src.data(), len, replacement, flags, dest.data(), &written);
        Check(rc == rcLen);
        Check(written == predicted);
    }
    return 0;
}
