/*
 * Keeps accelerator tables registered by id, hands out copies of them as handles and turns
 * matching key messages into commands. LoadAccelerators copies a registered key list into a new
 * table that the caller owns, and TranslateAccelerator searches such a table. Modifier state comes
 * from GetKeyState, which also reports the toggles set through SetKeyToggle.
 */
#include "platform/ui/accelerator.h"

#include "platform/ui/win_constants.h"
#include "platform/ui/wnd.h"
#include "platform/ui/wnd_internal.h"

#include <QGuiApplication>

#include <cctype>
#include <map>

struct HACCEL__ {
    std::vector<ACCEL> keys;
};

namespace {

std::map<UINT, std::vector<ACCEL>>& Registry()
{
    // Created on first use and not destroyed, so static registration objects can fill it whatever
    // their order of construction.
    static auto* map = new std::map<UINT, std::vector<ACCEL>>();
    return *map;
}

bool Down(int vk)
{
    return (GetKeyState(vk) & 0x8000) != 0;
}

} // namespace

CAcceleratorRegistration::CAcceleratorRegistration(UINT id, std::vector<ACCEL> keys)
{
    // A second registration of an id replaces the first; tables already loaded keep their own
    // copy.
    Registry()[id] = std::move(keys);
}

HACCEL LoadAccelerators(UINT id)
{
    auto it = Registry().find(id);
    if (it == Registry().end())
        return nullptr;
    // An id registered with an empty key list also yields null, because a count of 0 is refused.
    return CreateAcceleratorTable(it->second.data(), static_cast<int>(it->second.size()));
}

HACCEL CreateAcceleratorTable(const ACCEL* keys, int count)
{
    if (!keys || count <= 0)
        return nullptr;
    auto* table = new HACCEL__;
    table->keys.assign(keys, keys + count);
    return table;
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    if (!table)
        return FALSE;
    delete table;
    return TRUE;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* keys, int count)
{
    if (!table)
        return 0;
    if (!keys)
        return static_cast<int>(table->keys.size());
    int n = 0;
    for (; n < count && n < static_cast<int>(table->keys.size()); ++n)
        keys[n] = table->keys[static_cast<size_t>(n)];
    return n;
}

int TranslateAccelerator(HWND window, HACCEL table, const MSG* msg)
{
    if (!table || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_CHAR))
        return 0;
    CWnd* target = CWnd::FromHandle(window);
    if (!target)
        return 0;
    const bool shift = Down(VK_SHIFT), control = Down(VK_CONTROL), alt = Down(VK_MENU);
    for (const ACCEL& a : table->keys) {
        bool match = false;
        if (a.fVirt & FVIRTKEY) {
            // Modifiers must match exactly: an entry with only FCONTROL does not fire while Shift
            // is held too.
            match = msg->message == WM_KEYDOWN && a.key == msg->wParam && ((a.fVirt & FSHIFT) != 0) == shift
                    && ((a.fVirt & FCONTROL) != 0) == control && ((a.fVirt & FALT) != 0) == alt;
        } else {
            // Shift and Control are not compared for character entries; only Alt is.
            match = msg->message == WM_CHAR && a.key == msg->wParam && ((a.fVirt & FALT) != 0) == alt;
        }
        if (match) {
            // The first matching entry wins. Returning straight after the send means the table is
            // not touched again, even if the command's handler destroyed it.
            target->SendMessage(WM_COMMAND, MAKEWPARAM(a.cmd, 1));
            return 1;
        }
    }
    return 0;
}

namespace {
std::map<int, bool>& Toggles()
{
    static auto* toggles = new std::map<int, bool>();
    return *toggles;
}
} // namespace

void SetKeyToggle(int virtualKey, bool on)
{
    Toggles()[virtualKey] = on;
}

short GetKeyState(int virtualKey)
{
    // A key once given to SetKeyToggle is answered here from then on and reports bit 0 only, so a
    // modifier set there would no longer read as held.
    if (auto it = Toggles().find(virtualKey); it != Toggles().end())
        return it->second ? 1 : 0;
    if (!QCoreApplication::instance())
        return 0;
    const Qt::KeyboardModifiers mods = kxui::CurrentModifiers();
    bool down = false;
    switch (virtualKey) {
    case VK_SHIFT: down = mods & Qt::ShiftModifier; break;
    case VK_CONTROL: down = mods & Qt::ControlModifier; break;
    case VK_MENU: down = mods & Qt::AltModifier; break;
    default: break;
    }
    return down ? static_cast<short>(0x8000) : 0;
}
