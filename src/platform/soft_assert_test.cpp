/*
 * Checks that the action of a failed KX_ASSERT acts on the caller's own loop, switch or function.
 * Small helpers hold the assertion so that the tests can judge it by what they return. Standard
 * error is captured around most calls, to look for the trace or for its absence.
 */
#include "platform/soft_assert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the items that pass the check; a failed check skips the rest of the loop body.
int CountWithContinue(const std::vector<int>& values, std::vector<int>& seen)
{
    int passed = 0;
    for (int v : values) {
        KX_ASSERT(v >= 0, continue);
        seen.push_back(v);
        ++passed;
    }
    return passed;
}

// Adds up to the first negative value: 1, 2, -3, 4 gives 3, because the 4 is not reached.
int SumUntilBreak(const std::vector<int>& values)
{
    int sum = 0;
    for (int v : values) {
        KX_ASSERT(v >= 0, break);
        sum += v;
    }
    return sum;
}

int* FirstOrNull(std::vector<int>& values)
{
    // The return must come before front(), which is undefined on an empty vector.
    KX_ASSERT(!values.empty(), return nullptr);
    return &values.front();
}

TEST(SoftAssertTest, ContinueSkipsTheRestOfTheLoopBody)
{
    std::vector<int> seen;
    testing::internal::CaptureStderr();
    const int passed = CountWithContinue({1, -2, 3, -4, 5}, seen);
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(passed, 3);
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 5}));
    EXPECT_NE(trace.find("soft assertion failed: v >= 0"), std::string::npos) << trace;
}

TEST(SoftAssertTest, BreakLeavesTheLoop)
{
    testing::internal::CaptureStderr();
    const int sum = SumUntilBreak({1, 2, -3, 4});
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sum, 3);
    EXPECT_NE(trace.find("soft_assert_test.cpp"), std::string::npos) << trace;
}

TEST(SoftAssertTest, BreakLeavesTheSwitch)
{
    int after = 0;
    for (int code : {1, 9}) {
        int label = 0;
        testing::internal::CaptureStderr();
        switch (code) {
        case 1: label = 10; break;
        // For code 9 the break leaves the switch before label becomes 99, so label stays 0. The
        // loop itself goes on, which the final count of 2 confirms.
        default: KX_ASSERT(code == 1, break); label = 99;
        }
        testing::internal::GetCapturedStderr();
        EXPECT_NE(label, 99) << "code " << code;
        ++after;
    }
    EXPECT_EQ(after, 2);
}

TEST(SoftAssertTest, ReturnActionAndHoldingConditionIsSilent)
{
    std::vector<int> empty;
    std::vector<int> one{7};
    testing::internal::CaptureStderr();
    EXPECT_EQ(FirstOrNull(empty), nullptr);
    const std::string failed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(failed.empty());

    testing::internal::CaptureStderr();
    ASSERT_NE(FirstOrNull(one), nullptr);
    EXPECT_EQ(*FirstOrNull(one), 7);
    EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());
}

TEST(SoftAssertTest, ConditionIsEvaluatedOnce)
{
    int calls = 0;
    auto check = [&calls] { ++calls; return true; };
    // The macro uses the condition once as code and once as text, so a side effect in it happens a
    // single time.
    KX_ASSERT(check(), return);
    EXPECT_EQ(calls, 1);
}

} // namespace
