// Window objects and their messages: maps and their chain, posted messages and timers on
// the event loop, reflection to controls, texts at the toolkit's edge, the last-resort catch.
#include "platform/ui/wnd.h"

#include "platform/ui/app.h"
#include "platform/ui/button.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/posted_calls.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/static.h"
#include "platform/ui/window_activation.h"
#include "platform/ui/wnd_internal.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Records every message it handles, in order.
class CRecorder : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    // Each handler answers with its own number (11 here, 13 for 0x403), so the value returned by
    // SendMessage tells a test which map entry ran, and the log tells with which wParam.
    LRESULT OnPathDone(WPARAM wParam, LPARAM) { log.push_back("0x401:" + std::to_string(wParam)); return 11; }
    LRESULT OnStep(WPARAM wParam, LPARAM) { log.push_back("0x403:" + std::to_string(wParam)); return 13; }
    LRESULT OnRestart(WPARAM, LPARAM) { log.push_back("0x40D"); return 0; }
    LRESULT OnThrow(WPARAM, LPARAM) { throw std::runtime_error("disk on fire"); }
    void OnTimer(UINT_PTR id)
    {
        log.push_back("timer:" + std::to_string(id));
        // The timer is killed from inside its own tick, at the second one. The count is not reset,
        // so a timer started later on the same object would be killed at its first tick.
        if (++ticks >= 2)
            KillTimer(id);
    }
    void OnPaint()
    {
        // The paint context has to be made inside the handler, while the paint is in progress; the
        // flag records whether it had something to draw on.
        CPaintDC dc(this);
        painted = dc.HasTarget();
    }

    std::vector<std::string> log;
    int ticks = 0;
    bool painted = false;
};

// The second argument names the map that is searched when no entry here matches, which is how
// messages without an entry reach CWnd's handling.
BEGIN_MESSAGE_MAP(CRecorder, CWnd)
    ON_MESSAGE(0x401, OnPathDone)
    ON_MESSAGE(0x403, OnStep)
    ON_MESSAGE(0x40D, OnRestart)
    ON_MESSAGE(0x40E, OnThrow)
    ON_WM_TIMER()
    ON_WM_PAINT()
END_MESSAGE_MAP()

// A derived map overrides one entry of its base and keeps the others.
class CDerivedRecorder : public CRecorder {
    DECLARE_MESSAGE_MAP()

public:
    // The handlers are not virtual and this one has a different name from OnStep, so the override
    // rests entirely on the map entry for 0x403.
    LRESULT OnStepOwn(WPARAM, LPARAM) { log.push_back("own 0x403"); return 31; }
};

BEGIN_MESSAGE_MAP(CDerivedRecorder, CRecorder)
    ON_MESSAGE(0x403, OnStepOwn)
END_MESSAGE_MAP()

TEST(CWndTest, WindowObjectExistsWithoutAWindow)
{
    CRecorder wnd;
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(wnd.GetDlgItem(1), nullptr);
    // A post is addressed to a window handle, so without one it is refused and nothing is queued.
    EXPECT_FALSE(wnd.PostMessage(0x401));
    EXPECT_FALSE(wnd.IsWindowVisible());
    EXPECT_EQ(wnd.GetWindowText(), "");
    // Sending needs no window: the map answers.
    EXPECT_EQ(wnd.SendMessage(0x401, 7), 11);
    // One entry shows both halves: the sent message ran its handler at once, and the refused post
    // left no trace.
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"0x401:7"}));
}

