// Key events as a US, German or French keyboard delivers them under X11, for tests of
// keys that must not depend on the layout.
#include "platform/ui/scripted_driver.h"

#include "platform/ui/wnd_internal.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <cstring>

namespace {

// X11 key codes (evdev + 8) of the letter rows, at the places of a US keyboard.
constexpr const char* kLetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr unsigned kLetterRowStart[] = {24, 38, 52};
constexpr unsigned kDigitRowStart = 10; // "1" ... "9", then "0"

unsigned ScanCodeOf(char usKey)
{
    if (usKey >= '1' && usKey <= '9')
        return kDigitRowStart + static_cast<unsigned>(usKey - '1');
    if (usKey == '0')
        return kDigitRowStart + 9;
    for (int row = 0; row < 3; ++row) {
        if (const char* at = std::strchr(kLetterRows[row], usKey); at && usKey)
            return kLetterRowStart[row] + static_cast<unsigned>(at - kLetterRows[row]);
    }
    return 0;
}

// The digit row of each layout, keys "1" ... "0": the character without and with Shift.
struct SDigitRow {
    const char16_t* plain;
    const char16_t* shifted;
};
SDigitRow DigitRow(CScriptedDriver::EKeyboardLayout layout)
{
    switch (layout) {
    case CScriptedDriver::EKeyboardLayout::German: return {u"1234567890", u"!\"\u00a7$%&/()="};
    case CScriptedDriver::EKeyboardLayout::French: return {u"&\u00e9\"'(-\u00e8_\u00e7\u00e0", u"1234567890"};
    case CScriptedDriver::EKeyboardLayout::Us: break;
    }
    return {u"1234567890", u"!@#$%^&*()"};
}

// The letter a layout has at a US letter's place.
char LetterAt(CScriptedDriver::EKeyboardLayout layout, char usKey)
{
    if (layout == CScriptedDriver::EKeyboardLayout::German) {
        if (usKey == 'Y') return 'Z';
        if (usKey == 'Z') return 'Y';
    }
    if (layout == CScriptedDriver::EKeyboardLayout::French) {
        if (usKey == 'Q') return 'A';
        if (usKey == 'A') return 'Q';
        if (usKey == 'W') return 'Z';
        if (usKey == 'Z') return 'W';
    }
    return usKey;
}

} // namespace

void CScriptedDriver::PressLayoutKeyIn(CWnd& window, EKeyboardLayout layout, char usKey, bool shift, bool control,
                                       bool alt)
{
    QWidget* w = kxui::WidgetOf(&window);
    const unsigned scanCode = ScanCodeOf(usKey);
    if (!w || !scanCode)
        return;
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    QChar produced;
    if (usKey >= '0' && usKey <= '9') {
        const SDigitRow row = DigitRow(layout);
        const int index = usKey == '0' ? 9 : usKey - '1';
        produced = QChar(shift ? row.shifted[index] : row.plain[index]);
    } else {
        const char letter = LetterAt(layout, usKey);
        produced = QChar(shift ? letter : static_cast<char>(letter - 'A' + 'a'));
    }
    // The toolkit's key code of a character is its capital's code point.
    const int key = produced.toUpper().unicode();
    Qt::KeyboardModifiers mods;
    if (shift) mods |= Qt::ShiftModifier;
    if (control) mods |= Qt::ControlModifier;
    if (alt) mods |= Qt::AltModifier;
    const QString text = control || alt ? QString() : QString(produced);
    QKeyEvent press(QEvent::KeyPress, key, mods, scanCode, 0, 0, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, scanCode, 0, 0, text);
    if (QPointer<QWidget> alive = target)
        QCoreApplication::sendEvent(target, &release);
}
