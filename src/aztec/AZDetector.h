/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "AZDetectorResult.h"

#include <vector>

namespace Ormix {

class BitMatrix;
class PerspectiveTransform;

namespace Aztec {

/// Finds Aztec symbols (ISO/IEC 24778) in a binarized image: bull's-eyes, their orientation marks and mode
/// messages, and samples each symbol into its module grid. With pureSymbol the image holds one upright symbol
/// and nothing else; thoroughSearch scans every row. maxSymbols 0 means no limit.
std::vector<DetectorResult> Detect(const BitMatrix& image, bool pureSymbol, bool thoroughSearch, int maxSymbols);

/// The first symbol found by the former, or an invalid result.
DetectorResult Detect(const BitMatrix& image, bool pureSymbol, bool thoroughSearch);

/// Samples the grid of `detection` again, with a mapping that follows the module edges of the image instead of
/// extrapolating the bull's-eye geometry: a lattice of offsets (one control point every few modules) is fitted
/// to the colour changes between neighbouring modules, one control point every `cellModules` modules. For symbols
/// whose grid the bull's-eye alone places too inaccurately (curved, perspective or small-module images). An
/// invalid result when nothing could be sampled.
DetectorResult RefineGrid(const BitMatrix& image, const DetectorResult& detection, int cellModules = 5);

/// The 12 orientation-mark bits (three modules at each corner of the square at `radius` modules from the centre,
/// corners top-left, top-right, bottom-right, bottom-left, 1 = black, most significant first); 0 when a probed
/// module maps outside the image. mod2Pix maps module coordinates around the bull's-eye centre, the centre
/// module at (0, 0), to the image.
int SampleOrientationMarks(const BitMatrix& image, const PerspectiveTransform& mod2Pix, int radius);

} // namespace Aztec
} // namespace Ormix
