/*
 * Answers modal dialogs, message boxes, pickers, popup menus and drags from a queue of steps
 * filled beforehand, and plays keyboard and mouse input into the Qt widgets behind the windows.
 * The queueing methods append to m_steps and return the driver for chaining; a modal call then
 * takes the front step, so steps must be queued in the order in which the application will ask for
 * them. A dialog step receives a CDialogScript, which finds controls by id and works them through
 * Qt events and signals. The driver is installed for its own lifetime and puts the previous one
 * back, so nested drivers must end in reverse order.
 */
#include "platform/ui/scripted_driver.h"

#include "platform/ui/color_dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_internal.h"
#include "platform/ui/ole_drag_drop.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tab_ctrl.h"
#include "platform/ui/wnd_internal.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QMouseEvent>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QWindow>

using namespace kxui;

namespace {

// The first control with the id among the window's descendants, visible ones first.
CWnd* FindItem(HWND root, UINT id, bool visibleOnly)
{
    HWND__* p = Peer(root);
    if (!p)
        return nullptr;
    for (HWND c : p->children) {
        HWND__* cp = Peer(c);
        if (!cp || !(cp->style & WS_CHILD))
            continue;
        // A child with no widget cannot be judged hidden, so it passes even the visible-only
        // search.
        if (visibleOnly && cp->widget && !cp->widget->isVisible())
            continue;
        // Only the low 16 bits count, so an id stored as -1 matches 0xFFFF. A child dialog is not
        // itself an answer, though the second loop still searches inside it.
        if ((cp->id & 0xFFFF) == (id & 0xFFFF) && cp->kind != WndKind::Dialog)
            return cp->wnd;
    }
    // Descends only after no direct child matched, so a control near the root wins over a deeper
    // one with the same id. The visible-only search skips a hidden container with all it holds.
    for (HWND c : p->children) {
        HWND__* cp = Peer(c);
        if (!cp || !(cp->style & WS_CHILD) || (visibleOnly && cp->widget && !cp->widget->isVisible()))
            continue;
        if (CWnd* found = FindItem(c, id, visibleOnly))
            return found;
    }
    return nullptr;
}

// Both cases of a letter give the same key, because Qt names keys and not characters: 'c' and 'C'
// are both Key_A + 2. The case has to travel in the event's text. A character outside the table
// gives Key_unknown, and the callers still send its text.
int QtKeyOf(char c)
{
    if (c >= '0' && c <= '9')
        return Qt::Key_0 + (c - '0');
    if (c >= 'a' && c <= 'z')
        return Qt::Key_A + (c - 'a');
    if (c >= 'A' && c <= 'Z')
        return Qt::Key_A + (c - 'A');
    switch (c) {
    case '.': return Qt::Key_Period;
    case '-': return Qt::Key_Minus;
    case '+': return Qt::Key_Plus;
    case ' ': return Qt::Key_Space;
    case ',': return Qt::Key_Comma;
    default: return Qt::Key_unknown;
    }
}

// Sets text to what the key types without modifiers, hence lower-case letters: 0x43 gives Key_C
// and "c". Callers raise or clear it for Shift, Ctrl and Alt. It is emptied first, so arrows and
// function keys leave no text from an earlier call.
int QtKeyOfVirtual(UINT vk, QString& text)
{
    text.clear();
    if (vk >= '0' && vk <= '9') {
        text = QChar(static_cast<char16_t>(vk));
        return Qt::Key_0 + static_cast<int>(vk - '0');
    }
    if (vk >= 'A' && vk <= 'Z') {
        text = QChar(static_cast<char16_t>(vk - 'A' + 'a'));
        return Qt::Key_A + static_cast<int>(vk - 'A');
    }
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    switch (vk) {
    case VK_RETURN: text = QStringLiteral("\r"); return Qt::Key_Return;
    case VK_ESCAPE: text = QString(QChar(0x1B)); return Qt::Key_Escape;
    case VK_TAB: text = QStringLiteral("\t"); return Qt::Key_Tab;
    case VK_SPACE: text = QStringLiteral(" "); return Qt::Key_Space;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    default: return Qt::Key_unknown;
    }
}

// The widget that takes the keys of a control (an editable combo's line edit).
QWidget* KeyTarget(CWnd* item)
{
    QWidget* w = WidgetOf(item);
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        return combo->lineEdit();
    return w;
}

// Delivers straight to the widget and synchronously, so its handlers have run on return. Qt's
// shortcut handling for window-system keys is bypassed; PressSystemKeyIn goes through it.
void SendKey(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers mods)
{
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    if (QPointer<QWidget> alive = target)
        QCoreApplication::sendEvent(target, &release);
}

// The popup path to a command in a menu: indexes of the popups, outermost first.
bool PathTo(HMENU menu, UINT id, std::vector<int>& path)
{
    // Uses path as a stack: an index is pushed before descending and popped if that popup lacks
    // the command, so a failed search leaves path as it came. A command inside the fourth
    // top-level popup gives {3}; its own index is not part of the path, and a command at the top
    // level gives an empty one.
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuEntry& e = menu->items[i];
        if (!e.popup && !e.separator && e.id == id)
            return true;
        if (e.popup) {
            path.push_back(static_cast<int>(i));
            if (PathTo(e.popup, id, path))
                return true;
            path.pop_back();
        }
    }
    return false;
}

