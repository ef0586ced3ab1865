/*
 * Copyright 2026 Ormix developers
 */

#pragma once

// The 1,000 texts of the Data Matrix encoding benchmarks: digits, upper-case and lower-case words, ANSI X12 and
// EDIFACT-like data, printable ASCII, ISO-8859-1 prose and runs of digits and capitals (part numbers), 1 to about
// 1,000 characters.
// bench/compare_dmtxwrite.py generates the same texts (same generator, same seed) for libdmtx's dmtxwrite.

#include <cstdint>
#include <string>
#include <vector>

namespace Ormix::Bench {

// A small linear congruential generator, so that the Python script can reproduce the texts exactly.
class Lcg
{
    std::uint64_t _state;

public:
    explicit Lcg(std::uint64_t seed) : _state(seed) {}
    int next(int n) // 0 .. n - 1
    {
        _state = (_state * 6364136223846793005ULL + 1442695040888963407ULL) & 0xFFFFFFFFFFFFFFFFULL;
        return static_cast<int>((_state >> 33) % static_cast<std::uint64_t>(n));
    }
};

inline std::vector<std::wstring> DataMatrixBenchTexts()
{
    static const std::wstring POOLS[] = {
        L"0123456789",
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ",
        L"abcdefghijklmnopqrstuvwxyz0123456789 ",
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789*>\r ",
        L" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^",
        L" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
        L"abcdefghijklmnopqrstuvwxyz \u00e0\u00e1\u00e2\u00e4\u00e7\u00e8\u00e9\u00ea\u00eb\u00ee\u00ef\u00f4\u00f6"
        L"\u00f9\u00fb\u00fc\u00df\u00c9",
    };
    Lcg rng(1000);
    std::vector<std::wstring> texts;
    for (int i = 0; i < 1000; ++i) {
        const int kind = i % 8;
        // mostly short texts, every tenth one long
        const int length = i % 10 == 9 ? 200 + rng.next(kind == 6 ? 500 : 800) : 1 + rng.next(120);
        std::wstring text;
        if (kind == 7) { // runs of digits and of capitals
            while (static_cast<int>(text.size()) < length) {
                const std::wstring& pool = POOLS[rng.next(2)];
                for (int n = 1 + rng.next(8); n > 0; --n) text += pool[rng.next(static_cast<int>(pool.size()))];
            }
            text.resize(length);
        } else {
            const std::wstring& pool = POOLS[kind];
            for (int k = 0; k < length; ++k) text += pool[rng.next(static_cast<int>(pool.size()))];
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

} // namespace Ormix::Bench
