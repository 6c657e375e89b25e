// The self-closing message box through the machine link, offscreen: its lines, its beep,
// and the auto close counted tick by tick.
#include "machine/probing/gen_msg_box.h"

#include "platform/sound.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "machine/machine_test_support.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Flat list of pairs, frequency then duration, so one beep adds two entries.
std::vector<int> g_beeps;

void RecordBeep(int hz, int ms)
{
    g_beeps.push_back(hz);
    g_beeps.push_back(ms);
}

// Fixture that opens and closes the box through m_link and diverts beeps into g_beeps. Since
// g_beeps and g_genMsgBox are both globals, SetUp empties the one and TearDown closes the other,
// so that no test sees what the one before it left.
class CGenMsgBoxTest : public ::testing::Test, public machinetest::ScriptedMachine {
protected:
    void SetUp() override
    {
        g_beeps.clear();
        SetBeepPlayer(&RecordBeep);
    }
    void TearDown() override
    {
        // Closes a box that a test left open or that a failed assertion stranded; without a box
        // the call does nothing.
        m_link.CloseGenMsgBox();
        SetBeepPlayer(nullptr);
    }

    // Dereferences the global unchecked, so a box must be open; tests assert that first where it
    // is in doubt.
    static std::string Line(UINT id) { return g_genMsgBox->GetDlgItemText(static_cast<int>(id)); }
    // SendMessage handles the tick before it returns, so the tests step the schedule without
    // waiting. As with Line, a box must be open.
    static void Tick(UINT_PTR id = CGenMsgBox::kCloseTimer) { g_genMsgBox->SendMessage(WM_TIMER, id); }

};

} // namespace

TEST_F(CGenMsgBoxTest, ShowsTwoLinesWithoutTakingInput)
{
    m_link.ShowGenMsgBox(1254, 1259, false, false);
    ASSERT_NE(g_genMsgBox, nullptr);
    EXPECT_EQ(Line(CGenMsgBox::kLine1), "Take 3 points at one end, approximately perpendicular to its axis.");
    EXPECT_EQ(Line(CGenMsgBox::kLine2), "Cylinder Measurement");
    EXPECT_TRUE(g_genMsgBox->IsWindowVisible());
    EXPECT_FALSE(g_genMsgBox->IsWindowEnabled());
    EXPECT_TRUE(g_beeps.empty());
    EXPECT_TRUE(g_genMsgBox->SaveImage(testsupport::OutputDir() + "/gen_msg_box.png"));

    // Asks for a new message while the first box is still open. The checks read through
    // g_genMsgBox again, so they hold whether the box is reused or replaced.
    m_link.ShowGenMsgBox(0, 849, true, false);
    EXPECT_EQ(Line(CGenMsgBox::kLine1), "");
    EXPECT_EQ(Line(CGenMsgBox::kLine2), "Single Step Motion Mode");
    // Exactly one pair: the first message was silent, the second beeped once.
    EXPECT_EQ(g_beeps, (std::vector<int>{8000, 100}));
}

TEST_F(CGenMsgBoxTest, EveryLineOfItsTextShows)
{
    // Single step's message has three lines, of which the box showed two.
    struct Case { const char* name; unsigned line1; unsigned line2; };
    const Case cases[] = {{"single step", 850, 849}, {"cylinder guidance", 1254, 1259}, {"caption only", 0, 849}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_link.ShowGenMsgBox(c.line1, c.line2, false, false);
        ASSERT_NE(g_genMsgBox, nullptr);
        CDialogScript d(*g_genMsgBox);
        EXPECT_TRUE(d.ShowsWholeText(CGenMsgBox::kLine1)) << Line(CGenMsgBox::kLine1);
        EXPECT_TRUE(d.ShowsWholeText(CGenMsgBox::kLine2)) << Line(CGenMsgBox::kLine2);
        EXPECT_TRUE(g_genMsgBox->SaveImage(testsupport::OutputDir() + "/gen_msg_box_" + std::to_string(c.line1) + ".png"));
    }
}

TEST_F(CGenMsgBoxTest, AutoCloseFillsTheBarAndClosesAtFiveThousand)
{
    m_link.ShowGenMsgBox(850, 849, true, true);
    ASSERT_NE(g_genMsgBox, nullptr);
    // 99 ticks of 50 make 4950, one step short of closing; the assertion stops the loop before
    // Tick could use a null box.
    for (int tick = 1; tick < 100; ++tick) {
        Tick();
        ASSERT_NE(g_genMsgBox, nullptr) << tick;
    }
    // Exact comparison of doubles is fine here, because whole multiples of 50 are represented
    // without rounding.
    EXPECT_EQ(g_genMsgBox->GetElapsed(), 4950.0);
    EXPECT_EQ(g_genMsgBox->GetProgress(), 4950);
    Tick(7);  // another timer is not the auto close
    EXPECT_EQ(g_genMsgBox->GetElapsed(), 4950.0);
    // The 100th counted tick brings the count to 5000 and closes the box within this call.
    Tick();
    EXPECT_EQ(g_genMsgBox, nullptr);
}

