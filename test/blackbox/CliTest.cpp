// Tests of the command-line tool's parts: image decoding (PNG, JPEG, PNM and broken files), JSON strings and the
// exit statuses of `ormix read`.
#include "ImageLoader.h"
#include "Json.h"
#include "ReadCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include <unistd.h>

using namespace Ormix;
using namespace Ormix::Cli;

namespace {

const std::string Source = ORMIX_SOURCE_DIR;

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FirstJpeg()
{
    for (const auto& e : std::filesystem::recursive_directory_iterator(Source + "/test/blackbox"))
        if (e.path().extension() == ".jpg") return e.path().string();
    return {};
}

// The start of a PNG file declaring a grey image of width x height (signature, IHDR, start of an IDAT chunk).
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height)
{
    auto crc = [](const std::uint8_t* p, std::size_t n) {
        std::uint32_t c = 0xFFFFFFFF;
        for (std::size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
        }
        return ~c;
    };
    auto be32 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
        for (int i = 3; i >= 0; --i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    };
    std::vector<std::uint8_t> res = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    be32(res, width);
    be32(res, height);
    res.insert(res.end(), {8, 0, 0, 0, 0});
    be32(res, crc(res.data() + 12, 17));
    res.insert(res.end(), {0, 0, 0, 10, 'I', 'D', 'A', 'T'});
    return res;
}

} // namespace

TEST(CliTest, DecodePnm)
{
    struct Case
    {
        std::string data;
        int width, height;
        ImageFormat format;
        std::vector<std::uint8_t> pixels;
    } cases[] = {
        {"P1\n# comment\n3 1\n1 0 1\n", 3, 1, ImageFormat::Lum, {0, 255, 0}},
        {"P1 3 1 101", 3, 1, ImageFormat::Lum, {0, 255, 0}}, // bits without separators
        {"P2\n2 1\n15\n0 15\n", 2, 1, ImageFormat::Lum, {0, 255}},
        {"P3\n1 1\n255\n1 2 3\n", 1, 1, ImageFormat::RGB, {1, 2, 3}},
        {std::string("P4\n9 1\n\xA0\x80", 9), 9, 1, ImageFormat::Lum, {0, 255, 0, 255, 255, 255, 255, 255, 0}},
        {std::string("P5\n2 1\n255\n\x10\x20", 13), 2, 1, ImageFormat::Lum, {0x10, 0x20}},
        {std::string("P5\n1 1\n65535\n\xFF\xFF", 15), 1, 1, ImageFormat::Lum, {255}},
        {std::string("P6\n1 1\n255\n\x01\x02\x03", 14), 1, 1, ImageFormat::RGB, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.substr(0, 2));
        LoadedImage img;
        std::string error;
        ASSERT_TRUE(DecodeImage(Bytes(c.data), img, error)) << error;
        EXPECT_EQ(img.width, c.width);
        EXPECT_EQ(img.height, c.height);
        EXPECT_EQ(img.format, c.format);
        EXPECT_EQ(img.pixels, c.pixels);
    }
}

