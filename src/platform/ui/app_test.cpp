#include "platform/ui/app.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CWinAppTest, AShortLivedApplicationGivesThePlaceBackToTheOneBeforeIt)
{
    CWinApp* before = AfxGetApp(); // the program's own, when the test program has one
    {
        CWinApp outer;
        EXPECT_EQ(AfxGetApp(), &outer);
        {
            CWinApp inner;
            EXPECT_EQ(AfxGetApp(), &inner);
        }
        EXPECT_EQ(AfxGetApp(), &outer);
    }
    EXPECT_EQ(AfxGetApp(), before);
}

TEST(CWinAppTest, AnOlderApplicationGoingFirstLeavesTheNewestInPlace)
{
    CWinApp* before = AfxGetApp();
    auto older = std::make_unique<CWinApp>();
    auto newer = std::make_unique<CWinApp>();
    older.reset();
    EXPECT_EQ(AfxGetApp(), newer.get());
    newer.reset();
    EXPECT_EQ(AfxGetApp(), before) << "never the application that went first";
}

} // namespace
