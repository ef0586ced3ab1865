/*
 * Copyright 2026 Ormix developers
 */

// Randomised round trip of the Data Matrix encoder through the library's decoder: texts mixing runs of every
// encodation scheme's characters, upper shift and C1 bytes, GS1 and UTF-8 (ECI) data and macro 05/06 frames,
// in random shapes and forced sizes. Every text either does not fit ("Can't find a symbol arrangement ...") or
// decodes to the same bytes; anything else is reported.
// Build and run against the release library:
//   c++ -std=c++20 -O2 -Isrc tools/dm_roundtrip_fuzz.cpp -Lbuild/release/src -Wl,-rpath,$PWD/build/release/src
//       -lormix -o build/release/dm_roundtrip_fuzz
//   build/release/dm_roundtrip_fuzz SEED [COUNT]

#include "DecoderResult.h"
#include "TextEncoder.h"
#include "datamatrix/DMDecoder.h"
#include "datamatrix/DMECEncoder.h"
#include "datamatrix/DMHighLevelEncoder.h"
#include "datamatrix/DMSymbolInfo.h"
#include "datamatrix/DMWriter.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

using namespace Ormix;
using namespace Ormix::DataMatrix;

int main(int argc, char** argv)
{
    std::mt19937 rng(argc > 1 ? std::atoi(argv[1]) : 1);
    const long count = argc > 2 ? std::atol(argv[2]) : 200000;
    const std::wstring pools[] = {L"0123456789",
                                  L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ",
                                  L"abcdefghijklmnopqrstuvwxyz0123456789 ",
                                  L"ABC0123*>\r ",
                                  L" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^",
                                  L"aA1 .{\xE9\xC1\x1F\x7F\x80",
                                  L"\x01\x1D\xFF\x80"
                                  L"Aa1*"};
    long ok = 0, tooLong = 0, bad = 0;
    for (long it = 0; it < count; ++it) {
        std::wstring text;
        const int len = 1 + rng() % (it % 50 == 0 ? 1600 : 60);
        while (static_cast<int>(text.size()) < len) {
            const std::wstring& pool = pools[rng() % std::size(pools)];
            for (int n = 1 + rng() % 10; n > 0; --n) text += pool[rng() % pool.size()];
        }
        text.resize(len);
        const bool gs1 = rng() % 4 == 0;
        const CharacterSet charset = rng() % 4 == 0 ? CharacterSet::UTF_8 : CharacterSet::Unknown;
        if (charset == CharacterSet::UTF_8)
            for (auto& c : text)
                if (rng() % 8 == 0) c = static_cast<wchar_t>(0x3B1 + rng() % 20);
        if (rng() % 6 == 0) text = L"[)>\x1E" + std::wstring(rng() % 2 ? L"05" : L"06") + L"\x1D" + text + L"\x1E\x04";

        const SymbolInfo* size = SymbolInfo::begin() + rng() % 30;
        const bool force = rng() % 2;
        const SymbolShape shape = force ? (size->isRectangular ? SymbolShape::Rectangle : SymbolShape::Square)
                                        : static_cast<SymbolShape>(rng() % 3);
        const int w = force ? size->symbolWidth() : -1, h = force ? size->symbolHeight() : -1;

        const char* problem = nullptr;
        std::string what;
        try {
            ByteArray codewords = Encode(text, charset, shape, w, h, w, h, gs1);
            const SymbolInfo* info = SymbolInfo::Lookup(static_cast<int>(codewords.size()), shape, w, h, w, h);
            if (info == nullptr || info->dataCodewords != static_cast<int>(codewords.size())) {
                problem = "not padded to a symbol";
            } else {
                EncodeECC200(codewords, *info);
                const DecoderResult result = Decode(SymbolFromCodewords(codewords, *info));
                if (!result.isValid() || result.content().bytes.asString() != TextEncoder::FromUnicode(text, charset))
                    problem = "decoded differently";
            }
        } catch (const std::invalid_argument& e) {
            if (std::string_view(e.what()).starts_with("Can't find a symbol arrangement")) {
                ++tooLong;
                continue;
            }
            problem = "exception", what = e.what();
        } catch (const std::exception& e) {
            problem = "exception", what = e.what();
        }
        if (!problem) {
            ++ok;
            continue;
        }
        if (++bad <= 10) {
            std::printf("%s %s (gs1 %d, charset %d, shape %d, size %dx%d):", problem, what.c_str(), gs1,
                        static_cast<int>(charset), static_cast<int>(shape), h, w);
            for (wchar_t c : text) std::printf(" %02x", static_cast<unsigned>(c));
            std::printf("\n");
        }
    }
    std::printf("round trips: %ld exact, %ld too long for the size, %ld wrong\n", ok, tooLong, bad);
    return bad ? 1 : 0;
}