TEST(CliTest, BrokenInputs)
{
    auto png = FileBytes(Source + "/samples/ean13.png");
    auto jpeg = FileBytes(FirstJpeg());
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpeg.empty());
    auto truncatedPng = std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2);
    auto truncatedJpeg = std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2);
    auto corruptPng = png;
    corruptPng[png.size() / 2] ^= 0xFF;

    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> data;
        std::string error;
    } cases[] = {
        {"empty", {}, "empty file"},
        {"text", Bytes("hello world\n"), "not a PNG, JPEG or PNM image"},
        {"truncated PNG", truncatedPng, "truncated PNG"},
        {"corrupt PNG", corruptPng, "corrupt PNG: IDAT: incorrect data check"},
        {"truncated JPEG", truncatedJpeg, "truncated JPEG"},
        {"truncated PNM header", Bytes("P5\n10"), "truncated PNM header"},
        {"bad PNM header", Bytes("P5\n10 x\n255\n"), "corrupt PNM header"},
        {"PNM maxval 0", Bytes("P5\n1 1\n0\n\x01"), "corrupt PNM header: maxval 0"},
        {"truncated PNM data", Bytes("P5\n10 10\n255\nabc"), "truncated PNM"},
        {"PNM wider than 65535", Bytes("P5\n65536 1\n255\n"),
         "image size 65536x1 exceeds the maximum of 65535 pixels per side"},
        {"PNM beyond memory", Bytes("P6\n60000 60000\n255\n"), "image size 60000x60000 needs too much memory"},
        {"PNM without pixels", Bytes("P5\n0 5\n255\n"), "image has no pixels"},
        {"PNG wider than 65535", PngHeader(70000, 10),
         "image size 70000x10 exceeds the maximum of 65535 pixels per side"},
        {"PNG beyond memory", PngHeader(60000, 60000), "image size 60000x60000 needs too much memory"},
        {"PNG header alone", PngHeader(40000, 40000), "truncated PNG"},
        // a few hundred bytes of progressive JPEG declaring 11000 x 11000 pixels: libjpeg would keep 700 MB of
        // coefficients for it
        {"progressive JPEG of a huge size",
         FileBytes(Source + "/test/fuzz/regressions/image_loader/progressive-11000x11000.jpg"), "truncated JPEG"},
        {"grey progressive JPEG of a huge size",
         FileBytes(Source + "/test/fuzz/regressions/image_loader/progressive-grey-11000x11000.jpg"), "truncated JPEG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedImage img;
        std::string error;
        // the memory checks behind the pixel limit, which is tested on its own
        EXPECT_FALSE(DecodeImage(c.data, img, error, std::numeric_limits<std::uint64_t>::max()));
        EXPECT_EQ(error, c.error);
        if (c.data.size() < 100 || std::string_view(c.name).ends_with("huge size")) {
            EXPECT_EQ(img.pixels.capacity(), 0u) << "pixel memory for a header alone";
        }
    }
    // a PNM header without its pixels is refused before the pixel memory is allocated
    for (const char* header : {"P5\n4000 4000\n65535\n", "P3\n4000 4000\n255\n1 2 3", "P4\n4000 4000\n\xFF"}) {
        SCOPED_TRACE(header);
        LoadedImage img;
        std::string error;
        EXPECT_FALSE(DecodeImage(Bytes(header), img, error));
        EXPECT_EQ(error, "truncated PNM");
        EXPECT_EQ(img.pixels.capacity(), 0u);
    }
    LoadedImage img;
    std::string error;
    EXPECT_TRUE(DecodeImage(png, img, error));
    EXPECT_TRUE(DecodeImage(jpeg, img, error));
}

TEST(CliTest, JsonString)
{
    EXPECT_EQ(JsonString("plain"), "\"plain\"");
    EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(JsonString(std::string("\n\t\x1d\x7f\0", 5)), "\"\\n\\t\\u001d\\u007f\\u0000\"");
    EXPECT_EQ(JsonString("gr\xC3\xBC\xC3\x9F"), "\"gr\xC3\xBC\xC3\x9F\""); // valid UTF-8 kept
    EXPECT_EQ(JsonString("\xF0\x9F\x98\x80"), "\"\xF0\x9F\x98\x80\"");     // 4-byte sequence kept
    EXPECT_EQ(JsonString("a\xFF"
                         "b"),
              "\"a\xEF\xBF\xBD"
              "b\"");                                                                  // stray byte replaced
    EXPECT_EQ(JsonString("\xC3"), "\"\xEF\xBF\xBD\"");                                 // cut sequence replaced
    EXPECT_EQ(JsonString("\xED\xA0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""); // surrogate replaced
}

TEST(CliTest, ReadExitStatus)
{
    // A name of this process's own, so that test runs at the same time do not write over each other's file.
    auto blank =
        (std::filesystem::temp_directory_path() / ("ormix-cli-test-blank-" + std::to_string(::getpid()) + ".pgm"))
            .string();
    {
        std::ofstream out(blank, std::ios::binary);
        out << "P5\n64 64\n255\n" << std::string(64 * 64, '\xFF');
    }
    struct Case
    {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{}, ExitUsageError},
        {{"--frobnicate", blank}, ExitUsageError},
        {{"--binarizer", "fancy", blank}, ExitUsageError},
        {{"--max-symbols", "256", blank}, ExitUsageError},
        {{"--min-line-matches", "0", blank}, ExitUsageError},
        {{"--formats", "EAN-14", blank}, ExitUsageError},
        {{"--json=yes", blank}, ExitUsageError},
        {{"--text-mode"}, ExitUsageError},
        {{"--downscale-factor", "5", blank}, ExitUsageError},
        {{"--downscale-factor", "2", blank}, ExitNotFound},
        {{"--downscale-limit", "65536", blank}, ExitUsageError},
        {{"--no-code39-full-ascii=1", blank}, ExitUsageError},
        {{blank}, ExitNotFound},
        {{Source + "/samples/code128.png"}, ExitFound},
        {{"--formats", "EAN-13", Source + "/samples/code128.png"}, ExitNotFound},
        {{"--json", "--text-mode=hex", Source + "/samples/code128.png", blank}, ExitFound},
        {{Source + "/samples/no-such-file.png", Source + "/samples/code128.png"}, ExitUsageError},
        {{"--help"}, ExitFound},
        {{"--version"}, ExitFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(RunReadCommand(c.args), c.status);
    }
    std::filesystem::remove(blank);
}

TEST(CliTest, ReadCode39FullAsciiOption)
{
    // the symbol holds "+G+O+L+FP", full ASCII for "golfP"
    const auto file = Source + "/test/blackbox/Code39/clean/code39-clean-005.png";
    for (bool fullAscii : {true, false}) {
        std::vector<std::string> args = {"--formats", "Code39", file};
        if (!fullAscii) args.insert(args.begin(), "--no-code39-full-ascii");
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunReadCommand(args), ExitFound);
        auto out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(fullAscii ? ": golfP" : ": +G+O+L+FP"), std::string::npos) << out;
    }
}

