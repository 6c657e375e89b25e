/*
 * Implements the framework's window object on top of Qt widgets. A handle leads through Peer to a
 * record holding the widget, style bits, text, children and timers, and most calls look that
 * record up first and return a neutral value without it. Messages run from SendMessage through
 * WindowProc to OnWndMsg, which consults the message map or routes commands and notifications;
 * what stays unhandled ends in DefWindowProc. Handlers may destroy windows, so code that goes on
 * after a dispatch looks the handle up again instead of keeping the record. CreateWindowFor makes
 * the widget, then the handle, then sends WM_CREATE.
 */
#include "platform/ui/wnd.h"
#include "platform/ui/window_activation.h"

#include "platform/soft_assert.h"
#include "platform/ui/gdi_internal.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_end.h"
#include "platform/ui/message_map.h"
#include "platform/ui/wnd_internal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace kxui;

namespace {

// A window that draws itself: its paint events become WM_PAINT.
class CPaintedWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Lends the record a painter for the length of WM_PAINT, so that drawing code reached through
    // the handle paints into this event.
    void paintEvent(QPaintEvent*) override
    {
        const HWND h = HandleOf(this);
        HWND__* p = Peer(h);
        if (!p || !p->wnd || HandleOf(this) != h)
            return;
        QPainter painter(this);
        // The painter lives on this stack frame, so the former pointer goes back before returning;
        // a nested paint thereby hands the outer one its own painter again.
        QPainter* saved = p->painter;
        p->painter = &painter;
        CDispatchScope scope;
        GuardedCall([&] { p->wnd->SendMessage(WM_PAINT); });
        // Looked up afresh, because the WM_PAINT handler may have destroyed the window. The
        // overlay is drawn last to lie above what the handler painted.
        if (HWND__* alive = Peer(h)) {
            alive->painter = saved;
            if (alive->overlay)
                painter.drawImage(0, 0, *alive->overlay);
        }
    }
};

// The enabled state an update handler gives a command, without touching any item.
class CTestCmdUI : public CCmdUI {
public:
    // Keeps the latest answer. m_bEnabled starts TRUE, so a command without an update handler, or
    // whose handler does not call this, counts as enabled.
    void Enable(BOOL on) override { m_bEnabled = on; m_bEnableChanged = TRUE; }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(const std::string&) override {}
    BOOL m_bEnabled = TRUE;
};

// The layout (possibly nested) that manages the widget, or null.
QLayout* LayoutHolding(QLayout* layout, QWidget* w)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w)
            return layout;
        // For widgets and spacers item->layout() is null, which the check at the top turns into
        // "not found". With nested layouts the innermost holder comes back, the one that
        // removeWidget has to be called on.
        if (QLayout* found = LayoutHolding(item->layout(), w))
            return found;
    }
    return nullptr;
}

// "a\nb" becomes "a\r\nb". The input must have bare line feeds, as Qt's text does; a carriage
// return already there would be doubled.
std::string ToWindowsLines(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Drops each carriage return, paired or not, so "a\r\nb" becomes "a\nb".
std::string FromWindowsLines(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

} // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// An attached object lets go of the window, which lives on; an object that created its window
// destroys it. By now the derived part is gone, so virtual calls made meanwhile reach CWnd's
// versions: a derived class that needs its own handlers to run must destroy the window earlier.
CWnd::~CWnd()
{
    if (!m_hWnd)
        return;
    if (m_attached)
        UnsubclassWindow();
    else
        DestroyWindow();
}

// No temporary object is made for a window without one; callers must expect null.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    HWND__* p = Peer(hWnd);
    return p ? p->wnd : nullptr;
}

// The class name is ignored. The window is the plain kind, whose widget draws through WM_PAINT.
BOOL CWnd::Create(const char*, const std::string& windowName, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateWindowFor(this, WndKind::Window, windowName, style, rect, parent, id);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!Peer(m_hWnd))
        return FALSE;
    DestroyHandle(m_hWnd);
    return TRUE;
}

// Makes this object the receiver of an existing window's messages by switching the record's wnd
// pointer. layerWnd stays untouched, so that UnsubclassWindow can put it back.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    HWND__* p = Peer(hWnd);
    KX_ASSERT(p && !m_hWnd, return FALSE);
    // Without a layerWnd to fall back on, a window can be taken only if it has no object yet or
    // already belongs to this one.
    if (!p->layerWnd && p->wnd && p->wnd != this)
        return FALSE; // another object owns this window
    p->wnd = this;
    m_hWnd = hWnd;
    m_attached = true;
    // Called after the handle is set, so an override can already use the window.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    KX_ASSERT(parent, return FALSE);
    CWnd* item = parent->GetDlgItem(static_cast<int>(id));
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND h = m_hWnd;
    // Hands the window back only while this object is still its receiver; another one may have
    // attached since. layerWnd may be null, which is why paint and timer delivery check wnd before
    // using it.
    if (HWND__* p = Peer(h); p && p->wnd == this)
        p->wnd = p->layerWnd.get();
    m_hWnd = nullptr;
    m_attached = false;
    return h;
}

