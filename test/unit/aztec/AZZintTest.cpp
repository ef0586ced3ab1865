/*
 * Copyright 2026 Ormix developers
 */
// Reads the symbols that zint (Debian's zint package, an independent Aztec encoder) writes, module grid by module
// grid through its hex dump. Skipped when zint is not installed (tools/install-deps.sh installs it).
#include "aztec/AZDecoder.h"
#include "aztec/AZDetector.h"
#include "aztec/AZReader.h"

#include "BitMatrix.h"
#include "DecoderResult.h"
#include "ReaderOptions.h"
#include "ThresholdBinarizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Ormix;

namespace {

// Checks the Aztec detector and decoder against symbols drawn by zint, which runs as a child
// process. ZintGrid turns its hex dump into an image of 3 pixels per module, ReadGrid detects and
// then decodes that image, and the tests compare text, layer counts, runes, sequence data and
// flags with what zint was asked to write. The last test bends such a grid round a cylinder first.
// Each test begins by asking HaveZint, which relies on the shell returning 0 for a command that
// ran, and skips itself otherwise.
bool HaveZint() { return std::system("zint --version >/dev/null 2>&1") == 0; }

// Makes one shell word of any text without NUL bytes. Nothing is special inside single quotes
// except the quote itself, so each one closes the string, adds an escaped quote and opens it
// again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s)
{
    std::string res = "'";
    for (char c : s) res += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return res + "'";
}

// The module grid of `zint -b <symbology> --dump <options> -d <data>`; empty when zint fails.
BitMatrix ZintGrid(const std::string& options, const std::string& data, int symbology = 92)
{
    // The options stay unquoted so that the shell splits them, as "--binary --esc" needs; only the
    // data is quoted.
    std::string cmd =
        "zint -b " + std::to_string(symbology) + " --dump " + options + " -d " + Quoted(data) + " 2>/dev/null";
    // The deleter closes the pipe on every return path, and it is not called for a null pointer.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::vector<std::string> rows;
    char line[4096];
    while (std::fgets(line, sizeof(line), pipe.get())) {
        std::string bits;
        for (const char* p = line; *p; ++p) {
            // Spaces and line ends give -1 and are skipped.
            int v = *p >= '0' && *p <= '9' ? *p - '0' : *p >= 'A' && *p <= 'F' ? *p - 'A' + 10 : -1;
            // The highest bit is the leftmost module: A becomes 1010.
            if (v >= 0)
                for (int b = 3; b >= 0; --b) bits += (v >> b) & 1 ? '1' : '0';
        }
        if (!bits.empty()) rows.push_back(bits);
    }
    // Aztec symbols are square, so the number of rows is also the width. Whole hex digits can make
    // a row longer than that: 15 modules take 4 digits, or 16 bits, and the loop below drops the
    // surplus one.
    const int n = static_cast<int>(rows.size());
    if (n == 0) return {};
    BitMatrix res(n + 4, n + 4); // with a quiet zone of 2 modules
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n && x < static_cast<int>(rows[y].size()); ++x)
            if (rows[y][x] == '1') res.set(x + 2, y + 2);
    // A 15x15 symbol becomes 19x19 with its quiet zone and 57x57 pixels here. CurvedLabel depends
    // on this factor of 3.
    return Inflate(std::move(res), 3 * (n + 4), 3 * (n + 4), 0);
}

// When detection fails, decoded keeps its default value, so tests should check detection first to
// get a clear failure.
struct Read
{
    Aztec::DetectorResult detection;
    DecoderResult decoded;
};

Read ReadGrid(const BitMatrix& image, bool pure = true)
{
    Read res;
    res.detection = Aztec::Detect(image, pure, false);
    if (res.detection.isValid()) res.decoded = Aztec::Decode(res.detection);
    return res;
}

} // namespace

