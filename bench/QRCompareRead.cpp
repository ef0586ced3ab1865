/*
 * Copyright 2026 Ormix developers
 */
// The Ormix side of QRCompare.sh: reads the binary PGM (P5) images named on the command line with ReadBarcodes
// (QR Code, Micro QR Code and rMQR Code), and prints one line per image: the file, the milliseconds the read
// took, the number of results, then for each result format|text (text in the default HumanReadable mode,
// newlines escaped as \n). The last line is "total <ms>" over all reads.
#include "Barcode.h"
#include "ReadBarcode.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace Ormix;

namespace {

bool ReadPGM(const char* path, std::vector<std::uint8_t>& pixels, int& width, int& height)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    if (!in || magic != "P5" || width <= 0 || height <= 0 || maxValue != 255) return false;
    pixels.resize(static_cast<std::size_t>(width) * height);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(in);
}

std::string OneLine(std::string s)
{
    std::string res;
    for (char c : s) res += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
    return res;
}

} // namespace

int main(int argc, char** argv)
{
    auto options =
        ReaderOptions().formats(BarcodeFormat::QRCode | BarcodeFormat::MicroQRCode | BarcodeFormat::rMQRCode);
    double total = 0;
    std::vector<std::uint8_t> pixels;
    for (int i = 1; i < argc; ++i) {
        int width = 0, height = 0;
        if (!ReadPGM(argv[i], pixels, width, height)) {
            std::cerr << "cannot read " << argv[i] << "\n";
            return 1;
        }
        auto start = std::chrono::steady_clock::now();
        auto results = ReadBarcodes(ImageView(pixels.data(), width, height, ImageFormat::Lum), options);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        total += ms;
        std::cout << argv[i] << "\t" << ms << "\t" << results.size();
        for (const auto& r : results) std::cout << "\t" << ToString(r.format()) << "|" << OneLine(r.text());
        std::cout << "\n";
    }
    std::cout << "total\t" << total << "\n";
    return 0;
}
