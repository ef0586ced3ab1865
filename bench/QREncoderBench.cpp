/*
 * Copyright 2026 Ormix developers
 */

// Encoding speed of the QR Code writer over 1,000 varied texts (digits, upper-case alphanumerics, URLs and
// prose, Latin-1 and UTF-8 in several scripts, 1 to about 1,200 characters), at level M with automatic version
// and mask choice. Built with -DORMIX_WITH_LIBQRENCODE and linked with -lqrencode (bench/compare-libqrencode.sh)
// it also runs libqrencode's QRcode_encodeString over the same texts.

#include "CharacterSet.h"
#include "Utf.h"
#include "qrcode/QREncoder.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#ifdef ORMIX_WITH_LIBQRENCODE
#include <qrencode.h>
#endif

namespace {

struct Sample
{
    std::string utf8;
    std::wstring wide;
    Ormix::CharacterSet charset;
};

const std::vector<Sample>& Samples()
{
    static const std::vector<Sample> samples = [] {
        std::mt19937 rng(1000);
        auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const std::wstring alnum = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
        const std::wstring words[] = {L"the",          L"quick", L"brown",   L"fox",    L"jumps",  L"over",
                                      L"lazy",         L"dog",   L"barcode", L"symbol", L"reader", L"https://",
                                      L"example.org/", L"?id=",  L"&page=",  L"2026"};
        std::vector<Sample> res;
        for (int i = 0; i < 1000; ++i) {
            // mostly short texts, as in practice, and some long ones up to the middle versions
            const int length = i % 10 == 9 ? pick(200, 1200) : pick(1, 120);
            std::wstring text;
            Ormix::CharacterSet charset = Ormix::CharacterSet::Unknown;
            switch (i % 5) {
            case 0:
                while (static_cast<int>(text.size()) < length) text += static_cast<wchar_t>(L'0' + pick(0, 9));
                break;
            case 1:
                while (static_cast<int>(text.size()) < length) text += alnum[static_cast<std::size_t>(pick(10, 44))];
                break;
            case 2:
                while (static_cast<int>(text.size()) < length) text += words[pick(0, 15)] + L" ";
                break;
            case 3:
                while (static_cast<int>(text.size()) < length)
                    text += static_cast<wchar_t>(pick(0, 3) ? pick(0x61, 0x7A) : pick(0xC0, 0xFF));
                charset = Ormix::CharacterSet::UTF_8;
                break;
            case 4:
                while (static_cast<int>(text.size()) < length / 2)
                    text += static_cast<wchar_t>(pick(0, 1) ? pick(0x4E00, 0x9FA5) : pick(0x410, 0x44F));
                charset = Ormix::CharacterSet::UTF_8;
                break;
            }
            res.push_back({Ormix::ToUtf8(text), text, charset});
        }
        return res;
    }();
    return samples;
}

void BM_OrmixEncode(benchmark::State& state)
{
    const auto& samples = Samples();
    for (auto _ : state)
        for (const auto& s : samples) {
            auto symbol =
                Ormix::QRCode::Encode(s.wide, Ormix::QRCode::ErrorCorrectionLevel::Medium, s.charset, 0, false, -1);
            benchmark::DoNotOptimize(symbol.matrix.data());
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples.size()));
}
BENCHMARK(BM_OrmixEncode)->Unit(benchmark::kMillisecond);

#ifdef ORMIX_WITH_LIBQRENCODE
void BM_LibqrencodeEncode(benchmark::State& state)
{
    const auto& samples = Samples();
    for (auto _ : state)
        for (const auto& s : samples) {
            QRcode* code = QRcode_encodeString(s.utf8.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
            benchmark::DoNotOptimize(code);
            QRcode_free(code);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples.size()));
}
BENCHMARK(BM_LibqrencodeEncode)->Unit(benchmark::kMillisecond);
#endif

} // namespace
