// Decoding throughput of the ECI conversion engine against glibc's iconv on the same input.
// Each benchmark reports bytes of input per second; the engine's also report x_iconv, the speed relative to iconv
// measured in alternation on the same input (goal: >= 1). "Sized" variants include the zueci_dest_len_utf8 pass that
// the text decoder runs before converting.

#include "eci/zueci.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <algorithm>
#include <chrono>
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

// About 64 KiB of text in the encoding of eci: random characters drawn from a per-set mix of ASCII, the set's
// letters and CJK ideographs, keeping only those the set can encode.
Bytes MakeInput(int eci)
{
    std::mt19937 rng(eci);
    Bytes out;
    while (out.size() < 64 * 1024) {
        uint32_t r = rng();
        uint32_t cp;
        switch (eci) {
        case 3:
            cp = r % 3 ? 0x20 + (r >> 8) % 0x5F : 0xA0 + (r >> 8) % 0x60;
            break; // one third Latin-1 letters
        case 20:   // Japanese: kana, kanji, some ASCII and halfwidth katakana
            cp = r % 8 == 0   ? 0x20 + (r >> 8) % 0x5F
                 : r % 8 == 1 ? 0xFF61 + (r >> 8) % 0x3F
                 : r % 8 < 5  ? 0x3041 + (r >> 8) % 0xB0
                              : 0x4E00 + (r >> 8) % 0x5000;
            break;
        case 32: // Chinese: ideographs, some ASCII, a few four-byte characters
            cp = r % 10 == 0   ? 0x20 + (r >> 8) % 0x5F
                 : r % 50 == 1 ? 0x3400 + (r >> 8) % 0x19B5
                               : 0x4E00 + (r >> 8) % 0x5000;
            break;
        default: // UTF-16: a mix of scripts with some supplementary characters
            cp = r % 4 == 0    ? 0x20 + (r >> 8) % 0x5F
                 : r % 4 == 1  ? 0x400 + (r >> 8) % 0x100
                 : r % 20 == 2 ? 0x1F600 + (r >> 8) % 0x50
                               : 0x4E00 + (r >> 8) % 0x5000;
            break;
        }
        std::string utf8;
        AppendUtf8(utf8, cp);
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
    explicit Fixture(int eci) : _eci(eci), _in(MakeInput(eci)), _cd(iconv_open("UTF-8", IconvName(eci)))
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

void Engine(benchmark::State& state, int eci, bool sized)
{
    Fixture f(eci);
    for (auto _ : state)
        if (!f.engine(sized)) state.SkipWithError("conversion failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.size());
    state.counters["x_iconv"] = f.speedup(sized);
}

void Iconv(benchmark::State& state, int eci)
{
    Fixture f(eci);
    for (auto _ : state)
        if (!f.iconv()) state.SkipWithError("iconv failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.size());
}

} // namespace

BENCHMARK_CAPTURE(Engine, ISO_8859_1, 3, false);
BENCHMARK_CAPTURE(Engine, ISO_8859_1_Sized, 3, true);
BENCHMARK_CAPTURE(Iconv, ISO_8859_1, 3);
BENCHMARK_CAPTURE(Engine, Shift_JIS, 20, false);
BENCHMARK_CAPTURE(Engine, Shift_JIS_Sized, 20, true);
BENCHMARK_CAPTURE(Iconv, Shift_JIS, 20);
BENCHMARK_CAPTURE(Engine, GB18030, 32, false);
BENCHMARK_CAPTURE(Engine, GB18030_Sized, 32, true);
BENCHMARK_CAPTURE(Iconv, GB18030, 32);
BENCHMARK_CAPTURE(Engine, UTF_16BE, 25, false);
BENCHMARK_CAPTURE(Engine, UTF_16BE_Sized, 25, true);
BENCHMARK_CAPTURE(Iconv, UTF_16BE, 25);