TEST(CWndTest, PostedUserMessagesAndATimerArriveInOrder)
{
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "Recorder", WS_OVERLAPPED, CRect(0, 0, 100, 80), nullptr, 0));
    EXPECT_TRUE(wnd.PostMessage(0x401, 1));
    // The timer starts between two posts but is due only after 20 ms, so the expected order puts
    // its ticks behind the three posted messages.
    EXPECT_EQ(wnd.SetTimer(5, 20), 5u);
    EXPECT_TRUE(wnd.PostMessage(0x403, 2));
    EXPECT_TRUE(wnd.PostMessage(0x40D));
    EXPECT_TRUE(wnd.log.empty()); // nothing runs until the event loop does
    // 150 ms has room for about seven ticks of 20 ms; exactly two in the log means that KillTimer
    // inside the handler took effect.
    AfxPumpMessagesFor(150);
    const std::vector<std::string> expected = {"0x401:1", "0x403:2", "0x40D", "timer:5", "timer:5"};
    EXPECT_EQ(wnd.log, expected);
    AfxPumpMessagesFor(60);
    EXPECT_EQ(wnd.log.size(), expected.size()) << "the timer was killed";
}

TEST(CWndTest, ATimerMadeDueByTheTestTicksWithoutWaiting)
{
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "Recorder", WS_OVERLAPPED, CRect(0, 0, 100, 80), nullptr, 0));
    EXPECT_EQ(AfxTimerInterval(wnd.m_hWnd, 5), 0u);
    // FALSE here tells the caller that no such timer runs, matching the interval of 0 above.
    EXPECT_FALSE(AfxElapseTimer(wnd.m_hWnd, 5));  // none runs: no message
    EXPECT_TRUE(wnd.log.empty());

    // An hour away: only the test's ticks can reach the window.
    EXPECT_EQ(wnd.SetTimer(5, 3600000), 5u);
    EXPECT_EQ(AfxTimerInterval(wnd.m_hWnd, 5), 3600000u);
    // The log is read right after this call with no pump between, so the tick must have been
    // delivered by the time the call returns.
    EXPECT_TRUE(AfxElapseTimer(wnd.m_hWnd, 5));
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"timer:5"}));
    // The count goes from 1 to 2 and the handler kills the timer during the call. The answer is
    // still TRUE, because the timer was running when the call was made.
    EXPECT_TRUE(AfxElapseTimer(wnd.m_hWnd, 5));  // the second tick kills it
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"timer:5", "timer:5"}));
    EXPECT_EQ(AfxTimerInterval(wnd.m_hWnd, 5), 0u);
    EXPECT_FALSE(AfxElapseTimer(wnd.m_hWnd, 5));
    EXPECT_EQ(wnd.log.size(), 2u);

    // Copied before DestroyWindow so that the window can still be named once it is gone.
    const HWND gone = wnd.m_hWnd;
    // A timer still running at destruction must end with its window; a tick from it would make the
    // log three entries long.
    wnd.SetTimer(6, 3600000);
    wnd.DestroyWindow();
    EXPECT_FALSE(AfxElapseTimer(gone, 6));
    EXPECT_EQ(wnd.log.size(), 2u);
}

TEST(CWndTest, AMessagePostedToAWindowThatWentAwayIsDropped)
{
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "Recorder", WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0));
    const HWND old = wnd.m_hWnd;
    EXPECT_TRUE(wnd.PostMessage(0x401, 1));
    wnd.DestroyWindow();
    EXPECT_FALSE(IsWindow(old));
    // The same object gets a second window while the message for the first is still queued.
    // Delivery by object would log "0x401:1" here; delivery by handle finds the old window gone
    // and drops it.
    ASSERT_TRUE(wnd.Create(nullptr, "Again", WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0));
    AfxPumpMessages();
    EXPECT_TRUE(wnd.log.empty());
    EXPECT_FALSE(PostMessage(old, 0x401));
}

TEST(CWndTest, PostedCallsRunInOrderWithPostedMessagesAndGoWithTheirOwner)
{
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "Recorder", WS_OVERLAPPED, CRect(0, 0, 100, 80), nullptr, 0));
    // Held by pointer so that the test can end the owner's life while a call is still queued. It
    // is declared after the window its calls refer to, so it is also destroyed first.
    auto calls = std::make_unique<CPostedCalls>();
    EXPECT_TRUE(wnd.PostMessage(0x401, 1));
    // Posted between two messages, the call must run between them, which shows that calls and
    // messages keep one common order.
    calls->Post([&wnd] { wnd.log.push_back("call"); });
    EXPECT_TRUE(wnd.PostMessage(0x403, 2));
    EXPECT_TRUE(wnd.log.empty()) << "nothing runs until the event loop does";
    AfxPumpMessages();
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"0x401:1", "call", "0x403:2"}));

    wnd.log.clear();
    calls->Post([&wnd] { wnd.log.push_back("late call"); });
    // The owner goes before the pump, so the call is still waiting at this point and has to be
    // discarded, not run early.
    calls.reset();
    AfxPumpMessages();
    EXPECT_TRUE(wnd.log.empty()) << "a call whose owner went away is dropped";
}

