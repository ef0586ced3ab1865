/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <vector>

namespace Ormix {

class GenericGF;

/// Corrects a received Reed-Solomon block in place. `codewords` holds the whole block, data first and the
/// `ecCount` error-correction codewords last, the first entry being the coefficient of the highest power;
/// every entry must be an element of `field`. Returns true when the block is error-free or has been corrected
/// (at most ecCount / 2 errors), false when it could not be corrected (the content of `codewords` is then
/// unspecified), when an entry lies outside the field, when ecCount is negative, or when an erroneous block is
/// longer than the code length size - 1 of the field.
/// Thread-safe: the scratch polynomials are per thread.
bool ReedSolomonDecode(const GenericGF& field, std::vector<int>& codewords, int ecCount);

} // namespace Ormix