// Finds the Qt action of a command by following the menu path from the menu bar. Returns null when
// there is no route, and also for a command directly on the bar, whose path is empty.
QAction* OpenToItem(CFrameWnd& frame, UINT id)
{
    auto* main = WidgetAs<QMainWindow>(&frame);
    CMenu* menu = frame.GetMenu();
    std::vector<int> path;
    if (!main || !menu || !menu->m_hMenu || !PathTo(menu->m_hMenu, id, path) || path.empty())
        return nullptr;
    QList<QAction*> actions = main->menuBar()->actions();
    QMenu* open = nullptr;
    for (int index : path) {
        // The path was computed on the CMenu but is applied to Qt's action lists, so both must
        // hold their entries in the same positions, separators included.
        if (index >= actions.size() || !actions[index]->menu())
            return nullptr;
        open = actions[index]->menu();
        // Lets handlers that fill or update a menu on opening run without showing it. The actions
        // must be read after this, since such a handler may have replaced them.
        emit open->aboutToShow();
        actions = open->actions();
    }
    for (QAction* a : actions)
        if (!a->menu() && !a->isSeparator() && a->property("kx_id").toUInt() == id)
            return a;
    return nullptr;
}

} // namespace

// Keeps a reference, so a script must not outlive its window. RunModalLoop creates one for the
// length of a single step.
CDialogScript::CDialogScript(CWnd& window) : m_window(window) {}

UINT CDialogScript::TemplateId() const
{
    return static_cast<UINT>(m_window.GetDlgCtrlID());
}

bool CDialogScript::IsOpen() const
{
    return m_window.m_hWnd && m_window.IsWindowVisible();
}

// Tries visible controls before hidden ones. Where two pages of a dialog use the same id, the one
// on show wins, yet a hidden control can still be found and asked for its state.
CWnd* CDialogScript::Item(UINT id) const
{
    CWnd* item = FindItem(m_window.m_hWnd, id, true);
    return item ? item : FindItem(m_window.m_hWnd, id, false);
}

// Replaces the content the way a user would: everything is selected, then the first character
// typed overwrites it. Each character is its own key press, so handlers that react to single keys
// run. A missing control is ignored.
void CDialogScript::Type(UINT id, const std::string& text)
{
    CWnd* item = Item(id);
    if (!item)
        return;
    item->SetFocus();
    if (auto* edit = dynamic_cast<CEdit*>(item))
        edit->SetSel(0, -1);
    else if (auto* line = qobject_cast<QLineEdit*>(KeyTarget(item)))
        line->selectAll();
    // With no character to overwrite the selection, Backspace has to delete it.
    if (text.empty())
        PressKey(VK_BACK, id);
    for (char c : text)
        TypeChar(id, c);
}

// Adds one character without touching focus or selection. No Shift is reported for a capital; the
// event's text carries the case.
void CDialogScript::TypeChar(UINT id, char c)
{
    CWnd* item = Item(id);
    if (!item)
        return;
    const std::string one(1, c);
    SendKey(KeyTarget(item), QtKeyOf(c), ToQt(one), Qt::NoModifier);
}

// A non-zero id names the control that gets the key; 0 means whatever has the focus within this
// window.
void CDialogScript::PressKey(UINT virtualKey, UINT id)
{
    QWidget* target = nullptr;
    if (id) {
        target = KeyTarget(Item(id));
    } else {
        target = QApplication::focusWidget();
        // The focus may be in another window, or nowhere if the application is inactive. The
        // window's own remembered focus widget is next in line, and the window itself is the last
        // resort.
        if (!target || !WidgetOf(&m_window) || !WidgetOf(&m_window)->isAncestorOf(target))
            target = WidgetOf(&m_window) ? WidgetOf(&m_window)->focusWidget() : nullptr;
        if (!target)
            target = WidgetOf(&m_window);
    }
    QString text;
    const int key = QtKeyOfVirtual(virtualKey, text);
    SendKey(target, key, text, Qt::NoModifier);
}