TEST_F(CGenMsgBoxTest, BoxWithoutAutoCloseStaysOpen)
{
    m_link.ShowGenMsgBox(1318, 1319, false, false);
    ASSERT_NE(g_genMsgBox, nullptr);
    // The handle is what the timer helpers take; an interval of 0 stands for no timer being set.
    const HWND box = g_genMsgBox->GetSafeHwnd();
    EXPECT_EQ(AfxTimerInterval(box, CGenMsgBox::kCloseTimer), 0u);  // never starts counting
    EXPECT_FALSE(AfxElapseTimer(box, CGenMsgBox::kCloseTimer));
    AfxPumpMessages();
    ASSERT_NE(g_genMsgBox, nullptr);
    EXPECT_EQ(g_genMsgBox->GetElapsed(), 0.0);
    EXPECT_EQ(g_genMsgBox->GetProgress(), 0);
}

TEST_F(CGenMsgBoxTest, AutoCloseRunsOnTheEventLoop)
{
    m_link.ShowGenMsgBox(1256, 0, false, true);
    ASSERT_NE(g_genMsgBox, nullptr);
    // Copied while the box is open, because the global is null after the last tick and the handle
    // is still needed to ask whether the window is gone.
    const HWND box = g_genMsgBox->GetSafeHwnd();
    // The window timer's own ticks, as the event loop delivers them when due: the first
    // after 100 ms, then one every 50 ms, the bar following the count.
    EXPECT_EQ(AfxTimerInterval(box, CGenMsgBox::kCloseTimer), CGenMsgBox::kFirstTickMs);
    int ticks = 0;
    unsigned scheduleMs = 0;
    // The limit of 200 ends the loop if the box never closes; the tick count checked below then
    // fails.
    while (g_genMsgBox != nullptr && ticks < 200) {
        // Read before the tick runs, since the tick itself sets the next interval or destroys the
        // window.
        const UINT interval = AfxTimerInterval(box, CGenMsgBox::kCloseTimer);
        ASSERT_EQ(interval, ticks == 0 ? CGenMsgBox::kFirstTickMs : CGenMsgBox::kTickMs) << ticks;
        ASSERT_TRUE(AfxElapseTimer(box, CGenMsgBox::kCloseTimer)) << ticks;
        ++ticks;
        // Added before the null check so that the closing tick counts too: 100 + 99 * 50 = 5050.
        scheduleMs += interval;
        if (g_genMsgBox != nullptr) {
            EXPECT_EQ(g_genMsgBox->GetElapsed(), ticks * double{CGenMsgBox::kTickMs});
            EXPECT_EQ(g_genMsgBox->GetProgress(), static_cast<int>(g_genMsgBox->GetElapsed()));
        }
    }
    // The hundredth tick closes it, a little over five seconds after it opened.
    EXPECT_EQ(g_genMsgBox, nullptr);
    EXPECT_EQ(ticks, 100);
    EXPECT_EQ(scheduleMs, 5050u);
    EXPECT_FALSE(IsWindow(box));
    AfxPumpMessages();  // the closed box is freed later, never inside its own tick
    EXPECT_EQ(g_genMsgBox, nullptr);
}

TEST_F(CGenMsgBoxTest, TextUpdatesKeepLineOneWhenGivenNothing)
{
    m_link.ShowGenMsgBox(815, 0, false, false);
    g_genMsgBox->SetTextById(0, "12 of 40");
    EXPECT_EQ(Line(CGenMsgBox::kLine1), "Deleting Feature(s).");
    EXPECT_EQ(Line(CGenMsgBox::kLine2), "12 of 40");
    g_genMsgBox->SetTextById(520, "3");
    EXPECT_EQ(Line(CGenMsgBox::kLine1), "Counting No. of Entities..");
    g_genMsgBox->SetText("", "4");
    EXPECT_EQ(Line(CGenMsgBox::kLine1), "Counting No. of Entities..");
    EXPECT_EQ(Line(CGenMsgBox::kLine2), "4");
    g_genMsgBox->SetText("Reading", "");
    EXPECT_EQ(Line(CGenMsgBox::kLine1), "Reading");
    EXPECT_EQ(Line(CGenMsgBox::kLine2), "");
}

TEST_F(CGenMsgBoxTest, ClosingWithoutABoxDoesNothing)
{
    m_link.CloseGenMsgBox();
    EXPECT_EQ(g_genMsgBox, nullptr);
    m_link.ShowGenMsgBox(580, 0, false, false);
    m_link.CloseGenMsgBox();
    EXPECT_EQ(g_genMsgBox, nullptr);
    // Closing twice in a row must be as harmless as closing before any box was shown.
    m_link.CloseGenMsgBox();
    EXPECT_EQ(g_genMsgBox, nullptr);
}
