// Modal dialogs block the main window they belong to, not a window of its own such as the
// machine's pendant, which must stay usable while a dialog waits for hits; a dialog opened
// over another modal one blocks that one too.
#include "platform/ui/dialog.h"

#include "platform/ui/app.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/wnd_internal.h"

#include <QEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>

namespace {

enum : UINT { kOuter = 9301, kInner = 9302, kPendant = 9303 };

const CDialogTemplateRegistration kOuterTemplate(kOuter, [] {
    using namespace dlg;
    return CDialogTemplate{kOuter, "Qualification", Column{Label("waiting for hits"), OkCancel()}};
});
const CDialogTemplateRegistration kInnerTemplate(kInner, [] {
    using namespace dlg;
    return CDialogTemplate{kInner, "Question", Column{Label("sure?"), OkCancel()}};
});
const CDialogTemplateRegistration kPendantTemplate(kPendant, [] {
    using namespace dlg;
    return CDialogTemplate{kPendant, "Pendant", Column{Push(1, "Probe")}};
});

// Whether each watched window is blocked by a modal one now.
class CBlockWatch : public QObject {
public:
    void Watch(CWnd& wnd)
    {
        QWindow* window = kxui::WidgetOf(&wnd)->windowHandle();
        ASSERT_NE(window, nullptr);
        window->installEventFilter(this);
        m_blocked[window] = false;
    }
    [[nodiscard]] bool IsBlocked(CWnd& wnd) const
    {
        const auto it = m_blocked.find(kxui::WidgetOf(&wnd)->windowHandle());
        return it != m_blocked.end() && it->second;
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::WindowBlocked || e->type() == QEvent::WindowUnblocked)
            m_blocked[static_cast<QWindow*>(o)] = e->type() == QEvent::WindowBlocked;
        return false;
    }

private:
    std::map<QWindow*, bool> m_blocked;
};

} // namespace

TEST(CDialogModalityTest, ADialogBlocksItsMainWindowButNotAWindowWithoutAnOwner)
{
    CScriptedDriver script;
    CWinApp app;
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
    app.m_pMainWnd = &frame;
    CDialog pendant(kPendant);
    ASSERT_TRUE(pendant.Create(kPendant, nullptr));
    pendant.ShowWindow(SW_SHOW);
    CBlockWatch watch;
    watch.Watch(frame);
    watch.Watch(pendant);

    bool outerSeen = false, innerSeen = false;
    script.OnDialog(kOuter, [&](CDialogScript& outer) {
        outerSeen = true;
        EXPECT_TRUE(watch.IsBlocked(frame));
        EXPECT_FALSE(watch.IsBlocked(pendant)) << "the pendant takes input while the dialog is open";
        watch.Watch(outer.Window());
        // A dialog the program opens with the main window as owner while this one is up
        // blocks this one as well: no dialog under it answers.
        script.OnDialog(kInner, [&](CDialogScript& inner) {
            innerSeen = true;
            EXPECT_TRUE(watch.IsBlocked(frame));
            EXPECT_TRUE(watch.IsBlocked(outer.Window()));
            EXPECT_FALSE(watch.IsBlocked(pendant));
            inner.Click(IDOK);
        });
        CDialog inner(kInner, &frame);
        EXPECT_EQ(inner.DoModal(), IDOK);
        EXPECT_FALSE(watch.IsBlocked(outer.Window()));
        outer.Click(IDOK);
    });
    CDialog outer(kOuter);
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_TRUE(outerSeen);
    EXPECT_TRUE(innerSeen);
    EXPECT_FALSE(watch.IsBlocked(frame));
    EXPECT_TRUE(script.Errors().empty());
    app.m_pMainWnd = nullptr;
}
