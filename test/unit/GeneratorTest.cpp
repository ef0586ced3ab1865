/*
 * Copyright 2026 Ormix developers
 */
#include "Generator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Ormix;

namespace {

// The counter goes up just before each yield, so a test can see how far the body has run. With
// throwAt = 2 the values 0 and 1 come out, then the next resume throws.
Generator<int> Count(int n, int& produced, int throwAt = -1)
{
    for (int i = 0; i < n; ++i) {
        if (i == throwAt) throw std::runtime_error("stop");
        ++produced;
        co_yield int(i);
    }
}

} // namespace

TEST(GeneratorTest, LazyAndSinglePass)
{
    int produced = 0;
    {
        auto gen = Count(100, produced);
        EXPECT_EQ(produced, 0); // nothing runs before the first element is asked for
        std::vector<int> got;
        for (int v : gen) {
            got.push_back(v);
            if (got.size() == 3) break;
        }
        EXPECT_EQ(got, (std::vector<int>{0, 1, 2}));
        // The break leaves the loop before the iterator is advanced, so a fourth value is never
        // computed.
        EXPECT_EQ(produced, 3); // stopping early skips the rest
    }

    produced = 0;
    std::vector<int> all;
    for (int v : Count(4, produced)) all.push_back(v);
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3}));

    auto empty = Count(0, produced);
    EXPECT_TRUE(empty.begin() == empty.end());
}

TEST(GeneratorTest, ExceptionReachesTheConsumer)
{
    int produced = 0;
    auto gen = Count(10, produced, 2);
    auto it = gen.begin();
    EXPECT_EQ(*it, 0);
    ++it;
    EXPECT_EQ(*it, 1);
    EXPECT_THROW(++it, std::runtime_error);
    // Having thrown, the coroutine is finished, so the iterator has to equal end() and must not be
    // advanced again.
    EXPECT_TRUE(it == gen.end());
}
