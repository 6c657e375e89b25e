// Which key the operator pressed, as accelerators see it: the digit row by its place on the
// keyboard, as the native virtual keys have it, so Shift+1 is the same key on a US, German
// or French layout whatever character it makes.
#pragma once
#include "platform/ui/win_constants.h"

/// The virtual key of a key event: `toolkitKey` the toolkit's key code, `nativeScanCode`
/// the window system's key code (X11/xkb: the evdev code + 8; 0 when the event has none,
/// as synthetic events), `keypad` set for keys of the numeric keypad, `shift` the Shift key
/// held. The keys of the digit row give '0'..'9' by their place; without a scan code a US
/// layout's shifted digit ('!' for 1 ...) with Shift held gives its digit. 0 when the key
/// has no virtual key here.
[[nodiscard]] UINT VirtualKeyOfKey(int toolkitKey, unsigned nativeScanCode, bool keypad, bool shift);
