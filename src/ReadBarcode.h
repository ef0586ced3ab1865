/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "Barcode.h"
#include "BinaryBitmap.h"
#include "ImageView.h"
#include "MultiFormatReader.h"
#include "ReaderOptions.h"

#include <memory>

namespace Ormix {

// Threads: reading keeps no state between calls, so any number of threads may read at the same time, also from
// one ImageView and one ReaderOptions, which are only read; a MultiFormatReader may serve concurrent calls too.
// The caller's pixels must stay unchanged and alive during a call. Each Result is an independent value.

/// Reads all symbols in the image (at most opts.maxSymbols(), 0 = no limit): symbols found on the full-size image
/// first, each pyramid layer's symbols top to bottom, left to right; a symbol found on several layers or in both
/// the normal and the inverted pass is reported once. With opts.pureSymbol() the image is read once and the list
/// holds exactly one result, valid or not.
/// Throws std::invalid_argument "Maximum image width/height is 65535" (see MaxImageSide), "ImageView is null/empty",
/// "Maximum image size is 2147483647 pixels" (width * height beyond the int range), the exceptions of the luminance
/// preparation ("Invalid image format", "Invalid ReaderOptions::downscaleFactor") and std::bad_alloc when memory
/// runs out. Decoding failures are never thrown: they are results with an error (see reportErrors).
Results ReadBarcodes(const ImageView& iv, const ReaderOptions& opts = {});

/// The same with the caller's dispatcher, and its options, instead of one built from options.
Results ReadBarcodes(const ImageView& iv, const MultiFormatReader& reader);

/// Reads the first symbol found (an invalid Result when there is none); throws as ReadBarcodes.
Result ReadBarcode(const ImageView& iv, const ReaderOptions& opts = {});

/// A new bitmap of the given binarizer over iv (which must outlive it); null for a value outside the enumeration.
std::unique_ptr<BinaryBitmap> CreateBitmap(Binarizer binarizer, const ImageView& iv);

} // namespace Ormix
