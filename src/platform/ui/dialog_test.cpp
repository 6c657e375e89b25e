// Dialogs declared in code, opened offscreen through the scripted driver: controls by id,
// data exchange both ways, refused values that keep the dialog open, the dialog keys.
#include "platform/ui/dialog.h"

#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_map.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>

namespace {

// The template, the exchange and the scripts all address controls by these ids. The three radio
// ids stand for the positions 0, 1 and 2 that the mode member counts.
enum : UINT { kName = 101, kCount = 102, kDiameter = 103, kModeA = 104, kModeB = 105, kModeC = 106, kEnabled = 107,
              kKind = 108, kApply = 109, kStatus = 110 };

// Registered while the program's static objects are set up, so template 9001 is in the shared set
// before a test opens a CProbeDialog.
const CDialogTemplateRegistration kTemplate(9001, [] {
    using namespace dlg;
    return CDialogTemplate{9001, "Probe Settings", Column{
        Grid(2, {Label("&Name:"), Edit(kName), Label("&Count:"), Edit(kCount), Label("&Diameter:"), Edit(kDiameter)}),
        Group("Mode", Row{Radio(kModeA, "&A").Group(), Radio(kModeB, "&B"), Radio(kModeC, "&C")}),
        Row{Check(kEnabled, "&Enabled"), Combo(kKind)},
        Row{Push(kApply, "A&pply"), Static(kStatus, "ready")},
        OkCancel(),
    }};
});

// The dialog under test. Its public members are the values exchanged with the controls: a test
// sets them before the dialog opens and reads them after it closes. The two counters record which
// handlers ran.
class CProbeDialog : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    CProbeDialog() : CDialog(9001) {}

    // Fills the combo box, then gives the test its turn. The base call comes first, while the list
    // is still empty, so nothing done there could select an entry.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        auto* kind = static_cast<CComboBox*>(GetDlgItem(kKind));
        for (const char* text : {"Touch", "Scanning", "Laser"}) {
            const int index = kind->AddString(text);
            // Data differs from the index on purpose, so a mix-up of the two would show: Touch
            // gets 101, Scanning 102, Laser 103.
            kind->SetItemData(index, 101 + static_cast<DWORD_PTR>(index));
        }
        // Selected by hand once the entries exist; an index set on an empty list has nothing to
        // point at.
        kind->SetCurSel(kindIndex);
        // Runs last, so a hook finds the controls filled. Calling an empty std::function throws,
        // hence the test.
        if (onInit)
            onInit(*this);
        return TRUE;
    }

    // One function serves both directions: members to controls on opening, controls to members on
    // OK or UpdateData(TRUE). Each check follows the exchange of its own value, because a refusal
    // sends the focus to the control just exchanged.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kName, name);
        // Has two effects, tested separately below: it stops typing at eight characters and
        // refuses a longer text on OK.
        DDV_MaxChars(pDX, name, 8);
        DDX_Text(pDX, kCount, count);
        DDV_MinMaxInt(pDX, count, 1, 99);
        DDX_Text(pDX, kDiameter, diameter);
        DDV_MinMaxDouble(pDX, diameter, 0.0, 2.0);
        // Stores a position in the group, not an id: with kModeB checked, mode is 1.
        DDX_Radio(pDX, kModeA, mode);
        DDX_Check(pDX, kEnabled, enabled);
        // Exchanges the index of the selected entry; the 101-based item data plays no part in it.
        DDX_CBIndex(pDX, kKind, kindIndex);
    }

    // Leaves two traces: the counter shows how often the handler ran, and the status text can be
    // read while the dialog is still open.
    void OnApply() { ++applied; SetDlgItemText(kStatus, "applied"); }
    void OnChangeName() { ++nameChanges; }

    std::string name = "Probe";
    int count = 3;
    double diameter = 0.25;
    // Position 1, so the dialog opens with kModeB checked.
    int mode = 1;
    int enabled = 1;
    int kindIndex = 0;
    int applied = 0;
    int nameChanges = 0;
    // Called at the end of OnInitDialog with the dialog itself; empty unless a test sets it.
    std::function<void(CWnd&)> onInit;
};

// Ties the two notifications to their handlers by control id. CDialog is named as the base map,
// where messages not listed here go on to be looked up.
BEGIN_MESSAGE_MAP(CProbeDialog, CDialog)
    ON_BN_CLICKED(kApply, OnApply)
    ON_EN_CHANGE(kName, OnChangeName)
END_MESSAGE_MAP()

