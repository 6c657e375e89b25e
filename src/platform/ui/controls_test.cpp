// The common controls: what the operator does reaches the parent as the framework's
// notifications; what the program sets does not.
#include "platform/ui/bitmap_button.h"
#include "platform/ui/bitmap_resource.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_map.h"
#include "platform/ui/progress_ctrl.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/slider_ctrl.h"
#include "platform/ui/spin_button_ctrl.h"
#include "platform/ui/tool_tip_ctrl.h"
#include "platform/ui/tree_ctrl.h"
#include "platform/ui/wnd_internal.h"

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QPalette>
#include <QListView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum : UINT { kList = 601, kSlider = 602, kBuddy = 603, kSpin = 604, kProgressBar = 605, kNotes = 606, kPicture = 607,
              kView = 608, kTree = 609 };

// Registered during static initialisation, before a test asks for 9801. The order of the controls
// matters: the spin takes the edit just before it as its buddy.
const CDialogTemplateRegistration kControls(9801, [] {
    using namespace dlg;
    return CDialogTemplate(9801, "Controls", Column{
        ListBox(kList, LBS_NOTIFY | LBS_SORT),
        Slider(kSlider),
        Row{Edit(kBuddy).Width(60), Spin(kSpin)},
        Progress(kProgressBar),
        EditBox(kNotes, 3),
        Push(kPicture, "pic"),
        ListView(kView),
        Tree(kTree),
        OkCancel(),
    });
});

// Records what reaches the parent, for the tests to compare afterwards; the handlers themselves
// check nothing.
class CControlsDialog : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    CControlsDialog() : CDialog(9801) {}
    void OnListChange() { ++listChanges; }
    void OnHScroll(UINT code, UINT pos, CWnd* bar)
    {
        // All codes are kept in order, since one key press sends more than one.
        scrolls.push_back(code);
        lastPos = static_cast<int>(pos);
        lastBar = bar;
    }
    void OnVScroll(UINT code, UINT pos, CWnd*)
    {
        // Sliders and spins share these messages; the spin's new position comes with
        // SB_THUMBPOSITION, and other codes are left out.
        if (code == SB_THUMBPOSITION)
            spinPositions.push_back(static_cast<int>(pos));
    }
    void OnDeltaPos(NMHDR* header, LRESULT* result)
    {
        // The header begins the larger structure, which is what makes these casts work. A nonzero
        // *result refuses the step, and the step is recorded either way.
        const auto* up = reinterpret_cast<NMUPDOWN*>(header);
        *result = refuseSteps ? 1 : 0;
        deltas.push_back(up->iDelta);
    }
    void OnDispInfo(NMHDR* header, LRESULT*)
    {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
        const std::string text = "row " + std::to_string(info->item.iItem) + "/" + std::to_string(info->item.iSubItem);
        // The text goes into the control's buffer; snprintf cuts a longer one so that it still
        // ends with a zero within cchTextMax.
        std::snprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), "%s", text.c_str());
    }
    void OnDeleteItem(NMHDR* header, LRESULT*) { deleted.push_back(reinterpret_cast<NMLISTVIEW*>(header)->lParam); }
    void OnTreeSelect(NMHDR* header, LRESULT*) { selectedData = reinterpret_cast<NMTREEVIEW*>(header)->itemNew.lParam; }

    int listChanges = 0;
    std::vector<UINT> scrolls;
    int lastPos = -1;
    CWnd* lastBar = nullptr;
    std::vector<int> spinPositions;
    std::vector<int> deltas;
    bool refuseSteps = false;
    std::vector<LPARAM> deleted;
    LPARAM selectedData = 0;
};

BEGIN_MESSAGE_MAP(CControlsDialog, CDialog)
    ON_LBN_SELCHANGE(kList, OnListChange)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_NOTIFY(UDN_DELTAPOS, kSpin, OnDeltaPos)
    ON_NOTIFY(LVN_GETDISPINFO, kView, OnDispInfo)
    ON_NOTIFY(LVN_DELETEITEM, kView, OnDeleteItem)
    ON_NOTIFY(TVN_SELCHANGED, kTree, OnTreeSelect)
END_MESSAGE_MAP()

