/*
 * Checks that copying and assigning a flags word carry its value and that equality compares that
 * value.
 */
#include "model/vordel_flags.h"

#include <gtest/gtest.h>

namespace {

TEST(CVordelFlagsTest, CopyAssignmentAndEqualityFollowTheWord)
{
    CVordelFlags a(0x8001);
    CVordelFlags b(a);
    EXPECT_TRUE(a == b);
    CVordelFlags c;
    EXPECT_EQ(c.m_word, 0u);
    EXPECT_FALSE(a == c);
    c = a;
    EXPECT_EQ(c.m_word, 0x8001u);
}

} // namespace