TEST(CDialogTest, OpensOffscreenWithTheMembersInItsControls)
{
    CScriptedDriver script;
    CProbeDialog dialog;
    // The script is handed over first and runs inside DoModal. It has to end with a click that
    // closes the dialog, so that DoModal can return.
    script.OnDialog(9001, [](CDialogScript& d) {
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.Window().GetWindowText(), "Probe Settings");
        EXPECT_EQ(d.Text(kName), "Probe");
        EXPECT_EQ(d.Text(kCount), "3");
        EXPECT_EQ(d.Text(kDiameter), "0.25");
        // The member mode is 1, so the first radio must be clear and the second checked.
        EXPECT_EQ(d.GetCheck(kModeA), 0);
        EXPECT_EQ(d.GetCheck(kModeB), 1);
        EXPECT_EQ(d.GetCheck(kEnabled), 1);
        EXPECT_EQ(d.Text(kKind), "Touch");
        EXPECT_EQ(d.Text(kStatus), "ready");
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The window is gone once DoModal returns, while the C++ object and its members live on.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_TRUE(script.Errors().empty());
}

// A modal dialog opens centred, also when it only changed its size as it started; one that
// moved itself there (a kept placement) opens where it put itself.
TEST(CDialogTest, OpensCentredUnlessItMovedItself)
{
    CScriptedDriver script;
    // Opens the dialog once with the given hook, notes where it stands when the script gets it,
    // and cancels. The script may write to the local rectangle because it has finished before
    // DoModal returns.
    auto open = [&script](const std::function<void(CWnd&)>& onInit) {
        CRect shown;
        script.OnDialog(9001, [&shown](CDialogScript& d) {
            d.Window().GetWindowRect(&shown);
            d.Click(IDCANCEL);
        });
        CProbeDialog dialog;
        dialog.onInit = onInit;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(script.Errors().empty());
        return shown;
    };
    // A null hook leaves onInit empty, which gives the placement that the other two openings are
    // compared with.
    const CRect centred = open(nullptr);
    ASSERT_FALSE(centred.IsRectEmpty());
    // Keeps the top left corner and adds 60 to the width. Were the dialog not centred afterwards,
    // its middle would lie 30 pixels too far to the right.
    const CRect wider = open([](CWnd& w) {
        CRect now;
        w.GetWindowRect(&now);
        w.MoveWindow(now.left, now.top, now.Width() + 60, now.Height());
    });
    EXPECT_EQ(wider.CenterPoint().y, centred.CenterPoint().y);
    // Halving a width in whole pixels can shift the middle by one.
    EXPECT_NEAR(wider.CenterPoint().x, centred.CenterPoint().x, 1) << "resized only: still centred";
    // Same size, moved 70 right and 30 up, so centring it after all would show as a different
    // rectangle.
    const CRect kept(centred.left + 70, centred.top - 30, centred.right + 70, centred.bottom - 30);
    EXPECT_EQ(open([&kept](CWnd& w) { w.MoveWindow(kept); }), kept);
}

// Each value typed here differs from the member's starting value, so a member that was not read
// back would fail its check.
TEST(CDialogTest, TakesTheOperatorsValuesOnOk)
{
    CScriptedDriver script;
    CProbeDialog dialog;
    script.OnDialog([](CDialogScript& d) {
        d.Type(kName, "Stylus");
        d.Type(kCount, "12");
        d.Type(kDiameter, "1.5");
        d.Click(kModeC);
        // The box starts checked, so one click clears it and enabled becomes 0.
        d.Click(kEnabled);
        d.Select(kKind, 2);
        d.Click(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, "Stylus");
    EXPECT_EQ(dialog.count, 12);
    EXPECT_DOUBLE_EQ(dialog.diameter, 1.5);
    EXPECT_EQ(dialog.mode, 2);
    EXPECT_EQ(dialog.enabled, 0);
    EXPECT_EQ(dialog.kindIndex, 2);
    // How many change notifications one typed text causes is left open; at least one must arrive.
    EXPECT_GT(dialog.nameChanges, 0);
    EXPECT_TRUE(script.Errors().empty());
}

TEST(CDialogTest, CancelLeavesTheMembersAsTheyWere)
{
    CScriptedDriver script;
    CProbeDialog dialog;
    script.OnDialog([](CDialogScript& d) {
        // 50 is within 1 to 99, so count stays 3 because of the cancel and not because the value
        // was refused.
        d.Type(kCount, "50");
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.count, 3);
}

TEST(CDialogTest, RefusedValuesShowTheFrameworksMessageAndKeepTheDialogOpen)
{
    struct Case {
        const char* name;
        UINT control;
        const char* typed;
        const char* message;
    };
    // Each case spoils one edit and leaves the others at their valid starting values, so the
    // message can come from that edit alone. The nan case matters because comparisons with it are
    // false, so a plain test for below or above the range would let it through.
    const Case cases[] = {
        {"letters after the number", kCount, "12abc", "Please enter an integer."},
        {"integer above the range", kCount, "100", "Please enter an integer between 1 and 99."},
        {"integer below the range", kCount, "0", "Please enter an integer between 1 and 99."},
        {"not a number", kDiameter, "abc", "Please enter a number."},
        {"empty number", kDiameter, "", "Please enter a number."},
        {"decimal comma", kDiameter, "0,5", "Please enter a number."},
        {"not-a-number text inside no range", kDiameter, "nan", "Please enter a number."},
        {"infinity is no number", kDiameter, "inf", "Please enter a number."},
        {"number above the range", kDiameter, "2.0001", "Please enter a number between 0 and 2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new driver and dialog for each case, so that the message count below starts from zero.
        CScriptedDriver script;
        CProbeDialog dialog;
        script.OnDialog([&](CDialogScript& d) {
            d.Type(c.control, c.typed);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(script.LastMessage(), c.message);
            EXPECT_EQ(d.FocusId(), c.control);
            // Started at -1 so that a GetSel which sets nothing fails. The whole text must be
            // selected: 0 to 5 for 12abc, and 0 to 0 for the empty text.
            int start = -1, end = -1;
            static_cast<CEdit*>(d.Item(c.control))->GetSel(start, end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, static_cast<int>(d.Text(c.control).size()));
            // Closes without another exchange; the refused text is still in the edit, and a second
            // check would add a second message.
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(script.MessageBoxes().size(), 1u);
    }
}

// A dialog that reads the numbers of its edits itself checks them first.
using TextCheck = bool (*)(CWnd*, std::initializer_list<int>);

template <TextCheck kCheck>
class CTextCheckDialog : public CProbeDialog {
public:
    // Replaces the inherited OK handling without calling it, so no values are read into the
    // members and the result of kCheck alone decides whether the dialog closes.
    void OnOK() override
    {
        // Template 9001 has no control 999. The accepted cases pass only if the check skips an id
        // without a control.
        if (kCheck(this, {kCount, 999, kDiameter}))
            EndDialog(IDOK);
    }
};

// Both texts are typed as they stand, and refused holds the id of the edit expected to take the
// focus.
struct TextCheckCase {
    const char* name;
    const char* count;
    const char* diameter;
    UINT refused; // 0: accepted
};

// Each case types its two edits and presses OK: accepted texts end the dialog; a refused one
// keeps it open with `message`, the first refused edit taking the focus with its text selected.
template <TextCheck kCheck>
void ExpectTextCheck(const char* message, std::span<const TextCheckCase> cases)
{
    for (const TextCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        CTextCheckDialog<kCheck> dialog;
        script.OnDialog([&](CDialogScript& d) {
            d.Type(kCount, c.count);
            d.Type(kDiameter, c.diameter);
            d.Click(IDOK);
            // An accepted OK has ended the dialog, so there is no message or selection to look at.
            if (!c.refused)
                return;
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(script.LastMessage(), message);
            EXPECT_EQ(d.FocusId(), c.refused);
            int start = -1, end = -1;
            static_cast<CEdit*>(d.Item(c.refused))->GetSel(start, end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, static_cast<int>(d.Text(c.refused).size()));
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), c.refused ? IDCANCEL : IDOK);
        // Exactly one message even when both edits are wrong: the check stops at the first.
        EXPECT_EQ(script.MessageBoxes().size(), c.refused ? 1u : 0u);
        EXPECT_TRUE(script.Errors().empty());
    }
}

TEST(CDialogTest, NumberTextsAreBlankOrWholeFiniteNumbers)
{
    // An empty edit passes here, whereas the numeric exchange of CProbeDialog refuses an empty
    // diameter. In the last case both texts are wrong, and kCount wins because it comes first in
    // the list given to kCheck.
    const TextCheckCase cases[] = {
        {"two numbers", "12", "-1.5e-2", 0},
        {"blanks around a number and a blank edit", " 7 ", "   ", 0},
        {"an empty edit is a value not given", "", "", 0},
        {"a decimal comma", "1", "0,002", kDiameter},
        {"letters after the number", "1.5x", "1", kCount},
        {"a word", "1", "abc", kDiameter},
        {"infinity", "1", "inf", kDiameter},
        {"not a number", "nan", "1", kCount},
        {"the first refused edit takes the focus", "2,5", "x", kCount},
    };
    ExpectTextCheck<CheckNumberTexts>("Please enter a number.", cases);
}

TEST(CDialogTest, IntegerTextsAreBlankOrWholeIntegers)
{
    // The last text is twenty nines, about 1e20, beyond even an unsigned 64-bit integer of at most
    // about 1.8e19, so a conversion that overflows has to be refused as well.
    const TextCheckCase cases[] = {
        {"two integers", "12", "-3", 0},
        {"blanks around an integer and a blank edit", " 7 ", "   ", 0},
        {"a fraction", "1.5", "1", kCount},
        {"letters after the number", "1", "12abc", kDiameter},
        {"a decimal comma", "1,0", "1", kCount},
        {"a word", "1", "two", kDiameter},
        {"beyond every integer", "99999999999999999999", "1", kCount},
    };
    ExpectTextCheck<CheckIntegerTexts>("Please enter an integer.", cases);
}

// A number kept as text and checked in the exchange.
class CNumberExchangeDialog : public CProbeDialog {
public:
    // Does not call the inherited exchange, so the count, the diameter and the eight-character
    // limit stay out of these cases.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kName, name);
        // The dialog opens with the name Probe, which is no number, yet accepted cases end without
        // a message: the check must act only when reading from the control.
        DDV_NumberText(pDX, name);
    }
};

TEST(CDialogTest, ANumberKeptAsTextIsBlankOrAWholeFiniteNumber)
{
    struct Case { const char* name; const char* typed; bool accepted; };
    const Case cases[] = {{"a number", " -2.5e1 ", true}, {"blank", " ", true},
                          {"a decimal comma", "0,5", false}, {"letters after it", "12mm", false},
                          {"not a number", "nan", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        CNumberExchangeDialog dialog;
        script.OnDialog([&](CDialogScript& d) {
            d.Type(kName, c.typed);
            d.Click(IDOK);
            if (c.accepted)
                return;
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(script.LastMessage(), "Please enter a number.");
            EXPECT_EQ(d.FocusId(), kName);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL);
        if (c.accepted) {
            // The member keeps the text exactly as typed, outer blanks included, and is not
            // rewritten as -25.
            EXPECT_EQ(dialog.name, c.typed);
        }
        EXPECT_EQ(script.MessageBoxes().size(), c.accepted ? 0u : 1u);
    }
}

TEST(CDialogTest, RefusesATextLongerThanItsLimit)
{
    CScriptedDriver script;
    CProbeDialog dialog;
    script.OnDialog([&](CDialogScript& d) {
        // Nine characters, one over the limit.
        d.Item(kName)->SetWindowText("ProbeTips"); // the program may put in more than the operator can type
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(script.LastMessage(), "Please enter no more than 8 characters.");
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(CDialogTest, LimitsTheTextTheOperatorCanType)
{
    CScriptedDriver script;
    CProbeDialog dialog;
    script.OnDialog([](CDialogScript& d) {
        // Ten letters typed; the last two must not arrive, and OK then accepts the eight that did.
        d.Type(kName, "ABCDEFGHIJ");
        EXPECT_EQ(d.Text(kName), "ABCDEFGH");
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, "ABCDEFGH");
}

TEST(CDialogTest, EnterPressesTheDefaultButtonAndEscapeCancels)
{
    {
        CScriptedDriver script;
        CProbeDialog dialog;
        script.OnDialog([](CDialogScript& d) {
            d.Type(kCount, "7");
            // Pressed in an edit, not on a button. The count of 7 shows that Enter goes the full
            // way of OK, exchange included.
            d.PressKey(VK_RETURN, kCount);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.count, 7);
    }
    {
        CScriptedDriver script;
        CProbeDialog dialog;
        script.OnDialog([](CDialogScript& d) { d.PressKey(VK_ESCAPE, kName); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

TEST(CDialogTest, ControlNotificationsReachTheMessageMap)
{
    CScriptedDriver script;
    CProbeDialog dialog;
    script.OnDialog([&](CDialogScript& d) {
        // The handler runs within the click, so the status text can be checked on the next line.
        d.Click(kApply);
        EXPECT_EQ(d.Text(kStatus), "applied");
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.applied, 1);
}

TEST(CDialogTest, ComboEntriesKeepTheirItemData)
{
    CScriptedDriver script;
    CProbeDialog dialog;
    script.OnDialog([](CDialogScript& d) {
        auto* kind = static_cast<CComboBox*>(d.Item(kKind));
        ASSERT_EQ(kind->GetCount(), 3);
        EXPECT_EQ(kind->GetItemData(0), 101u);
        EXPECT_EQ(kind->GetItemData(2), 103u);
        EXPECT_EQ(kind->GetLBText(1), "Scanning");
        // -1 searches from the start of the list. The exact search ignores case but needs the full
        // text; FindString below is content with a matching beginning.
        EXPECT_EQ(kind->FindStringExact(-1, "laser"), 2);
        EXPECT_EQ(kind->FindString(-1, "Sc"), 1);
        EXPECT_EQ(kind->FindString(-1, "Probe"), CB_ERR);
        d.Click(IDCANCEL);
    });
    dialog.DoModal();
}

// A list of a million entries whose texts the owner gives: the box asks only for those it
// needs, and goes back to a list of its own on ResetContent.
TEST(CDialogTest, ComboListsEntriesItDoesNotKeep)
{
    CScriptedDriver script;
    CProbeDialog dialog;
    script.OnDialog([](CDialogScript& d) {
        auto* kind = static_cast<CComboBox*>(d.Item(kKind));
        int asked = 0;
        // The callback refers to a local of this script, so the box must not ask for texts after
        // the script ends; ResetContent below takes the box off the callback.
        kind->SetVirtualItems(1000000, [&asked](int i) {
            ++asked;
            return "Block " + std::to_string(i + 1);
        });
        EXPECT_EQ(kind->GetCount(), 1000000);
        EXPECT_EQ(kind->SetCurSel(999999), 999999);
        EXPECT_EQ(kind->GetCurSel(), 999999);
        // Indexes count from 0 and texts from 1, so index 499999 reads Block 500000.
        EXPECT_EQ(kind->GetLBText(499999), "Block 500000");
        EXPECT_EQ(kind->GetItemData(3), 0u);
        EXPECT_LT(asked, 100) << "texts are asked for as needed, not all at once";
        // The entries belong to the owner, so the box cannot add one of its own: the call fails
        // and the count stays.
        EXPECT_EQ(kind->AddString("Probe"), CB_ERR);
        EXPECT_EQ(kind->GetCount(), 1000000);
        kind->ResetContent();
        EXPECT_EQ(kind->GetCount(), 0);
        // After the reset the box stores entries again, and the first gets index 0.
        EXPECT_EQ(kind->AddString("Probe"), 0);
        EXPECT_EQ(kind->GetLBText(0), "Probe");
        d.Click(IDCANCEL);
    });
    dialog.DoModal();
}

TEST(CDialogTest, ThreeStateCheckBoxKeepsAllThreeStates)
{
    // Static, so that running the test again in the same process does not register id 9002 twice;
    // the set would refuse the second.
    static const CDialogTemplateRegistration three(9002, [] {
        using namespace dlg;
        return CDialogTemplate{9002, "Three", Column{Check3(201, "Maybe"), OkCancel()}};
    });
    CScriptedDriver script;
    CDialog dialog(9002);
    script.OnDialog([](CDialogScript& d) {
        auto* box = static_cast<CButton*>(d.Item(201));
        // Ends with the state it began with, so the third state is also reached from an unchecked
        // box.
        for (int state : {BST_INDETERMINATE, BST_CHECKED, BST_UNCHECKED, BST_INDETERMINATE}) {
            box->SetCheck(state);
            EXPECT_EQ(box->GetCheck(), state);
        }
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST(CDialogTest, AMissingTemplateIsAnErrorNotACrash)
{
    CScriptedDriver script;
    CDialog dialog(4242);
    // -1 tells a dialog that could not be opened from one closed by a button.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(script.Remaining(), 0u);
}

TEST(CDialogTest, AnUnexpectedDialogIsReportedAndCancelled)
{
    CScriptedDriver script;
    CProbeDialog dialog;
    // No script is waiting, so the driver itself cancels the dialog and notes an error naming its
    // id. This is why other tests check that Errors() is empty.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(script.Errors().size(), 1u);
    EXPECT_NE(script.Errors()[0].find("9001"), std::string::npos);
}

TEST(CDialogTest, ModelessDialogLivesUntilDestroyed)
{
    CProbeDialog dialog;
    // Create returns at once with the window still hidden; no script is needed, because the test
    // works on the controls directly.
    ASSERT_TRUE(dialog.Create(9001));
    EXPECT_FALSE(dialog.IsWindowVisible());
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_EQ(dialog.GetDlgItemText(kCount), "3");
    dialog.SetDlgItemText(kCount, "8");
    // Setting the control's text leaves the member alone; count changes from 3 to 8 only with this
    // call.
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.count, 8);
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // The object outlives its window, and looking up a control then gives null.
    EXPECT_EQ(dialog.GetDlgItem(kCount), nullptr);
}

} // namespace
