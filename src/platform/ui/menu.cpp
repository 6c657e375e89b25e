/*
 * Builds and edits menu trees held as HMENU__ nodes, whose entries carry text, id, state bits and
 * an optional submenu, and hands the popup display to the modal driver. CMenu is a handle wrapper
 * with an ownership flag, while each node points back to its wrapper so that FromHandle can return
 * the same object again. Menus loaded by resource id come from builder functions that must be
 * registered before LoadMenu asks for them. Lookups go through FindMenuEntry, and successful edits
 * end in Touch, which signals the change.
 */
#include "platform/ui/menu.h"

#include "platform/ui/menu_internal.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/wnd.h"

#include <map>

namespace {

std::map<UINT, std::function<std::vector<menu::Item>()>>& Registry()
{
    // Created on first use, so registrations made during static initialisation find a working map
    // whatever the order of the source files. It is never deleted and so stays usable during
    // shutdown.
    static auto* map = new std::map<UINT, std::function<std::vector<menu::Item>()>>();
    return *map;
}

HMENU NewMenu(bool popup)
{
    auto* m = new HMENU__;
    m->popup = popup;
    return m;
}

// Frees the whole tree, submenus first. A submenu handle kept elsewhere dangles afterwards.
void Free(HMENU m)
{
    if (!m)
        return;
    for (MenuEntry& e : m->items)
        Free(e.popup);
    delete m;
}

HMENU Build(const std::vector<menu::Item>& items, bool popup)
{
    HMENU m = NewMenu(popup);
    for (const menu::Item& item : items) {
        MenuEntry e;
        e.text = item.text;
        e.id = item.id;
        // Only these three bits go into the state; separator and submenu are kept in their own
        // fields, and GetMenuState merges them back in.
        e.state = item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        e.separator = (item.flags & MF_SEPARATOR) != 0;
        // A popup item without children still gets an empty menu, not a null handle.
        if (item.flags & MF_POPUP)
            e.popup = Build(item.children, true);
        m->items.push_back(std::move(e));
    }
    return m;
}

// Raises the revision before the callback runs, so a listener already sees the new number.
void Touch(HMENU m)
{
    ++m->revision;
    if (m->onChange)
        m->onChange();
}

} // namespace

// By position, only this menu's own entries count. By command, the search runs depth first through
// submenus and the first match wins; separators and entries that open a submenu never match by id.
// The result points into the owner's vector, so inserting or erasing there invalidates it.
MenuEntry* kxui::FindMenuEntry(HMENU menu, UINT item, UINT flags, HMENU* owner)
{
    if (!menu)
        return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size())
            return nullptr;
        if (owner)
            *owner = menu;
        return &menu->items[item];
    }
    for (MenuEntry& e : menu->items) {
        if (!e.popup && !e.separator && e.id == item) {
            if (owner)
                *owner = menu;
            return &e;
        }
        if (e.popup)
            if (MenuEntry* found = FindMenuEntry(e.popup, item, flags, owner))
                return found;
    }
    return nullptr;
}

CMenu::~CMenu()
{
    if (m_owned)
        DestroyMenu();
}

BOOL CMenu::CreateMenu()
{
    DestroyMenu();
    m_hMenu = NewMenu(false);
    m_hMenu->wrapper = this;
    m_owned = true;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
    DestroyMenu();
    m_hMenu = NewMenu(true);
    m_hMenu->wrapper = this;
    m_owned = true;
    return TRUE;
}

BOOL CMenu::LoadMenu(UINT resourceId)
{
    // Looked up before anything is destroyed, so an unknown id leaves the current menu intact.
    auto it = Registry().find(resourceId);
    if (it == Registry().end())
        return FALSE;
    DestroyMenu();
    m_hMenu = Build(it->second(), false);
    m_hMenu->wrapper = this;
    m_owned = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Detaching first clears the handle and ownership flag, so this object no longer refers to the
    // tree when it is freed.
    HMENU m = Detach();
    if (m->wrapper == this)
        m->wrapper = nullptr;
    Free(m);
    return TRUE;
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!menu)
        return nullptr;
    if (!menu->wrapper) {
        // The node itself owns this wrapper, which is deleted with it. Ownership is not set on the
        // wrapper, since its destructor would otherwise free the menu a second time.
        menu->ownWrapper = std::make_unique<CMenu>();
        menu->ownWrapper->m_hMenu = menu;
        menu->wrapper = menu->ownWrapper.get();
    }
    return menu->wrapper;
}