template <typename Step>
void RunDialog(CControlsDialog& dialog, Step step)
{
    // The script must exist before DoModal, and its click on Cancel is what ends the dialog. An
    // ASSERT that fails inside step leaves just step, so the dialog still closes and the errors
    // are still looked at.
    CScriptedDriver script;
    script.OnDialog([&](CDialogScript& d) {
        step(d);
        d.Click(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_TRUE(script.Errors().empty());
}

TEST(CListBoxTest, SortsAndReportsTheOperatorsChoiceOnly)
{
    CControlsDialog dialog;
    RunDialog(dialog, [&](CDialogScript& d) {
        auto* list = static_cast<CListBox*>(d.Item(kList));
        // The data is set at the index AddString returns, the place after sorting. The order
        // ignores case: circle, Line, Plane, so index 1 carries 'L'.
        for (const char* text : {"Plane", "circle", "Line"})
            list->SetItemData(list->AddString(text), text[0]);
        EXPECT_EQ(list->GetText(0), "circle");
        EXPECT_EQ(list->GetText(2), "Plane");
        EXPECT_EQ(list->GetItemData(1), DWORD_PTR{'L'});
        list->SetCurSel(2);
        EXPECT_EQ(dialog.listChanges, 0) << "the program's own choice is not reported";
        d.Select(kList, 1);
        EXPECT_EQ(dialog.listChanges, 1);
        EXPECT_EQ(list->GetCurSel(), 1);
        // A start of -1 searches from the first line, and case is ignored.
        EXPECT_EQ(list->FindStringExact(-1, "LINE"), 1);
        EXPECT_EQ(list->DeleteString(0), 2);
        EXPECT_EQ(list->GetText(0), "Line");
    });
}

// A long list holds no widget per line: each line still shows its own text whole (the
// lines follow one another at least a line of the font tall, each at least as wide as its
// text), in a fixed-pitch and in a proportional font and after the font changes, and the
// program's choices, item data and scrolling keep to their lines.
TEST(CListBoxTest, ALongListShowsEveryLineWholeAndKeepsItsChoices)
{
    struct Case {
        const char* name;
        const char* face;
    };
    // In a proportional font, texts of equal length differ in width, so a line's width cannot be
    // computed from its length alone.
    for (const Case& c : {Case{"fixed pitch", "Courier New"}, Case{"proportional", "Arial"}}) {
        SCOPED_TRACE(c.name);
        CWnd parent;
        ASSERT_TRUE(parent.Create(nullptr, "Parent", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        CListBox list;
        ASSERT_TRUE(list.Create(WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_EXTENDEDSEL, CRect(0, 0, 380, 280), &parent, 1));
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(100, c.face));
        list.SetFont(&font);
        constexpr int kLines = 20000, kMarked = 7, kLongest = 12345;
        std::vector<std::string> texts;
        std::vector<DWORD_PTR> data;
        for (int i = 0; i < kLines; ++i) {
            // The first line is empty and must still be a full line tall.
            texts.push_back(i == 0 ? std::string() : "line " + std::to_string(i));
            // Ten times the index, so the data shows which line it came with: 12345 carries
            // 123450.
            data.push_back(static_cast<DWORD_PTR>(i) * 10);
        }
        // Bytes above 127 have to appear as ToQt converts them.
        texts[kMarked] = "\xA7 \x95 \xBB \xAB \x8B +10\xB0 0' 0\"";
        // Far wider than the 380 pixels of the box: the line's rectangle must grow past the view,
        // not stop at its edge.
        texts[kLongest] = std::string(90, 'W') + " +10\xB0";
        list.SetContent(texts, data);
        ASSERT_EQ(list.GetCount(), kLines);
        auto* view = kxui::WidgetAs<QListView>(&list);
        ASSERT_NE(view, nullptr);
        CFont large;
        ASSERT_TRUE(large.CreatePointFont(200, c.face));
        for (CFont* shown : {&font, &large}) {
            list.SetFont(shown);
            const QFontMetrics metrics(view->font());
            for (int row : {0, 1, kMarked, kLongest, kLines - 1}) {
                SCOPED_TRACE(row);
                const QModelIndex index = view->model()->index(row, 0);
                EXPECT_EQ(index.data().toString(), kxui::ToQt(texts[static_cast<size_t>(row)]));
                const QRect line = view->visualRect(index);
                EXPECT_GE(line.height(), metrics.height());
                EXPECT_GE(line.width(), metrics.horizontalAdvance(index.data().toString()));
                if (row + 1 < kLines) {
                    // QRect's bottom is its last row of pixels, so the next line starts one below,
                    // without gap or overlap.
                    EXPECT_EQ(view->visualRect(view->model()->index(row + 1, 0)).top(), line.bottom() + 1);
                }
            }
        }
        EXPECT_EQ(list.GetText(kLongest), texts[kLongest]);
        EXPECT_EQ(list.GetItemData(kLongest), DWORD_PTR{123450});
        // With LBS_EXTENDEDSEL a second SetSel adds to the selection.
        list.SetSel(kMarked);
        list.SetSel(kLines - 1);
        EXPECT_EQ(list.GetSelItems(), (std::vector<int>{kMarked, kLines - 1}));
        EXPECT_EQ(list.GetSel(kLongest), 0);
        list.SetTopIndex(15000);
        EXPECT_EQ(list.GetTopIndex(), 15000);
        // A line taken out moves the later ones up, their choices with them.
        EXPECT_EQ(list.DeleteString(0), kLines - 1);
        // The later indexes drop by one: 12345 to 12344, and the choices 7 and 19999 to 6 and
        // 19998.
        EXPECT_EQ(list.GetText(kLongest - 1), texts[kLongest]);
        EXPECT_EQ(list.GetItemData(kLongest - 1), DWORD_PTR{123450});
        EXPECT_EQ(list.GetSelItems(), (std::vector<int>{kMarked - 1, kLines - 2}));
        // An index of -1 means all lines.
        list.SetSel(-1, FALSE);
        EXPECT_TRUE(list.GetSelItems().empty());
        // Locals go in reverse order, so the fonts would be gone before the windows that use them;
        // the windows are destroyed first.
        parent.DestroyWindow();
    }
}

TEST(CSliderCtrlTest, OperatorMovesComeAsHorizontalScrolls)
{
    CControlsDialog dialog;
    RunDialog(dialog, [&](CDialogScript& d) {
        auto* slider = static_cast<CSliderCtrl*>(d.Item(kSlider));
        slider->SetRange(0, 20);
        slider->SetPos(5);
        // SetRange and SetPos are the program's doing and send nothing.
        EXPECT_TRUE(dialog.scrolls.empty());
        // The arrow moves 5 to 6 and sends TB_LINEDOWN, then TB_ENDTRACK, so the last code is
        // checked.
        CScriptedDriver::PressKeyIn(*slider, VK_RIGHT);
        ASSERT_FALSE(dialog.scrolls.empty());
        EXPECT_EQ(dialog.scrolls.back(), UINT{TB_ENDTRACK});
        EXPECT_EQ(slider->GetPos(), 6);
        EXPECT_EQ(dialog.lastBar, slider);
        slider->SetPos(99);
        EXPECT_EQ(slider->GetPos(), 20) << "held to the range";
    });
}

TEST(CSpinButtonCtrlTest, StepsWriteTheBuddyAndMayBeRefused)
{
    CControlsDialog dialog;
    RunDialog(dialog, [&](CDialogScript& d) {
        auto* spin = static_cast<CSpinButtonCtrl*>(d.Item(kSpin));
        EXPECT_EQ(spin->GetBuddy(), d.Item(kBuddy)) << "the control before it";
        spin->SetRange32(0, 10);
        spin->SetPos(9);
        EXPECT_EQ(d.Text(kBuddy), "9");
        // The first step goes from 9 to 10. The second is held at 10 and still reported, hence two
        // tens.
        spin->Step(+1);
        spin->Step(+1);
        EXPECT_EQ(d.Text(kBuddy), "10");
        EXPECT_EQ(dialog.spinPositions, (std::vector<int>{10, 10}));
        // The spin last stood at 10; a step from the typed 4 gives 3, not 9.
        d.Type(kBuddy, "4");
        spin->Step(-1);
        EXPECT_EQ(d.Text(kBuddy), "3") << "the buddy's number is where a step starts";
        dialog.refuseSteps = true;
        // The parent is asked before the buddy is written: it sees the -1, and its refusal leaves
        // the 3.
        spin->Step(-1);
        EXPECT_EQ(d.Text(kBuddy), "3");
        EXPECT_EQ(dialog.deltas.back(), -1);
    });
}

TEST(CProgressCtrlTest, StepsWithinItsRangeAndStartsAgainPastTheTop)
{
    CControlsDialog dialog;
    RunDialog(dialog, [&](CDialogScript& d) {
        auto* bar = static_cast<CProgressCtrl*>(d.Item(kProgressBar));
        // The bar starts at 0, below the new range, and is moved up to 1. The setters return the
        // old value, which is why SetPos gives 1 and SetStep the initial 10.
        bar->SetRange(1, 3);
        EXPECT_EQ(bar->SetPos(1), 1) << "held to the new range";
        EXPECT_EQ(bar->SetStep(1), 10);
        // StepIt returns the position before the step: 1, then 2. From 3 a further step would
        // reach 4, past the top, and starts again at 1.
        EXPECT_EQ(bar->StepIt(), 1);
        EXPECT_EQ(bar->StepIt(), 2);
        EXPECT_EQ(bar->GetPos(), 3);
        bar->StepIt();
        EXPECT_EQ(bar->GetPos(), 1);
        // OffsetPos stops at the top where StepIt wraps: 1 + 5 is held at 3.
        EXPECT_EQ(bar->OffsetPos(5), 1);
        EXPECT_EQ(bar->GetPos(), 3);
    });
}

TEST(CEditTest, MultiLineTextsUseWindowsLineBreaks)
{
    CControlsDialog dialog;
    RunDialog(dialog, [&](CDialogScript& d) {
        auto* notes = static_cast<CEdit*>(d.Item(kNotes));
        notes->SetWindowText("first\r\nsecond");
        EXPECT_EQ(notes->GetWindowText(), "first\r\nsecond");
        EXPECT_EQ(notes->GetLineCount(), 2);
        // The limit counts a line break as one character though it is read back as two: 5 + 1 + 2
        // makes 8.
        notes->LimitText(8);
        EXPECT_EQ(notes->GetWindowText(), "first\r\nse");
    });
}

TEST(CListCtrlTest, CallbackTextsComeFromTheParentAndDeletionsAreReported)
{
    CControlsDialog dialog;
    RunDialog(dialog, [&](CDialogScript& d) {
        auto* view = static_cast<CListCtrl*>(d.Item(kView));
        view->InsertColumn(0, "A", LVCFMT_LEFT, 80);
        view->InsertColumn(1, "B", LVCFMT_RIGHT, 80);
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        // No text is stored; the list asks the parent through LVN_GETDISPINFO when one is needed,
        // and OnDispInfo builds it from row and column.
        item.pszText = LPSTR_TEXTCALLBACK;
        for (int i = 0; i < 3; ++i) {
            item.iItem = i;
            item.lParam = 100 + i;
            EXPECT_EQ(view->InsertItem(&item), i);
        }
        EXPECT_EQ(view->GetItemText(1, 0), "row 1/0");
        // Column 1 was given no text by the insertion, and the parent is asked for it as well.
        EXPECT_EQ(view->GetItemText(2, 1), "row 2/1");
        LVCOLUMN column;
        column.mask = LVCF_FMT | LVCF_WIDTH;
        ASSERT_TRUE(view->GetColumn(1, &column));
        EXPECT_EQ(column.fmt, LVCFMT_RIGHT);
        EXPECT_EQ(column.cx, 80);
        EXPECT_FALSE(view->GetColumn(2, &column));
        LVFINDINFO find;
        find.flags = LVFI_PARAM;
        find.lParam = 102;
        EXPECT_EQ(view->FindItem(&find), 2);
        view->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // A start of -1 lies before the first row, so that row 0 is looked at too.
        EXPECT_EQ(view->GetNextItem(-1, LVNI_SELECTED), 1);
        EXPECT_EQ(view->GetNextItem(-1, LVNI_FOCUSED), 1);
        CRect bounds;
        ASSERT_TRUE(view->GetItemRect(2, &bounds, LVIR_BOUNDS));
        EXPECT_EQ(view->HitTest(CPoint(bounds.left + 5, bounds.top + 2)), 2);
        // 200 pixels below the last row is empty space.
        EXPECT_EQ(view->HitTest(CPoint(bounds.left + 5, bounds.bottom + 200)), -1);
        EXPECT_TRUE(view->DeleteItem(0));
        EXPECT_TRUE(view->DeleteAllItems());
        // The single deletion reports 100; DeleteAllItems reports the rest one by one, top down.
        EXPECT_EQ(dialog.deleted, (std::vector<LPARAM>{100, 101, 102}));
    });
}

TEST(CTreeCtrlTest, SelectionIsReportedWithTheItemData)
{
    CControlsDialog dialog;
    RunDialog(dialog, [&](CDialogScript& d) {
        auto* tree = static_cast<CTreeCtrl*>(d.Item(kTree));
        const HTREEITEM root = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "Program", 0, 0, 0, 0, 7, TVI_ROOT, TVI_LAST);
        const HTREEITEM b = tree->InsertItem("b", root);
        // TVI_FIRST puts a ahead of b, though b was inserted earlier; the sibling checks below
        // rely on it.
        const HTREEITEM a = tree->InsertItem("a", root, TVI_FIRST);
        tree->SetItemData(b, 42);
        EXPECT_EQ(tree->GetChildItem(root), a);
        EXPECT_EQ(tree->GetNextItem(a, TVGN_NEXT), b);
        EXPECT_EQ(tree->GetPrevSiblingItem(b), a);
        // Unlike the list box, the tree also reports a selection made by the program. The
        // notification carries the data set after the insertion, 42.
        tree->SelectItem(b);
        EXPECT_EQ(tree->GetSelectedItem(), b);
        EXPECT_EQ(dialog.selectedData, 42);
        // Deleting an item takes its children along.
        tree->DeleteItem(root);
        EXPECT_EQ(tree->GetCount(), 0u);
    });
}

TEST(CTreeCtrlTest, ItemsAreBoldAsInsertedOrSet)
{
    CControlsDialog dialog;
    RunDialog(dialog, [&](CDialogScript& d) {
        auto* tree = static_cast<CTreeCtrl*>(d.Item(kTree));
        const HTREEITEM root = tree->InsertItem("Header");
        struct Case {
            const char* name;
            UINT mask;
            UINT state;
            UINT stateMask;
            bool bold;
        };
        // Bold takes all three: TVIF_STATE in the mask, TVIS_BOLD in the state, and TVIS_BOLD in
        // the state mask. Each of the other cases lacks one of them.
        const Case cases[] = {
            {"bold state", TVIF_TEXT | TVIF_STATE, TVIS_BOLD, TVIS_BOLD, true},
            {"state outside its mask", TVIF_TEXT | TVIF_STATE, TVIS_BOLD, 0, false},
            {"state without TVIF_STATE", TVIF_TEXT, TVIS_BOLD, TVIS_BOLD, false},
            {"plain", TVIF_TEXT | TVIF_STATE, 0, TVIS_BOLD, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const HTREEITEM item = tree->InsertItem(c.mask, c.name, 0, 0, c.state, c.stateMask, 0, root, TVI_LAST);
            EXPECT_EQ(tree->GetItemState(item, TVIS_BOLD), c.bold ? TVIS_BOLD : 0u);
            // The mask filters the answer, so 0 asks for nothing and gets nothing, bold or not.
            EXPECT_EQ(tree->GetItemState(item, 0), 0u);
        }
        // The first child is the one inserted bold.
        const HTREEITEM item = tree->GetChildItem(root);
        EXPECT_TRUE(tree->SetItemState(item, 0, TVIS_BOLD));
        EXPECT_EQ(tree->GetItemState(item, TVIS_BOLD), 0u);
        EXPECT_TRUE(tree->SetItemState(item, TVIS_BOLD, TVIS_BOLD));
        EXPECT_EQ(tree->GetItemState(item, TVIS_BOLD), TVIS_BOLD);
        // A state outside the mask leaves the item as it is.
        EXPECT_TRUE(tree->SetItemState(item, 0, 0));
        EXPECT_EQ(tree->GetItemState(item, TVIS_BOLD), TVIS_BOLD);
        EXPECT_FALSE(tree->SetItemState(nullptr, TVIS_BOLD, TVIS_BOLD));
        EXPECT_EQ(tree->GetItemState(TVI_ROOT, TVIS_BOLD), 0u);
    });
}

TEST(CBitmapButtonTest, DrawsItsUpAndDownPictures)
{
    // One flat colour each, so a single pixel tells which picture was drawn.
    RegisterBitmapResource(9811, 24, 16, [](CDC& dc) { dc.FillSolidRect(CRect(0, 0, 24, 16), RGB(0, 0, 200)); });
    RegisterBitmapResource(9812, 24, 16, [](CDC& dc) { dc.FillSolidRect(CRect(0, 0, 24, 16), RGB(200, 0, 0)); });
    CControlsDialog dialog;
    RunDialog(dialog, [&](CDialogScript&) {
        // The push button exists only while the dialog is open, so it is taken over here, inside
        // the step. The pictures are loaded first, and SizeToContent takes the size from them.
        CBitmapButton button;
        ASSERT_TRUE(button.LoadBitmaps(9811, 9812));
        ASSERT_TRUE(button.SubclassDlgItem(kPicture, &dialog));
        button.SizeToContent();
        CRect rect;
        button.GetWindowRect(&rect);
        EXPECT_EQ(rect.Size(), CSize(24, 16));
        CBitmap up;
        ASSERT_TRUE(button.PrintWindow(up));
        EXPECT_EQ(up.GetPixel(5, 5), RGB(0, 0, 200));
        button.SetState(TRUE);
        CBitmap down;
        ASSERT_TRUE(button.PrintWindow(down));
        EXPECT_EQ(down.GetPixel(5, 5), RGB(200, 0, 0));
        button.SetState(FALSE);
        EXPECT_FALSE(button.LoadBitmaps(4711)) << "no such picture";
    });
}

const CDialogTemplateRegistration kGreyedControls(9806, [] {
    using namespace dlg;
    return CDialogTemplate(9806, "Greyed", Column{
        Radio(701, "First").Group(), Radio(702, "Second"), Check(703, "Third"), Static(704, "A label"), OkCancel(),
    });
});

TEST(CWndTest, ADisabledControlIsDrawnGreyed)
{
    CDialog dialog(9806);
    CScriptedDriver script;
    struct Drawn {
        UINT id;
        bool enabled;
        QColor text;
    };
    std::vector<Drawn> drawn;
    script.OnDialog([&](CDialogScript& d) {
        // 701 stays enabled and shows that the normal colour is still used.
        for (UINT id : {702u, 703u, 704u})
            d.Window().GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
        for (UINT id : {701u, 702u, 703u, 704u}) {
            QWidget* w = kxui::WidgetOf(d.Window().GetDlgItem(static_cast<int>(id)));
            ASSERT_NE(w, nullptr);
            w->grab(); // painted as on the screen, which sets the text colour the parent asks
            // The current colour group is the one the widget is drawn with, Disabled once it is
            // disabled. The values are copied, so they can be compared after the dialog has
            // closed.
            drawn.push_back({id, w->isEnabled(), w->palette().color(w->palette().currentColorGroup(), QPalette::WindowText)});
        }
        d.Click(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_TRUE(script.Errors().empty());
    const QColor normal = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
    const QColor greyed = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    // With equal colours the comparisons below would prove nothing.
    ASSERT_NE(normal, greyed);
    ASSERT_EQ(drawn.size(), 4u);
    for (const Drawn& d : drawn) {
        SCOPED_TRACE(d.id);
        EXPECT_EQ(d.text, d.enabled ? normal : greyed) << d.text.name().toStdString();
    }
}

TEST(CToolTipCtrlTest, ShowsItsTextOnlyWhileActive)
{
    CControlsDialog dialog;
    RunDialog(dialog, [&](CDialogScript& d) {
        CToolTipCtrl tips;
        ASSERT_TRUE(tips.Create(&dialog));
        ASSERT_TRUE(tips.AddTool(d.Item(kPicture), "A picture"));
        EXPECT_EQ(tips.GetToolCount(), 1);
        d.Hover(kPicture);
        EXPECT_EQ(d.ShownToolTip(), "A picture");
        // The new text shows at the next hover.
        tips.UpdateTipText("Another picture", d.Item(kPicture));
        d.Hover(kPicture);
        EXPECT_EQ(d.ShownToolTip(), "Another picture");
        tips.Activate(FALSE);
        d.Hover(kPicture);
        EXPECT_EQ(d.ShownToolTip(), "");
        d.Hover(kBuddy);
        tips.Activate(TRUE);
        // The tips are active again here, so the empty result comes from the buddy having no tool.
        d.Hover(kBuddy);
        EXPECT_EQ(d.ShownToolTip(), "") << "no tip for other controls";
    });
}

} // namespace
