/*
 * Copyright 2026 Ormix developers
 */
#pragma once

// Everything an application needs to read and write barcodes: #include <Ormix/Ormix.h>.

#include "Barcode.h"
#include "BarcodeFormat.h"
#include "BitMatrix.h"
#include "BitMatrixIO.h"
#include "CharacterSet.h"
#include "GTIN.h"
#include "HRI.h"
#include "ImageView.h"
#include "MultiFormatWriter.h"
#include "ReadBarcode.h"
#include "ReaderOptions.h"
#include "Version.h"
#include "aztec/AZWriter.h"
#include "pdf417/PDFWriter.h"
#include "qrcode/QRWriter.h"