// Runs on this object at once, so the handler has finished when it returns. It works without a
// window too: the message map is still searched, and DefWindowProc then returns 0.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostTo(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CMessageScope scope(message);
    CMsgCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    // The first message that matches the toolkit event in progress claims it, and only that one
    // may later run the widget's own behaviour. The same message sent again by a handler finds
    // eventClaimed set and counts as sent by hand.
    if (HWND__* p = Peer(m_hWnd); p && p->currentEvent && !p->eventClaimed && p->eventMessage == message) {
        p->eventClaimed = true;
        call.fromToolkit = true;
    }
    // Handlers send further messages, so the current record is saved and restored like a stack. It
    // also lives in this frame and must not be pointed to after the return.
    const CMsgCall* saved = m_currentMsg;
    m_currentMsg = &call;
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    m_currentMsg = saved;
    return result;
}

// Commands and notifications are routed by control id; other messages go to the message map. FALSE
// sends WindowProc on to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    BOOL handled = FALSE;
    if (message == WM_COMMAND) {
        handled = OnCommand(wParam, lParam);
        result = handled;
    } else if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header)
            handled = OnNotify(wParam, lParam, &result);
    } else if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0)) {
        // The handler leaves its result in the same record that Default() reads. A local record
        // stands in when this is called outside WindowProc or for a different message. Casting
        // const away is allowed because WindowProc's record is not itself const.
        CMsgCall* call = const_cast<CMsgCall*>(m_currentMsg);
        CMsgCall local;
        if (!call || call->message != message) {
            local.message = message;
            local.wParam = wParam;
            local.lParam = lParam;
            call = &local;
        }
        entry->pfn(this, *call);
        result = call->result;
        handled = TRUE;
    }
    if (pResult)
        *pResult = result;
    return handled;
}

