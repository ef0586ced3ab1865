/*
 * Copyright 2026 Ormix developers
 */
#include "MultiFormatWriter.h"

#include "Utf.h"
#include "qrcode/QRWriter.h"

#include <stdexcept>

namespace Ormix {

namespace {

// The generic options as given; each symbology's function below applies those that are set to its writer.
struct Options
{
    CharacterSet encoding;
    int eccLevel;
    int margin;

    bool hasEncoding() const { return encoding != CharacterSet::Unknown; }
    bool hasEccLevel() const { return eccLevel >= 0 && eccLevel <= 8; }
    bool hasMargin() const { return margin >= 0; }
};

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

} // namespace

BitMatrix MultiFormatWriter::encode(const std::wstring& contents, int width, int height) const
{
    const Options opts{_encoding, _eccLevel, _margin};
    switch (_format) {
    case BarcodeFormat::QRCode:
        return EncodeQRCode(contents, width, height, opts);
    default:
        break;
    }
    throw std::invalid_argument("Unsupported format: " + ToString(_format));
}

BitMatrix MultiFormatWriter::encode(const std::string& contents, int width, int height) const
{
    return encode(FromUtf8(contents), width, height);
}

} // namespace Ormix
