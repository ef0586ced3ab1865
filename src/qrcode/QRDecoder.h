/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../BitSource.h"
#include "../ByteArray.h"
#include "../DecoderResult.h"
#include "QRErrorCorrectionLevel.h"

namespace Ormix {

class BitMatrix;

namespace QRCode {

class Version;

/// Decodes a sampled QR Code (Model 1 or 2), Micro QR Code or rMQR Code symbol, one module per cell: reads the
/// format information, unmasks and corrects the codewords and parses the bit stream. Never throws; failures are
/// the result's error ("Invalid symbol size", "Invalid format information", checksum errors, ...).
DecoderResult Decode(const BitMatrix& bits);

/// Parses the corrected data codewords of a symbol of `version` (ISO/IEC 18004 7.4). Never throws.
DecoderResult DecodeBitStream(ByteArray&& bytes, const Version& version, ErrorCorrectionLevel ecLevel);

/// True when the rest of the stream is empty or starts with the terminator of `version`.
bool IsEndOfStream(const BitSource& bits, const Version& version);

/// The character of index 0..44 of the alphanumeric mode table "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:".
/// Throws std::out_of_range "ToAlphaNumericChar: out of range" for any other index.
char ToAlphaNumericChar(int value);

} // namespace QRCode
} // namespace Ormix
