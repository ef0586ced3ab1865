/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../BitMatrix.h"
#include "../ByteArray.h"

namespace Ormix::DataMatrix {

struct Version;

/// Places the codewords into a mapping matrix of width x height modules (the data regions without their finder
/// and timing borders) as ISO/IEC 16022 Annex F lays them out; the fixed 2x2 pattern fills the bottom-right
/// corner of the sizes that leave four modules over. Empty when the codeword count differs from the number of
/// codeword places of that matrix.
BitMatrix BitMatrixFromCodewords(const ByteArray& codewords, int width, int height);

/// Reads the codewords, in placement order, from a sampled symbol of the version's size (borders included).
/// Empty when the matrix does not have that size or the places read differ from the version's codeword count.
ByteArray CodewordsFromBitMatrix(const BitMatrix& bits, const Version& version);

} // namespace Ormix::DataMatrix
