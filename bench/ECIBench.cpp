// Decoding throughput of the ECI conversion engine against glibc's iconv on the same input.
// Each benchmark reports bytes of input per second; the engine's also report x_iconv, the speed relative to iconv
// measured in alternation on the same input (goal: >= 1). "Sized" variants include the zueci_dest_len_utf8 pass that
// the text decoder runs before converting; "Mixed" inputs are the worst case described at MakeInput.

#include "eci/zueci.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void AppendUtf8(std::string& s, uint32_t cp)
{
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// An ideograph of U+4E00..U+9FFF. Realistic text draws them with a frequency falling as 1 / rank (Zipf) over a few
// thousand characters, scattered over the block; the worst case draws them uniformly from the whole block.
uint32_t Ideograph(std::mt19937& rng, bool zipf)
{
    if (!zipf) return 0x4E00 + rng() % 0x5200;
    double u = std::uniform_real_distribution<double>(0, 1)(rng);
    uint32_t rank = static_cast<uint32_t>(std::exp(u * std::log(6000.0)));
    return 0x4E00 + (rank * 7919u) % 0x5200;
}

// One random character of the benchmark's mix for eci, by class (0..3).
uint32_t RandomChar(int eci, uint32_t cls, std::mt19937& rng, bool zipf)
{
    uint32_t r = rng();
    switch (eci) {
    case 3: // Western European text: ASCII with Latin-1 letters
        return cls < 3 ? 0x20 + r % 0x5F : 0xC0 + r % 0x40;
    case 20: // Japanese: ASCII, halfwidth katakana, kana, kanji
        return cls == 0   ? 0x20 + r % 0x5F
               : cls == 1 ? 0xFF61 + r % 0x3F
               : cls == 2 ? 0x3041 + r % 0xB0
                          : Ideograph(rng, zipf);
    case 32: // Chinese: ASCII, ideographs of the four-byte Extension A block, ideographs
        return cls == 0 ? 0x20 + r % 0x5F : cls == 1 ? 0x3400 + r % 0x19B5 : Ideograph(rng, zipf);
    default: // UTF-16: ASCII, Cyrillic, ideographs, emoji
        return cls == 0   ? 0x20 + r % 0x5F
               : cls == 1 ? 0x400 + r % 0x100
               : cls == 2 ? Ideograph(rng, zipf)
                          : 0x1F600 + r % 0x50;
    }
}

// About 64 KiB of text in the encoding of eci. With words, characters come in runs of 1 to 8 of one class and
// ideographs with Zipf frequencies, as in real text; otherwise every character picks its class anew and ideographs
// are uniform (the worst case for branch prediction and caches). Classes are weighted per set; only characters the
// set can encode are kept.
Bytes MakeInput(int eci, bool words)
{
    std::mt19937 rng(eci);
    Bytes out;
    uint32_t cls = 0;
    int run = 0;
    while (out.size() < 64 * 1024) {
        if (run-- <= 0) {
            uint32_t r = rng() % 100;
            switch (eci) {
            case 3:
                cls = r < 80 ? 0 : 3;
                break;
            case 20:
                cls = r < 15 ? 0 : r < 25 ? 1 : r < 60 ? 2 : 3;
                break;
            case 32:
                cls = r < 10 ? 0 : r < 12 ? 1 : 2;
                break;
            default:
                cls = r < 30 ? 0 : r < 50 ? 1 : r < 95 ? 2 : 3;
                break;
            }
            run = words ? static_cast<int>(rng() % 8) : 0;
        }
        std::string utf8;
        AppendUtf8(utf8, RandomChar(eci, cls, rng, words));
        unsigned char buf[8];
        int len;
        if (zueci_utf8_to_eci(eci, reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()),
                              buf, &len) == 0)
            out.insert(out.end(), buf, buf + len);
    }
    return out;
}

const char* IconvName(int eci)
{
    switch (eci) {
    case 3:
        return "ISO-8859-1";
    case 20:
        return "SHIFT_JIS";
    case 32:
        return "GB18030";
    default:
        return "UTF-16BE";
    }
}

// One input with both converters ready.
class Fixture
{
public:
    Fixture(int eci, bool words) : _eci(eci), _in(MakeInput(eci, words)), _cd(iconv_open("UTF-8", IconvName(eci)))
    {
        int n = 0;
        if (zueci_dest_len_utf8(eci, _in.data(), size(), 0xFFFD, 0, &n) != 0)
            throw std::runtime_error("input does not decode");
        if (_cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
        _out.resize(std::max<size_t>(n, _in.size() * 4));
    }
    ~Fixture() { iconv_close(_cd); }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    int size() const { return static_cast<int>(_in.size()); }

    bool engine(bool sized)
    {
        int len = 0;
        if (sized && zueci_dest_len_utf8(_eci, _in.data(), size(), 0xFFFD, 0, &len) != 0) return false;
        int rc = zueci_eci_to_utf8(_eci, _in.data(), size(), 0xFFFD, 0, _out.data(), &len);
        benchmark::DoNotOptimize(_out.data());
        return rc == 0;
    }

    bool iconv()
    {
        ::iconv(_cd, nullptr, nullptr, nullptr, nullptr);
        char* ip = reinterpret_cast<char*>(_in.data());
        char* op = reinterpret_cast<char*>(_out.data());
        size_t il = _in.size(), ol = _out.size();
        size_t rc = ::iconv(_cd, &ip, &il, &op, &ol);
        benchmark::DoNotOptimize(_out.data());
        return rc != size_t(-1) && il == 0;
    }

    // iconv time / engine time, both measured in alternation so that a changing machine load affects both alike.
    double speedup(bool sized)
    {
        using Clock = std::chrono::steady_clock;
        Clock::duration ours{}, theirs{};
        for (int round = 0; round < 50; ++round) {
            auto t0 = Clock::now();
            engine(sized);
            auto t1 = Clock::now();
            iconv();
            auto t2 = Clock::now();
            ours += t1 - t0;
            theirs += t2 - t1;
        }
        return static_cast<double>(theirs.count()) / static_cast<double>(ours.count());
    }

private:
    int _eci;
    Bytes _in, _out;
    iconv_t _cd;
};

void Engine(benchmark::State& state, int eci, bool sized, bool words)
{
    Fixture f(eci, words);
    for (auto _ : state)
        if (!f.engine(sized)) state.SkipWithError("conversion failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.size());
    state.counters["x_iconv"] = f.speedup(sized);
}

void Iconv(benchmark::State& state, int eci)
{
    Fixture f(eci, true);
    for (auto _ : state)
        if (!f.iconv()) state.SkipWithError("iconv failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.size());
}

} // namespace

#define ORMIX_ECI_BENCH(name, eci)                                                                                     \
    BENCHMARK_CAPTURE(Engine, name, eci, false, true);                                                                 \
    BENCHMARK_CAPTURE(Engine, name##_Sized, eci, true, true);                                                          \
    BENCHMARK_CAPTURE(Iconv, name, eci);                                                                               \
    BENCHMARK_CAPTURE(Engine, name##_Mixed, eci, false, false);                                                        \
    BENCHMARK_CAPTURE(Engine, name##_Mixed_Sized, eci, true, false)

ORMIX_ECI_BENCH(ISO_8859_1, 3);
ORMIX_ECI_BENCH(Shift_JIS, 20);
ORMIX_ECI_BENCH(GB18030, 32);
ORMIX_ECI_BENCH(UTF_16BE, 25);
