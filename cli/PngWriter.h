/*
 * Copyright 2026 Ormix developers
 */

#pragma once

#include "BitMatrix.h"

#include <string>

namespace Ormix::Cli {

/// Whether the tool was built with libpng.
bool CanWritePng();

/// Writes `matrix` to `path` ('-': the standard output) as a 1-bit greyscale PNG: set cells black, unset cells white.
/// Returns an empty string on success, else a one-line description of the failure.
std::string WritePng(const BitMatrix& matrix, const std::string& path);

} // namespace Ormix::Cli