TEST(AZZintTest, Contents)
{
    if (!HaveZint()) GTEST_SKIP() << "zint is not installed";
    struct Case
    {
        const char* options;
        std::string data;
        std::string text; // HumanReadable
    } cases[] = {
        {"", "Hello, World! 0123456789", "Hello, World! 0123456789"},
        {"", "12345678901234567890123456789012345678901234567890",
         "12345678901234567890123456789012345678901234567890"},
        {"", "mixed CASE text with punctuation: ;<=>?@[\\]^_`{|}~ and\r\nlines",
         "mixed CASE text with punctuation: ;<=>?@[\\]^_`{|}~ and\r\nlines"},
        {"",
         "Gr\xC3\xBC\xC3\x9F"
         "e aus K\xC3\xB6ln, \xC2\xA3 5",
         "Gr\xC3\xBC\xC3\x9F"
         "e aus K\xC3\xB6ln, \xC2\xA3 5"}, // Latin-1 bytes
        {"--eci=26", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 \xE4\xB8\xAD\xE6\x96\x87",
         "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 \xE4\xB8\xAD\xE6\x96\x87"},
        {"--eci=7", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {"--gs1", "[01]09501101530003[17]140704[10]AB-123", "(01)09501101530003(17)140704(10)AB-123"},
        {"", std::string(300, 'x') + "0123", std::string(300, 'x') + "0123"},
    };
    for (const auto& c : cases) {
        auto r = ReadGrid(ZintGrid(c.options, c.data));
        ASSERT_TRUE(r.detection.isValid()) << c.data;
        EXPECT_FALSE(r.decoded.error()) << c.data << ": " << ToString(r.decoded.error());
        // The human-readable mode matters for the GS1 case, where the application identifiers come
        // back in round brackets.
        EXPECT_EQ(r.decoded.content().text(TextMode::HumanReadable), c.text) << c.options << " " << c.data;
    }

    // binary: every byte value
    std::string bytes, escaped;
    // An escape such as \xFF takes 4 characters and the terminator.
    char buf[8];
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
        // The bytes go to zint as written-out escapes, because a command-line argument cannot
        // contain the NUL byte.
        std::snprintf(buf, sizeof(buf), "\\x%02X", i);
        escaped += buf;
    }
    auto r = ReadGrid(ZintGrid("--binary --esc", escaped));
    ASSERT_TRUE(r.detection.isValid());
    // Compares the raw bytes, which keeps character set conversion out of the test.
    EXPECT_EQ(std::string(r.decoded.content().bytes.begin(), r.decoded.content().bytes.end()), bytes);
}

TEST(AZZintTest, EveryLayerCount)
{
    if (!HaveZint()) GTEST_SKIP() << "zint is not installed";
    // --vers 1..4: compact with 1..4 layers, 5..36: full with 1..32 layers
    for (int vers = 1; vers <= 36; ++vers) {
        const bool compact = vers <= 4;
        // Version 7, for example, is a full symbol with 3 layers.
        const int layers = compact ? vers : vers - 4;
        auto r = ReadGrid(ZintGrid("--vers=" + std::to_string(vers), "Layer " + std::to_string(vers)));
        ASSERT_TRUE(r.detection.isValid()) << vers;
        EXPECT_EQ(r.detection.isCompact(), compact) << vers;
        EXPECT_EQ(r.detection.layerCount(), layers) << vers;
        EXPECT_EQ(r.decoded.content().text(TextMode::Plain), "Layer " + std::to_string(vers)) << vers;
    }
    // every error-correction level
    for (int secure = 1; secure <= 4; ++secure) {
        auto r = ReadGrid(ZintGrid("--secure=" + std::to_string(secure), "error correction level"));
        EXPECT_EQ(r.decoded.content().text(TextMode::Plain), "error correction level") << secure;
    }
}

