/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "GenericGFPoly.h"

#include <list>
#include <vector>

namespace Ormix {

class GenericGF;

/// Computes Reed-Solomon error-correction codewords over one field. The encoder caches the generator
/// polynomials it has built; it is not thread-safe (use one encoder per thread).
class ReedSolomonEncoder
{
    const GenericGF* _field;
    std::list<GenericGFPoly> _generatorCache; // element d: generator of degree d; references stay valid

public:
    /// An encoder over `field`, which must outlive it (the named fields live until the library is unloaded).
    explicit ReedSolomonEncoder(const GenericGF& field);

    /// The generator polynomial (x - alpha^b)(x - alpha^(b+1))...(x - alpha^(b+degree-1)), b = rootBase.
    /// Raises std::invalid_argument "Invalid number of error correction code words" for a negative degree.
    const GenericGFPoly& buildGenerator(int degree);

    /// Replaces the last `ecCount` entries of `message` by the error-correction codewords of the entries before
    /// them. Raises std::invalid_argument "Invalid number of error correction code words" unless
    /// 0 < ecCount < message.size(), and std::invalid_argument "Invalid codeword value" when a data entry is not
    /// an element of the field.
    void encode(std::vector<int>& message, int ecCount);
};

} // namespace Ormix