TEST(CWndTest, DerivedMapOverridesItsBaseAndKeepsTheRest)
{
    CDerivedRecorder wnd;
    // The derived map is searched first, so the answer is 31 and not the base's 13; 0x401 has no
    // entry there and falls through to the base, giving 11.
    EXPECT_EQ(wnd.SendMessage(0x403), 31);
    EXPECT_EQ(wnd.SendMessage(0x401, 4), 11);
    EXPECT_EQ(wnd.SendMessage(0x4FF), 0) << "an unmapped message gets the default answer";
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"own 0x403", "0x401:4"}));
}

TEST(CWndTest, AnExceptionInAHandlerIsCaughtAndShown)
{
    // The script must be in place before the pump, because the message box that reports the
    // exception is read back from it.
    CScriptedDriver script;
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "Recorder", WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0));
    wnd.PostMessage(0x40E);
    // Queued behind the message that throws, this one proves that the exception ended one handler
    // and not the delivery of the rest.
    wnd.PostMessage(0x401, 9);
    AfxPumpMessages();
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_NE(script.LastMessage().find("disk on fire"), std::string::npos);
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"0x401:9"})) << "the loop goes on";
}

TEST(CWndTest, PaintsThroughItsPaintHandler)
{
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "Recorder", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 60, 40), nullptr, 0));
    QWidget* w = kxui::WidgetOf(&wnd);
    ASSERT_NE(w, nullptr);
    // QWidget::grab renders the widget at once, so the paint handler runs without an event loop.
    // The picture itself is not needed.
    w->grab();
    EXPECT_TRUE(wnd.painted);
}

// A button that handles its own click (reflection) and one that leaves it to the parent.
class CSelfButton : public CButton {
    DECLARE_MESSAGE_MAP()

public:
    void OnClicked() { ++clicks; }
    int clicks = 0;
};

// A reflected entry without a return value counts the notification as handled, so the parent does
// not get to see it.
BEGIN_MESSAGE_MAP(CSelfButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CParentDialog : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    // The number selects the dialog template and must equal the one registered below.
    CParentDialog() : CDialog(9010) {}
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFirst() { ++first; }
    void OnSecond() { ++second; }
    CSelfButton self;
    int first = 0;
    int second = 0;
};

// A namespace-scope object, so the template is registered during static initialization, before a
// test opens the dialog.
const CDialogTemplateRegistration kButtons(9010, [] {
    using namespace dlg;
    return CDialogTemplate(9010, "Buttons", Column{Row{Push(301, "First"), Push(302, "Second")}, OkCancel()});
});

BEGIN_MESSAGE_MAP(CParentDialog, CDialog)
    ON_BN_CLICKED(301, OnFirst)
    ON_BN_CLICKED(302, OnSecond)
END_MESSAGE_MAP()

void CParentDialog::DoDataExchange(CDataExchange* pDX)
{
    // Binds the member to control 301, so that the control's messages go through CSelfButton's
    // map. Button 302 is not bound and its clicks go to the dialog.
    DDX_Control(pDX, 301, self);
}

