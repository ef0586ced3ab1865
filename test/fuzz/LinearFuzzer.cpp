/*
 * Copyright 2026 Ormix developers
 */
// Linear codes: every row decoder of the reader table on arbitrary run-length rows (several rows in sequence,
// so that the decoders that collect rows keep their state), and the row-scanning frame on images made of
// arbitrary rows.

#include "FuzzSupport.h"
#include "PatternRow.h"
#include "oned/ODRowReader.h"

#include <algorithm>
#include <memory>
#include <numeric>

using namespace Ormix;

namespace {

// A run-length row: a leading white run (may be empty), then runs of 1 to 256 pixels from the input bytes,
// closed by a white run so that the row has an odd number of elements.
PatternRow ConsumeRow(Fuzz::Input& in)
{
    PatternRow row;
    row.push_back(in.ConsumeIntegral<std::uint8_t>());
    int runs = in.ConsumeIntegralInRange(0, 200);
    for (int i = 0; i < runs && in.remaining_bytes() > 0; ++i) row.push_back(1 + in.ConsumeIntegral<std::uint8_t>());
    if (row.size() % 2 == 0) row.push_back(in.ConsumeIntegral<std::uint8_t>());
    return row;
}

void RowDecoders(Fuzz::Input& in)
{
    auto opts = Fuzz::ConsumeOptions(in, BarcodeFormat::LinearCodes);
    std::vector<std::unique_ptr<OneD::RowReader>> readers;
    for (const auto& row : ReaderTable())
        if (row.createRowReader) readers.push_back(row.createRowReader(opts));
    std::vector<std::unique_ptr<OneD::RowReader::DecodingState>> states(readers.size());

    int rows = in.ConsumeIntegralInRange(1, 8);
    for (int rowNumber = 0; rowNumber < rows && in.remaining_bytes() > 0; ++rowNumber) {
        PatternRow bars = ConsumeRow(in);
        for (bool reversed : {false, true}) {
            if (reversed) std::reverse(bars.begin(), bars.end());
            for (std::size_t r = 0; r < readers.size(); ++r) {
                // the frame's thorough loop: it ends only if no decoder moves the view back
                PatternView next(bars);
                do {
                    const auto* start = next.data();
                    Fuzz::Touch(readers[r]->decodePattern(rowNumber, next, states[r]));
                    if (next.isValid() && next.data() < start) __builtin_trap();
                    next.advance(2 - (next.barIndex() % 2));
                    next.extendToRowEnd();
                } while (next.size());
            }
        }
    }
}

// An image of arbitrary run-length rows, each repeated a few times, read by the linear frame.
void Frame(Fuzz::Input& in)
{
    auto opts = Fuzz::ConsumeOptions(in, BarcodeFormat::LinearCodes);
    int width = in.ConsumeIntegralInRange(1, 1024);
    std::vector<PatternRow> rows;
    int count = in.ConsumeIntegralInRange(1, 6);
    std::vector<int> repeats;
    for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
        repeats.push_back(in.ConsumeIntegralInRange(1, 16));
        rows.push_back(ConsumeRow(in));
    }
    if (rows.empty()) return;
    BitMatrix image(width, std::max(1, static_cast<int>(std::accumulate(repeats.begin(), repeats.end(), 0))));
    int y = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int k = 0; k < repeats[i]; ++k, ++y) {
            int x = 0;
            for (std::size_t j = 0; j < rows[i].size() && x < width; ++j)
                for (int n = 0; n < rows[i][j] && x < width; ++n, ++x)
                    if (j % 2) image.set(x, y);
        }
    Fuzz::ReadWithFamily(ReaderFamily::Linear, image, opts);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Ormix::Fuzz::Input in(data, size);
    if (in.ConsumeBool())
        RowDecoders(in);
    else
        Frame(in);
    return 0;
}