// Goes through QAbstractButton::click, so a check box toggles and the signals fire as for a real
// click. A missing or disabled button, or a control that is no button, is passed over silently.
void CDialogScript::Click(UINT id)
{
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(Item(id)));
    if (button && button->isEnabled())
        button->click();
}

void CDialogScript::Select(UINT id, int index)
{
    QWidget* w = WidgetOf(Item(id));
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setCurrentIndex(index);
        // Qt emits activated for a user's choice and not for setCurrentIndex, so it is raised by
        // hand. It comes second so that handlers reading the current index see the new one.
        emit combo->activated(index);
    } else if (auto* list = qobject_cast<QListView*>(w)) {
        list->selectionModel()->setCurrentIndex(list->model()->index(index, 0), QItemSelectionModel::ClearAndSelect);
    } else if (auto* view = qobject_cast<QTreeWidget*>(w)) {
        // An index out of range gives null and changes nothing. Only top-level rows can be reached
        // here.
        if (QTreeWidgetItem* item = view->topLevelItem(index)) {
            view->setCurrentItem(item);
            item->setSelected(true);
        }
    }
}

// Works on the first tab bar found anywhere below the window, so it suits a window with just one.
// SelectTab picks a tab control by id instead.
void CDialogScript::SelectPage(int index)
{
    QWidget* w = WidgetOf(&m_window);
    if (auto* tabs = w ? w->findChild<QTabBar*>() : nullptr)
        tabs->setCurrentIndex(index);
}

void CDialogScript::SelectTab(UINT id, int index)
{
    if (auto* tabs = dynamic_cast<CTabCtrl*>(Item(id)))
        tabs->ClickTab(index);
}

// Sends the parent the notification a list gives when a drag starts, with no mouse involved. The
// item is the first selected row, or -1 if there is none, so select a row beforehand. If the
// parent's handler starts a drag, the step from DropOn must already be queued.
void CDialogScript::BeginDrag(UINT id)
{
    auto* list = dynamic_cast<CListCtrl*>(Item(id));
    if (!list)
        return;
    NMLISTVIEW nm;
    nm.hdr.code = static_cast<UINT>(LVN_BEGINDRAG);
    nm.iItem = list->GetNextItem(-1, LVNI_SELECTED);
    NotifyParent(list->m_hWnd, nm.hdr);
}

// Sends the tooltip request itself, so there is no hover delay to wait for; ShownToolTip can then
// read the result.
void CDialogScript::Hover(UINT id)
{
    QWidget* w = WidgetOf(Item(id));
    if (!w)
        return;
    const QPoint local = w->rect().center();
    QHelpEvent help(QEvent::ToolTip, local, w->mapToGlobal(local));
    QCoreApplication::sendEvent(w, &help);
}

void CDialogScript::Pump()
{
    AfxPumpMessages();
}

// A missing control reads as empty text, the same as a control without any.
std::string CDialogScript::Text(UINT id) const
{
    CWnd* item = Item(id);
    return item ? item->GetWindowText() : std::string();
}

namespace {
// A button's text as drawn: "&&" is an ampersand, a lone '&' marks the shortcut.
QString ShownButtonText(const QAbstractButton& button)
{
    QString text = button.text();
    // Pairs are parked on a control character while lone ampersands are removed, or both halves of
    // a pair would go. "&Cut && Paste" becomes "&Cut \x01 Paste", then "Cut \x01 Paste", then "Cut
    // & Paste".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}
} // namespace

// Labels and buttons are read from the Qt widget, to get what is on screen; other controls fall
// back to the window text.
std::string CDialogScript::ShownText(UINT id) const
{
    QWidget* w = WidgetOf(Item(id));
    if (auto* label = qobject_cast<QLabel*>(w))
        return FromQt(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return FromQt(ShownButtonText(*button));
    return Text(id);
}

// Compares the space the text needs with the space the control has. Controls other than labels and
// buttons, and missing ones, report true.
bool CDialogScript::ShowsWholeText(UINT id) const
{
    QWidget* w = WidgetOf(Item(id));
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QRect room = label->contentsRect();
        const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // The box is as wide as the label but practically unlimited in height, so wrapped text
        // shows its full height. Unwrapped text, or a single long word, shows up as excess width.
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), flags, label->text());
        return needed.width() <= room.width() && needed.height() <= room.height();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->fontMetrics().horizontalAdvance(ShownButtonText(*button)) <= button->width();
    return true;
}

