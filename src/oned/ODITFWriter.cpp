/*
 * Copyright 2026 Ormix developers
 */
#include "ODITFWriter.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace Ormix::OneD {

namespace {

constexpr std::array<int, 4> START_PATTERN = {1, 1, 1, 1};
constexpr std::array<int, 3> END_PATTERN = {3, 1, 1};
// the five element widths (narrow 1, wide 3) of each digit
constexpr std::array<std::array<int, 5>, 10> PATTERNS = {{
    {1, 1, 3, 3, 1}, // 0
    {3, 1, 1, 1, 3}, // 1
    {1, 3, 1, 1, 3}, // 2
    {3, 3, 1, 1, 1}, // 3
    {1, 1, 3, 1, 3}, // 4
    {3, 1, 3, 1, 1}, // 5
    {1, 3, 3, 1, 1}, // 6
    {1, 1, 1, 3, 3}, // 7
    {3, 1, 1, 3, 1}, // 8
    {1, 3, 1, 3, 1}, // 9
}};

} // namespace

// Checks the text first, because the loop indexes PATTERNS with each character and reads digits
// two at a time, then appends start, pairs and stop in order into one module row for rendering.
BitMatrix ITFWriter::encode(const std::wstring& contents, int width, int height) const
{
    if (contents.empty()) throw std::invalid_argument("Found empty contents");
    if (contents.size() % 2 != 0) throw std::invalid_argument("The length of the input should be even");
    if (contents.size() > 80) throw std::invalid_argument("Requested contents should be less than 80 digits long");
    for (wchar_t c : contents)
        if (c < '0' || c > '9') throw std::invalid_argument("Contents should contain only digits: 0-9");

    // A digit has three narrow and two wide elements, 3 + 2 * 3 = 9 modules; start (4) and stop
    // (5) add the other 9, so "12" takes 27.
    std::vector<bool> row(9 * contents.size() + 9);
    int pos = WriterHelper::AppendPattern(row, 0, START_PATTERN, true);
    for (std::size_t i = 0; i < contents.size(); i += 2) {
        // the first digit in the bars, the second in the spaces between them
        const auto& bars = PATTERNS[contents[i] - '0'];
        const auto& spaces = PATTERNS[contents[i + 1] - '0'];
        std::array<int, 10> pair{};
        // For "12" the pair becomes 3 1 1 3 1 1 1 1 3 3.
        for (int j = 0; j < 5; ++j) pair[2 * j] = bars[j], pair[2 * j + 1] = spaces[j];
        // Start and pairs have an even number of elements and so end in a space, which lets the
        // next pattern begin with a bar.
        pos += WriterHelper::AppendPattern(row, pos, pair, true);
    }
    WriterHelper::AppendPattern(row, pos, END_PATTERN, true);
    return WriterHelper::RenderResult(row, width, height, sidesMargin());
}

} // namespace Ormix::OneD
