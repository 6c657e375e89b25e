// The pointer passing over a window with no button held: every window hears of it, as
// windows do, so hover read-outs and previews follow the mouse.
#include "platform/ui/dialog.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/list_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum : UINT { kPicture = 401, kList = 402, kPad = 403 };

const CDialogTemplateRegistration kHoverTemplate(9041, [] {
    using namespace dlg;
    return CDialogTemplate{9041, "Hover", Column{
        Row{Picture(kPicture, 120, 80), ListBox(kList)},
        OkCancel(),
    }};
});

struct Seen {
    HWND hwnd = nullptr;
    UINT flags = 0;
    CPoint point;
};

// A window of its own whose message map takes the moves.
class CPad : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    void OnMouseMove(UINT flags, CPoint point) { moves.push_back({GetSafeHwnd(), flags, point}); }
    std::vector<Seen> moves;
};

BEGIN_MESSAGE_MAP(CPad, CWnd)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

// Sees every move on its way to a control, as a dialog's pre-translation does.
class CHoverDialog : public CDialog {
public:
    CHoverDialog() : CDialog(9041) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        pad.Create(nullptr, "Pad", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 40), this, kPad);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_MOUSEMOVE)
            moves.push_back({msg->hwnd, static_cast<UINT>(msg->wParam), msg->pt});
        return CDialog::PreTranslateMessage(msg);
    }
    CPad pad;
    std::vector<Seen> moves;
};

TEST(MouseTrackingTest, EveryWindowHearsThePointerPassOverIt)
{
    struct Case {
        const char* name;
        UINT id;
        bool ownHandler; ///< the window's own message map sees it too
    };
    const Case cases[] = {{"a picture frame", kPicture, false},
                          {"a list box's rows", kList, false},
                          {"a window with a move handler", kPad, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        CHoverDialog dialog;
        HWND target = nullptr;
        script.OnDialog(9041, [&](CDialogScript& d) {
            CWnd* item = c.id == kPad ? &dialog.pad : d.Item(c.id);
            ASSERT_NE(item, nullptr);
            target = item->GetSafeHwnd();
            CScriptedDriver::MoveMouseTo(*item, CPoint(7, 5));
            d.Click(IDCANCEL);
        });
        dialog.DoModal();
        ASSERT_EQ(dialog.moves.size(), 1u) << "the dialog saw the move";
        EXPECT_EQ(dialog.moves[0].hwnd, target);
        EXPECT_EQ(dialog.moves[0].flags, 0u) << "no button held";
        EXPECT_EQ(dialog.moves[0].point, CPoint(7, 5)) << "client point of the window under the pointer";
        EXPECT_EQ(dialog.pad.moves.size(), c.ownHandler ? 1u : 0u);
        EXPECT_TRUE(script.Errors().empty());
    }
}

} // namespace