// Lays the text out as ShowsWholeText does and divides its height by the line spacing. Anything
// but a label counts as one line.
int CDialogScript::ShownLines(UINT id) const
{
    auto* label = qobject_cast<QLabel*>(WidgetOf(Item(id)));
    if (!label)
        return 1;
    const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed =
        label->fontMetrics().boundingRect(QRect(0, 0, label->contentsRect().width(), 100000), flags, label->text());
    const int line = std::max(1, label->fontMetrics().lineSpacing());
    // Adding half a line rounds to the nearest count, since the text height need not be an exact
    // multiple of the spacing: 45 pixels at a spacing of 16 give (45 + 8) / 16 = 3. The lower
    // bound makes an empty label one line.
    return std::max(1, (needed.height() + line / 2) / line);
}

// Qt also reports a widget as disabled when a parent is, so a control in a greyed group gives
// false.
bool CDialogScript::IsEnabled(UINT id) const
{
    QWidget* w = WidgetOf(Item(id));
    return w && w->isEnabled();
}

bool CDialogScript::IsVisible(UINT id) const
{
    CWnd* item = Item(id);
    return item && item->IsWindowVisible();
}

// A missing control gives 0, which is also the value for unchecked.
int CDialogScript::GetCheck(UINT id) const
{
    CWnd* item = Item(id);
    return item ? static_cast<int>(item->SendMessage(BM_GETCHECK)) : 0;
}

std::string CDialogScript::ShownToolTip() const
{
    return ShownToolTipText();
}

// Asks for the focus of the whole application, so the id can belong to a control outside this
// window. 0 means that no window has the focus.
UINT CDialogScript::FocusId() const
{
    CWnd* focus = CWnd::GetFocus();
    return focus ? static_cast<UINT>(focus->GetDlgCtrlID()) : 0;
}

bool CDialogScript::SaveImage(const std::string& path) const
{
    return m_window.SaveImage(path) != FALSE;
}

// SetModalDriver hands back the driver it replaces, which is kept for the destructor to restore.
CScriptedDriver::CScriptedDriver() : m_previous(SetModalDriver(this))
{
    EnsureApplication();
}

CScriptedDriver::~CScriptedDriver()
{
    SetModalDriver(m_previous);
    // A tooltip raised by Hover would otherwise stay up after the driver is gone.
    QToolTip::hideText();
}

// Template id 0 stands for any dialog: RunModalLoop compares ids only when the step's id is not 0.
CScriptedDriver& CScriptedDriver::OnDialog(DialogStep step)
{
    return OnDialog(0, std::move(step));
}

CScriptedDriver& CScriptedDriver::OnDialog(UINT templateId, DialogStep step)
{
    // Steps of all kinds share these fields. The id slot holds a template id, a message box
    // answer, a colour, a menu command or a drop target, and the last flag means cancel for a
    // picker but the Ctrl key for a drop.
    m_steps.push_back(Step{Kind::Dialog, templateId, std::move(step), {}, false});
    return *this;
}

// The answer is returned as given, with no check that the box has such a button; EndMessageBox
// does check.
CScriptedDriver& CScriptedDriver::AnswerMessageBox(int answer)
{
    m_steps.push_back(Step{Kind::MessageBox, static_cast<UINT>(answer), {}, {}, false});
    return *this;
}

// Runs whileOpen while the box counts as open. The callback has to call EndMessageBox, or the box
// is reported as unanswered and gets its default answer.
CScriptedDriver& CScriptedDriver::HoldMessageBox(std::function<void()> whileOpen)
{
    Step step{Kind::HeldMessageBox, 0, {}, {}, false};
    step.whileOpen = std::move(whileOpen);
    m_steps.push_back(std::move(step));
    return *this;
}

CScriptedDriver& CScriptedDriver::ChooseFile(const std::string& path)
{
    return ChooseFiles({path});
}

CScriptedDriver& CScriptedDriver::ChooseFiles(const std::vector<std::string>& paths)
{
    m_steps.push_back(Step{Kind::File, 0, {}, paths, false});
    return *this;
}

CScriptedDriver& CScriptedDriver::CancelFileDialog()
{
    m_steps.push_back(Step{Kind::File, 0, {}, {}, true});
    return *this;
}

CScriptedDriver& CScriptedDriver::ChooseFolder(const std::string& folder)
{
    m_steps.push_back(Step{Kind::Folder, 0, {}, {folder}, false});
    return *this;
}