TEST(CliTest, ReadStreamStopsAtTheLimit)
{
    std::vector<std::uint8_t> data;
    std::istringstream ten("0123456789");
    EXPECT_TRUE(ReadStream(ten, data, 10));
    EXPECT_EQ(std::string(data.begin(), data.end()), "0123456789");
    std::istringstream tooLong("0123456789");
    EXPECT_FALSE(ReadStream(tooLong, data, 9));
    std::istringstream empty;
    EXPECT_TRUE(ReadStream(empty, data, 0));
    EXPECT_TRUE(data.empty());
    // an endless device ends the read at the limit instead of exhausting memory
    std::ifstream zero("/dev/zero", std::ios::binary);
    ASSERT_TRUE(zero);
    EXPECT_FALSE(ReadStream(zero, data, 3 << 20));
    EXPECT_LE(data.size(), (3u << 20) + (1u << 20));
}

namespace {

const std::string Fixtures = Source + "/test/blackbox/fixtures/";

// Runs `ormix read` and returns its exit status and standard output.
std::pair<int, std::string> Read(const std::vector<std::string>& args)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = RunReadCommand(args);
    auto err = testing::internal::GetCapturedStderr();
    return {status, testing::internal::GetCapturedStdout() + err};
}

} // namespace

TEST(CliTest, TransparentAndCmykImages)
{
    // a transparent black background (what many web tools write) is composited onto white
    LoadedImage img;
    std::string error;
    ASSERT_TRUE(LoadImage(Fixtures + "qr-alpha.png", img, error)) << error;
    ASSERT_EQ(img.format, ImageFormat::RGBA);
    EXPECT_EQ(std::vector<std::uint8_t>(img.pixels.begin(), img.pixels.begin() + 4),
              (std::vector<std::uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(Read({Fixtures + "qr-alpha.png"}),
              std::pair(int(ExitFound), std::string("QRCode: transparent background\n")));
    // an Adobe CMYK JPEG is converted to RGB
    ASSERT_TRUE(LoadImage(Fixtures + "ean-cmyk.jpg", img, error)) << error;
    EXPECT_EQ(img.format, ImageFormat::RGB);
    EXPECT_EQ(Read({Fixtures + "ean-cmyk.jpg"}), std::pair(int(ExitFound), std::string("EAN-13: 4006381333931\n")));
}

TEST(CliTest, PixelLimit)
{
    // a header declaring 60000 x 30000 pixels is refused before anything is decoded, naming the limit
    LoadedImage img;
    std::string error;
    EXPECT_FALSE(DecodeImage(PngHeader(60000, 30000), img, error));
    EXPECT_EQ(error, "image size 60000x30000 exceeds the limit of 134217728 pixels (see --max-pixels)");
    // a raised limit lets it through to the next check (this header has no pixel data)
    EXPECT_FALSE(DecodeImage(PngHeader(60000, 30000), img, error, 2'000'000'000));
    EXPECT_EQ(error, "truncated PNG");
    EXPECT_FALSE(DecodeImage(PngHeader(200, 100), img, error, 19'999));
    EXPECT_EQ(error, "image size 200x100 exceeds the limit of 19999 pixels (see --max-pixels)");
    EXPECT_EQ(Read({"--max-pixels", "100", Source + "/samples/code128.png"}).first, ExitUsageError);
    EXPECT_EQ(Read({"--max-pixels", "0", Source + "/samples/code128.png"}).first, ExitUsageError);
}

TEST(CliTest, FailedSymbolsAndJsonRecords)
{
    // only symbols with errors: reported with --errors, kind without source location, but nothing was read
    auto [status, out] = Read({"--errors", "--formats", "QRCode", Fixtures + "qr-damaged.png"});
    EXPECT_EQ(status, ExitNotFound);
    EXPECT_NE(out.find("(ChecksumError)"), std::string::npos) << out;
    EXPECT_EQ(out.find(".cpp:"), std::string::npos) << out;
    // JSON: the error kind, its location apart; a record for an unreadable input besides the message
    std::tie(status, out) =
        Read({"--errors", "--json", "--formats", "QRCode", Fixtures + "qr-damaged.png", Fixtures + "no-such-file.png"});
    EXPECT_EQ(status, ExitUsageError);
    EXPECT_NE(out.find("\"error\":\"ChecksumError\",\"errorLocation\":\"QRDecoder.cpp:"), std::string::npos) << out;
    EXPECT_NE(out.find("{\"file\":\"" + Fixtures + "no-such-file.png\",\"error\":\"No such file or directory\"}"),
              std::string::npos)
        << out;
    // the ECI of the content, and an identifier that matches the text mode
    std::tie(status, out) = Read({"--json", Fixtures + "qr-utf8-eci.png"});
    EXPECT_NE(out.find("\"symbologyIdentifier\":\"]Q1\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"eci\":[26],\"characterSet\":\"UTF-8\""), std::string::npos) << out;
    std::tie(status, out) = Read({"--json", "--text-mode", "eci", Fixtures + "qr-utf8-eci.png"});
    EXPECT_NE(out.find("\"text\":\"]Q2\\\\000026Gr\xC3\xBC\xC3\x9F"
                       "e\""),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"symbologyIdentifier\":\"]Q2\""), std::string::npos) << out;
}

TEST(CliTest, OneSymbolOneResult)
{
    // zint draws the add-on's bars from a lower top: the rows above them read the EAN-13 alone, which is still the
    // same symbol
    auto [status, out] = Read({"--ean-addon", "optional", Fixtures + "ean13-addon-zint.png"});
    EXPECT_EQ(out, "EAN-13: 4006381333931 12\n");
    std::tie(status, out) = Read({Fixtures + "ean13-addon-zint.png"});
    EXPECT_EQ(out, "EAN-13: 4006381333931\n");
}

TEST(CliTest, TurnedLinearSymbols)
{
    // 40 degrees: no row crosses the EAN-13 from end to end; rows that leave it after its middle guard read its
    // left half as a UPC-E, which must not be reported
    EXPECT_EQ(Read({Fixtures + "ean13-turned-40.png"}),
              std::pair(int(ExitFound), std::string("EAN-13: 1703024764260\n")));
    EXPECT_EQ(Read({Fixtures + "code128-turned-135.png"}).second, "Code128: (01)74742442155317(17)670926(400)TPZ15\n");
    // the diagonal search is part of the thorough one
    EXPECT_EQ(Read({"--fast", Fixtures + "code128-turned-135.png"}).first, ExitNotFound);
}

TEST(CliTest, NoPartialITFFromATiltedSymbol)
{
    // rows that leave a tilted ITF symbol through its edge read shorter valid symbols ("376879", "37687982", ...);
    // only the whole symbol is reported
    EXPECT_EQ(Read({Fixtures + "itf-turned-30.png"}).second, "ITF: 37687982369598219441\n");
}

TEST(CliTest, InvertedLinearSymbols)
{
    // light bars on a dark background: read by the inverted pass, which is on unless --no-invert
    EXPECT_EQ(Read({Fixtures + "code128-inverted.png"}).second, "Code128: (01)74742442155317(17)670926(400)TPZ15\n");
    EXPECT_EQ(Read({"--no-invert", Fixtures + "code128-inverted.png"}).first, ExitNotFound);
}
