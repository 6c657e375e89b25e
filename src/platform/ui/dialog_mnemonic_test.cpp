// Plain character keys in dialogs: the button whose caption marks the character is pressed
// when the focus control does not read characters itself, as dialogs do without Alt.
#include "platform/ui/dialog.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// kFirst and kLast repeat the ends of the button ids, 302 to 307, for the message map's range. A
// new button outside them would not be recorded.
enum : UINT { kEdit = 301, kOne = 302, kTwo = 303, kBay = 304, kExit = 305, kExtra = 306, kSeven = 307,
              kFirst = kOne, kLast = kSeven, kPageThree = 311, kOtherFour = 312, kIdle = 313 };

// The captions cover the special cases: a mark before a line break, two buttons marked with the
// same letter in different case, and a doubled ampersand, which is literal text.
const CDialogTemplateRegistration kKeysTemplate(9031, [] {
    using namespace dlg;
    return CDialogTemplate{9031, "Keys", Column{
        Edit(kEdit),
        Row{Push(kOne, "&1\nclosed"), Push(kTwo, "&2"), Push(kBay, "&Bay"), Push(kExit, "&x"), Push(kExtra, "e&Xtra"),
            Push(kSeven, "&&7")},
        OkCancel(),
    }};
});

// Records the id of each pressed button in order, so a test sees both wrong and repeated presses.
class CKeysDialog : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    CKeysDialog() : CDialog(9031) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Disabled so that the '2' case finds a marked button that must not react.
        GetDlgItem(kTwo)->EnableWindow(FALSE);
        return TRUE;
    }
    void OnButton(UINT id) { pressed.push_back(id); }
    std::vector<UINT> pressed;
};

BEGIN_MESSAGE_MAP(CKeysDialog, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, kFirst, kLast, OnButton)
END_MESSAGE_MAP()

TEST(DialogMnemonicTest, APlainCharacterPressesTheButtonItMarks)
{
    // The focus is set before the keys are typed; pressed and focusAfter are what is expected
    // afterwards.
    struct Case {
        const char* name;
        UINT focus;
        std::vector<char> keys;
        std::vector<UINT> pressed;
        UINT focusAfter;
    };
    // In the case with 'x' three times, kExit and kExtra share the mark, so the focus goes from
    // kOne to kExit, to kExtra and back to kExit, and nothing is pressed.
    const Case cases[] = {
        {"a digit presses its button", kOne, {'1'}, {kOne}, kOne},
        {"a digit from another button", kBay, {'1'}, {kOne}, kOne},
        {"a letter in either case", kOne, {'b'}, {kBay}, kBay},
        {"a disabled button is not pressed", kOne, {'2'}, {}, kOne},
        {"a literal ampersand marks nothing", kOne, {'7'}, {}, kOne},
        {"two buttons with the mark take the focus in turn", kOne, {'x', 'x', 'x'}, {}, kExit},
        {"typed into an edit, the character is text", kEdit, {'1', 'b'}, {}, kEdit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        CKeysDialog dialog;
        std::string edited;
        UINT focusAfter = 0;
        // The script is registered before DoModal, which does not return until the dialog ends;
        // the Cancel click at its end lets the test go on.
        script.OnDialog(9031, [&](CDialogScript& d) {
            d.Item(c.focus)->SetFocus();
            // Outside the edit case the focus is asked for again before each key, because the key
            // before may have moved it.
            for (char key : c.keys)
                d.TypeChar(c.focus == kEdit ? kEdit : d.FocusId(), key);
            // Text and focus are read while the controls still exist, before Cancel closes the
            // dialog.
            edited = d.Text(kEdit);
            focusAfter = d.FocusId();
            d.Click(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(dialog.pressed, c.pressed);
        EXPECT_EQ(focusAfter, c.focusAfter);
        // The edit must hold exactly the typed keys when it had the focus and stay empty
        // otherwise, so a character that strays into it fails the case.
        EXPECT_EQ(edited, c.focus == kEdit ? std::string(c.keys.begin(), c.keys.end()) : std::string());
        EXPECT_TRUE(script.Errors().empty());
    }
}

const CDialogTemplateRegistration kShownPage(9032, [] {
    using namespace dlg;
    return CDialogTemplate(9032, "Bays", Row{Push(kPageThree, "&3"), Push(kIdle, "Idle")}, WS_CHILD);
});
const CDialogTemplateRegistration kHiddenPage(9033, [] {
    using namespace dlg;
    return CDialogTemplate(9033, "Other", Row{Push(kOtherFour, "&4")}, WS_CHILD);
});

// Both pages map both ids, so each would record a press that reached it. kIdle lies outside the
// range.
class CCountingPage : public CPropertyPage {
    DECLARE_MESSAGE_MAP()

public:
    explicit CCountingPage(UINT id) : CPropertyPage(id) {}
    void OnButton(UINT id) { pressed.push_back(id); }
    std::vector<UINT> pressed;
};

BEGIN_MESSAGE_MAP(CCountingPage, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, kPageThree, kOtherFour, OnButton)
END_MESSAGE_MAP()

TEST(DialogMnemonicTest, TheShownPageOfASheetTakesItsDigitKeys)
{
    CScriptedDriver script;
    CCountingPage bays(9032);
    CCountingPage other(9033);
    CPropertySheet sheet("Rack");
    sheet.AddPage(&bays);
    sheet.AddPage(&other);
    script.OnDialog([&](CDialogScript& d) {
        // Going to the second page and back tests the first one after a switch, when the other has
        // already been selected once.
        d.SelectPage(1);
        d.SelectPage(0);
        // OK belongs to the sheet and not to a page, so the character has to find its way from
        // there to the shown page.
        d.Item(IDOK)->SetFocus();
        d.TypeChar(IDOK, '3');
        d.TypeChar(IDOK, '4'); // on a page not shown
        d.Click(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(bays.pressed, std::vector<UINT>{kPageThree});
    EXPECT_TRUE(other.pressed.empty());
    EXPECT_TRUE(script.Errors().empty());
}

} // namespace