CScriptedDriver& CScriptedDriver::CancelFolderDialog()
{
    m_steps.push_back(Step{Kind::Folder, 0, {}, {}, true});
    return *this;
}

CScriptedDriver& CScriptedDriver::ChooseColor(COLORREF color)
{
    m_steps.push_back(Step{Kind::Color, color, {}, {}, false});
    return *this;
}

CScriptedDriver& CScriptedDriver::CancelColorDialog()
{
    m_steps.push_back(Step{Kind::Color, 0, {}, {}, true});
    return *this;
}

CScriptedDriver& CScriptedDriver::ChooseMenuCommand(UINT id)
{
    m_steps.push_back(Step{Kind::Menu, id, {}, {}, false});
    return *this;
}

// A box is logged once it has its answer, so while one is held this still gives the message before
// it.
std::string CScriptedDriver::LastMessage() const
{
    return m_messages.empty() ? std::string() : m_messages.back().text;
}

// Hands over the front step if it is of the wanted kind. A wrong kind is a failure and the step
// stays at the front, so no step is skipped to find a fitting one. With m_acceptUnscripted set, an
// empty queue is no failure, but a wrong step at the front still is.
bool CScriptedDriver::Take(Kind kind, Step& step, const std::string& what)
{
    if (m_steps.empty() && m_acceptUnscripted)
        return false;
    if (m_steps.empty() || m_steps.front().kind != kind) {
        Fail("no answer was queued for " + what);
        return false;
    }
    step = std::move(m_steps.front());
    m_steps.pop_front();
    return true;
}

void CScriptedDriver::RunModalLoop(CWnd& window, const std::function<bool()>& ended)
{
    // The handle is copied because handlers may destroy the window. Each stage below checks
    // Peer(h) and ended() again before it touches the window.
    const HWND h = window.m_hWnd;
    const UINT id = static_cast<UINT>(window.GetDlgCtrlID());
    Step step{Kind::Dialog, 0, {}, {}, false};
    if (Take(Kind::Dialog, step, "dialog " + std::to_string(id))) {
        if (step.id && step.id != id)
            Fail("dialog " + std::to_string(id) + " opened where dialog " + std::to_string(step.id) + " was expected");
        AfxPumpMessages();
        // Pumping may already have closed the dialog; its step is then used up without running.
        if (Peer(h) && !ended()) {
            CDialogScript script(window);
            step.dialog(script);
        }
        if (Peer(h) && !ended())
            Fail("dialog " + std::to_string(id) + " was still open after its step");
    }
    // step.dialog is still empty if Take gave nothing, so this accepts an unscripted dialog with
    // OK. A step that ran but left its dialog open does not come here.
    if (m_acceptUnscripted && !step.dialog && Peer(h) && !ended()) {
        AfxPumpMessages();
        if (Peer(h) && !ended())
            window.SendMessage(WM_COMMAND, IDOK);
    }
    // Cancel lets the dialog close through its own handler. One that ignores it is destroyed, so
    // the caller's modal loop is not left with an open window.
    if (Peer(h) && !ended())
        window.SendMessage(WM_COMMAND, IDCANCEL);
    if (Peer(h) && !ended())
        window.DestroyWindow();
}

namespace {

// The buttons of each button set of a message box, the first the usual default.
const int kMessageBoxButtons[][3] = {{IDOK, 0, 0}, {IDOK, IDCANCEL, 0}, {IDABORT, IDRETRY, IDIGNORE},
                                     {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, 0}, {IDRETRY, IDCANCEL, 0}};

// The low bits of type choose the row and the default-button bits the column: MB_YESNO |
// MB_DEFBUTTON2 is 0x104, so row 4, column 1, IDNO. A column the set does not fill holds 0 and
// falls back to the first button, so MB_OK | MB_DEFBUTTON2 gives IDOK. The limits keep both
// indexes inside the table.
int DefaultAnswer(UINT type)
{
    const UINT set = std::min<UINT>(type & MB_TYPEMASK, 5);
    const UINT def = std::min<UINT>((type & MB_DEFMASK) >> 8, 2);
    return kMessageBoxButtons[set][def] ? kMessageBoxButtons[set][def] : kMessageBoxButtons[set][0];
}

} // namespace

