/*
 * Checks the release number and that repeated calls return the same object.
 */
#include "Version.h"

#include <gtest/gtest.h>

TEST(VersionTest, IsTheReleaseNumber)
{
    EXPECT_EQ(Ormix::Version(), "2.3.0");
    EXPECT_EQ(&Ormix::Version(), &Ormix::Version());
}
