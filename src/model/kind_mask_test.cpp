/*
 * Checks that a mask starts at zero and that assignment and copying keep all 32 bits.
 */
#include "model/kind_mask.h"

#include <gtest/gtest.h>

namespace {

TEST(CKindMaskTest, StartsAtZeroAndCopiesTheMask)
{
    CKindMask a;
    EXPECT_EQ(a.m_mask, 0u);
    CKindMask b(0xFFFFFFFFu);
    EXPECT_FALSE(a == b);
    a = b;
    EXPECT_TRUE(a == b);
    CKindMask c(b);
    EXPECT_EQ(c.m_mask, 0xFFFFFFFFu);
}

} // namespace
