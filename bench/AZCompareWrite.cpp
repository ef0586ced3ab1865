/*
 * Copyright 2026 Ormix developers
 */
// The Ormix side of AZCompareZint.py: reads one request per line from standard input,
//   <eccPercent> <layers> <eci> <data as hex>
// (eci -1 for none), encodes it with Aztec::Encoder::Encode and prints one line per request:
//   ok <compact 0/1> <layers> <data codewords> <size> <rows of 0/1 joined by '/'>
// or "error <message>" when the encoder refuses it.
#include "aztec/AZEncoder.h"

#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace Ormix;

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        int ecc = 0, layers = 0, eci = -1;
        std::string hex, data;
        in >> ecc >> layers >> eci >> hex;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            data.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        try {
            const auto symbol = Aztec::Encoder::Encode(data, ecc, layers, static_cast<ECI>(eci));
            std::cout << "ok " << symbol.compact << ' ' << symbol.layerCount << ' ' << symbol.dataCodewordCount << ' '
                      << symbol.size << ' ';
            for (int y = 0; y < symbol.size; ++y) {
                if (y) std::cout << '/';
                for (int x = 0; x < symbol.size; ++x) std::cout << (symbol.matrix.get(x, y) ? '1' : '0');
            }
            std::cout << '\n';
        } catch (const std::exception& e) {
            std::cout << "error " << e.what() << '\n';
        }
    }
}