// The low word of wParam is the id, the high word the notification code, and lParam the handle of
// the sending control, or 0 for a menu item or accelerator.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const auto control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (!control) {
        // A menu item or accelerator: a command its update handler disables is not run.
        CTestCmdUI state;
        state.m_nID = id;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        // A disabled command reports as handled, so it is dropped here and does not go on to
        // DefWindowProc.
        if (!state.m_bEnabled)
            return TRUE;
        code = CN_COMMAND;
    } else if (CWnd* child = FromHandle(control); child && child != this) {
        // The control gets the first chance at its own notification; if it takes it, the parent's
        // map is not asked. A window is not reflected to itself.
        if (child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// The header must not be null; OnWndMsg checks that before calling.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (CWnd* child = FromHandle(header->hwndFrom); child && child != this) {
        if (child->OnChildNotify(WM_NOTIFY, header->idFrom, lParam, pResult))
            return TRUE;
    }
    AFX_NOTIFY notify{pResult, header};
    // The notification code keeps its low 16 bits and gets WM_NOTIFY above them, which sets it
    // apart from WM_COMMAND codes. A code of -2 becomes 0x004EFFFE.
    const int code = static_cast<int>(MAKELONG(static_cast<WORD>(header->code), WM_NOTIFY));
    return OnCmdMsg(static_cast<UINT>(header->idFrom), code, &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CMsgCall call;
    // The offset keeps a reflected message apart from the control's own WM_COMMAND or WM_NOTIFY,
    // so a control can have handlers for both.
    call.message = WM_REFLECT_BASE + message;
    call.wParam = wParam;
    call.lParam = lParam;
    if (message == WM_COMMAND) {
        call.code = HIWORD(wParam);
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(call.message, call.code, 0);
        // The handler's return value decides: false lets the parent handle the notification as
        // well.
        return entry && entry->pfn(this, call);
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT local = 0;
        // Handlers write through pResult without having to test it, so a local takes the result
        // when the caller passed none.
        AFX_NOTIFY notify{pResult ? pResult : &local, header};
        call.code = header->code;
        call.extra = &notify;
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(call.message, call.code, 0);
        return entry && entry->pfn(this, call);
    }
    return FALSE;
}

// Repeats the current message with its original parameters, whatever the handler did to its
// copies. Outside a message there is nothing to repeat and the result is 0.
LRESULT CWnd::Default()
{
    if (!m_currentMsg)
        return 0;
    return DefWindowProc(m_currentMsg->message, m_currentMsg->wParam, m_currentMsg->lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND__* p = Peer(m_hWnd);
    if (!p)
        return 0;
    // Three stages in order: the widget's own behaviour, the window's proc, the built-in answers.
    // The first needs a message that claimed a live event; comparing the number as well keeps a
    // handler that passes on some other message from setting it off.
    if (m_currentMsg && m_currentMsg->fromToolkit && m_currentMsg->message == message && RunToolkitDefault(p, message))
        return 0;
    // The proc reports through a flag, since 0 is a valid result and cannot mean "not handled".
    if (p->proc) {
        bool handled = false;
        const LRESULT r = p->proc(m_hWnd, message, wParam, lParam, handled);
        if (handled)
            return r;
    }
    switch (message) {
    case WM_CLOSE:
        // Closing a dialog or property sheet is the same as pressing Cancel, so its cancel
        // handling runs and decides what happens. Other windows are destroyed outright.
        if (p->kind == WndKind::Dialog || p->kind == WndKind::PropertySheet)
            SendMessage(WM_COMMAND, IDCANCEL);
        else
            DestroyWindow();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        // Tells which keys a control keeps for itself. A multi-line edit wants them all, the Enter
        // key included; a push button also says whether it is the default one.
        switch (p->kind) {
        case WndKind::Edit: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS
                                   | ((p->style & ES_MULTILINE) ? UINT{DLGC_WANTALLKEYS} : 0u);
        case WndKind::Button:
            return DLGC_BUTTON | ((p->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? UINT{DLGC_DEFPUSHBUTTON} : UINT{DLGC_UNDEFPUSHBUTTON});
        case WndKind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case WndKind::Check: return DLGC_BUTTON;
        case WndKind::Static: return DLGC_STATIC;
        case WndKind::Combo: case WndKind::ListBox: case WndKind::ListCtrl: case WndKind::TreeCtrl:
            return DLGC_WANTCHARS | DLGC_WANTARROWS;
        default: return 0;
        }
    default:
        return 0;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

namespace {

// A timer that came due: its WM_TIMER, as the event loop dispatches it.
void DeliverTimer(HWND h, UINT_PTR id)
{
    // The timer knows just the handle, so the window and its object are looked up at the moment of
    // firing; either may have changed since SetTimer.
    HWND__* peer = Peer(h);
    if (!peer || !peer->wnd)
        return;
    CDispatchScope scope;
    GuardedCall([&] { peer->wnd->SendMessage(WM_TIMER, id); });
}

QTimer* RunningTimer(HWND hWnd, UINT_PTR id)
{
    HWND__* p = Peer(hWnd);
    if (!p)
        return nullptr;
    auto it = p->timers.find(id);
    // An entry counts as running only if its timer object still exists and is active.
    if (it == p->timers.end() || !it->second || !it->second->isActive())
        return nullptr;
    return it->second.data();
}

} // namespace

// 0 means no such timer is running, though a timer set with an interval of 0 reads the same.
UINT AfxTimerInterval(HWND hWnd, UINT_PTR id)
{
    const QTimer* t = RunningTimer(hWnd, id);
    return t ? static_cast<UINT>(t->interval()) : 0;
}

// Fires a running timer on the spot, without waiting for its interval. The restart has to come
// before the delivery: the WM_TIMER handler may kill the timer or destroy the window, and t must
// not be touched afterwards.
BOOL AfxElapseTimer(HWND hWnd, UINT_PTR id)
{
    QTimer* t = RunningTimer(hWnd, id);
    if (!t)
        return FALSE;
    t->start();  // its next tick is a whole interval away, as after a real one
    DeliverTimer(hWnd, id);
    return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*)
{
    HWND__* p = Peer(m_hWnd);
    if (!p || !p->widget)
        return 0;
    if (auto it = p->timers.find(id); it != p->timers.end())
        delete it->second.data();
    // The widget owns the timer, so destroying the widget ends it.
    auto* timer = new QTimer(p->widget);
    timer->setInterval(static_cast<int>(elapseMs));
    // The callback captures the handle and not this object: a window that is subclassed later gets
    // its ticks at the new object.
    const HWND h = m_hWnd;
    QObject::connect(timer, &QTimer::timeout, timer, [h, id] { DeliverTimer(h, id); });
    p->timers[id] = timer;
    timer->start();
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    HWND__* p = Peer(m_hWnd);
    if (!p)
        return FALSE;
    auto it = p->timers.find(id);
    if (it == p->timers.end())
        return FALSE;
    // KillTimer is often called from the WM_TIMER handler, that is, from within the timer's own
    // signal. The timer is therefore stopped now and deleted later, when the event loop runs
    // again.
    if (QTimer* t = it->second.data()) {
        t->stop();
        t->deleteLater();
    }
    p->timers.erase(it);
    return TRUE;
}

int CWnd::GetDlgCtrlID() const
{
    HWND__* p = Peer(m_hWnd);
    return p ? static_cast<int>(p->id) : 0;
}

// Returns the former id, or 0 without a window.
int CWnd::SetDlgCtrlID(int id)
{
    HWND__* p = Peer(m_hWnd);
    if (!p)
        return 0;
    const int old = static_cast<int>(p->id);
    p->id = static_cast<UINT>(id);
    return old;
}

// Follows the recorded parent and not Qt's, since a child's widget may sit in a container widget
// inside the parent's.
CWnd* CWnd::GetParent() const
{
    HWND__* p = Peer(m_hWnd);
    return p ? FromHandle(p->parent) : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    return FromHandle(TopLevelOf(m_hWnd));
}

CWnd* CWnd::GetDlgItem(int id) const
{
    HWND__* p = Peer(m_hWnd);
    if (!p)
        return nullptr;
    // Ids are compared by their low 16 bits, the part that fits in a command's wParam: -1 and
    // 65535 find the same control.
    const UINT want = static_cast<UINT>(id) & 0xFFFF;
    // The last one made wins, so a control created over a template control replaces it.
    for (auto it = p->children.rbegin(); it != p->children.rend(); ++it) {
        HWND__* c = Peer(*it);
        // The children list also holds owned popups, which are not dialog items; WS_CHILD filters
        // them out.
        if (c && (c->id & 0xFFFF) == want && (c->style & WS_CHILD))
            return c->wnd;
    }
    return nullptr;
}

BOOL CWnd::IsChild(const CWnd* wnd) const
{
    if (!wnd)
        return FALSE;
    // Starts at the parent, so a window is not its own child. Each ancestor is compared before its
    // style is tested: a top-level window can match, but the walk does not go on from it to its
    // owner.
    for (HWND h = Peer(wnd->m_hWnd) ? Peer(wnd->m_hWnd)->parent : nullptr; HWND__* p = Peer(h); h = p->parent) {
        if (h == m_hWnd)
            return TRUE;
        if (!(p->style & WS_CHILD))
            break;
    }
    return FALSE;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* ctl, BOOL previous) const
{
    HWND__* p = Peer(m_hWnd);
    if (!p)
        return nullptr;
    std::vector<HWND> stops;
    for (HWND h : p->children) {
        HWND__* c = Peer(h);
        if (c && (c->style & WS_TABSTOP) && (c->style & WS_CHILD))
            stops.push_back(h);
    }
    if (stops.empty())
        return nullptr;
    const HWND from = ctl ? ctl->m_hWnd : nullptr;
    auto it = std::find(stops.begin(), stops.end(), from);
    // When the start is not among the stops, the index is set so that the step below lands on an
    // end. With three stops, "next" starts from 2 and reaches (2 + 1) % 3 = 0; "previous" starts
    // from 0 and reaches (0 + 3 - 1) % 3 = 2. Adding the size before subtracting keeps the
    // unsigned index from wrapping below 0.
    size_t index = it == stops.end() ? (previous ? 0 : stops.size() - 1) : static_cast<size_t>(it - stops.begin());
    index = previous ? (index + stops.size() - 1) % stops.size() : (index + 1) % stops.size();
    return FromHandle(stops[index]);
}

DWORD CWnd::GetStyle() const
{
    HWND__* p = Peer(m_hWnd);
    return p ? p->style : 0;
}

// Changes the recorded bits and sends WM_STYLECHANGED, but leaves the widget alone; ShowWindow and
// EnableWindow change bit and widget together.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT)
{
    HWND__* p = Peer(m_hWnd);
    if (!p)
        return FALSE;
    const DWORD old = p->style;
    // Bits are removed first and added second, so one named in both ends up set: 0x2 with remove
    // 0x3 and add 0x1 gives 0x1. FALSE means that nothing changed, and then no message is sent.
    const DWORD now = (old & ~remove) | add;
    if (now == old)
        return FALSE;
    p->style = now;
    SendMessage(WM_STYLECHANGED, old, static_cast<LPARAM>(now));
    return TRUE;
}

namespace {

// A wrapping static of a dialog whose new text needs more lines than before: the dialog
// grows downwards until its layout gives the static every line and the other controls
// their own height (a static that took its lines from them is not short itself). A static
// of fixed height keeps its size, and a dialog never shrinks here.
void GrowDialogToShow(QLabel& label)
{
    if (!label.wordWrap() || label.minimumHeight() == label.maximumHeight())
        return;
    QWidget* top = label.window();
    if (!top || top == &label || top->windowType() != Qt::Dialog || !top->layout())
        return;
    QLayout* layout = top->layout();
    // Drops the cached sizes and lays out at once, so that the height asked for next already
    // reflects the new text.
    layout->invalidate();
    layout->activate();
    // The height of wrapped text depends on the width, so the layout is asked at the dialog's
    // present width, which stays as it is.
    const int needed =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(top->width()) : layout->totalSizeHint().height();
    if (needed > top->height())
        top->resize(top->width(), needed);
}

} // namespace

void CWnd::SetWindowText(const std::string& text)
{
    HWND__* p = Peer(m_hWnd);
    if (!p)
        return;
    // Recorded before the widget is looked at: GetWindowText falls back on this text for labels,
    // buttons and windows, with its & marks intact.
    p->text = text;
    QWidget* w = p->widget;
    if (!w)
        return;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // With SS_NOPREFIX an & is an ordinary character and is shown as such.
        label->setText((p->style & SS_NOPREFIX) ? ToQt(text) : StripMnemonic(text));
        GrowDialogToShow(*label);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(MnemonicToQt(text));
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(MnemonicToQt(text));
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(ToQt(text));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        // Qt breaks lines at "\n", so the carriage returns go here and GetWindowText puts them
        // back.
        plain->setPlainText(ToQt(FromWindowsLines(text)));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A plain drop-down list shows its selected item, so for it just the recorded text
        // changes.
        if (combo->isEditable())
            combo->setEditText(ToQt(text));
    } else if (w->isWindow()) {
        w->setWindowTitle(ToQt(text));
    }
}

std::string CWnd::GetWindowText() const
{
    HWND__* p = Peer(m_hWnd);
    if (!p)
        return {};
    QWidget* w = p->widget;
    // What the user can type or select is read from the widget, because the recorded text does not
    // follow such changes.
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return FromQt(line->text());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return ToWindowsLines(FromQt(plain->toPlainText()));
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return FromQt(combo->currentText());
    return p->text;
}

void CWnd::SetDlgItemText(int id, const std::string& text)
{
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
}

std::string CWnd::GetDlgItemText(int id) const
{
    CWnd* item = GetDlgItem(id);
    return item ? item->GetWindowText() : std::string();
}

void CWnd::SetDlgItemInt(int id, int value, BOOL isSigned)
{
    // The unsigned form prints the same 32 bits: -1 becomes "4294967295".
    SetDlgItemText(id, isSigned ? std::to_string(value) : std::to_string(static_cast<unsigned>(value)));
}

// Returns 0 on failure as well as for the number 0; translated tells them apart. A negative number
// comes back as its UINT bits and has to be cast to int.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    if (translated)
        *translated = FALSE;
    const std::string text = GetDlgItemText(id);
    const char* start = text.c_str();
    while (*start == ' ')
        ++start;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old error would otherwise reject
    // a good number.
    errno = 0;
    const long long v = std::strtoll(start, &end, 10);
    if (end == start || errno != 0)
        return 0;
    while (*end == ' ')
        ++end;
    // Spaces around the number are accepted, other trailing text is not: "12 " gives 12, "12a"
    // fails. So do values outside 32 bits, and "-5" when isSigned is FALSE.
    if (*end != '\0' || (isSigned ? (v < INT32_MIN || v > INT32_MAX) : (v < 0 || v > UINT32_MAX)))
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(v);
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    if (CWnd* item = GetDlgItem(id))
        item->SendMessage(BM_SETCHECK, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    CWnd* item = GetDlgItem(id);
    return item ? static_cast<UINT>(item->SendMessage(BM_GETCHECK)) : 0;
}

// Both ends are included, so the group needs consecutive ids; ids without a control are passed
// over.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

// Returns the first checked id in the range, or 0 when none is.
int CWnd::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id)
        if (IsDlgButtonChecked(id))
            return id;
    return 0;
}

// The result is the former state, not success: TRUE if the window was disabled before.
BOOL CWnd::EnableWindow(BOOL enable)
{
    HWND__* p = Peer(m_hWnd);
    if (!p)
        return FALSE;
    const BOOL wasDisabled = (p->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable)
        p->style &= ~WS_DISABLED;
    else
        p->style |= WS_DISABLED;
    if (p->widget)
        p->widget->setEnabled(enable != FALSE);
    return wasDisabled;
}

// Looks at this window's own bit; a disabled parent does not count.
BOOL CWnd::IsWindowEnabled() const
{
    HWND__* p = Peer(m_hWnd);
    return p && !(p->style & WS_DISABLED);
}

// Returns whether the window was marked visible before. The bit changes ahead of the widget, so
// handlers run by showing it already see the new state.
BOOL CWnd::ShowWindow(int cmdShow)
{
    HWND__* p = Peer(m_hWnd);
    if (!p)
        return FALSE;
    const BOOL wasVisible = (p->style & WS_VISIBLE) ? TRUE : FALSE;
    if (cmdShow == SW_HIDE)
        p->style &= ~WS_VISIBLE;
    else
        p->style |= WS_VISIBLE;
    if (QWidget* w = p->widget) {
        switch (cmdShow) {
        case SW_HIDE:
            if (w->isWindow())
                HideTopLevel(w);
            else
                w->hide();
            break;
        case SW_SHOWMAXIMIZED: w->showMaximized(); break;
        case SW_MINIMIZE: case SW_SHOWMINIMIZED: w->showMinimized(); break;
        case SW_RESTORE: w->showNormal(); break;
        default: {
            const bool activate = cmdShow != SW_SHOWNA && cmdShow != SW_SHOWNOACTIVATE;
            // Tells the window manager too: it would otherwise give the keys to a window
            // as it appears, whatever window had them.
            if (w->isWindow())
                w->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
            w->show();
            if (w->isWindow() && activate)
                w->activateWindow();
            break;
        }
        }
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    HWND__* p = Peer(m_hWnd);
    if (!p)
        return FALSE;
    // A child counts as visible only if its ancestors are too. The walk ends at the first window
    // that is not a child, so a hidden owner does not hide its dialog.
    for (HWND h = m_hWnd; HWND__* q = Peer(h); h = q->parent) {
        if (!(q->style & WS_VISIBLE))
            return FALSE;
        if (!(q->style & WS_CHILD))
            break;
    }
    return TRUE;
}

BOOL CWnd::IsIconic() const
{
    QWidget* w = WidgetOf(this);
    return w && w->isMinimized();
}

BOOL CWnd::IsZoomed() const
{
    QWidget* w = WidgetOf(this);
    return w && w->isMaximized();
}

CWnd* CWnd::SetFocus()
{
    // Read before anything changes, as it is the return value.
    CWnd* old = GetFocus();
    if (QWidget* w = WidgetOf(this)) {
        // A compound widget passes the focus to an inner one, so the proxy is the widget to ask
        // for its window and to focus.
        QWidget* target = w->focusProxy() ? w->focusProxy() : w;
        // As on Windows: the focus in another top-level window activates that window, so
        // that the keys go there and not to the window the operator last clicked.
        QWidget* top = target->window();
        if (top && top->isVisible() && QApplication::activeWindow() != top &&
            !(top->windowFlags() & Qt::WindowDoesNotAcceptFocus))
            top->activateWindow();
        target->setFocus(Qt::OtherFocusReason);
    }
    return old;
}

void SetWindowNoActivate(CWnd& window, bool noActivate)
{
    QWidget* w = WidgetOf(&window);
    if (!w)
        return;
    QWidget* top = w->window();
    // Leaves early when the flag is already right, since setting it would hide and show the window
    // again for nothing.
    if (static_cast<bool>(top->windowFlags() & Qt::WindowDoesNotAcceptFocus) == noActivate)
        return;
    // Changing a flag hides a shown window; it comes back as it was, without activation.
    const bool shown = top->isVisible();
    top->setWindowFlag(Qt::WindowDoesNotAcceptFocus, noActivate);
    if (shown) {
        // The attribute stays on until a ShowWindow call that takes the default branch sets it
        // anew.
        top->setAttribute(Qt::WA_ShowWithoutActivating, true);
        top->show();
    }
}

bool IsWindowNoActivate(const CWnd& window)
{
    const QWidget* w = WidgetOf(&window);
    return w && (w->window()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

CWnd* CWnd::GetFocus()
{
    if (!QCoreApplication::instance())
        return nullptr;
    QWidget* f = QApplication::focusWidget();
    // No widget has the focus while the application is inactive. The widget that a window would
    // give it to is used instead, taking a modal dialog before the active window.
    if (!f) {
        QWidget* top = QApplication::activeModalWidget();
        if (!top)
            top = QApplication::activeWindow();
        if (top)
            f = top->focusWidget();
    }
    return FromHandle(HandleOf(f));
}

void CWnd::Invalidate(BOOL)
{
    HWND__* p = Peer(m_hWnd);
    if (!p || !p->widget)
        return;
    if (p->overlay)
        p->overlay->fill(Qt::transparent); // what a client DC drew goes with the next paint
    p->widget->update();
    if (p->overlayWidget)
        p->overlayWidget->update();
}

// Unlike Invalidate, this leaves the overlay as it is. Null stands for the whole window.
void CWnd::InvalidateRect(const CRect* rect, BOOL)
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return;
    if (rect)
        w->update(rect->left, rect->top, rect->Width(), rect->Height());
    else
        w->update();
}

void CWnd::UpdateWindow()
{
    QWidget* w = WidgetOf(this);
    if (!w || !w->isVisible())
        return;
    // Painting at once inside a running paint event would recurse, so the window asks for a later
    // paint instead.
    if (CDispatchScope::Depth() > 0 && w->window()->testAttribute(Qt::WA_WState_InPaintEvent))
        w->update();
    else
        w->repaint();
}

void CWnd::SetRedraw(BOOL redraw)
{
    if (QWidget* w = WidgetOf(this))
        w->setUpdatesEnabled(redraw != FALSE);
}

// Measured from the widget's own corner, which for a top-level window lies inside the frame.
// Without a window the rectangle is all zero.
void CWnd::GetWindowRect(CRect* rect) const
{
    QWidget* w = WidgetOf(this);
    if (!rect)
        return;
    if (!w) {
        *rect = CRect();
        return;
    }
    const QPoint g = w->mapToGlobal(QPoint(0, 0));
    *rect = CRect(g.x(), g.y(), g.x() + w->width(), g.y() + w->height());
}

void CWnd::GetClientRect(CRect* rect) const
{
    if (!rect)
        return;
    // The origin is 0, 0 and the size is that of the container, the widget that children are
    // placed in.
    QWidget* c = ContainerOf(m_hWnd);
    *rect = c ? CRect(0, 0, c->width(), c->height()) : CRect();
}

void CWnd::ScreenToClient(CPoint* point) const
{
    QWidget* c = ContainerOf(m_hWnd);
    // Without a window the point keeps its value.
    if (!c || !point)
        return;
    const QPoint q = c->mapFromGlobal(QPoint(point->x, point->y));
    *point = {q.x(), q.y()};
}

void CWnd::ScreenToClient(CRect* rect) const
{
    if (!rect)
        return;
    CPoint tl = rect->TopLeft(), br = rect->BottomRight();
    ScreenToClient(&tl);
    ScreenToClient(&br);
    *rect = CRect(tl.x, tl.y, br.x, br.y);
}

void CWnd::ClientToScreen(CPoint* point) const
{
    QWidget* c = ContainerOf(m_hWnd);
    if (!c || !point)
        return;
    const QPoint q = c->mapToGlobal(QPoint(point->x, point->y));
    *point = {q.x(), q.y()};
}

void CWnd::ClientToScreen(CRect* rect) const
{
    if (!rect)
        return;
    CPoint tl = rect->TopLeft(), br = rect->BottomRight();
    ClientToScreen(&tl);
    ClientToScreen(&br);
    *rect = CRect(tl.x, tl.y, br.x, br.y);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL)
{
    HWND__* p = Peer(m_hWnd);
    if (!p || !p->widget)
        return;
    QWidget* w = p->widget;
    if (w->isWindow()) {
        // A new size alone leaves a dialog to be centred as it opens; a new place is kept.
        p->placed = p->placed || w->geometry().topLeft() != QPoint(x, y);
        w->setGeometry(x, y, width, height);
        return;
    }
    // Brought into the parent's client coordinates, the ones x and y are given in, so that the two
    // can be compared below.
    CRect now;
    GetWindowRect(&now);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&now);
    QWidget* qtParent = w->parentWidget();
    QLayout* layout = qtParent ? LayoutHolding(qtParent->layout(), w) : nullptr;
    // A control at (10, 20) moved to (10, 20, 200, 24) merely gets a fixed size of 200 x 24. Any
    // other position takes it out of the layout.
    if (layout && now.left == x && now.top == y) {
        w->setFixedSize(width, height); // stays in its layout, at its new size
        return;
    }
    // A layout that still held the widget would move it back the next time it is activated.
    if (layout)
        layout->removeWidget(w);
    PlaceChild(m_hWnd, CRect(x, y, x + width, y + height));
}

void CWnd::MoveWindow(const CRect& rect, BOOL repaint)
{
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return;
    // Centres over the given window, else the parent, and over the primary screen's free area if
    // neither is there or the one chosen is hidden.
    QWidget* over = WidgetOf(alternateOwner ? alternateOwner : GetParent());
    QRect area;
    if (over && over->isVisible())
        area = QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    // For an area of 1000 x 800 at 0, 0 the centre is (499, 399), as QRect counts its last pixel;
    // a 200 x 100 window then goes to (399, 349).
    QPoint topLeft = area.center() - QPoint(w->width() / 2, w->height() / 2);
    // The position is a screen one so far, while move() takes a child's in its parent's
    // coordinates.
    if (!w->isWindow() && w->parentWidget())
        topLeft = w->parentWidget()->mapFromGlobal(topLeft);
    w->move(topLeft);
}

void CWnd::BringWindowToTop()
{
    if (QWidget* w = WidgetOf(this))
        w->raise();
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT type)
{
    return AfxShowMessage(this, text, caption.empty() ? std::string("Error") : caption, type);
}

BOOL CWnd::SaveImage(const std::string& path)
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return FALSE;
    // A widget not yet shown may lack its final style and font, which would alter the picture.
    if (!w->isVisible())
        w->ensurePolished();
    const QPixmap pixmap = w->grab();
    return !pixmap.isNull() && pixmap.save(QString::fromStdString(path), "PNG");
}

BOOL CWnd::PrintWindow(CBitmap& bitmap)
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return FALSE;
    const QImage image = w->grab().toImage();
    // Checked first, so that a failed grab leaves the bitmap as it was.
    if (image.isNull())
        return FALSE;
    return bitmap.Attach(MakeBitmap(image));
}

void CWnd::OnPaint()
{
    Default();
}

// By way of Default this ends in DefWindowProc's WM_CLOSE; an override that does not call it keeps
// the window open.
void CWnd::OnClose()
{
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return nullptr;
}

QWidget* kxui::CreatePaintedWidget(QWidget* parent)
{
    auto* widget = new CPaintedWidget(parent);
    widget->setAutoFillBackground(true);
    return widget;
}

BOOL kxui::CreateWindowFor(CWnd* wnd, WndKind kind, const std::string& text, DWORD style, const CRect& rect,
                           CWnd* parent, UINT id)
{
    // The object must not have a window yet. FALSE comes back for a refusal by PreCreateWindow, a
    // parent without a live handle, or a WM_CREATE that fails.
    KX_ASSERT(wnd && !wnd->m_hWnd, return FALSE);
    EnsureApplication();
    CREATESTRUCT cs;
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    cs.id = id;
    cs.style = style;
    cs.rect = rect;
    cs.name = text;
    // PreCreateWindow may alter the structure, so from here on its fields count and not the
    // parameters.
    if (!wnd->PreCreateWindow(cs))
        return FALSE;
    if (parent && !Peer(parent->m_hWnd))
        return FALSE;
    const bool child = (cs.style & WS_CHILD) != 0;
    // A child goes into the parent's container, while an owned window hangs on the parent's
    // top-level window.
    QWidget* qtParent = parent ? (child ? ContainerOf(parent->m_hWnd) : WidgetOf(parent)->window()) : nullptr;
    QWidget* widget = nullptr;
    if (kind == WndKind::Window) {
        widget = new CPaintedWidget(qtParent);
        widget->setAutoFillBackground(true);
    } else {
        widget = CreateControlWidget(kind, cs.style, cs.name, qtParent);
    }
    if (!child) {
        Qt::WindowFlags flags = parent ? Qt::Dialog : Qt::Window;
        // A plain popup without a caption (a splash picture) has no frame either.
        if (kind == WndKind::Window && (cs.style & WS_POPUP) && !(cs.style & WS_CAPTION))
            flags |= Qt::FramelessWindowHint;
        // A Qt widget with a parent would be embedded in it; the flags make it a window of its
        // own.
        widget->setWindowFlags(flags);
    }
    // The handle has to exist before the WM_CREATE below, whose handler uses it to add children or
    // timers.
    const HWND h = CreateHandle(wnd, widget, kind, cs.hwndParent, cs.id, cs.style, cs.name);
    ConnectControl(h);
    if (child)
        PlaceChild(h, cs.rect);
    else if (!cs.rect.IsRectEmpty())
        widget->setGeometry(cs.rect.left, cs.rect.top, cs.rect.Width(), cs.rect.Height());
    // Child controls already got their text when their widget was made.
    if (kind == WndKind::Window || !child)
        wnd->SetWindowText(cs.name);
    if (cs.style & WS_DISABLED)
        widget->setEnabled(false);
    // A result of -1 cancels the creation. The structure lives on this stack frame, so a handler
    // must not keep the pointer.
    if (wnd->SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        wnd->DestroyWindow();
        return FALSE;
    }
    // The handler may have destroyed the window without returning -1, and then the widget must not
    // be touched.
    if (!Peer(h))
        return FALSE;
    // Shown last, after WM_CREATE has filled it. An invisible child is hidden explicitly, because
    // Qt shows children along with their parent unless they were hidden.
    if (cs.style & WS_VISIBLE)
        widget->show();
    else if (child)
        widget->hide();
    return TRUE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep)
{
    HWND__* p = Peer(m_hWnd);
    if (!p)
        return;
    // Works on a copy, since a handler may create or destroy children; the handles are looked up
    // again one by one.
    const std::vector<HWND> children = p->children;
    for (HWND c : children) {
        HWND__* cp = Peer(c);
        if (!cp || !(cp->style & WS_CHILD) || !cp->wnd)
            continue;
        CWnd* child = cp->wnd;
        child->SendMessage(message, wParam, lParam);
        // The child may be gone after its own handler has run, and child would then be a stale
        // pointer.
        if (deep && Peer(c))
            child->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler)
{
    HWND__* p = Peer(m_hWnd);
    if (!p || !target)
        return;
    const std::vector<HWND> children = p->children;
    for (HWND c : children) {
        HWND__* cp = Peer(c);
        // Id 0 and IDC_STATIC name no command, so there is no handler to ask.
        if (!cp || !cp->wnd || !(cp->style & WS_CHILD) || cp->id == 0 || cp->id == IDC_STATIC)
            continue;
        CCmdUI state;
        state.m_pOther = cp->wnd;
        state.m_nID = cp->id;
        // This window's own map comes before the target. The qualified name calls CWnd's version
        // directly, so an override with wider routing is not run here.
        if (CWnd::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        // Only push buttons and plain check boxes go grey for want of a handler.
        const DWORD type = cp->style & BS_TYPEMASK;
        // Automatic check boxes and radio buttons change state by themselves and are useful
        // without a command handler, so they stay enabled.
        const bool pushLike = cp->kind == WndKind::Button
                              || ((cp->kind == WndKind::Check || cp->kind == WndKind::Radio)
                                  && type != BS_AUTOCHECKBOX && type != BS_AUTO3STATE && type != BS_AUTORADIOBUTTON);
        state.DoUpdate(target, disableIfNoHandler && pushLike);
    }
}
