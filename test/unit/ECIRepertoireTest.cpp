// Whole-repertoire checks of the ECI conversion engine: every mapping round-trips, and glibc's iconv, as an
// independent implementation, agrees on every mapping except the deviations listed below.

#include "eci/zueci.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::basic_string<unsigned char>;

struct Charset
{
    int eci;
    const char* iconvName; // the same or the nearest character set of iconv (differences in kDeviations)
    int maxBytes;          // longest byte sequence of one character
    bool supplementary;    // encodes code points above U+FFFF
};

const Charset kCharsets[] = {
    {0, "CP437", 1, false},        {1, "ISO-8859-1", 1, false},       {2, "CP437", 1, false},
    {3, "ISO-8859-1", 1, false},   {4, "ISO-8859-2", 1, false},       {5, "ISO-8859-3", 1, false},
    {6, "ISO-8859-4", 1, false},   {7, "ISO-8859-5", 1, false},       {8, "ISO-8859-6", 1, false},
    {9, "ISO-8859-7", 1, false},   {10, "ISO-8859-8", 1, false},      {11, "ISO-8859-9", 1, false},
    {12, "ISO-8859-10", 1, false}, {13, "ISO-8859-11", 1, false},     {15, "ISO-8859-13", 1, false},
    {16, "ISO-8859-14", 1, false}, {17, "ISO-8859-15", 1, false},     {18, "ISO-8859-16", 1, false},
    {20, "SHIFT_JIS", 2, false},   {21, "CP1250", 1, false},          {22, "CP1251", 1, false},
    {23, "CP1252", 1, false},      {24, "CP1256", 1, false},          {25, "UTF-16BE", 4, true},
    {26, "UTF-8", 4, true},        {27, "ANSI_X3.4-1968", 1, false},  {28, "BIG5", 2, false},
    {29, "EUC-CN", 2, false},      {30, "EUC-KR", 2, false},          {31, "GBK", 2, false},
    {32, "GB18030", 4, true},      {33, "UTF-16LE", 4, true},         {34, "UTF-32BE", 4, true},
    {35, "UTF-32LE", 4, true},     {170, "ANSI_X3.4-1968", 1, false}, {899, "ISO-8859-1", 1, false},
};

std::string Name(const testing::TestParamInfo<Charset>& info) { return "ECI" + std::to_string(info.param.eci); }

std::u32string FromUtf8(const unsigned char* s, int n)
{
    std::u32string out;
    for (int i = 0; i < n;) {
        unsigned char b = s[i];
        int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? b : b & (0x3F >> (len - 1));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out += cp;
        i += len;
    }
    return out;
}