TEST(CWndTest, AControlMayHandleItsOwnNotificationFirst)
{
    CScriptedDriver script;
    CParentDialog dialog;
    // The steps are handed over before DoModal, which does not return until the dialog closes; the
    // click on IDOK therefore has to come last.
    script.OnDialog([](CDialogScript& d) {
        d.Click(301);
        d.Click(302);
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.self.clicks, 1);
    EXPECT_EQ(dialog.first, 0) << "the reflected handler took the click";
    EXPECT_EQ(dialog.second, 1);
    EXPECT_EQ(dialog.self.m_hWnd, nullptr) << "the control went with its dialog";
}

TEST(CWndTest, TextsStayWindows1252AndShowAsUnicode)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "Parent", WS_OVERLAPPED, CRect(0, 0, 200, 100), nullptr, 0));
    CStatic label;
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(5, 5, 150, 25), &parent, 77));
    // The two escapes are single Windows-1252 bytes. The space after each also ends the escape,
    // since a hex escape takes in every hex digit that follows it.
    label.SetWindowText("90\xB0 \xB1 0.5");
    EXPECT_EQ(label.GetWindowText(), "90\xB0 \xB1 0.5");
    auto* widget = kxui::WidgetAs<QLabel>(&label);
    ASSERT_NE(widget, nullptr);
    // The toolkit side holds the same text as Unicode, while GetWindowText above returned the
    // original bytes.
    EXPECT_EQ(widget->text(), QString::fromUtf8("90° ± 0.5"));
    EXPECT_EQ(parent.GetDlgItem(77), &label);
}

TEST(CWndTest, StaticTextsHideTheirMnemonicMark)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "Parent", WS_OVERLAPPED, CRect(0, 0, 200, 100), nullptr, 0));
    CStatic label;
    ASSERT_TRUE(label.Create("&Name && Number", WS_CHILD | WS_VISIBLE, CRect(5, 5, 150, 25), &parent, 78));
    // The single mark before the N disappears and the doubled one becomes one ampersand; the
    // window text below keeps both forms as they were set.
    EXPECT_EQ(kxui::WidgetAs<QLabel>(&label)->text(), QString("Name & Number"));
    EXPECT_EQ(label.GetWindowText(), "&Name && Number");
}

TEST(CWndTest, ChildWindowsGoWithTheirParent)
{
    auto parent = std::make_unique<CWnd>();
    ASSERT_TRUE(parent->Create(nullptr, "Parent", WS_OVERLAPPED, CRect(0, 0, 200, 100), nullptr, 0));
    CButton button;
    ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 60, 30), parent.get(), 5));
    // Copied while the button still has its window, because the member is null after the parent is
    // destroyed.
    const HWND child = button.m_hWnd;
    EXPECT_TRUE(IsWindow(child));
    parent->DestroyWindow();
    EXPECT_FALSE(IsWindow(child));
    // The C++ object outlives its window, so the handle must be cleared for the button's
    // destructor to find nothing left to destroy.
    EXPECT_EQ(button.m_hWnd, nullptr);
}

