// Accelerator tables: keys that send commands. Tables are registered in code by id and
// loaded by a frame, which may swap them at run time.
#pragma once
#include "platform/ui/win_constants.h"

#include <vector>

inline constexpr BYTE FVIRTKEY = 0x1;
inline constexpr BYTE FNOINVERT = 0x2;
inline constexpr BYTE FSHIFT = 0x4;
inline constexpr BYTE FCONTROL = 0x8;
inline constexpr BYTE FALT = 0x10;

/// One key: with FVIRTKEY a virtual key and modifier flags, otherwise a character.
struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};

/// Registers the accelerator table resource `id`.
class CAcceleratorRegistration {
public:
    CAcceleratorRegistration(UINT id, std::vector<ACCEL> keys);
};

/// A new table from a registered resource (null when none); free with DestroyAcceleratorTable.
[[nodiscard]] HACCEL LoadAccelerators(UINT id);
[[nodiscard]] HACCEL CreateAcceleratorTable(const ACCEL* keys, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
/// Copies up to `count` entries (all when keys is null: returns the count).
int CopyAcceleratorTable(HACCEL table, ACCEL* keys, int count);
/// A key message that matches the table becomes WM_COMMAND (high word 1) to the window;
/// returns nonzero when it did.
int TranslateAccelerator(HWND window, HACCEL table, const MSG* msg);

/// Sets the toggle of a lock key (VK_NUMLOCK, VK_CAPITAL, VK_SCROLL, VK_INSERT) that
/// GetKeyState reports in bit 0.
void SetKeyToggle(int virtualKey, bool on);

/// Whether a key is down now: 0x8000 set for VK_SHIFT, VK_CONTROL and VK_MENU while held
/// during the input being handled.
[[nodiscard]] short GetKeyState(int virtualKey);