Bytes ToUtf8(char32_t cp)
{
    Bytes s;
    if (cp < 0x80) {
        s += static_cast<unsigned char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<unsigned char>(0xC0 | (cp >> 6));
        s += static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<unsigned char>(0xE0 | (cp >> 12));
        s += static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<unsigned char>(0xF0 | (cp >> 18));
        s += static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<unsigned char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Decodes with flags 0 and no replacement character; nullopt when the bytes are invalid.
std::optional<std::u32string> Decode(int eci, const Bytes& in)
{
    unsigned char out[64];
    int len = -1;
    if (zueci_eci_to_utf8(eci, in.data(), static_cast<int>(in.size()), 0, 0, out, &len) != 0) return std::nullopt;
    return FromUtf8(out, len);
}

std::optional<Bytes> Encode(int eci, char32_t cp)
{
    Bytes in = ToUtf8(cp);
    unsigned char out[16];
    int len = -1;
    if (zueci_utf8_to_eci(eci, in.data(), static_cast<int>(in.size()), out, &len) != 0) return std::nullopt;
    return Bytes(out, len);
}

class Iconv
{
public:
    explicit Iconv(const char* name) : _decoder(iconv_open("UTF-32LE", name)), _encoder(iconv_open(name, "UTF-32LE")) {}
    ~Iconv()
    {
        if (ok()) {
            iconv_close(_decoder);
            iconv_close(_encoder);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool ok() const { return _decoder != reinterpret_cast<iconv_t>(-1) && _encoder != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::u32string> decode(const Bytes& in) const
    {
        char32_t out[16];
        size_t got = convert(_decoder, in.data(), in.size(), out, sizeof(out));
        if (got == size_t(-1)) return std::nullopt;
        return std::u32string(out, got / 4);
    }

    std::optional<Bytes> encode(char32_t cp) const
    {
        unsigned char out[16];
        size_t got = convert(_encoder, &cp, 4, out, sizeof(out));
        // glibc drops the language tag characters U+E0000..U+E007F silently instead of failing.
        if (got == size_t(-1) || got == 0) return std::nullopt;
        return Bytes(out, got);
    }

private:
    static size_t convert(iconv_t cd, const void* in, size_t inLen, void* out, size_t outLen)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* ip = static_cast<char*>(const_cast<void*>(in));
        char* op = static_cast<char*>(out);
        size_t il = inLen, ol = outLen;
        if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il != 0) return size_t(-1);
        return outLen - ol;
    }

    iconv_t _decoder, _encoder;
};

uint32_t Code(const Bytes& b)
{
    uint32_t v = 0;
    for (unsigned char c : b) v = (v << 8) | c;
    return v;
}

Bytes CodeBytes(uint32_t code)
{
    Bytes b;
    for (int shift = 24; shift >= 0; shift -= 8)
        if (code >> shift || shift == 0 || !b.empty()) b += static_cast<unsigned char>(code >> shift);
    return b;
}

// Every byte sequence that may form one character: all single bytes, two-byte sequences with a lead byte that is not
// a character by itself, and for GB 18030 all four-byte sequences.
template <typename IsCharacter, typename F>
void ForEachSequence(const Charset& cs, IsCharacter isCharacter, F f)
{
    for (int b = 0; b < 256; ++b) f(Bytes(1, static_cast<unsigned char>(b)));
    if (cs.maxBytes < 2 || cs.eci == 26 || cs.eci >= 33 || cs.eci == 25) return;
    for (int lead = 0x80; lead < 256; ++lead) {
        if (isCharacter(Bytes(1, static_cast<unsigned char>(lead)))) continue;
        for (int trail = 0; trail < 256; ++trail)
            f(Bytes{static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)});
    }
    if (cs.eci == 32) {
        Bytes b(4, 0);
        for (int b0 = 0x81; b0 <= 0xFE; ++b0)
            for (int b1 = 0x30; b1 <= 0x39; ++b1)
                for (int b2 = 0x81; b2 <= 0xFE; ++b2)
                    for (int b3 = 0x30; b3 <= 0x39; ++b3) {
                        b = {static_cast<unsigned char>(b0), static_cast<unsigned char>(b1),
                             static_cast<unsigned char>(b2), static_cast<unsigned char>(b3)};
                        f(b);
                    }
    }
}

// Every scalar value; above U+FFFF every supplementaryStride-th one, and for sets without supplementary characters
// every 97th one.
template <typename F>
void ForEachCodePoint(const Charset& cs, F f, char32_t supplementaryStride = 1)
{
    const char32_t stride = cs.supplementary ? supplementaryStride : 97;
    for (char32_t cp = 0; cp <= 0xFFFF; ++cp)
        if (cp < 0xD800 || cp > 0xDFFF) f(cp);
    for (char32_t cp = 0x10000; cp <= 0x10FFFF; cp += stride) f(cp);
}

class ECIRepertoireTest : public testing::TestWithParam<Charset>
{
};

// Every code point that encodes decodes back to itself, and every byte sequence that decodes to one code point is
// what that code point encodes to (apart from Big5's decode-only duplicates). The repertoire sizes pin the tables.
TEST_P(ECIRepertoireTest, RoundTrips)
{
    const Charset& cs = GetParam();
    const std::set<uint32_t> decodeOnly = cs.eci == 28 ? std::set<uint32_t>{0xA2CC, 0xA2CE, 0xF9E9, 0xF9EA, 0xF9EB,
                                                                            0xF9F9, 0xF9FA, 0xF9FB, 0xF9FC, 0xF9FD}
                                                       : std::set<uint32_t>{};
    int encodable = 0;
    ForEachCodePoint(cs, [&](char32_t cp) {
        auto bytes = Encode(cs.eci, cp);
        if (!bytes) return;
        ++encodable;
        auto back = Decode(cs.eci, *bytes);
        ASSERT_TRUE(back && *back == std::u32string(1, cp)) << std::hex << "U+" << uint32_t(cp);
    });
    int decodable = 0;
    ForEachSequence(
        cs, [&](const Bytes& b) { return Decode(cs.eci, b).has_value(); },
        [&](const Bytes& seq) {
            auto cps = Decode(cs.eci, seq);
            if (!cps || cps->size() != 1) return;
            ++decodable;
            auto bytes = Encode(cs.eci, (*cps)[0]);
            if (decodeOnly.count(Code(seq)))
                ASSERT_TRUE(bytes && *bytes != seq) << std::hex << Code(seq);
            else
                ASSERT_TRUE(bytes && *bytes == seq) << std::hex << Code(seq) << " U+" << uint32_t((*cps)[0]);
        });
    const std::vector<std::pair<int, std::pair<int, int>>> sizes = {
        // ECI: (encodable code points of ForEachCodePoint, decodable sequences of ForEachSequence)
        {0, {256, 256}},      {3, {224, 224}},          {4, {224, 224}},    {5, {217, 217}},    {7, {224, 224}},
        {8, {179, 179}},      {13, {216, 216}},         {20, {8950, 8950}}, {21, {251, 251}},   {25, {1112064, 0}},
        {27, {128, 128}},     {28, {13872, 13882}},     {29, {7573, 7573}}, {30, {8355, 8355}}, {31, {21919, 21919}},
        {26, {1112064, 128}}, {32, {1112064, 1112064}}, {170, {116, 116}},  {899, {256, 256}},
    };
    for (auto& [eci, counts] : sizes)
        if (eci == cs.eci && counts.first) {
            EXPECT_EQ(encodable, counts.first);
            EXPECT_EQ(decodable, counts.second);
        }
}

// Where the engine knowingly differs from glibc's iconv (see tools/gen_eci_tables.py for the reasons).
struct Deviation
{
    int eci;
    bool decoding;        // a byte sequence (as a number) decodes differently, else a code point encodes differently
    uint32_t first, last; // inclusive range
};

const Deviation kDeviations[] = {
    // ISO/IEC 8859: 0x80..0x9F are C1 controls in iconv, undefined here; U+0080..U+009F are not encoded.
    {1, true, 0x80, 0x9F},
    {1, false, 0x80, 0x9F},
    {3, true, 0x80, 0x9F},
    {3, false, 0x80, 0x9F},
    {4, true, 0x80, 0x9F},
    {4, false, 0x80, 0x9F},
    {5, true, 0x80, 0x9F},
    {5, false, 0x80, 0x9F},
    {6, true, 0x80, 0x9F},
    {6, false, 0x80, 0x9F},
    {7, true, 0x80, 0x9F},
    {7, false, 0x80, 0x9F},
    {8, true, 0x80, 0x9F},
    {8, false, 0x80, 0x9F},
    {9, true, 0x80, 0x9F},
    {9, false, 0x80, 0x9F},
    {10, true, 0x80, 0x9F},
    {10, false, 0x80, 0x9F},
    {11, true, 0x80, 0x9F},
    {11, false, 0x80, 0x9F},
    {12, true, 0x80, 0x9F},
    {12, false, 0x80, 0x9F},
    {13, true, 0x80, 0x9F},
    {13, false, 0x80, 0x9F},
    {15, true, 0x80, 0x9F},
    {15, false, 0x80, 0x9F},
    {16, true, 0x80, 0x9F},
    {16, false, 0x80, 0x9F},
    {17, true, 0x80, 0x9F},
    {17, false, 0x80, 0x9F},
    {18, true, 0x80, 0x9F},
    {18, false, 0x80, 0x9F},
    // ISO/IEC 646 invariant against ASCII: the twelve variant characters are excluded.
    {170, true, 0x23, 0x24},
    {170, false, 0x23, 0x24},
    {170, true, 0x40, 0x40},
    {170, false, 0x40, 0x40},
    {170, true, 0x5B, 0x5E},
    {170, false, 0x5B, 0x5E},
    {170, true, 0x60, 0x60},
    {170, false, 0x60, 0x60},
    {170, true, 0x7B, 0x7E},
    {170, false, 0x7B, 0x7E},
    // Shift JIS: 0x815F is U+005C (iconv U+FF3C); no single-byte \ and ~, no one-way U+FFE0..U+FFE2;
    // user-defined area 0xF040..0xF9FC = U+E000..U+E757.
    {20, true, 0x815F, 0x815F},
    {20, false, 0x5C, 0x5C},
    {20, false, 0x7E, 0x7E},
    {20, false, 0xFF3C, 0xFF3C},
    {20, false, 0xFFE0, 0xFFE2},
    {20, true, 0xF040, 0xF9FC},
    {20, false, 0xE000, 0xE757},
    // Big5: the single byte 0x80 and the private-use row 0xC8 are not Big5.
    {28, true, 0x80, 0x80},
    {28, false, 0x80, 0x80},
    {28, true, 0xC840, 0xC8FE},
    {28, false, 0xF7AC, 0xF848},
    // EUC-KR: 0x80..0x9F are not KS X 1001; iconv also encodes U+20A9 one-way.
    {30, true, 0x80, 0x9F},
    {30, false, 0x80, 0x9F},
    {30, false, 0x20A9, 0x20A9},
    // GBK: the single byte 0x80 = U+20AC belongs to code page 936.
    {31, true, 0x80, 0x80},
    {31, false, 0x20AC, 0x20AC},
    // GB 18030-2022 against glibc's modified 2005 mapping.
    {32, true, 0xFE51, 0xFE53},
    {32, true, 0xFE6C, 0xFE6C},
    {32, true, 0xFE76, 0xFE76},
    {32, true, 0xFE91, 0xFE91},
    {32, true, 0x82359037, 0x82359039},
    {32, true, 0x82359130, 0x82359134},
    {32, true, 0x84318236, 0x84318239},
    {32, true, 0x84318330, 0x84318335},
    {32, false, 0xE78D, 0xE796},
    {32, false, 0xE816, 0xE818},
    {32, false, 0xE81E, 0xE81E},
    {32, false, 0xE826, 0xE826},
    {32, false, 0xE82B, 0xE82C},
    {32, false, 0xE831, 0xE832},
    {32, false, 0xE83B, 0xE83B},
    {32, false, 0xE843, 0xE843},
    {32, false, 0xE854, 0xE855},
    {32, false, 0xE864, 0xE864},
    {32, false, 0x20087, 0x20087},
    {32, false, 0x20089, 0x20089},
    {32, false, 0x200CC, 0x200CC},
    {32, false, 0x215D7, 0x215D7},
    {32, false, 0x2298F, 0x2298F},
    {32, false, 0x241FE, 0x241FE},
};

TEST_P(ECIRepertoireTest, AgreesWithIconv)
{
    const Charset& cs = GetParam();
    if (!cs.iconvName) GTEST_SKIP() << "iconv has no counterpart";
    Iconv ic(cs.iconvName);
    ASSERT_TRUE(ic.ok()) << cs.iconvName;

    std::vector<const Deviation*> deviations;
    for (const auto& d : kDeviations)
        if (d.eci == cs.eci) deviations.push_back(&d);
    std::set<const Deviation*> used;
    auto documented = [&](bool decoding, uint32_t value) {
        for (auto* d : deviations)
            if (d->decoding == decoding && value >= d->first && value <= d->last) {
                used.insert(d);
                return true;
            }
        return false;
    };

    // Two-byte sequences are compared only where the lead byte is no character by itself for either side.
    auto isCharacter = [&](const Bytes& b) { return Decode(cs.eci, b) || ic.decode(b); };
    int differences = 0;
    ForEachSequence(cs, isCharacter, [&](const Bytes& seq) {
        auto ours = Decode(cs.eci, seq);
        auto theirs = ic.decode(seq);
        if (ours != theirs && !documented(true, Code(seq)) && ++differences <= 10)
            ADD_FAILURE() << std::hex << "decoding " << Code(seq) << ": ours "
                          << (ours ? uint32_t((*ours)[0]) : 0xFFFFFFFF) << " iconv "
                          << (theirs ? uint32_t((*theirs)[0]) : 0xFFFFFFFF);
    });
    // The UTF encodings are formulas, already checked code point by code point by RoundTrips; a sample of their
    // supplementary planes suffices here. GB 18030 has deviations there and is compared everywhere.
    const char32_t stride = cs.eci == 32 ? 1 : 13;
    ForEachCodePoint(
        cs,
        [&](char32_t cp) {
            auto ours = Encode(cs.eci, cp);
            auto theirs = ic.encode(cp);
            if (ours != theirs && !documented(false, cp) && ++differences <= 10)
                ADD_FAILURE() << std::hex << "encoding U+" << uint32_t(cp) << ": ours "
                              << (ours ? Code(*ours) : 0xFFFFFFFF) << " iconv "
                              << (theirs ? Code(*theirs) : 0xFFFFFFFF);
        },
        stride);
    EXPECT_EQ(differences, 0);
    for (auto* d : deviations)
        EXPECT_TRUE(used.count(d)) << std::hex << "documented deviation " << d->first << ".." << d->last
                                   << (d->decoding ? " (decoding)" : " (encoding)") << " does not occur";
}

INSTANTIATE_TEST_SUITE_P(AllECIs, ECIRepertoireTest, testing::ValuesIn(kCharsets), Name);

// UTF-8 validation, checked against iconv for every sequence of one and two bytes, every three-byte sequence with a
// three-byte lead and a sample of four-byte sequences.
TEST(ECIUtf8Test, ValidationAgreesWithIconv)
{
    Iconv ic("UTF-8");
    ASSERT_TRUE(ic.ok());
    auto check = [&](const Bytes& seq) {
        unsigned char out[8];
        int len = 0;
        bool ours = zueci_utf8_to_eci(26, seq.data(), static_cast<int>(seq.size()), out, &len) == 0;
        bool theirs = ic.decode(seq).has_value();
        ASSERT_EQ(ours, theirs) << std::hex << Code(seq);
    };
    for (uint32_t v = 0; v < 0x10000; ++v) {
        check(Bytes(1, static_cast<unsigned char>(v >> 8)));
        check(Bytes{static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)});
    }
    for (uint32_t v = 0xE00000; v < 0xF00000; ++v) check(CodeBytes(v));
    for (uint32_t lead = 0xF0; lead <= 0xF5; ++lead)
        for (uint32_t v = 0x800000; v < 0xC00000; v += 61) check(CodeBytes((lead << 24) | v));
}

} // namespace
