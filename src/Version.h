/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <string>

namespace Ormix {

/// The library's version, "2.3.0". The string is created on first use (thread-safe) and lives until the
/// process ends, so the returned reference stays valid.
const std::string& Version();

} // namespace Ormix
