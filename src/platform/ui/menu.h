// Menus: items with command ids, texts ("&File", "&Open\tCtrl+O"), grey and check states,
// and popups. Menu resources are registered in code and loaded by id; a frame shows its
// menu as the menu bar and runs the update handlers when a popup opens.
#pragma once
#include "platform/object.h"
#include "platform/ui/win_types.h"

#include <functional>
#include <string>
#include <vector>

class CWnd;

inline constexpr UINT MF_STRING = 0x0;
inline constexpr UINT MF_ENABLED = 0x0;
inline constexpr UINT MF_GRAYED = 0x1;
inline constexpr UINT MF_DISABLED = 0x2;
inline constexpr UINT MF_UNCHECKED = 0x0;
inline constexpr UINT MF_CHECKED = 0x8;
inline constexpr UINT MF_POPUP = 0x10;
inline constexpr UINT MF_SEPARATOR = 0x800;
inline constexpr UINT MF_BYCOMMAND = 0x0;
inline constexpr UINT MF_BYPOSITION = 0x400;
inline constexpr UINT TPM_LEFTALIGN = 0x0;
inline constexpr UINT TPM_RIGHTBUTTON = 0x2;
inline constexpr UINT TPM_NONOTIFY = 0x80;
inline constexpr UINT TPM_RETURNCMD = 0x100;
inline constexpr UINT kMenuItemMissing = 0xFFFFFFFFu; // what the state calls return for no such item

class CMenu : public CObject {
public:
    CMenu() = default;
    /// Destroys a menu this object made or loaded.
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    /// A registered menu resource; false when the id has none.
    BOOL LoadMenu(UINT resourceId);
    BOOL DestroyMenu();
    [[nodiscard]] HMENU GetSafeHmenu() const { return m_hMenu; }
    /// The object of a menu handle (popups get one on demand, owned by their menu).
    [[nodiscard]] static CMenu* FromHandle(HMENU menu);
    BOOL Attach(HMENU menu);
    HMENU Detach();

    /// MF_POPUP: idOrPopup is the popup's HMENU, which this menu then owns.
    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, const std::string& text = {});
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, const std::string& text = {});
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, const std::string& text = {});
    BOOL RemoveMenu(UINT position, UINT flags);
    BOOL DeleteMenu(UINT position, UINT flags);
    /// Returns the previous MF_GRAYED/MF_DISABLED state, or kMenuItemMissing.
    UINT EnableMenuItem(UINT item, UINT flags);
    /// Returns the previous MF_CHECKED state, or kMenuItemMissing.
    UINT CheckMenuItem(UINT item, UINT flags);
    [[nodiscard]] UINT GetMenuState(UINT item, UINT flags) const;
    [[nodiscard]] int GetMenuItemCount() const;
    /// The command id at a position; 0 for a separator, kMenuItemMissing for a popup.
    [[nodiscard]] UINT GetMenuItemID(int position) const;
    [[nodiscard]] CMenu* GetSubMenu(int position) const;
    [[nodiscard]] std::string GetMenuString(UINT item, UINT flags) const;
    BOOL SetMenuItemText(UINT position, const std::string& text);
    /// Shows the popup through the modal driver; with TPM_RETURNCMD returns the chosen
    /// command, otherwise sends it to the owner as WM_COMMAND and returns TRUE.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const CRect* rect = nullptr);

    HMENU m_hMenu = nullptr;

private:
    bool m_owned = false;
};

namespace menu {

/// One entry of a menu resource.
struct Item {
    std::string text;
    UINT id = 0;
    UINT flags = 0;
    std::vector<Item> children;
};

[[nodiscard]] Item Command(UINT id, const std::string& text, UINT flags = 0);
[[nodiscard]] Item Separator();
[[nodiscard]] Item Popup(const std::string& text, std::vector<Item> items);

} // namespace menu

/// Registers a menu resource (the top-level popups of a menu bar, or one popup's items).
class CMenuRegistration {
public:
    CMenuRegistration(UINT id, std::function<std::vector<menu::Item>()> build);
};
