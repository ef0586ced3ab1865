/*
 * Checks the Error value: its empty default state, the text and location put together from type,
 * message, file and line, what the macros record at their call site, and equality over all four
 * parts.
 */
#include "ErrorMacros.h"

#include <gtest/gtest.h>

using namespace Ormix;

TEST(ErrorTest, Default)
{
    Error e;
    EXPECT_FALSE(e);
    EXPECT_EQ(e.type(), Error::Type::None);
    EXPECT_EQ(e.line(), -1);
    EXPECT_EQ(e.location(), "");
    EXPECT_EQ(ToString(e), "");
    EXPECT_EQ(e, Error());
}

TEST(ErrorTest, TextForms)
{
    Error e(Error::Checksum, "", "src/x/Foo", 12);
    EXPECT_TRUE(e);
    // Just the part after the last slash or backslash is kept, so "src/x/Foo" gives "Foo".
    EXPECT_EQ(e.location(), "Foo:12");
    EXPECT_EQ(ToString(e), "ChecksumError @ Foo:12");
    EXPECT_EQ(ToString(Error(Error::Checksum)), "ChecksumError");
    EXPECT_EQ(ToString(Error(Error::Format, "bad", "C:\\src\\Bar.cpp", 7)), "FormatError (bad) @ Bar.cpp:7");
    EXPECT_EQ(ToString(Error(Error::Unsupported, "x")), "Unsupported (x)");
}

TEST(ErrorTest, MacrosRecordTheirLocation)
{
    auto e = FormatError("Invalid value");
    EXPECT_EQ(e.type(), Error::Format);
    EXPECT_EQ(e.msg(), "Invalid value");
    // The macro call stands three lines above this one; adding or removing a line between them
    // breaks the expectation.
    EXPECT_EQ(e.location(), "ErrorTest.cpp:" + std::to_string(__LINE__ - 3));
    EXPECT_EQ(ChecksumError().msg(), "");
}

TEST(ErrorTest, EqualityComparesEverything)
{
    Error a(Error::Format, "m", "f.cpp", 1);
    EXPECT_EQ(a, Error(Error::Format, "m", "f.cpp", 1));
    EXPECT_NE(a, Error(Error::Checksum, "m", "f.cpp", 1));
    EXPECT_NE(a, Error(Error::Format, "n", "f.cpp", 1));
    EXPECT_NE(a, Error(Error::Format, "m", "g.cpp", 1));
    EXPECT_NE(a, Error(Error::Format, "m", "f.cpp", 2));
}
