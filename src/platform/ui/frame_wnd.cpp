/*
 * Runs a frame window on a QMainWindow: it builds the window, mirrors framework menus into Qt
 * menus, routes commands and keeps the list of control bars. A popup stays unfilled until it is
 * about to open; then WM_INITMENUPOPUP lets command handlers update its entries, and the Qt items
 * are rebuilt from them. A chosen item comes back as WM_COMMAND, a hovered one as a prompt in the
 * status bar. Qt callbacks keep the frame's HWND and look the frame up again, as it may be gone by
 * then.
 */
#include "platform/ui/frame_wnd.h"

#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/accelerator.h"
#include "platform/ui/command_text.h"
#include "platform/ui/app.h"
#include "platform/ui/control_bar.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_internal.h"
#include "platform/ui/message_map.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/wnd_internal.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using namespace kxui;

namespace {

// Searches depth first, comparing handles only. The target is not dereferenced, so a callback can
// ask about a handle kept from earlier before it reads the menu's entries.
bool Contains(HMENU root, HMENU target)
{
    if (!root)
        return false;
    if (root == target)
        return true;
    for (const MenuEntry& e : root->items)
        if (e.popup && Contains(e.popup, target))
            return true;
    return false;
}

// Declared ahead because the two functions call each other: filling a menu connects its submenus,
// and opening a submenu fills it.
void FillMenu(QMenu* qmenu, HMENU menu, HWND frame);

// Wires a popup without filling it. `index` is its position in the parent menu, separators
// included, and travels in the low word of WM_INITMENUPOPUP's LPARAM.
void ConnectPopup(QMenu* qmenu, HMENU menu, UINT index, HWND frame)
{
    qmenu->setProperty("kx_menu", QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(menu)));
    QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [qmenu, menu, index, frame] {
        auto* wnd = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(frame));
        // The frame may have been given another menu since the connection was made; a handle no
        // longer in its tree must not be used.
        if (!wnd || !wnd->GetMenu() || !Contains(wnd->GetMenu()->m_hMenu, menu))
            return;
        CDispatchScope scope;
        GuardedCall([&] {
            wnd->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(CMenu::FromHandle(menu)),
                             MAKELPARAM(static_cast<WORD>(index), 0));
        });
        // Asked again because a handler of the message may have replaced the menu or removed this
        // popup. Filling comes after the message so that the items show the states the handlers
        // have just set.
        if (wnd->GetMenu() && Contains(wnd->GetMenu()->m_hMenu, menu))
            FillMenu(qmenu, menu, frame);
    });
    QObject::connect(qmenu, &QMenu::aboutToHide, qmenu, [frame] {
        if (auto* wnd = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(frame)))
            wnd->EndCommandPrompt();
    });
}

void FillMenu(QMenu* qmenu, HMENU menu, HWND frame)
{
    // The items are rebuilt at each opening, so text, state and shortcut come from the entries as
    // they are now.
    qmenu->clear();
    UINT index = 0;
    for (const MenuEntry& e : menu->items) {
        // Either flag alone is enough to grey the item.
        const bool enabled = !(e.state & (MF_GRAYED | MF_DISABLED));
        if (e.separator) {
            qmenu->addSeparator();
        } else if (e.popup) {
            QMenu* sub = qmenu->addMenu(MnemonicToQt(e.text));
            sub->setEnabled(enabled);
            ConnectPopup(sub, e.popup, index, frame);
            // A greyed submenu follows its first command: resting on it says why that is greyed.
            const UINT first = !enabled && !e.popup->items.empty() && !e.popup->items.front().popup &&
                                       !e.popup->items.front().separator
                                   ? e.popup->items.front().id
                                   : 0;
            // 0 means there is nothing to explain: the submenu is enabled or empty, or starts with
            // a separator or another popup.
            if (first != 0)
                QObject::connect(sub->menuAction(), &QAction::hovered, sub, [frame, first] {
                    if (auto* wnd = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(frame)))
                        wnd->ShowCommandPrompt(first);
                });
        } else {
            std::string text = e.text;
            auto* wnd = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(frame));
            // A text that already holds a tab brings its own key and is left alone. Otherwise the
            // key goes after a tab, which QMenu shows in the shortcut column.
            if (wnd && text.find('\t') == std::string::npos) {
                // The item shows the key of its accelerator, as the table has it now.
                if (const std::string key = AcceleratorTextFor(wnd->m_hAccelTable, e.id); !key.empty())
                    text += "\t" + key;
            }
            QAction* action = qmenu->addAction(MnemonicToQt(text));
            action->setEnabled(enabled);
            action->setProperty("kx_id", e.id);
            // Only checked entries become checkable. Qt toggles such an item when it is clicked,
            // but the next opening takes the mark from the entry again.
            if (e.state & MF_CHECKED) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            // Copied by value because `e` refers into the menu's entries, which may have changed
            // by the time the item is chosen.
            const UINT id = e.id;
            QObject::connect(action, &QAction::triggered, action, [frame, id] {
                // The prompt ends before the command is sent; the other way round, restoring the
                // old text would wipe out what the command's handler wrote to the status bar.
                if (auto* wnd = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(frame)))
                    wnd->EndCommandPrompt();
                if (CWnd* wnd = CWnd::FromHandle(frame)) {
                    CDispatchScope scope;
                    GuardedCall([&] { wnd->SendMessage(WM_COMMAND, id); });
                }
            });
            QObject::connect(action, &QAction::hovered, action, [frame, id] {
                if (auto* wnd = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(frame)))
                    wnd->ShowCommandPrompt(id);
            });
        }
        // Separators and popups count too, so the index matches the entry's position in the menu.
        ++index;
    }
}