BOOL CMenu::Attach(HMENU menu)
{
    if (!menu)
        return FALSE;
    DestroyMenu();
    m_hMenu = menu;
    m_owned = true;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU m = m_hMenu;
    m_hMenu = nullptr;
    m_owned = false;
    return m;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, const std::string& text)
{
    // The position becomes the largest UINT, which is never below the entry count, so InsertMenu
    // falls back to the end.
    return InsertMenu(static_cast<UINT>(-1), flags | MF_BYPOSITION, idOrPopup, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const std::string& text)
{
    if (!m_hMenu)
        return FALSE;
    MenuEntry e;
    e.text = text;
    e.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    e.separator = (flags & MF_SEPARATOR) != 0;
    if (flags & MF_POPUP) {
        e.popup = reinterpret_cast<HMENU>(idOrPopup);
        // The popup's CMenu must let go, or its destructor would free a menu that this tree frees
        // too. With the back pointer cleared, FromHandle makes a new wrapper when next asked.
        if (e.popup && e.popup->wrapper) {
            // The popup now belongs to this menu.
            e.popup->wrapper->Detach();
            e.popup->wrapper = nullptr;
        }
    } else {
        e.id = static_cast<UINT>(idOrPopup);
    }
    size_t index = m_hMenu->items.size();
    if (flags & MF_BYPOSITION) {
        if (position < m_hMenu->items.size())
            index = position;
    } else {
        // Searches this level only. Without a match the index stays at the end and the entry is
        // appended; with duplicate ids the last one decides.
        for (size_t i = 0; i < m_hMenu->items.size(); ++i)
            if (m_hMenu->items[i].id == position && !m_hMenu->items[i].popup)
                index = i;
    }
    m_hMenu->items.insert(m_hMenu->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(e));
    Touch(m_hMenu);
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const std::string& text)
{
    HMENU owner = nullptr;
    MenuEntry* e = kxui::FindMenuEntry(m_hMenu, position, flags, &owner);
    if (!e)
        return FALSE;
    e->text = text;
    // The state is replaced, not merged: flags without MF_CHECKED remove an existing check mark.
    e->state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    e->separator = (flags & MF_SEPARATOR) != 0;
    if (!(flags & MF_POPUP))
        e->id = static_cast<UINT>(idOrPopup);
    Touch(m_hMenu);
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags)
{
    HMENU owner = nullptr;
    MenuEntry* e = kxui::FindMenuEntry(m_hMenu, position, flags, &owner);
    if (!e)
        return FALSE;
    // The owner may be a nested submenu, so the index is computed against its vector. An attached
    // popup is not freed here, unlike in DeleteMenu, and its handle remains valid.
    owner->items.erase(owner->items.begin() + (e - owner->items.data()));
    Touch(m_hMenu);
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    HMENU owner = nullptr;
    MenuEntry* e = kxui::FindMenuEntry(m_hMenu, position, flags, &owner);
    if (!e)
        return FALSE;
    // Must come before the erase, which destroys the entry holding the submenu handle.
    Free(e->popup);
    owner->items.erase(owner->items.begin() + (e - owner->items.data()));
    Touch(m_hMenu);
    return TRUE;
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags)
{
    MenuEntry* e = kxui::FindMenuEntry(m_hMenu, item, flags, nullptr);
    if (!e)
        return kMenuItemMissing;
    const UINT old = e->state & (MF_GRAYED | MF_DISABLED);
    // Replaces just the grey and disabled bits and keeps the check mark. Flags with neither bit
    // enable the item.
    e->state = (e->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    Touch(m_hMenu);
    return old;
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags)
{
    MenuEntry* e = kxui::FindMenuEntry(m_hMenu, item, flags, nullptr);
    if (!e)
        return kMenuItemMissing;
    const UINT old = e->state & MF_CHECKED;
    e->state = (e->state & ~MF_CHECKED) | (flags & MF_CHECKED);
    Touch(m_hMenu);
    return old;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    const MenuEntry* e = kxui::FindMenuEntry(m_hMenu, item, flags, nullptr);
    if (!e)
        return kMenuItemMissing;
    UINT state = e->state;
    if (e->separator)
        state |= MF_SEPARATOR;
    // The submenu's entry count sits above the low byte: three entries add 0x300.
    if (e->popup)
        state |= MF_POPUP | (static_cast<UINT>(e->popup->items.size()) << 8);
    return state;
}

int CMenu::GetMenuItemCount() const
{
    return m_hMenu ? static_cast<int>(m_hMenu->items.size()) : -1;
}

// Submenus report kMenuItemMissing just as a bad position does, while separators report 0.
UINT CMenu::GetMenuItemID(int position) const
{
    if (!m_hMenu || position < 0 || position >= static_cast<int>(m_hMenu->items.size()))
        return kMenuItemMissing;
    const MenuEntry& e = m_hMenu->items[static_cast<size_t>(position)];
    return e.popup ? kMenuItemMissing : e.separator ? 0 : e.id;
}

CMenu* CMenu::GetSubMenu(int position) const
{
    if (!m_hMenu || position < 0 || position >= static_cast<int>(m_hMenu->items.size()))
        return nullptr;
    return FromHandle(m_hMenu->items[static_cast<size_t>(position)].popup);
}

std::string CMenu::GetMenuString(UINT item, UINT flags) const
{
    const MenuEntry* e = kxui::FindMenuEntry(m_hMenu, item, flags, nullptr);
    return e ? e->text : std::string();
}

BOOL CMenu::SetMenuItemText(UINT position, const std::string& text)
{
    MenuEntry* e = kxui::FindMenuEntry(m_hMenu, position, MF_BYPOSITION, nullptr);
    if (!e)
        return FALSE;
    e->text = text;
    Touch(m_hMenu);
    return TRUE;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const CRect*)
{
    if (!m_hMenu)
        return FALSE;
    const UINT command = GetModalDriver().TrackPopupMenu(*this, CPoint(x, y), owner);
    // With TPM_RETURNCMD the chosen id is the result and no message is sent; 0 means no choice.
    // Otherwise the result is TRUE even if nothing was chosen, and the owner learns of a choice
    // through WM_COMMAND.
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(command);
    if (command && owner && !(flags & TPM_NONOTIFY))
        owner->SendMessage(WM_COMMAND, command);
    return TRUE;
}

namespace menu {

Item Command(UINT id, const std::string& text, UINT flags)
{
    return Item{text, id, flags, {}};
}

Item Separator()
{
    return Item{{}, 0, MF_SEPARATOR, {}};
}

Item Popup(const std::string& text, std::vector<Item> items)
{
    return Item{text, 0, MF_POPUP, std::move(items)};
}

} // namespace menu

CMenuRegistration::CMenuRegistration(UINT id, std::function<std::vector<menu::Item>()> build)
{
    // Registering an id again replaces its builder. The builder runs on each LoadMenu, not here.
    Registry()[id] = std::move(build);
}
