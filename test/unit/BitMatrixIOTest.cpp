/*
 * Checks the conversions of a bit matrix to text, half-block characters, SVG and a binary grey
 * image, plus parsing text back. Expected outputs are spelled out in full, so a change to spacing,
 * line ends or headers fails here. The image test writes to one temporary file repeatedly and
 * compares its raw bytes.
 */
#include "BitMatrixIO.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using namespace Ormix;

namespace {

std::string ReadFile(const std::string& name)
{
    // Binary mode keeps line ends and pixel bytes untranslated; a file that fails to open reads as
    // an empty string.
    std::ifstream f(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string TempName(const char* tag) { return testing::TempDir() + "ormix_" + tag + "_test.pgm"; }

} // namespace

TEST(BitMatrixIOTest, TextArt)
{
    BitMatrix m(2, 1);
    m.set(0, 0);
    // Each cell is followed by a space, so two cells take four characters.
    EXPECT_EQ(ToString(m, 'X', ' ', true, false), "X   \n");
    EXPECT_EQ(ToString(m, 'X', '.', false, false), "X.\n");
    EXPECT_EQ(ToString(m, '1', '0', false, true), "\"10\\n\"\n");
    EXPECT_EQ(ToString(m, 'X'), "X   \n");
    EXPECT_EQ(ToString(BitMatrix(), 'X'), "");
}

TEST(BitMatrixIOTest, Blocks)
{
    BitMatrix col(1, 3);
    col.setRegion(0, 0, 1, 3);
    // One character covers two rows: rows 0 and 1 give a full block, and row 2, with no partner,
    // an upper half.
    EXPECT_EQ(ToString(col), "\u2588\n\u2580\n");
    EXPECT_EQ(ToString(col, true), " \n \n");

    BitMatrix row(3, 1);
    row.set(1, 0);
    EXPECT_EQ(ToString(row), " \u2588 \n"); // one row: set cells are full blocks
    EXPECT_EQ(ToString(row, true), "\u2588 \u2588\n");

    BitMatrix two(2, 2);
    two.set(0, 1);
    two.set(1, 0);
    EXPECT_EQ(ToString(two), "\u2584\u2580\n");
}

TEST(BitMatrixIOTest, Svg)
{
    BitMatrix m(3, 2);
    m.set(1, 0);
    m.set(0, 1);
    EXPECT_EQ(ToSVG(m),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 3 2\" stroke=\"none\">\n"
              "<path d=\"M1,0h1v1h-1zM0,1h1v1h-1z\"/>\n</svg>");
}

TEST(BitMatrixIOTest, ParseRoundTrip)
{
    BitMatrix m(5, 4);
    m.set(0, 0);
    m.set(4, 1);
    m.setRegion(1, 2, 3, 2);
    EXPECT_EQ(ParseBitMatrix(ToString(m, 'X', ' ', true, false), 'X', true), m);
    EXPECT_EQ(ParseBitMatrix(ToString(m, '#', '.', false, false), '#', false), m);
    // Rows are delimited by newlines, so text without one parses to an empty matrix.
    EXPECT_EQ(ParseBitMatrix("XX X"), BitMatrix()); // no newline
    auto p = ParseBitMatrix("X.\n.X\n", 'X', false);
    EXPECT_EQ(p.width(), 2);
    EXPECT_EQ(p.height(), 2);
    EXPECT_TRUE(p.get(1, 1));
    EXPECT_FALSE(p.get(0, 1));
}

TEST(BitMatrixIOTest, SaveAsPBM)
{
    BitMatrix m(2, 1);
    m.set(1, 0);
    const auto name = TempName("pbm");
    EXPECT_TRUE(SaveAsPBM(m, name, 1));
    const std::string header = "P5\n4 3\n255\n";
    std::string pixels(12, '\xff');
    // The border of 1 makes the image 4 x 3 and moves cell (1, 0) to (2, 1), index 1 * 4 + 2; set
    // cells are 0, the rest 255.
    pixels[4 + 2] = '\0';
    EXPECT_EQ(ReadFile(name), header + pixels);

    SaveAsPBM(BitMatrix(), name);
    // The earlier 23-byte file must be truncated for these 11 bytes to match.
    EXPECT_EQ(ReadFile(name), "P5\n0 0\n255\n");
    SaveAsPBM(BitMatrix(), name, 2);
    EXPECT_EQ(ReadFile(name), "P5\n4 4\n255\n" + std::string(16, '\xff'));
    std::remove(name.c_str());

    // A file that cannot be opened or written is reported.
    EXPECT_FALSE(SaveAsPBM(m, testing::TempDir() + "no/such/dir/x.pgm"));
    // On Linux this device opens but rejects writes with a disk-full error, which may surface only
    // when buffered output is flushed.
    EXPECT_FALSE(SaveAsPBM(m, "/dev/full"));
}
