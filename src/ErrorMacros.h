/*
 * Copyright 2026 Ormix developers
 */
#pragma once

// The decoders' shorthands for an Error that records where it was created. Kept out of Error.h, so that the
// unprefixed names do not reach every user of the result types.

#include "Error.h"

#include <string>

#define FormatError(...) ::Ormix::Error(::Ormix::Error::Format, std::string(__VA_ARGS__), __FILE__, __LINE__)
#define ChecksumError(...) ::Ormix::Error(::Ormix::Error::Checksum, std::string(__VA_ARGS__), __FILE__, __LINE__)
#define UnsupportedError(...) ::Ormix::Error(::Ormix::Error::Unsupported, std::string(__VA_ARGS__), __FILE__, __LINE__)