TEST(CWndTest, FocusInAnotherTopLevelWindowActivatesIt)
{
    CWnd main;
    ASSERT_TRUE(main.Create(nullptr, "Main", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    CWnd tool;
    ASSERT_TRUE(tool.Create(nullptr, "Tool", WS_OVERLAPPED | WS_VISIBLE, CRect(220, 0, 320, 100), nullptr, 0));
    tool.SetFocus();
    QApplication::processEvents();
    // The tool window must really have the focus first; otherwise finding it on the main window
    // later would prove nothing.
    ASSERT_EQ(CWnd::GetFocus(), &tool);
    main.SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(CWnd::GetFocus(), &main) << "the main window took the keys back";
    tool.DestroyWindow();
    main.DestroyWindow();
}

// A window shown without activation says so to the window manager, which would otherwise
// hand it the keys as it appears; shown plainly later, it may take them.
TEST(CWndTest, AWindowShownWithoutActivationAsksTheWindowManagerNotToActivateIt)
{
    // Each show command gets a new window, so an attribute set in the first round cannot carry
    // over into the second.
    for (const int show : {SW_SHOWNOACTIVATE, SW_SHOWNA}) {
        SCOPED_TRACE(show);
        CWnd tool;
        ASSERT_TRUE(tool.Create(nullptr, "Tool", WS_OVERLAPPED, CRect(220, 0, 320, 100), nullptr, 0));
        tool.ShowWindow(show);
        EXPECT_TRUE(kxui::WidgetOf(&tool)->testAttribute(Qt::WA_ShowWithoutActivating));
        // Hidden first, so that SW_SHOW really shows the window again and has to clear the
        // attribute.
        tool.ShowWindow(SW_HIDE);
        tool.ShowWindow(SW_SHOW);
        EXPECT_FALSE(kxui::WidgetOf(&tool)->testAttribute(Qt::WA_ShowWithoutActivating));
        tool.DestroyWindow();
    }
}

// A tool window whose buttons the operator clicks while typing in the main window: the
// window manager activates a clicked window, after the click's handler gave the keys back,
// unless the window asks never to be activated.
TEST(CWndTest, AWindowThatIsNeverActivatedLeavesTheKeysWithTheMainWindow)
{
    CWnd main;
    ASSERT_TRUE(main.Create(nullptr, "Main", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    main.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(CWnd::GetFocus(), &main);
    CWnd tool;
    ASSERT_TRUE(tool.Create(nullptr, "Tool", WS_OVERLAPPED, CRect(220, 0, 320, 100), nullptr, 0));
    EXPECT_FALSE(IsWindowNoActivate(tool));
    // Set before the window is first shown, so that its appearance already follows the rule.
    SetWindowNoActivate(tool, true);
    EXPECT_TRUE(IsWindowNoActivate(tool));
    tool.ShowWindow(SW_SHOWNOACTIVATE);
    QApplication::processEvents();
    main.SetFocus(); // as the window's owner does once it is shown
    QApplication::processEvents();
    ASSERT_EQ(CWnd::GetFocus(), &main);
    // What a click-to-focus window manager does with a click, and a focus call on it.
    kxui::WidgetOf(&tool)->activateWindow();
    tool.SetFocus();
    QApplication::processEvents();
    // Activation and focus are checked separately: the active top-level widget must be the main
    // window's, and the focused window object must be the main window.
    EXPECT_EQ(QApplication::activeWindow(), kxui::WidgetOf(&main)->window());
    EXPECT_EQ(CWnd::GetFocus(), &main) << "the next key goes to the main window";

    // Shown already, it stays shown when the flag changes; allowed again, it may take the keys.
    SetWindowNoActivate(tool, false);
    // QWidget hides a shown window when its window flags are replaced, so visibility is worth
    // checking after the change.
    EXPECT_TRUE(kxui::WidgetOf(&tool)->isVisible());
    tool.SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(CWnd::GetFocus(), &tool);
    tool.DestroyWindow();
    main.DestroyWindow();
}

TEST(CWndTest, ChildGeometryIsInTheParentsClientCoordinates)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "Parent", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CStatic label;
    // CRect takes left, top, right and bottom, so this label is 100 wide and 20 high.
    ASSERT_TRUE(label.Create("x", WS_CHILD | WS_VISIBLE, CRect(20, 30, 120, 50), &parent, 6));
    CRect rect;
    label.GetWindowRect(&rect);
    // The conversion uses the parent and not the label: GetWindowRect gives screen coordinates,
    // and the label's own origin would turn the corner into 0, 0.
    parent.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(20, 30, 120, 50));
    // MoveWindow takes a width and height, not a far corner: 40 + 50 gives the right edge 90, and
    // 10 + 15 the bottom edge 25.
    label.MoveWindow(40, 10, 50, 15);
    label.GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(40, 10, 90, 25));
    CRect client;
    label.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 50, 15));
}

TEST(CWaitCursorTest, ShowsTheHourglassWhileItLives)
{
    AfxPumpMessages();
    // The override cursor belongs to the whole application, so the test first makes sure that none
    // is set.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        CWaitCursor wait;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    SetCursor(LoadStandardCursor(IDC_CROSS));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Choosing the arrow removes the override instead of setting an arrow as one, which also
    // leaves no cross behind for whatever runs next.
    SetCursor(LoadStandardCursor(IDC_ARROW));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