// Does not use Take, because a message box need not be scripted: if the front step is for
// something else, it stays queued and the box gets its default answer.
int CScriptedDriver::MessageBox(const CMessageBoxRequest& request)
{
    int answer = 0;
    if (!m_steps.empty() && m_steps.front().kind == Kind::MessageBox) {
        answer = static_cast<int>(m_steps.front().id);
        m_steps.pop_front();
    } else if (!m_steps.empty() && m_steps.front().kind == Kind::HeldMessageBox) {
        // Moved out and popped before it runs, because the callback may itself open dialogs or
        // boxes that take the steps behind this one.
        const std::function<void()> whileOpen = std::move(m_steps.front().whileOpen);
        m_steps.pop_front();
        // Held boxes form a stack, so a box held from within another is the one EndMessageBox
        // answers. An answer of 0 marks a box as still open.
        m_heldBoxes.push_back(HeldBox{request.type, 0});
        if (whileOpen)
            whileOpen();
        answer = m_heldBoxes.back().answer;
        m_heldBoxes.pop_back();
        if (answer == 0) {
            Fail("message box \"" + request.text + "\" was held and nothing answered it");
            answer = DefaultAnswer(request.type);
        }
    } else {
        answer = DefaultAnswer(request.type);
    }
    // Logged after the callback, so boxes opened while this one was held come before it in the
    // list.
    m_messages.push_back(ShownMessage{request.text, request.caption, request.type, answer});
    return answer;
}

// Answers the innermost held box, once, and only with a button it has: IDYES on an OK/Cancel box
// returns false and leaves it open. The callback still runs to its end; MessageBox picks up the
// answer afterwards.
bool CScriptedDriver::EndMessageBox(int answer)
{
    // 0 has to be turned away here, since it fills the unused places of the button table and would
    // match one.
    if (m_heldBoxes.empty() || m_heldBoxes.back().answer != 0 || answer == 0)
        return false;
    const UINT set = std::min<UINT>(m_heldBoxes.back().type & MB_TYPEMASK, 5);
    for (const int button : kMessageBoxButtons[set])
        if (button == answer) {
            m_heldBoxes.back().answer = answer;
            return true;
        }
    return false;
}

// A scripted cancel and a missing step both return FALSE, and the dialog's result is left
// untouched.
BOOL CScriptedDriver::RunFileDialog(CFileDialog& dialog)
{
    Step step{Kind::File, 0, {}, {}, false};
    if (!Take(Kind::File, step, "a file dialog") || step.cancel)
        return FALSE;
    dialog.SetResult(step.paths);
    return TRUE;
}

BOOL CScriptedDriver::RunFolderDialog(CFolderDialog& dialog)
{
    Step step{Kind::Folder, 0, {}, {}, false};
    if (!Take(Kind::Folder, step, "a folder dialog") || step.cancel || step.paths.empty())
        return FALSE;
    dialog.m_folder = step.paths.front();
    return TRUE;
}

BOOL CScriptedDriver::RunColorDialog(CColorDialog& dialog)
{
    Step step{Kind::Color, 0, {}, {}, false};
    if (!Take(Kind::Color, step, "a colour dialog") || step.cancel)
        return FALSE;
    dialog.m_color = step.id;
    return TRUE;
}

// The step is used up even when its command turns out missing or disabled in this menu. 0 tells
// the caller that nothing was chosen.
UINT CScriptedDriver::TrackPopupMenu(CMenu& menu, CPoint, CWnd*)
{
    Step step{Kind::Menu, 0, {}, {}, false};
    if (!Take(Kind::Menu, step, "a popup menu"))
        return 0;
    const UINT state = menu.GetMenuState(step.id, MF_BYCOMMAND);
    if (state == kMenuItemMissing || (state & (MF_GRAYED | MF_DISABLED))) {
        Fail("menu command " + std::to_string(step.id) + " is not there or is disabled");
        return 0;
    }
    return step.id;
}

void CScriptedDriver::Beep(UINT)
{
    ++m_beeps;
}

// The control flag is stored in the step's cancel slot, where RunDragDrop reads it as MK_CONTROL.
CScriptedDriver& CScriptedDriver::DropOn(UINT targetId, CPoint point, bool control)
{
    Step step{Kind::Drop, targetId, {}, {}, control};
    step.point = point;
    m_steps.push_back(std::move(step));
    return *this;
}

// Replaces the whole mouse path of a drag: the target is looked up by control id and receives the
// data directly at the queued point.
DWORD CScriptedDriver::RunDragDrop(const COleDataObject& data, DWORD allowed)
{
    Step step{Kind::Drop, 0, {}, {}, false};
    if (!Take(Kind::Drop, step, "a drag"))
        return DROPEFFECT_NONE;
    COleDropTarget* target = COleDropTarget::FromControlId(step.id);
    if (!target) {
        Fail("no drop target has control id " + std::to_string(step.id));
        return DROPEFFECT_NONE;
    }
    return DeliverDrop(*target, data, allowed, step.cancel ? MK_CONTROL : 0, step.point);
}

