// Accelerators on digit keys with Shift are reached on every keyboard layout: keys are
// matched by their place and the modifiers, not by the character the layout makes.
#include "platform/ui/key_translation.h"

#include "platform/ui/accelerator.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/message_map.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <Qt>

namespace {

// The command ids run without a gap from kTestKey to kShiftZ because OnCommand keeps ids by that
// range; a new id has to lie inside it to be recorded.
enum : UINT { kKeyTable = 9300, kTestKey = 9301, kPointKey = 9302, kShift2 = 9303, kAllMods1 = 9304, kShiftY = 9305,
              kShiftZ = 9306 };

// The two plain '1' entries differ in kind: with FVIRTKEY an entry matches the key, without it the
// typed character. So kPointKey is reached where the unshifted key types '1', which the French
// layout doesn't do.
const CAcceleratorRegistration kAccelerators(kKeyTable, {
    {FVIRTKEY | FSHIFT, '1', kTestKey},
    {0, '1', kPointKey},
    {FVIRTKEY | FSHIFT, '2', kShift2},
    {FVIRTKEY | FCONTROL | FALT | FSHIFT, '1', kAllMods1},
    {FVIRTKEY | FSHIFT, 'Y', kShiftY},
    {FVIRTKEY | FSHIFT, 'Z', kShiftZ},
});

// Notes the accelerator commands in the order they arrive. The message map can stay empty, since
// OnCommand sees a command before the base class routes it.
class CKeyFrame : public CFrameWnd {
    DECLARE_MESSAGE_MAP()

public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The id is the low word alone; for accelerators Win32 puts a 1 in the high word, which
        // would spoil the comparison.
        const UINT id = LOWORD(wParam);
        if (id >= kTestKey && id <= kShiftZ)
            reached.push_back(id);
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    std::vector<UINT> reached;
};

BEGIN_MESSAGE_MAP(CKeyFrame, CFrameWnd)
END_MESSAGE_MAP()

using Layout = CScriptedDriver::EKeyboardLayout;

// Presses one key per case in a fresh frame, so no command carries over from the case before. The
// whole list of commands is compared, so a key that sets off two accelerators fails as well.
TEST(KeyTranslationTest, AcceleratorReachedOnEveryLayout)
{
    struct Case {
        const char* name;
        Layout layout;
        char usKey; // the key, by its place on a US keyboard
        bool shift, control, alt;
        UINT expected; // 0: no accelerator
    };
    const Case cases[] = {
        {"US Shift+1 makes '!'", Layout::Us, '1', true, false, false, kTestKey},
        {"German Shift+1 makes '!'", Layout::German, '1', true, false, false, kTestKey},
        {"French Shift+1 makes '1'", Layout::French, '1', true, false, false, kTestKey},
        {"US 1 types '1'", Layout::Us, '1', false, false, false, kPointKey},
        {"German 1 types '1'", Layout::German, '1', false, false, false, kPointKey},
        {"French 1 types '&', no character accelerator", Layout::French, '1', false, false, false, 0},
        {"US Shift+2 makes '@'", Layout::Us, '2', true, false, false, kShift2},
        {"German Shift+2 makes a double quote", Layout::German, '2', true, false, false, kShift2},
        {"French Shift+2 makes '2'", Layout::French, '2', true, false, false, kShift2},
        {"US Ctrl+Alt+Shift+1", Layout::Us, '1', true, true, true, kAllMods1},
        {"French Ctrl+Alt+Shift+1", Layout::French, '1', true, true, true, kAllMods1},
        {"German letters follow the layout: Y at the US Z", Layout::German, 'Z', true, false, false, kShiftY},
        {"German Z at the US Y", Layout::German, 'Y', true, false, false, kShiftZ},
        {"US Shift+Y", Layout::Us, 'Y', true, false, false, kShiftY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKeyFrame frame;
        ASSERT_TRUE(frame.Create(nullptr, "Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 320, 200)));
        ASSERT_TRUE(frame.LoadAccelTable(kKeyTable));
        CScriptedDriver::PressLayoutKeyIn(frame, c.layout, c.usKey, c.shift, c.control, c.alt);
        // For an expected 0 the list must be empty: a key without an accelerator may not send any
        // of the recorded commands.
        const std::vector<UINT> expected = c.expected ? std::vector<UINT>{c.expected} : std::vector<UINT>{};
        EXPECT_EQ(frame.reached, expected);
        frame.DestroyWindow();
    }
}

// Calls VirtualKeyOfKey without a window or driver to pin the order of its lookups: the keypad
// flag wins over the scan code, and the scan code of the digit row over the key code.
TEST(KeyTranslationTest, DigitRowKeysByPlaceKeypadByKey)
{
    struct Case {
        const char* name;
        int key;
        unsigned scanCode;
        bool keypad, shift;
        UINT expected;
    };
    // The ampersand with code 10 is the unshifted French 1 key: the code gives '1' + 0 and the
    // symbol isn't looked up. Codes 24 and 71 lie outside 10 to 19, so Q and F5 are found by their
    // key codes.
    const Case cases[] = {
        {"scan code of the 1 key", Qt::Key_Ampersand, 10, false, false, '1'},
        {"scan code of the 0 key", Qt::Key_Agrave, 19, false, false, '0'},
        {"synthetic US Shift+1", Qt::Key_Exclam, 0, false, true, '1'},
        {"synthetic '!' without Shift stays no key", Qt::Key_Exclam, 0, false, false, 0},
        {"keypad 7 is the numeric pad", Qt::Key_7, 0, true, false, VK_NUMPAD0 + 7},
        {"keypad 7 with its scan code", Qt::Key_7, 79, true, false, VK_NUMPAD0 + 7},
        {"a letter", Qt::Key_Q, 24, false, false, 'Q'},
        {"F5", Qt::Key_F5, 71, false, false, VK_F5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VirtualKeyOfKey(c.key, c.scanCode, c.keypad, c.shift), c.expected);
    }
}

} // namespace
