/*
 * Follows the splash through its life: forbidden, shown once, drawn at its picture's size, closed
 * by its timer and shown again. Instance() serves as the witness throughout, being null whenever
 * no splash is open.
 */
#include "shell/splash.h"

#include "platform/ui/app.h"
#include "platform/ui/system_metrics.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class CSplashTest : public ::testing::Test {
protected:
    // The permission and the current splash are static and would carry over into the next test.
    void TearDown() override
    {
        CSplash::CloseSplash();
        CSplash::EnableSplash(FALSE);
    }
};

TEST_F(CSplashTest, ShowsOnlyWhenAllowedAndOnlyOnce)
{
    CSplash::EnableSplash(FALSE);
    CSplash::ShowSplash();
    EXPECT_EQ(CSplash::Instance(), nullptr);

    CSplash::EnableSplash(TRUE);
    CSplash::ShowSplash();
    CSplash* splash = CSplash::Instance();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->IsWindowVisible());
    CSplash::ShowSplash();
    // The second call must keep the same window, not replace it.
    EXPECT_EQ(CSplash::Instance(), splash);
}

TEST_F(CSplashTest, IsThePicturesSizeAndShowsIt)
{
    CSplash::EnableSplash(TRUE);
    CSplash::ShowSplash();
    CSplash* splash = CSplash::Instance();
    ASSERT_NE(splash, nullptr);
    const CSize picture = splash->PictureSize();
    EXPECT_EQ(picture.cx, 400);
    EXPECT_EQ(picture.cy, 240);
    CRect client;
    splash->GetClientRect(&client);
    EXPECT_EQ(client.Width(), picture.cx);
    EXPECT_EQ(client.Height(), picture.cy);
    AfxPumpMessages();
    const std::string path = testsupport::OutputDir() + "/splash.png";
    std::error_code ec;
    // An old image is removed so that it cannot pass the size check; the error code keeps a
    // missing file from throwing.
    std::filesystem::remove(path, ec);
    ASSERT_TRUE(splash->SaveImage(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

TEST_F(CSplashTest, ItsTimerClosesItAndAnotherMayFollow)
{
    CSplash::EnableSplash(TRUE);
    CSplash::ShowSplash();
    CSplash* splash = CSplash::Instance();
    ASSERT_NE(splash, nullptr);
    // Another timer id leaves it; its own closes it.
    splash->SendMessage(WM_TIMER, 7);
    EXPECT_EQ(CSplash::Instance(), splash);
    // Sending the message directly avoids the wait of 5000 ms, and the handler has finished by the
    // time SendMessage returns.
    splash->SendMessage(WM_TIMER, CSplash::kTimer);
    EXPECT_EQ(CSplash::Instance(), nullptr);
    CSplash::ShowSplash();
    EXPECT_NE(CSplash::Instance(), nullptr);
}

} // namespace
