/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <string>

namespace Ormix {

/// Position of a symbol in a structured-append sequence.
struct SequenceInfo
{
    int index = -1; ///< 0-based index of the symbol; -1 = not part of a sequence
    int count = -1; ///< number of symbols in the sequence; -1 = unknown / none
    std::string id; ///< identifies the symbols of one sequence; may be empty
};

} // namespace Ormix