// Null when the frame has no QMainWindow, for example before Create; callers check for it.
QMainWindow* MainWindow(const CWnd* frame)
{
    return WidgetAs<QMainWindow>(frame);
}

} // namespace

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

// The window goes first, while the menu and accelerator table that its messages may use still
// exist. Only the menu loaded by LoadMenuResource is deleted; one passed to SetMenu stays with its
// caller.
CFrameWnd::~CFrameWnd()
{
    if (m_hWnd)
        DestroyWindow();
    DestroyAcceleratorTable(m_hAccelTable);
    delete m_ownedMenu;
}

BOOL CFrameWnd::Create(const char*, const std::string& title, DWORD style, const CRect& rect, CWnd* parent, UINT menuId)
{
    EnsureApplication();
    CREATESTRUCT cs;
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    cs.style = style & ~WS_CHILD;
    cs.rect = rect;
    cs.name = title;
    // PreCreateWindow may change `cs` or refuse, so it runs before anything is built; style, title
    // and rectangle are read from `cs` afterwards.
    if (!PreCreateWindow(cs))
        return FALSE;
    auto* main = new QMainWindow(parent && WidgetOf(parent) ? WidgetOf(parent)->window() : nullptr);
    QWidget* client = CreatePaintedWidget(main);
    main->setCentralWidget(client);
    const HWND h = CreateHandle(this, main, WndKind::Frame, cs.hwndParent, 0, cs.style, cs.name);
    // The central widget serves as the client area, and its events are reported under the same
    // handle as the main window's.
    Peer(h)->container = client;
    AddEventSource(h, client);
    main->setWindowTitle(ToQt(cs.name));
    // An empty rectangle, such as LoadFrame passes, gives the default size.
    if (!cs.rect.IsRectEmpty())
        main->setGeometry(cs.rect.left, cs.rect.top, cs.rect.Width(), cs.rect.Height());
    else
        main->resize(1024, 768);
    // Loaded before WM_CREATE so that its handler finds the menu in place. A menu that fails to
    // load does not stop the creation.
    if (menuId)
        LoadMenuResource(menuId);
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The WM_CREATE handler may have destroyed the window without returning -1; the local handle
    // still allows the check.
    if (!Peer(h))
        return FALSE;
    if (cs.style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent)
{
    std::string title = LoadString(resourceId);
    // Only the part before the first newline is the title: "Viewer\nReport" gives "Viewer".
    if (const size_t nl = title.find('\n'); nl != std::string::npos)
        title.resize(nl);
    // Menu id 0 leaves the menu to the call below, so during WM_CREATE this frame has no menu yet.
    // A missing menu or accelerator table does not make LoadFrame fail.
    if (!Create(nullptr, title, style, {}, parent, 0))
        return FALSE;
    LoadMenuResource(resourceId);
    LoadAccelTable(resourceId);
    return TRUE;
}

CMenu* CFrameWnd::GetMenu() const
{
    return m_menu;
}

BOOL CFrameWnd::SetMenu(CMenu* menu)
{
    m_menu = menu;
    // m_menu already points to the new menu here, so it is not left on the deleted one. Setting
    // the owned menu again keeps it; null drops it and hides the bar.
    if (m_ownedMenu && m_ownedMenu != menu) {
        delete m_ownedMenu;
        m_ownedMenu = nullptr;
    }
    DrawMenuBar();
    return TRUE;
}

BOOL CFrameWnd::LoadMenuResource(UINT id)
{
    auto* menu = new CMenu;
    if (!menu->LoadMenu(id)) {
        delete menu;
        return FALSE;
    }
    // The old menu is set aside so that SetMenu does not delete it; it goes only after the bar has
    // been rebuilt from the new one. If loading fails above, the current menu stays.
    CMenu* old = m_ownedMenu;
    m_ownedMenu = nullptr;
    SetMenu(menu);
    m_ownedMenu = menu;
    delete old;
    return TRUE;
}

// Builds only the top level. Popups get their title here and their items from ConnectPopup's
// callback, so call this after changing top-level entries.
void CFrameWnd::DrawMenuBar()
{
    QMainWindow* main = MainWindow(this);
    if (!main)
        return;
    QMenuBar* bar = main->menuBar();
    bar->clear();
    if (!m_menu || !m_menu->m_hMenu) {
        bar->hide();
        return;
    }
    bar->show();
    UINT index = 0;
    for (const MenuEntry& e : m_menu->m_hMenu->items) {
        if (e.popup) {
            QMenu* popup = bar->addMenu(MnemonicToQt(e.text));
            popup->setEnabled(!(e.state & (MF_GRAYED | MF_DISABLED)));
            ConnectPopup(popup, e.popup, index, m_hWnd);
        } else if (!e.separator) {
            QAction* action = bar->addAction(MnemonicToQt(e.text));
            const UINT id = e.id;
            const HWND h = m_hWnd;
            QObject::connect(action, &QAction::triggered, action, [h, id] {
                if (CWnd* wnd = CWnd::FromHandle(h))
                    wnd->SendMessage(WM_COMMAND, id);
            });
        }
        ++index;
    }
}

BOOL CFrameWnd::LoadAccelTable(UINT id)
{
    // The new table is loaded before the old one is destroyed, so a failed load leaves the current
    // keys working.
    HACCEL table = LoadAccelerators(id);
    if (!table)
        return FALSE;
    DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = table;
    return TRUE;
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu)
{
    if (sysMenu || !popup)
        return;
    // One state object serves the whole loop, so its submenu pointer is set for popups and cleared
    // again for plain items.
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = static_cast<UINT>(popup->GetMenuItemCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue; // separator
        if (state.m_nID == kMenuItemMissing) {
            state.m_pSubMenu = popup->GetSubMenu(static_cast<int>(state.m_nIndex));
            continue; // popups are enabled by what they hold
        }
        state.m_pSubMenu = nullptr;
        // The second argument asks for greying when no handler is found; ids from 0xF000 up are
        // exempt whatever m_bAutoMenuEnable says.
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
    }
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM)
{
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, disableIfNoHandler, 0, TRUE);
    return 0;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    return m_hAccelTable && TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg) ? TRUE : FALSE;
}