// OpenToItem raises aboutToShow on the way, so changes made by handlers on opening are included. A
// command that is not found counts as disabled.
bool CScriptedDriver::MenuItemEnabled(CFrameWnd& frame, UINT id)
{
    QAction* action = OpenToItem(frame, id);
    return action && action->isEnabled();
}

// Shows the item's popup for real, moves the highlight to the item and returns what the first
// status bar pane then says. The result is empty if the item cannot be reached or the highlight
// does not land on it.
std::string CScriptedDriver::HighlightMenuItem(CFrameWnd& frame, UINT id, bool byKeys)
{
    QAction* action = OpenToItem(frame, id);
    auto* bar = dynamic_cast<CStatusBar*>(frame.GetControlBar(AFX_IDW_STATUS_BAR));
    if (!action || !bar)
        return {};
    // Finds a menu that lists the action. Passing a submenu as other rules it out, so that its own
    // menu action leads to the menu above it.
    const auto menuOf = [](QAction* a, const QMenu* other) -> QMenu* {
        for (QObject* o : a->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o); m && m != other)
                return m;
        return nullptr;
    };
    QMenu* menu = menuOf(action, nullptr);
    if (!menu)
        return {};
    // A greyed submenu does not open: the operator stops on its entry in the menu above.
    QString entry;
    if (!menu->isEnabled()) {
        QAction* submenuAction = menu->menuAction();
        entry = submenuAction->text();
        menu = menuOf(submenuAction, menu);
        if (!menu)
            return {};
    }
    // Showing the popup builds its items anew: the item is looked up again.
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    action = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        // A filled entry means the goal is a greyed submenu, recognised by its text; otherwise it
        // is the command with the id.
        if (entry.isEmpty() ? !a->menu() && a->property("kx_id").toUInt() == id : a->menu() && a->text() == entry)
            action = a;
    }
    if (!action) {
        menu->hide();
        return {};
    }
    // The key loop stops after one press more than there are actions, so an item that cannot be
    // highlighted does not keep it running.
    if (byKeys) {
        // Down from the top, as the operator walks the popup; greyed items are stops too.
        for (int i = 0; i <= menu->actions().size() && menu->activeAction() != action; ++i)
            SendKey(menu, Qt::Key_Down, QString(), Qt::NoModifier);
    } else {
        // A few small moves: a popup ignores the pointer until it has moved.
        const QPoint centre = menu->actionGeometry(action).center();
        for (int step = 0; step < 8; ++step) {
            // Shifts by one pixel and back, so each event differs from the last while the pointer
            // stays at the item's centre.
            const QPoint at = centre + QPoint(step % 2, 0);
            QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(menu->mapToGlobal(at)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(menu, &move);
        }
    }
    QApplication::processEvents();
    // Read before the popup is hidden, and only if the highlight is on the item, so another item's
    // text is not returned for it.
    const std::string shown = menu->activeAction() == action ? bar->GetPaneText(0) : std::string();
    menu->hide();
    QApplication::processEvents();
    return shown;
}

