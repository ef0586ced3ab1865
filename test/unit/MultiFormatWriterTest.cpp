/*
 * Copyright 2026 Ormix developers
 */

#include "MultiFormatWriter.h"
#include "TestSupport.h"
#include "qrcode/QRWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Ormix;
using Ormix::Test::ExceptionMessage;

namespace {

std::string MessageOf(BarcodeFormat format)
{
    return ExceptionMessage([format] { MultiFormatWriter(format).encode(L"123", 0, 0); });
}

} // namespace

TEST(MultiFormatWriterTest, UnsupportedFormats)
{
    EXPECT_EQ(MessageOf(BarcodeFormat::MaxiCode), "Unsupported format: MaxiCode");
    EXPECT_EQ(MessageOf(BarcodeFormat::None), "Unsupported format: None");
    EXPECT_EQ(MessageOf(BarcodeFormat::MicroQRCode), "Unsupported format: MicroQRCode");
    EXPECT_EQ(MessageOf(BarcodeFormat::DataBar), "Unsupported format: DataBar");
}

TEST(MultiFormatWriterTest, QRCodeOptionMapping)
{
    const std::wstring text = L"MULTI FORMAT WRITER";
    // the 0..8 scale onto L, M, Q, H; values outside it keep the writer's default (L)
    struct
    {
        int eccLevel;
        QRCode::ErrorCorrectionLevel expected;
    } cases[] = {{0, QRCode::ErrorCorrectionLevel::Low},     {2, QRCode::ErrorCorrectionLevel::Low},
                 {3, QRCode::ErrorCorrectionLevel::Medium},  {4, QRCode::ErrorCorrectionLevel::Medium},
                 {6, QRCode::ErrorCorrectionLevel::Quality}, {7, QRCode::ErrorCorrectionLevel::High},
                 {8, QRCode::ErrorCorrectionLevel::High},    {9, QRCode::ErrorCorrectionLevel::Low},
                 {-1, QRCode::ErrorCorrectionLevel::Low}};
    for (auto [eccLevel, expected] : cases)
        EXPECT_EQ(MultiFormatWriter(BarcodeFormat::QRCode).setEccLevel(eccLevel).encode(text, 0, 0),
                  QRCode::Writer().setErrorCorrectionLevel(expected).encode(text, 0, 0))
            << eccLevel;

    // margin: negative keeps the default quiet zone of 4
    EXPECT_EQ(MultiFormatWriter(BarcodeFormat::QRCode).setMargin(-1).encode(text, 0, 0),
              QRCode::Writer().encode(text, 0, 0));
    EXPECT_EQ(MultiFormatWriter(BarcodeFormat::QRCode).setMargin(1).encode(text, 0, 0),
              QRCode::Writer().setMargin(1).encode(text, 0, 0));
    // encoding: Unknown keeps the default; a set one is announced
    EXPECT_EQ(MultiFormatWriter(BarcodeFormat::QRCode).setEncoding(CharacterSet::UTF_8).encode(L"\u00e9t\u00e9", 0, 0),
              QRCode::Writer().setEncoding(CharacterSet::UTF_8).encode(L"\u00e9t\u00e9", 0, 0));
    // UTF-8 and wide text give the same symbol, at the requested size
    const MultiFormatWriter writer(BarcodeFormat::QRCode);
    EXPECT_EQ(writer.encode(std::string("\xc3\xa9t\xc3\xa9"), 100, 100), writer.encode(L"\u00e9t\u00e9", 100, 100));
    EXPECT_EQ(writer.encode(L"x", 100, 100).width(), 100);
}
