#include "platform/ui/app.h"

#include "platform/ui/message_box.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/posted_calls.h"
#include "platform/ui/wnd.h"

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

// A main window that ends while no loop of Run's is running (a test that starts and closes
// the program by its own calls) posts its quit all the same: a later real message box still
// runs until it is answered, here by its No button, instead of returning at once.
TEST(CWinAppTest, AQuitWithNoLoopOfRunLeavesLaterModalLoopsRunning)
{
    CModalDriver* previous = SetModalDriver(nullptr); // the toolkit's own boxes
    AfxPostQuitMessage(0);                            // as the main window's end posts it
    AfxPumpMessages();
    CPostedCalls calls;
    bool open = false;
    calls.Post([&] { open = GetModalDriver().EndMessageBox(IDNO); });
    const int answer = AfxMessageBox("Save File Before Exit?", MB_YESNOCANCEL | MB_ICONQUESTION);
    SetModalDriver(previous);
    EXPECT_TRUE(open) << "the box had ended before its No was clicked";
    EXPECT_EQ(answer, IDNO);
}

// The quit still ends the loop Run is running, which then returns ExitInstance's code.
TEST(CWinAppTest, AQuitEndsTheLoopOfRun)
{
    class CExitCode : public CWinApp {
    public:
        int ExitInstance() override { return ++exits; }
        int exits = 0;
    } app;
    CPostedCalls calls;
    calls.Post([] { AfxPostQuitMessage(0); });
    EXPECT_EQ(app.Run(), 1);
    EXPECT_EQ(app.exits, 1);
}

} // namespace
