/*
 * Copyright 2026 Ormix developers
 */
#pragma once

namespace Ormix {

/// Base of symbology-specific extra data that a decoder hands to its reader along with the DecoderResult.
class CustomData
{
public:
    virtual ~CustomData() = default;
};

} // namespace Ormix
