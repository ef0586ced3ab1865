/*
 * Copyright 2026 Ormix developers
 */
#include "BitMatrixIO.h"

#include <fstream>
#include <sstream>

namespace Ormix {

// Converts bit matrices to text art, block characters, SVG and a binary grey map, and parses text
// art back into a matrix. The writers take the matrix by const reference and emit it row by row
// from the top. ParseBitMatrix reads back what the character version of ToString writes, provided
// expectSpace equals the addSpace used, C string quoting is off and the two cell characters
// differ. The functions share no state, so they can be called in any order.
std::string ToString(const BitMatrix& matrix, char one, char zero, bool addSpace, bool printAsCString)
{
    std::string result;
    // A quoted row costs five extra characters: opening quote, backslash, n, closing quote and
    // newline. A 3 x 2 matrix with spaces and quotes therefore reserves 2 * 6 + 2 * 5 = 22.
    result.reserve(static_cast<std::size_t>(addSpace ? 2 : 1) * matrix.cellCount() +
                   static_cast<std::size_t>(matrix.height()) * (printAsCString ? 5 : 1));
    for (int y = 0; y < matrix.height(); ++y) {
        const auto* row = matrix.row(y);
        if (printAsCString) result += '"';
        for (int x = 0; x < matrix.width(); ++x) {
            result += row[x] ? one : zero;
            if (addSpace) result += ' ';
        }
        if (printAsCString) result += "\\n\"";
        result += '\n';
    }
    return result;
}

std::string ToString(const BitMatrix& matrix, bool inverted)
{
    // Indexed by top + 2 * bottom: space, upper half block, lower half block, full block.
    static constexpr const char* blocks[] = {" ", "\u2580", "\u2584", "\u2588"};
    const int w = matrix.width(), h = matrix.height();
    std::string result;
    for (int y = 0; y < h; y += 2) {
        const auto* top = matrix.row(y);
        const auto* bottom = y + 1 < h ? matrix.row(y + 1) : nullptr;
        for (int x = 0; x < w; ++x) {
            bool tp = (top[x] != 0) != inverted;
            // A missing bottom row stays blank even when inverted, so the last line of an
            // odd-height matrix uses only upper halves; a one-row matrix copies the top instead.
            bool bt = (h == 1 && tp) || (bottom && ((bottom[x] != 0) != inverted));
            result += blocks[tp + 2 * bt];
        }
        result += '\n';
    }
    return result;
}

std::string ToSVG(const BitMatrix& matrix)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 " << matrix.width() << " "
        << matrix.height() << "\" stroke=\"none\">\n"
        << "<path d=\"";
    for (int y = 0; y < matrix.height(); ++y) {
        const auto* row = matrix.row(y);
        for (int x = 0; x < matrix.width(); ++x)
            if (row[x]) out << "M" << x << "," << y << "h1v1h-1z";
    }
    out << "\"/>\n</svg>";
    return out.str();
}

BitMatrix ParseBitMatrix(std::string_view str, char one, bool expectSpace)
{
    const auto lineLength = str.find('\n');
    if (lineLength == std::string_view::npos) return {};

    const std::size_t step = expectSpace ? 2 : 1;
    // Height counts newline-terminated lines: "X \nX " has 5 characters and a line length of 2, so
    // 5 / 3 gives one row and the unterminated second line is dropped.
    const std::size_t width = lineLength / step, height = str.size() / (lineLength + 1);
    BitMatrix res(static_cast<int>(width), static_cast<int>(height));
    for (std::size_t y = 0; y < height; ++y) {
        auto* row = res.row(static_cast<int>(y));
        // Line starts are computed from the first line's length, not searched for, so one line of
        // another length shifts every row after it.
        const auto* line = str.data() + y * (lineLength + 1);
        for (std::size_t x = 0; x < width; ++x) row[x] = line[x * step] == one ? BitMatrix::SET_V : BitMatrix::UNSET_V;
    }
    return res;
}

bool SaveAsPBM(const BitMatrix& matrix, const std::string& filename, int quietZone)
{
    // Output size 0 x 0: scale 1, only the quiet zone is added.
    auto out = ToMatrix<std::uint8_t>(Inflate(matrix.copy(), 0, 0, quietZone), 0, 0xff);
    std::ofstream file(filename, std::ios::binary);
    if (!file) return false;
    file << "P5\n" << out.width() << ' ' << out.height() << "\n255\n";
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Closing flushes the buffer, so a write error that surfaces only then still reaches the check
    // below.
    file.close();
    return !file.fail();
}

} // namespace Ormix
