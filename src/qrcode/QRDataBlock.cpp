/*
 * Copyright 2026 Ormix developers
 */
#include "QRDataBlock.h"

#include "QRVersion.h"

namespace Ormix::QRCode {

std::vector<DataBlock> DataBlock::GetDataBlocks(const ByteArray& rawCodewords, const Version& version,
                                                ErrorCorrectionLevel ecLevel)
{
    const auto& ecBlocks = version.blocksForLevel(ecLevel);
    if (static_cast<int>(rawCodewords.size()) != version.codewordCount() || ecBlocks.numBlocks() == 0) return {};
    // The Model 1 table has levels whose blocks need more codewords than the symbol holds; those are refused
    // rather than read past the end.
    if (ecBlocks.totalCodewords() > version.codewordCount()) return {};

    std::vector<DataBlock> result;
    result.reserve(ecBlocks.numBlocks());
    int ec = ecBlocks.ecCodewordsPerBlock;
    for (const auto& group : ecBlocks.groups)
        for (int i = 0; i < group.blockCount; i++)
            result.push_back({group.dataPerBlock, ByteArray(group.dataPerBlock + ec)});

    // All blocks have the same length, or the later ones one data codeword more.
    int shorterTotal = static_cast<int>(result.front().blockBytes.size());
    int longerStart = static_cast<int>(result.size());
    while (longerStart > 0 && static_cast<int>(result[longerStart - 1].blockBytes.size()) != shorterTotal)
        longerStart--;
    int shorterData = shorterTotal - ec;
    int numBlocks = static_cast<int>(result.size());

    int offset = 0;
    for (int i = 0; i < shorterData; i++)
        for (int j = 0; j < numBlocks; j++) result[j].blockBytes[i] = rawCodewords[offset++];
    for (int j = longerStart; j < numBlocks; j++) result[j].blockBytes[shorterData] = rawCodewords[offset++];
    for (int i = shorterData; i < shorterTotal; i++)
        for (int j = 0; j < numBlocks; j++) result[j].blockBytes[j < longerStart ? i : i + 1] = rawCodewords[offset++];
    return result;
}

} // namespace Ormix::QRCode
