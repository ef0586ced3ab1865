/*
 * Copyright 2026 Ormix developers
 */

#include "MultiFormatWriter.h"
#include "pdf417/PDFWriter.h"

#include <gtest/gtest.h>

#include <string>

using namespace Ormix;

TEST(PDF417MultiFormatWriterTest, OptionMapping)
{
    const std::wstring text = L"MULTI FORMAT WRITER \u00e9";
    auto mfw = [] { return MultiFormatWriter(BarcodeFormat::PDF417); };
    // eccLevel 0..8 is the PDF417 level itself; outside it the writer's default (2) stays
    for (int level = 0; level <= 8; ++level)
        EXPECT_EQ(mfw().setEccLevel(level).encode(text, 0, 0),
                  Pdf417::Writer().setErrorCorrectionLevel(level).encode(text, 0, 0))
            << level;
    for (int level : {-1, 9})
        EXPECT_EQ(mfw().setEccLevel(level).encode(text, 0, 0), Pdf417::Writer().encode(text, 0, 0)) << level;
    EXPECT_NE(mfw().setEccLevel(3).encode(text, 0, 0), Pdf417::Writer().encode(text, 0, 0));
    // margin and encoding when set
    EXPECT_EQ(mfw().setMargin(-1).encode(text, 0, 0), Pdf417::Writer().encode(text, 0, 0));
    EXPECT_EQ(mfw().setMargin(2).encode(text, 0, 0), Pdf417::Writer().setMargin(2).encode(text, 0, 0));
    EXPECT_EQ(mfw().setEncoding(CharacterSet::UTF_8).encode(text, 0, 0),
              Pdf417::Writer().setEncoding(CharacterSet::UTF_8).encode(text, 0, 0));
    EXPECT_NE(mfw().setEncoding(CharacterSet::UTF_8).encode(text, 0, 0), Pdf417::Writer().encode(text, 0, 0));
    // UTF-8 and wide text give the same symbol
    EXPECT_EQ(mfw().encode(std::string("MULTI FORMAT WRITER \xc3\xa9"), 300, 200), mfw().encode(text, 300, 200));
}