// The frame's own handlers come first, then the application's, and the latter only for commands
// and their updates; other codes end here as FALSE.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && (nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI) ? app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)
                                                                         : FALSE;
}

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    // A bar is listed once however often it is added, but its dock site is set each time.
    if (bar && std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end())
        m_bars.push_back(bar);
    if (bar)
        bar->m_pDockSite = this;
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    std::erase(m_bars, bar);
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, const CRect*)
{
    QMainWindow* main = MainWindow(this);
    auto* toolBar = bar ? WidgetAs<QToolBar>(bar) : nullptr;
    if (!main || !toolBar)
        return;
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
    switch (dockBarId) {
    case AFX_IDW_DOCKBAR_LEFT: area = Qt::LeftToolBarArea; break;
    case AFX_IDW_DOCKBAR_RIGHT: area = Qt::RightToolBarArea; break;
    case AFX_IDW_DOCKBAR_BOTTOM: area = Qt::BottomToolBarArea; break;
    case AFX_IDW_DOCKBAR_TOP: area = Qt::TopToolBarArea; break;
    default:
        // With any other id the style decides, and the first match in this order wins: a bar that
        // allows all sides goes to the top.
        area = (align & CBRS_ALIGN_TOP) ? Qt::TopToolBarArea
               : (align & CBRS_ALIGN_RIGHT) ? Qt::RightToolBarArea
               : (align & CBRS_ALIGN_LEFT) ? Qt::LeftToolBarArea
               : (align & CBRS_ALIGN_BOTTOM) ? Qt::BottomToolBarArea : Qt::TopToolBarArea;
        break;
    }
    // Read before the bar moves and put back afterwards, as docking can change it. isVisibleTo
    // also counts a bar as visible while the frame itself is still hidden.
    const bool visible = toolBar->isVisibleTo(main) || bar->IsWindowVisible();
    main->addToolBar(area, toolBar);
    toolBar->setVisible(visible);
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL)
{
    if (bar)
        bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const
{
    for (CControlBar* bar : m_bars)
        if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == id)
            return bar;
    return nullptr;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (QMainWindow* main = MainWindow(this))
        main->updateGeometry();
}

