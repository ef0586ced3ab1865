/*
 * Copyright 2026 Ormix developers
 */
// Every writer through MultiFormatWriter: arbitrary UTF-8 or wide text (ill-formed included), character set,
// error-correction level, margin and size. Refusals are std::invalid_argument; anything else is a finding.

#include "BarcodeFormat.h"
#include "BitMatrix.h"
#include "CharacterSet.h"
#include "MultiFormatWriter.h"

#include "FuzzInput.h"

#include <cstdint>
#include <stdexcept>
#include <string>

using namespace Ormix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Ormix::Fuzz::Input in(data, size);
    auto format = static_cast<BarcodeFormat>(1u << in.ConsumeIntegralInRange(0, 20));
    MultiFormatWriter writer(format);
    writer.setEncoding(
        static_cast<CharacterSet>(in.ConsumeIntegralInRange<int>(0, static_cast<int>(CharacterSet::CharsetCount) - 1)));
    writer.setEccLevel(in.ConsumeIntegralInRange(-2, 10));
    writer.setMargin(in.ConsumeIntegralInRange(-2, 40));
    int width = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange(-10, 1200);
    int height = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange(-10, 1200);
    bool wide = in.ConsumeBool();
    try {
        BitMatrix bits;
        if (wide) {
            std::wstring text;
            while (in.remaining_bytes() > 0)
                text.push_back(static_cast<wchar_t>(in.ConsumeBool() ? in.ConsumeIntegral<std::uint8_t>()
                                                                     : in.ConsumeIntegralInRange(0, 0x10FFFF + 2)));
            bits = writer.encode(text, width, height);
        } else {
            bits = writer.encode(in.ConsumeRemainingBytesAsString(), width, height);
        }
        // the size is the writer's: most give at least width x height, PDF417 fits its rows within it
        volatile int cells = bits.width() * bits.height();
        (void)cells;
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
