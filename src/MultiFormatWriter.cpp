/*
 * Copyright 2026 Ormix developers
 */
#include "MultiFormatWriter.h"

#include "Utf.h"
#include "aztec/AZWriter.h"
#include "datamatrix/DMWriter.h"
#include "oned/ODCodabarWriter.h"
#include "oned/ODCode128Writer.h"
#include "oned/ODCode39Writer.h"
#include "oned/ODCode93Writer.h"
#include "oned/ODEAN13Writer.h"
#include "oned/ODEAN8Writer.h"
#include "oned/ODITFWriter.h"
#include "oned/ODUPCAWriter.h"
#include "oned/ODUPCEWriter.h"
#include "pdf417/PDFWriter.h"
#include "qrcode/QRWriter.h"

#include <stdexcept>

namespace Ormix {

namespace {

// The generic options as given; each symbology's function below applies those that are set to its writer.
struct Options
{
    // The field order matters: encode fills this struct by position, and swapping the two ints
    // would still compile.
    CharacterSet encoding;
    int eccLevel;
    int margin;

    bool hasEncoding() const { return encoding != CharacterSet::Unknown; }
    // A level outside 0..8 counts as not set and raises no error.
    bool hasEccLevel() const { return eccLevel >= 0 && eccLevel <= 8; }
    // A margin of 0 is a real setting that asks for no margin; only negative values mean not set.
    bool hasMargin() const { return margin >= 0; }
};

BitMatrix EncodeAztec(const std::wstring& contents, int width, int height, const Options& opts)
{
    Aztec::Writer writer;
    // Setters run only for options that are set, so the writer's own defaults survive otherwise.
    if (opts.hasEncoding()) writer.setEncoding(opts.encoding);
    // 0..8 in eighths: 0, 12, 25, 37, 50, 62, 75, 87, 100 percent
    if (opts.hasEccLevel()) writer.setEccPercent(opts.eccLevel * 100 / 8);
    if (opts.hasMargin()) writer.setMargin(opts.margin);
    return writer.encode(contents, width, height);
}

// The level is mapped by (level - 1) / 2. Integer division truncates toward zero, so level 0 gives
// -1 / 2 = 0 and joins levels 1 and 2, while level 8 gives 7 / 2 = 3.
BitMatrix EncodeQRCode(const std::wstring& contents, int width, int height, const Options& opts)
{
    QRCode::Writer writer;
    if (opts.hasEncoding()) writer.setEncoding(opts.encoding);
    // 0..2 low, 3..4 medium, 5..6 quartile, 7..8 high
    if (opts.hasEccLevel())
        writer.setErrorCorrectionLevel(static_cast<QRCode::ErrorCorrectionLevel>((opts.eccLevel - 1) / 2));
    if (opts.hasMargin()) writer.setMargin(opts.margin);
    return writer.encode(contents, width, height);
}

// An error-correction level in opts has no effect here, as only the encoding and the margin are
// passed on.
BitMatrix EncodeDataMatrix(const std::wstring& contents, int width, int height, const Options& opts)
{
    DataMatrix::Writer writer;
    if (opts.hasEncoding()) writer.setEncoding(opts.encoding);
    if (opts.hasMargin()) writer.setMargin(opts.margin);
    return writer.encode(contents, width, height);
}

BitMatrix EncodePDF417(const std::wstring& contents, int width, int height, const Options& opts)
{
    Pdf417::Writer writer;
    if (opts.hasEncoding()) writer.setEncoding(opts.encoding);
    // Passed on unscaled, because PDF417 defines its own levels as 0 to 8, the same range that
    // hasEccLevel admits.
    if (opts.hasEccLevel()) writer.setErrorCorrectionLevel(opts.eccLevel);
    if (opts.hasMargin()) writer.setMargin(opts.margin);
    return writer.encode(contents, width, height);
}

// The linear writers take only the margin (their quiet zone, split between both sides).
template <typename Writer>
BitMatrix EncodeLinear(const std::wstring& contents, int width, int height, const Options& opts)
{
    // The setter is called even without a margin, with every negative value reduced to -1. The
    // writer is a temporary that lives until encode has returned its matrix by value.
    return Writer().setMargin(opts.hasMargin() ? opts.margin : -1).encode(contents, width, height);
}

} // namespace

// Copies the settings into an Options and hands them to the function for the format. Each call
// builds a new writer, so nothing carries over from one symbol to the next.
BitMatrix MultiFormatWriter::encode(const std::wstring& contents, int width, int height) const
{
    const Options opts{_encoding, _eccLevel, _margin};
    switch (_format) {
    case BarcodeFormat::Aztec:
        return EncodeAztec(contents, width, height, opts);
    case BarcodeFormat::QRCode:
        return EncodeQRCode(contents, width, height, opts);
    case BarcodeFormat::DataMatrix:
        return EncodeDataMatrix(contents, width, height, opts);
    case BarcodeFormat::PDF417:
        return EncodePDF417(contents, width, height, opts);
    case BarcodeFormat::Codabar:
        return EncodeLinear<OneD::CodabarWriter>(contents, width, height, opts);
    case BarcodeFormat::Code39:
        return EncodeLinear<OneD::Code39Writer>(contents, width, height, opts);
    case BarcodeFormat::Code93:
        return EncodeLinear<OneD::Code93Writer>(contents, width, height, opts);
    case BarcodeFormat::Code128:
        return EncodeLinear<OneD::Code128Writer>(contents, width, height, opts);
    case BarcodeFormat::EAN8:
        return EncodeLinear<OneD::EAN8Writer>(contents, width, height, opts);
    case BarcodeFormat::EAN13:
        return EncodeLinear<OneD::EAN13Writer>(contents, width, height, opts);
    case BarcodeFormat::ITF:
        return EncodeLinear<OneD::ITFWriter>(contents, width, height, opts);
    case BarcodeFormat::UPCA:
        return EncodeLinear<OneD::UPCAWriter>(contents, width, height, opts);
    case BarcodeFormat::UPCE:
        return EncodeLinear<OneD::UPCEWriter>(contents, width, height, opts);
    // Formats without a case leave the switch and reach the throw below, so a new writer needs its
    // own case here.
    default:
        break;
    }
    throw std::invalid_argument("Unsupported format: " + ToString(_format));
}

BitMatrix MultiFormatWriter::encode(const std::string& contents, int width, int height) const
{
    // The converted text is wide, so this call selects the wstring overload above and does not
    // recurse.
    return encode(FromUtf8(contents), width, height);
}

} // namespace Ormix
