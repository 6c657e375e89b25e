// The DCC error dialog: for every controller error code the title, message, buttons and
// what OK posts to the owner; the feature and step read from the tag; Continue hands the
// error to the owner.
#include "machine/controller/dcc_error_dlg.h"

#include "machine/controller/dcc_error_table.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Owner window that records the command ids routed to it, so that a test can see whether OK asked
// for a stop.
class COwnerFrame : public CFrameWnd {
public:
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        // A null info means that the command is really being dispatched; with an info the
        // framework only asks who would handle it, and counting that would record commands nobody
        // sent. Returning TRUE ends the routing here.
        if (code == CN_COMMAND && !info) {
            commands.push_back(id);
            return TRUE;
        }
        return CFrameWnd::OnCmdMsg(id, code, extra, info);
    }
    std::vector<UINT> commands;
};

// Gives each test a real owner window, because the dialog posts its stop command to its parent.
// The script driver is declared first, so it is constructed before the owner and destroyed after
// it.
class CDccErrorDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_owner.Create(nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    }
    CScriptedDriver m_script;
    COwnerFrame m_owner;
};

// Runs the whole path for each code, from table entry through the created window to the OK press.
// Code 77 stands for the codes that the table does not list.
TEST_F(CDccErrorDlgTest, EachCodeShowsItsTextAndButtons)
{
    struct Case {
        const char* name;
        int code;
        const char* title;
        const char* messageStart;
        bool continueShown;
        const char* continueText;
        const char* okText;
        // Commands the owner must receive after OK; empty for codes 1 and 77, whose entries leave
        // stopOnOk false.
        std::vector<UINT> okPosts;
        // Compared as a vector, so the order counts: code 1 must give Stop then Abort, code 3
        // Abort then Stop.
        std::vector<MotionCall> calls;
    };
    const std::vector<UINT> stop = {CDccErrorDlg::kStopCommand};
    const Case cases[] = {
        {"missed point", 1, "Missed Measurement Point", "The system expected a probe trip", true, "Continue", "OK", {},
         {MotionCall::Stop, MotionCall::Abort}},
        {"unexpected probe trip", 2, "Unexpected Probe Trip", "The probe unexpectedly came in contact", true,
         "Continue", "Abort", stop, {MotionCall::Stop}},
        {"out of limits", 3, "Move out of limits", "A move command that was outside", false, "", "OK", stop,
         {MotionCall::Abort, MotionCall::Stop}},
        {"general error", 4, "General Error", "A General error occured.", false, "", "OK", stop,
         {MotionCall::Abort, MotionCall::Stop}},
        {"unknown", 77, "Unknown Error", "The drive reported an unknown error.", true, "Continue", "OK", {},
         {MotionCall::Abort, MotionCall::Stop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DescribeDccError(c.code).calls, c.calls);
        // A new dialog for each case matters: codes 1 and 77 do not set the buttons, so a reused
        // dialog would still show those of the case before.
        CDccErrorDlg dialog(&m_owner);
        // SetError comes before CreateModeless, so this also checks that stored values reach the
        // controls when the window is created.
        dialog.SetError(c.code, 3.0002);
        ASSERT_TRUE(dialog.CreateModeless());
        EXPECT_TRUE(dialog.m_open);
        EXPECT_EQ(dialog.GetDlgItemText(CDccErrorDlg::kTitle), c.title);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(dialog.GetDlgItemText(CDccErrorDlg::kMessage).rfind(c.messageStart, 0), 0u);
        EXPECT_EQ(dialog.GetDlgItem(CDccErrorDlg::kContinue)->IsWindowVisible() != FALSE, c.continueShown);
        // The label of a hidden button is not compared, because ApplyButtons leaves it as it was
        // when the text is empty.
        if (c.continueShown) {
            EXPECT_EQ(dialog.GetDlgItemText(CDccErrorDlg::kContinue), c.continueText);
        }
        EXPECT_EQ(dialog.GetDlgItemText(IDOK), c.okText);
        EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());

        m_owner.commands.clear();
        dialog.OkIfOpen();
        // The stop command is posted, not sent, so it reaches the owner only once the queue is
        // pumped.
        AfxPumpMessages();
        EXPECT_EQ(m_owner.commands, c.okPosts);
        EXPECT_FALSE(dialog.m_open);
        EXPECT_EQ(dialog.m_hWnd, nullptr) << "OK closes the window";
    }
}

TEST_F(CDccErrorDlgTest, TagGivesFeatureAndStep)
{
    struct Case { const char* name; double tag; int feature; int step; };
    // The first tag is 12 + 34 x 0.0001 + 50 x 0.000001, so the step is 34. The second, 12.000303,
    // has stylus 3, which must not leak into step 3. A whole number gives step 0.
    const Case cases[] = {{"12.00345", 12.00345, 12, 34},
                          {"feature 12, third record, tip 3", 12 + 3 * 0.0001 + 3 * 0.000001, 12, 3},
                          {"feature only", 7.0, 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDccErrorDlg dialog(&m_owner);
        dialog.SetError(2, c.tag);
        ASSERT_TRUE(dialog.CreateModeless());
        EXPECT_EQ(dialog.GetFeatureNumber(), c.feature);
        EXPECT_EQ(dialog.GetStepNumber(), c.step);
        EXPECT_EQ(dialog.GetDlgItemText(CDccErrorDlg::kFeature), std::to_string(c.feature));
        EXPECT_EQ(dialog.GetDlgItemText(CDccErrorDlg::kStep), std::to_string(c.step));
    }
}

// Checks the hand-over through the handler and then that a closed dialog stays silent.
TEST_F(CDccErrorDlgTest, ContinueHandsTheErrorToTheOwner)
{
    CDccErrorDlg dialog(&m_owner);
    dialog.SetError(2, 12.00345);
    std::vector<int> received;
    dialog.m_continueHandler = [&](int code, int flag, int feature, int step) {
        received = {code, flag, feature, step};
    };
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.ContinueIfOpen();
    AfxPumpMessages();
    // Error code 2, the fixed flag 0, then feature 12 and step 34 decoded from the tag.
    EXPECT_EQ(received, (std::vector<int>{2, 0, 12, 34}));
    EXPECT_FALSE(dialog.m_open);
    EXPECT_TRUE(m_owner.commands.empty()) << "Continue stops nothing";

    received.clear();
    // The dialog object still exists but m_open is false, so neither call may reach the handler or
    // post a stop, although code 2 has stopOnOk set.
    dialog.ContinueIfOpen();
    dialog.OkIfOpen();
    AfxPumpMessages();
    EXPECT_TRUE(received.empty()) << "a closed dialog ignores the pendant keys";
    EXPECT_TRUE(m_owner.commands.empty());
}

} // namespace
