/*
 * Turns a toolkit key event into a Windows virtual key by a chain of lookups in which the first
 * match wins. Keypad digits come first, then the place on the digit row, then the US shifted
 * symbols for events without a scan code, and last the toolkit's key code itself. The helpers
 * answer 0 for no match, so a miss falls through to the next step.
 */
#include "platform/ui/key_translation.h"

#include <Qt>

namespace {

// X11/xkb key codes of the digit row: evdev KEY_1 (2) ... KEY_0 (11), plus 8.
constexpr unsigned kFirstDigitRowCode = 10; // the "1" key
constexpr unsigned kLastDigitRowCode = 19;  // the "0" key

UINT DigitRowKey(unsigned scanCode)
{
    if (scanCode < kFirstDigitRowCode || scanCode > kLastDigitRowCode)
        return 0;
    // The 0 key comes after 9 on the row, so it can't follow the count from '1': code 12 gives '1'
    // + 2 = '3', but 19 would give ':'.
    return scanCode == kLastDigitRowCode ? '0' : static_cast<UINT>('1' + (scanCode - kFirstDigitRowCode));
}

// The digit under a US layout's shifted symbol, for events that carry no scan code.
UINT UsShiftedDigit(int key)
{
    switch (key) {
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: return 0;
    }
}

} // namespace

UINT VirtualKeyOfKey(int k, unsigned nativeScanCode, bool keypad, bool shift)
{
    if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9)
        return VK_NUMPAD0 + static_cast<UINT>(k - Qt::Key_0);
    // Keypad keys skip both digit lookups, so a keypad * reaches VK_MULTIPLY below even with Shift
    // held, instead of becoming '8'.
    if (!keypad) {
        if (const UINT digit = DigitRowKey(nativeScanCode))
            return digit;
        if (nativeScanCode == 0 && shift) {
            if (const UINT digit = UsShiftedDigit(k))
                return digit;
        }
    }
    // Qt's codes for 0 to 9 and A to Z equal their ASCII codes, as the Windows virtual keys do, so
    // the value passes unchanged.
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return static_cast<UINT>(k);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return static_cast<UINT>(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return VK_F1 + static_cast<UINT>(k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    // Qt reports Shift+Tab as Key_Backtab; the virtual key is the same, with Shift left to the
    // modifiers.
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;
    }
}
