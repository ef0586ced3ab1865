/*
 * Copyright 2026 Ormix developers
 */

// Writes one Data Matrix symbol per standard size (all 24 squares and 6 rectangles, chosen by shape hint and
// size limits) and per data kind (plain text, GS1 with FNC1 first and GS separators), each nearly full, as PGM
// images with the expected text beside them: test/writer/dmtx-check.sh has them read by dmtxread.
// Usage: dmtx_sizes OUTPUT_FOLDER

#include "BitMatrixIO.h"
#include "Utf.h"
#include "datamatrix/DMSymbolInfo.h"
#include "datamatrix/DMWriter.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

using namespace Ormix;
using namespace Ormix::DataMatrix;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dmtx_sizes OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::mt19937 rng(20261222);
    const std::wstring pool = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh0123456789 .*>-/";
    int written = 0;
    for (const SymbolInfo* s = SymbolInfo::begin(); s != SymbolInfo::end(); ++s) {
        for (bool gs1 : {false, true}) {
            Writer writer;
            writer.setShapeHint(s->isRectangular ? SymbolShape::Rectangle : SymbolShape::Square)
                .setMinSize(s->symbolWidth(), s->symbolHeight())
                .setMaxSize(s->symbolWidth(), s->symbolHeight())
                .setGs1Format(gs1)
                .setMargin(2);
            // the longest random text of a few tries that fits the size
            for (int n = s->dataCodewords; n > 0; n = n * 9 / 10) {
                std::wstring text;
                for (int k = 0; k < n; ++k) text += pool[rng() % pool.size()];
                if (gs1) text = L"01" + (n <= 14 ? text : text.substr(0, 14) + L"\x1D" + L"10" + text.substr(14));
                BitMatrix symbol;
                try {
                    symbol = writer.encode(text, 5 * (s->symbolWidth() + 4), 5 * (s->symbolHeight() + 4));
                } catch (const std::invalid_argument&) {
                    continue;
                }
                const std::string name = folder + "/" + std::to_string(s->symbolHeight()) + "x" +
                                         std::to_string(s->symbolWidth()) + (gs1 ? "-gs1" : "");
                SaveAsPBM(symbol, name + ".pgm");
                std::ofstream(name + ".txt", std::ios::binary) << ToUtf8(text);
                ++written;
                break;
            }
        }
    }
    return written == 60 ? 0 : 1;
}
