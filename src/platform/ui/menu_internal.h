// Inside the window layer only: what a menu handle holds.
#pragma once
#include "platform/ui/menu.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct MenuEntry {
    std::string text;
    UINT id = 0;
    UINT state = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED
    bool separator = false;
    HMENU popup = nullptr; // owned
};

struct HMENU__ {
    std::vector<MenuEntry> items;
    bool popup = false;
    CMenu* wrapper = nullptr;           // the object FromHandle gives
    std::unique_ptr<CMenu> ownWrapper;  // made by FromHandle for popups nobody wraps
    unsigned revision = 0;
    std::function<void()> onChange;     // a frame showing this menu refreshes its menu bar
};

namespace kxui {
/// The entry by command id (searching popups) or by position; null when none.
MenuEntry* FindMenuEntry(HMENU menu, UINT item, UINT flags, HMENU* owner);
} // namespace kxui
