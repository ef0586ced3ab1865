/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../CustomData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ormix::Pdf417 {

/// The Macro PDF417 control block of a symbol (ISO/IEC 15438 Annex H) and the reader's width estimate.
class DecoderResultExtra : public CustomData
{
public:
    int segmentIndex = -1; ///< -1: no macro block
    std::string fileId;
    std::vector<int> optionalData;
    bool isLastSegment = false;
    int segmentCount = -1;
    std::string sender;
    std::string addressee;
    std::string fileName;
    int64_t fileSize = -1;
    int64_t timeStamp = -1;
    int checksum = -1;
    int symbolWidthEstimate = -1; ///< pixels, set by the scanning decoder
};

} // namespace Ormix::Pdf417