// If the command's handler opens a dialog, the step for it must be queued before this call.
bool CScriptedDriver::ChooseMenuItem(CFrameWnd& frame, UINT id)
{
    QAction* action = OpenToItem(frame, id);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// Types into the focus widget the window remembers, which works even while another window is
// active. Capitals report Shift, as the key code is the same for both cases.
void CScriptedDriver::TypeCharIn(CWnd& window, char c)
{
    QWidget* w = WidgetOf(&window);
    if (!w)
        return;
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    const Qt::KeyboardModifiers mods = (c >= 'A' && c <= 'Z') ? Qt::ShiftModifier : Qt::NoModifier;
    SendKey(target, QtKeyOf(c), ToQt(std::string(1, c)), mods);
}

namespace {

// Null when no widget has the focus and no window is active; the callers then return false.
QWidget* KeyboardTarget()
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

} // namespace

bool CScriptedDriver::PressKeyAtFocus(UINT virtualKey, bool shift, bool control)
{
    QWidget* target = KeyboardTarget();
    if (!target)
        return false;
    Qt::KeyboardModifiers mods;
    if (shift)
        mods |= Qt::ShiftModifier;
    if (control)
        mods |= Qt::ControlModifier;
    QString text;
    const int key = QtKeyOfVirtual(virtualKey, text);
    // The text arrives unshifted, so Shift turns "a" into "A". Digits stay as they are, as they
    // have no upper case.
    if (shift && text.size() == 1)
        text = text.toUpper();
    // A Ctrl combination carries no text, so that no letter is typed along with it.
    if (control)
        text.clear();
    SendKey(target, key, text, mods);
    return true;
}

// Looks up the target again for each character, since a key may move the focus. On false, the
// characters before the one without a target have already been sent; empty text gives true.
bool CScriptedDriver::TypeAtFocus(const std::string& text)
{
    for (char c : text) {
        QWidget* target = KeyboardTarget();
        if (!target)
            return false;
        const Qt::KeyboardModifiers mods = (c >= 'A' && c <= 'Z') ? Qt::ShiftModifier : Qt::NoModifier;
        SendKey(target, QtKeyOf(c), ToQt(std::string(1, c)), mods);
    }
    return true;
}

// QtGui's entry for a key event as the window system sends it (its test library's).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorepeat = false, ushort count = 1);

// Enters at the window level, so Qt itself handles shortcuts and picks the receiving widget,
// unlike the direct delivery of SendKey. It needs a visible widget whose top-level window has a
// native handle, and returns false otherwise.
bool CScriptedDriver::PressSystemKeyIn(CWnd& window, UINT virtualKey)
{
    QWidget* w = WidgetOf(&window);
    QWindow* handle = w && w->isVisible() ? w->window()->windowHandle() : nullptr;
    if (!handle)
        return false;
    QString text;
    const int key = QtKeyOfVirtual(virtualKey, text);
    qt_handleKeyEvent(handle, QEvent::KeyPress, key, Qt::NoModifier, text);
    qt_handleKeyEvent(handle, QEvent::KeyRelease, key, Qt::NoModifier, text);
    return true;
}

// Works like PressKeyAtFocus, but on the focus widget of one given window and with Alt as well,
// which clears the text just as Ctrl does.
void CScriptedDriver::PressKeyIn(CWnd& window, UINT virtualKey, bool shift, bool control, bool alt)
{
    QWidget* w = WidgetOf(&window);
    if (!w)
        return;
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    Qt::KeyboardModifiers mods;
    if (shift)
        mods |= Qt::ShiftModifier;
    if (control)
        mods |= Qt::ControlModifier;
    if (alt)
        mods |= Qt::AltModifier;
    QString text;
    const int key = QtKeyOfVirtual(virtualKey, text);
    if (shift && text.size() == 1)
        text = text.toUpper();
    if (control || alt)
        text.clear();
    SendKey(target, key, text, mods);
}

namespace {

// Sends one mouse event to the widget under a point of the window's client area; a view's
// rows live in its viewport.
void SendMouse(CWnd& window, CPoint point, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods)
{
    QWidget* target = WidgetOf(&window);
    if (!target)
        return;
    QPoint local(point.x, point.y);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) {
        target = area->viewport();
        // Rebases the point on the viewport's corner: with the viewport at (1, 24), the point (11,
        // 34) becomes (10, 10).
        local -= target->pos();
    }
    const QPointF global = target->mapToGlobal(QPointF(local));
    // button is the one that changed and held the state after the event, so a press passes the
    // left button in both and a release has none held.
    QMouseEvent event(type, QPointF(local), global, button, held, mods);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

void CScriptedDriver::ClickAt(CWnd& window, CPoint point, bool control)
{
    const Qt::KeyboardModifiers mods = control ? Qt::ControlModifier : Qt::NoModifier;
    // The press may close the window. The pointer is set beforehand and turns null if the widget
    // is deleted, and the release is then left out.
    QPointer<QWidget> alive = WidgetOf(&window);
    SendMouse(window, point, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, mods);
    if (alive)
        SendMouse(window, point, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, mods);
}

// Leaves the button down, so that a caller can act or check something before ReleaseMouseAt.
void CScriptedDriver::PressMouseAt(CWnd& window, CPoint point)
{
    SendMouse(window, point, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
}

void CScriptedDriver::ReleaseMouseAt(CWnd& window, CPoint point)
{
    SendMouse(window, point, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

// No button is held, so this is a hover and not a drag. Qt passes such moves on only to widgets
// with mouse tracking turned on.
void CScriptedDriver::MoveMouseTo(CWnd& window, CPoint point)
{
    SendMouse(window, point, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
}

// Raises the header's click signal directly, so neither the column's place on screen nor scrolling
// matters. A hidden column is ignored, as a user could not click it.
void CScriptedDriver::ClickColumnHeader(CWnd& list, int column)
{
    auto* view = qobject_cast<QTreeView*>(WidgetOf(&list));
    if (view && view->header()->isSectionHidden(column) == false)
        emit view->header()->sectionClicked(column);
}