TEST(AZZintTest, RunesSequencesReaderInit)
{
    if (!HaveZint()) GTEST_SKIP() << "zint is not installed";
    // Covers both ends of the rune range, 0 and 255, and values with one, two and three digits.
    for (int value : {0, 5, 99, 128, 255}) {
        auto r = ReadGrid(ZintGrid("", std::to_string(value), 128));
        ASSERT_TRUE(r.detection.isValid()) << value;
        // A layer count of 0 marks a rune, whose value comes from the detection.
        EXPECT_EQ(r.detection.layerCount(), 0);
        EXPECT_EQ(r.detection.runeCode(), value);
        char expected[4];
        // A rune reads as three digits, so 5 is expected as "005".
        std::snprintf(expected, sizeof(expected), "%03d", value);
        EXPECT_EQ(r.decoded.content().text(TextMode::Plain), expected);
        EXPECT_EQ(r.decoded.content().symbology.toString(), "]zC");
    }

    auto r = ReadGrid(ZintGrid("--structapp=2,3,SEQ7", "second part"));
    EXPECT_EQ(r.decoded.content().text(TextMode::Plain), "second part");
    // zint counts symbols from 1 and the sequence index from 0, so symbol 2 of 3 has index 1.
    EXPECT_EQ(r.decoded.sequence().index, 1);
    EXPECT_EQ(r.decoded.sequence().count, 3);
    EXPECT_EQ(r.decoded.sequence().id, "SEQ7");
    EXPECT_EQ(r.decoded.content().symbology.toString(), "]z6");

    r = ReadGrid(ZintGrid("--structapp=1,2", "first"));
    EXPECT_EQ(r.decoded.content().text(TextMode::Plain), "first");
    EXPECT_EQ(r.decoded.sequence().index, 0);
    EXPECT_EQ(r.decoded.sequence().count, 2);

    // Two lengths, so that the flag is checked on a small and on a larger symbol.
    for (const std::string& text : {std::string("init"), std::string(120, 'I')}) {
        r = ReadGrid(ZintGrid("--init", text));
        EXPECT_TRUE(r.detection.readerInit()) << text;
        EXPECT_EQ(r.decoded.content().text(TextMode::Plain), text);
    }
}

TEST(AZZintTest, CurvedLabel)
{
    if (!HaveZint()) GTEST_SKIP() << "zint is not installed";
    // A full symbol on a cylinder, seen from the front: the modules shrink towards the left and right edges, which
    // the bull's-eye geometry alone extrapolates wrongly.
    const std::string text = "curved label " + std::string(150, 'c');
    BitMatrix grid = ZintGrid("", text);
    ASSERT_FALSE(grid.empty());
    const int modules = grid.width() / 3;  // ZintGrid draws 3 pixels per module, quiet zone included
    const double scale = 6, halfArc = 0.6; // pixels per module at the centre, half the label's angle (radians)
    // Half the label's width is an arc of radius * halfArc pixels. With 50 modules that is 150
    // pixels, so the radius is 250.
    const double radius = modules * scale / 2 / halfArc;
    // From the front the arc appears as its chord: for a radius of 250 that is 282 pixels, plus a
    // white border of 10 on each side. The height is not foreshortened.
    const int width = static_cast<int>(2 * radius * std::sin(halfArc)) + 20,
              height = static_cast<int>(modules * scale) + 20;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height), 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // u is the sine of the angle at which this pixel's centre meets the cylinder.
            double u = (x + 0.5 - width / 2.0) / radius;
            // Such a pixel misses the cylinder, and asin has no value beyond 1.
            if (std::abs(u) >= 1) continue;
            // Goes back from the picture to the flat label: the angle times the radius is the
            // distance along the surface. At the edges a module is only 6 * cos(0.6), about 5
            // pixels, wide.
            double mx = (radius * std::asin(u)) / scale + modules / 2.0,
                   my = (y + 0.5 - height / 2.0) / scale + modules / 2.0;
            if (mx >= 0 && my >= 0 && mx < modules && my < modules &&
                grid.get(static_cast<int>(3 * mx), static_cast<int>(3 * my)))
                pixels[static_cast<std::size_t>(y * width + x)] = 0;
        }
    ThresholdBinarizer image(ImageView(pixels.data(), width, height, ImageFormat::Lum));

    // the bull's-eye alone does not place the outer modules well enough
    auto detection = Aztec::Detect(*image.getBitMatrix(), false, true);
    // The symbol is found but fails error correction, which proves that the image is hard enough
    // for the check below to mean something.
    ASSERT_TRUE(detection.isValid());
    EXPECT_EQ(Aztec::Decode(detection).error().type(), Error::Checksum);

    ReaderOptions opts;
    // The reader must manage the same image with default options.
    auto r = Aztec::Reader(opts).decode(image);
    EXPECT_FALSE(r.error()) << ToString(r.error());
    EXPECT_EQ(r.text(), text);
}