void CFrameWnd::SaveBarState(const std::string& profileName) const
{
    CProfileWriteBatch batch;
    int index = 0;
    for (CControlBar* bar : m_bars) {
        if (!bar->m_hWnd)
            continue;
        // The index grows only for bars that have a window, so sections run without gaps from
        // "-Bar0" and the summary count covers exactly these.
        const std::string section = profileName + "-Bar" + std::to_string(index++);
        WriteProfileInt(section, "BarID", bar->GetDlgCtrlID());
        WriteProfileInt(section, "Visible", bar->IsWindowVisible() ? 1 : 0);
    }
    WriteProfileInt(profileName + "-Summary", "Bars", index);
    batch.Commit();
}

void CFrameWnd::LoadBarState(const std::string& profileName)
{
    const int count = GetProfileInt(profileName + "-Summary", "Bars", 0);
    for (int index = 0; index < count && index < 256; ++index) {
        const std::string section = profileName + "-Bar" + std::to_string(index);
        const int id = GetProfileInt(section, "BarID", 0);
        // Bars are matched by id, not by position, so they must exist before this call; ids
        // without a bar are skipped. The 256 above bounds the loop if the stored count is absurd.
        if (CControlBar* bar = GetControlBar(static_cast<UINT>(id)))
            ShowControlBar(bar, GetProfileInt(section, "Visible", 1) != 0, FALSE);
    }
}

void CFrameWnd::SetMessageText(const std::string& text)
{
    if (auto* bar = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR)))
        bar->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(UINT stringId)
{
    SetMessageText(LoadString(stringId));
}

void CFrameWnd::ShowCommandPrompt(UINT id)
{
    auto* bar = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR));
    if (!bar)
        return;
    // The pane text is saved only by the first prompt. Moving from one item to the next would
    // otherwise save the previous prompt as the text to restore.
    if (!m_promptShown) {
        m_messageBeforePrompt = bar->GetPaneText(0);
        m_promptShown = true;
    }
    bar->SetPaneText(0, CommandStatusText(id, MenuCaptionOf(id)));
}

void CFrameWnd::EndCommandPrompt()
{
    // Choosing an item and hiding its menu both end the prompt; the flag makes the second call do
    // nothing.
    if (!m_promptShown)
        return;
    m_promptShown = false;
    SetMessageText(m_messageBeforePrompt);
}

namespace {
// Goes depth first and returns the first command with this id. Popups are searched but do not
// match themselves. The pointer is valid only while the menu's entries stay unchanged.
const MenuEntry* FindMenuItem(HMENU menu, UINT id)
{
    if (!menu)
        return nullptr;
    for (const MenuEntry& e : menu->items) {
        if (e.popup) {
            if (const MenuEntry* found = FindMenuItem(e.popup, id))
                return found;
        } else if (!e.separator && e.id == id) {
            return &e;
        }
    }
    return nullptr;
}
} // namespace

std::string CFrameWnd::MenuCaptionOf(UINT id) const
{
    const MenuEntry* item = m_menu ? FindMenuItem(m_menu->m_hMenu, id) : nullptr;
    // The caption is returned as stored, with its mnemonic mark and any tab text; it is empty
    // without a menu or a match.
    return item ? item->text : std::string();
}
