// The bridge from the toolkit to the window layer: the application object, the registry
// of live window handles, toolkit events turned into messages (with the toolkit's own
// processing available to handlers through Default()), posted messages and focus changes.
#include "platform/ui/wnd_internal.h"

#include "platform/number_text.h"
#include "platform/soft_assert.h"
#include "platform/text.h"
#include "platform/ui/app.h"
#include "platform/ui/key_translation.h"
#include "platform/ui/message_box.h"
#include "platform/ui/posted_calls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_map>

namespace kxui {
namespace {

// Owns the record of each live window: CreateHandle adds to it, Peer looks up, DestroyRecord
// erases. The map is allocated once and not freed, so windows destroyed late in program exit still
// find it. Records sit behind unique_ptr and keep their address when the map grows, but a pointer
// from Peer dangles once its window is destroyed. That is why code that has run a handler asks
// Peer again.
std::unordered_map<HWND, std::unique_ptr<HWND__>>& Handles()
{
    static auto* handles = new std::unordered_map<HWND, std::unique_ptr<HWND__>>();
    return *handles;
}

// Leads from a toolkit object to the window it reports to. Several objects can share one handle,
// such as a control and a helper added by AddEventSource. The keys are bare pointers, so
// DestroyRecord must take out all entries of a handle.
QHash<const QObject*, HWND>& Sources()
{
    static auto* sources = new QHash<const QObject*, HWND>();
    return *sources;
}

// Starts at 1 so that no handle is null: CreateHandle shifts the serial left by four bits, so
// serial 1 becomes 0x10 and serial 3 becomes 0x30.
std::uint64_t g_nextSerial = 1;
// Number of CDispatchScope objects now alive, that is, how deeply message deliveries are nested.
// DestroyRecord reads it to decide when a widget may be deleted.
int g_dispatchDepth = 0;
std::vector<QEvent*> g_passThrough; // events being re-sent for their default processing

// The last move with no button held that a window heard of. The toolkit hands a move the
// widget under the pointer lets pass on to its parents; a window hears only of the moves
// over itself, once.
struct HoverMove {
    // Becomes null when the object is deleted, so the parent walk in IsHoverMoveOfAChild does not
    // start from a dead widget.
    QPointer<QObject> target;
    QPointF global;
    quint64 timestamp = 0;
};
HoverMove g_lastHover;

// True when this move was already reported for a widget inside this one. A move over child C of P
// reaches C first and is recorded; when P then gets it with the same position and timestamp, P is
// found among C's parents and the move is skipped for P.
bool IsHoverMoveOfAChild(QObject* o, const QMouseEvent* e)
{
    if (e->type() != QEvent::MouseMove || e->buttons() != Qt::NoButton)
        return false;
    const QObject* last = g_lastHover.target;
    bool ofAChild = false;
    // Position and timestamp must both match, otherwise a later, separate move over the parent
    // itself would be swallowed.
    if (last && last != o && e->globalPosition() == g_lastHover.global && e->timestamp() == g_lastHover.timestamp)
        for (const QObject* p = last->parent(); p && !ofAChild; p = p->parent())
            ofAChild = p == o;
    // A skipped move is not recorded, so the next parent up is still compared with the innermost
    // widget.
    if (!ofAChild)
        g_lastHover = {o, e->globalPosition(), e->timestamp()};
    return ofAChild;
}
// A stack, because a handler may run an event loop in which further input arrives.
// CurrentModifiers reads the top entry.
std::vector<Qt::KeyboardModifiers> g_inputModifiers; // of the input events being handled

// Ties the push to a block, so the entry is popped on every early return of OnMouse and OnKey.
struct InputScope {
    explicit InputScope(Qt::KeyboardModifiers m) { g_inputModifiers.push_back(m); }
    ~InputScope() { g_inputModifiers.pop_back(); }
};

// The bridge tells its own two event kinds apart by these numbers and then casts to the matching
// struct, so each number must stay with one struct.
constexpr QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::User + 1);
constexpr QEvent::Type kPostedCallEvent = static_cast<QEvent::Type>(QEvent::User + 2);

struct PostedCall : QEvent {
    PostedCall(std::weak_ptr<bool> o, std::function<void()> c)
        : QEvent(kPostedCallEvent), owner(std::move(o)), call(std::move(c)) {}
    // The bool itself is not read; what counts is whether the owner still exists when the call is
    // due.
    std::weak_ptr<bool> owner;
    std::function<void()> call;
};

struct PostedMessage : QEvent {
    PostedMessage(HWND h, std::uint64_t s, UINT m, WPARAM w, LPARAM l)
        : QEvent(kPostedMessageEvent), hWnd(h), serial(s), message(m), wParam(w), lParam(l) {}
    HWND hWnd;
    // Copied from the window record at posting time and compared on delivery, so the message
    // reaches just the window it was posted to.
    std::uint64_t serial;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The toolkit reports keypad keys with the same key codes as the main ones and tells them apart by
// a modifier, so that flag and Shift are passed along with the scan code.
UINT VirtualKeyOf(const QKeyEvent* e)
{
    return VirtualKeyOfKey(e->key(), e->nativeScanCode(), (e->modifiers() & Qt::KeypadModifier) != 0,
                           (e->modifiers() & Qt::ShiftModifier) != 0);
}

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// Client coordinates of the window: helper widgets (a view's viewport) add their offset.
CPoint ClientPoint(HWND h, QObject* receiver, QPointF local)
{
    QPoint p = local.toPoint();
    HWND__* peer = Peer(h);
    auto* w = qobject_cast<QWidget*>(receiver);
    // A press at (10, 5) in a viewport that sits at (2, 2) in its view becomes (12, 7). mapTo
    // needs the receiver to be a descendant of the window's widget.
    if (peer && peer->widget && w && w != peer->widget)
        p = w->mapTo(peer->widget, p);
    return {p.x(), p.y()};
}

// Delivers a message made from a toolkit event. True when the event is used up: a map
// entry handled it (and ran the toolkit's processing itself if it wanted it).
bool DispatchEvent(HWND h, QObject* receiver, QEvent* e, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND__* p = Peer(h);
    if (!p || !p->wnd)
        return false;
    // Looked up before anything is changed, so that a message without a map entry goes back to the
    // toolkit untouched.
    const AFX_MSGMAP_ENTRY* entry = p->wnd->FindMessageEntry(message, 0, 0);
    if (!entry)
        return false;
    // A handler can set off another event for the same window before it returns. Saving the outer
    // state and restoring it afterwards lets Default() in the outer handler still find its own
    // event.
    QEvent* savedEvent = p->currentEvent;
    QObject* savedReceiver = p->currentReceiver;
    const bool savedDone = p->defaultDone;
    const UINT savedMessage = p->eventMessage;
    const bool savedClaimed = p->eventClaimed;
    p->currentEvent = e;
    p->currentReceiver = receiver;
    // Cleared for each event, because RunToolkitDefault runs the toolkit's processing at most once
    // while this flag is unset.
    p->defaultDone = false;
    p->eventMessage = message;
    p->eventClaimed = false;
    CDispatchScope scope;
    GuardedCall([&] { p->wnd->WindowProc(message, wParam, lParam); });
    // The handler may have destroyed the window, and p with it, so the record is looked up again
    // before the state is restored.
    if (HWND__* alive = Peer(h)) {
        alive->currentEvent = savedEvent;
        alive->currentReceiver = savedReceiver;
        alive->defaultDone = savedDone;
        alive->eventMessage = savedMessage;
        alive->eventClaimed = savedClaimed;
    }
    return true;
}

// Runs PreTranslateMessage from the target window up to its top-level window (a dialog's
// input never reaches the frame that owns it).
bool WalkPreTranslate(HWND target, MSG& msg)
{
    for (HWND h = target; h;) {
        HWND__* p = Peer(h);
        if (!p)
            return true; // destroyed on the way: the input has been dealt with
        // Parent and style are read before the call below, since PreTranslateMessage may destroy
        // this window.
        const HWND parent = p->parent;
        const bool topLevel = (p->style & WS_CHILD) == 0;
        if (p->wnd) {
            BOOL done = FALSE;
            CDispatchScope scope;
            // If the call throws, GuardedCall swallows the exception, done stays FALSE and the
            // walk goes on to the parent.
            GuardedCall([&] { done = p->wnd->PreTranslateMessage(&msg); });
            if (done)
                return true;
        }
        // Checked after the window's own turn, so the top-level window still gets to see the
        // message.
        if (topLevel)
            break;
        h = parent;
    }
    return false;
}

// The character a '&' in a caption marks; 0 when none ("&&" is a literal ampersand).
char MnemonicOf(const std::string& text)
{
    // Written as i + 1 < size, because size() - 1 would wrap round to a huge number for an empty
    // text.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text[i + 1];
        ++i;
    }
    return 0;
}

bool SameLetter(char a, char b)
{
    // tolower is undefined for negative values, which accented characters have where char is
    // signed; hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Buttons of a dialog, its pages and group boxes included, that the operator can reach now
// and whose mnemonic is the character, in tab order.
void CollectMnemonicButtons(HWND h, QWidget* top, char ch, std::vector<HWND>& found)
{
    HWND__* p = Peer(h);
    if (!p)
        return;
    // Children are listed in the order CreateHandle added them, and that order decides how the
    // focus goes round among several matches.
    for (HWND child : p->children) {
        HWND__* c = Peer(child);
        // A hidden or disabled container is skipped with everything in it, so buttons on a page
        // that is not showing do not match. Visibility is judged relative to the dialog, not to
        // the screen.
        if (!c || !c->widget || !c->widget->isVisibleTo(top) || !c->widget->isEnabled())
            continue;
        const bool button = c->kind == WndKind::Button || c->kind == WndKind::Check || c->kind == WndKind::Radio;
        if (button && SameLetter(MnemonicOf(c->text), ch))
            found.push_back(child);
        else if (c->kind == WndKind::Dialog || c->kind == WndKind::Window || c->kind == WndKind::GroupBox)
            CollectMnemonicButtons(child, top, ch, found);
    }
}

// Dialogs take a plain character as the mnemonic of a button when the focus control does not
// read characters itself: a single match is pressed, several take the focus in turn.
bool ReadsCharacters(QWidget* widget)
{
    // The focus may rest on an inner part of a control, so the parents are asked too, up to and
    // including the enclosing window.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

bool PressDialogMnemonic(HWND h, QObject* receiver, char ch)
{
    // Leaves Space, Return, Escape and Tab to their usual meanings. It also shuts out 0, which
    // MnemonicOf returns for captions without a mnemonic and which would otherwise match all of
    // those.
    if (static_cast<unsigned char>(ch) <= ' ')
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (ReadsCharacters(qobject_cast<QWidget*>(receiver)) || ReadsCharacters(focus))
        return false;
    HWND dialog = h;
    // Climbs from the control through any pages or group boxes to the first window that is not a
    // child, so a mnemonic works across the whole dialog.
    for (HWND__* p = Peer(dialog); p && (p->style & WS_CHILD) && p->parent; p = Peer(dialog))
        dialog = p->parent;
    HWND__* d = Peer(dialog);
    if (!d || !d->widget || (d->kind != WndKind::Dialog && d->kind != WndKind::PropertySheet))
        return false;
    std::vector<HWND> found;
    CollectMnemonicButtons(dialog, d->widget, ch, found);
    if (found.empty())
        return false;
    if (found.size() == 1) {
        if (auto* button = qobject_cast<QAbstractButton*>(Peer(found[0])->widget.data())) {
            // The focus moves before the click, so the control being left gets its kill-focus
            // handling before the button's command runs.
            button->setFocus(Qt::ShortcutFocusReason);
            CDispatchScope scope;
            button->click();
        }
        return true;
    }
    const HWND current = HandleOf(focus);
    auto next = std::find(found.begin(), found.end(), current);
    // With matches A, B and C, focus on B goes to C and focus on C goes back to A. When none of
    // them has the focus, A gets it.
    next = (next == found.end() || next + 1 == found.end()) ? found.begin() : next + 1;
    if (HWND__* n = Peer(*next); n && n->widget)
        n->widget->setFocus(Qt::ShortcutFocusReason);
    return true;
}

// One object does two jobs: as event filter it sees the events of all registered sources before
// they do, and as receiver it gets the posted messages and calls. Returning true from the filter
// uses the event up; returning false lets the toolkit go on with it.
class CEventBridge : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // An event that RunToolkitDefault is re-sending must reach the widget; without this check
        // it would be turned into the same message again.
        for (QEvent* pass : g_passThrough)
            if (pass == e)
                return false;
        const HWND h = Sources().value(o, nullptr);
        if (!h)
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return OnMouse(h, o, static_cast<QMouseEvent*>(e));
        case QEvent::KeyPress:
            return OnKey(h, o, static_cast<QKeyEvent*>(e));
        case QEvent::Close:
            return OnClose(h, e);
        case QEvent::Resize:
            // The widget still needs the event for its own layout, so it is passed on whatever the
            // handler did.
            OnResize(h, o);
            return false;
        case QEvent::Paint:
            // Painting of helper objects such as a viewport is left to the toolkit.
            return o == Peer(h)->widget && PaintControl(h, static_cast<QWidget*>(o));
        case QEvent::ContextMenu: {
            auto* ce = static_cast<QContextMenuEvent*>(e);
            // This message carries screen coordinates, unlike the mouse messages, whose points are
            // relative to the window.
            const QPoint g = ce->globalPos();
            return DispatchEvent(h, o, e, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h),
                                 MAKELPARAM(static_cast<WORD>(g.x()), static_cast<WORD>(g.y())));
        }
        default:
            return false;
        }
    }

protected:
    void customEvent(QEvent* e) override
    {
        if (e->type() == kPostedCallEvent) {
            auto* pc = static_cast<PostedCall*>(e);
            if (pc->owner.expired())
                return; // its owner went away before the call was due
            CDispatchScope scope;
            GuardedCall(pc->call);
            return;
        }
        if (e->type() != kPostedMessageEvent)
            return;
        auto* pm = static_cast<PostedMessage*>(e);
        HWND__* p = Peer(pm->hWnd);
        if (!p || p->serial != pm->serial || !p->wnd)
            return; // the window went away before the message arrived
        CDispatchScope scope;
        GuardedCall([&] { p->wnd->SendMessage(pm->message, pm->wParam, pm->lParam); });
    }

private:
    static bool OnMouse(HWND h, QObject* o, QMouseEvent* e)
    {
        // False leaves the event to the toolkit, which may pass it further up, where the same test
        // applies again.
        if (IsHoverMoveOfAChild(o, e))
            return false;
        UINT message = WM_MOUSEMOVE;
        const bool right = e->button() == Qt::RightButton;
        const bool middle = e->button() == Qt::MiddleButton;
        switch (e->type()) {
        case QEvent::MouseButtonPress: message = middle ? WM_MBUTTONDOWN : right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN; break;
        case QEvent::MouseButtonRelease: message = middle ? WM_MBUTTONUP : right ? WM_RBUTTONUP : WM_LBUTTONUP; break;
        case QEvent::MouseButtonDblClick: message = right ? WM_RBUTTONDOWN : WM_LBUTTONDBLCLK; break;
        default: break;
        }
        InputScope input(e->modifiers());
        const CPoint pt = ClientPoint(h, o, e->position());
        // On a release the toolkit no longer lists the released button in buttons(), so button()
        // is added: letting go of the left button still carries MK_LBUTTON. The dispatch below
        // reads the fields of msg, so changes made during pre-translation take effect.
        MSG msg{h, message, MouseFlags(e->buttons() | e->button(), e->modifiers()),
                MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)), pt};
        if (WalkPreTranslate(h, msg))
            return true;
        return DispatchEvent(h, o, e, msg.message, msg.wParam, msg.lParam);
    }

    // One key press can yield two messages, WM_KEYDOWN and then WM_CHAR, each going through
    // pre-translation before the handler. Whichever step uses the key up ends the sequence, so a
    // handled WM_KEYDOWN produces no character.
    static bool OnKey(HWND h, QObject* o, QKeyEvent* e)
    {
        InputScope input(e->modifiers());
        const UINT vk = VirtualKeyOf(e);
        // The low word holds the repeat count, at least 1. An auto-repeated key sets 0x4000 in the
        // high word, which is bit 30, the "was already down" flag: a single repeat gives
        // 0x40000001.
        const LPARAM keyData = MAKELPARAM(static_cast<WORD>(e->count() > 0 ? e->count() : 1),
                                          static_cast<WORD>(e->isAutoRepeat() ? 0x4000 : 0));
        // Keys without a virtual key code skip this part but can still deliver their character
        // below.
        if (vk) {
            MSG msg{h, WM_KEYDOWN, vk, keyData, {}};
            if (WalkPreTranslate(h, msg))
                return true;
            // A handler may destroy the window and still report the key as not handled. The key
            // then counts as used up, since there is no window left to take it.
            if (!Peer(h))
                return true;
            if (DispatchEvent(h, o, e, WM_KEYDOWN, vk, keyData))
                return true;
        }
        const std::string chars = FromQt(e->text());
        // The text is in the one-byte code page here, so an accented letter counts as one
        // character although it takes two bytes in UTF-8. Empty and longer texts go to the
        // toolkit.
        if (chars.size() == 1 && Peer(h)) {
            const auto ch = static_cast<unsigned char>(chars[0]);
            // The character of a key goes through pre-translation as well, as the key did:
            // character accelerators ("m", "[") match it there.
            MSG msg{h, WM_CHAR, ch, keyData, {}};
            if (WalkPreTranslate(h, msg))
                return true;
            if (!Peer(h))
                return true;
            if (DispatchEvent(h, o, e, WM_CHAR, ch, keyData))
                return true;
            // Shift is allowed, since it only changes the case. With Ctrl, Alt or Meta held the
            // character is not taken as a plain mnemonic.
            if ((e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0)
                return PressDialogMnemonic(h, o, chars[0]);
        }
        return false;
    }

    static bool OnClose(HWND h, QEvent* e)
    {
        HWND__* p = Peer(h);
        // While the window is being destroyed the close goes through to the toolkit, so it does
        // not start a second round.
        if (!p || p->destroying || !p->wnd)
            return false;
        // Keeps the toolkit from closing the widget by itself; the window's WM_CLOSE handling
        // decides whether it goes.
        e->ignore();
        CDispatchScope scope;
        GuardedCall([&] { p->wnd->SendMessage(WM_CLOSE); });
        return true;
    }

    static void OnResize(HWND h, QObject* o)
    {
        HWND__* p = Peer(h);
        // Size changes of helper objects are ignored; the message reports the size of the window's
        // own widget.
        if (!p || !p->wnd || o != p->widget)
            return;
        const QSize s = p->widget->size();
        CDispatchScope scope;
        GuardedCall([&] {
            p->wnd->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(s.width()),
                                                                   static_cast<WORD>(s.height())));
        });
    }
};

CEventBridge* Bridge()
{
    static CEventBridge* bridge = nullptr;
    if (!bridge) {
        // The bridge is a QObject that receives posted events, so the application object must
        // exist before it. It is made on first use for that reason.
        EnsureApplication();
        bridge = new CEventBridge();
    }
    return bridge;
}

void OnFocusChanged(QWidget* oldWidget, QWidget* nowWidget)
{
    const HWND oldH = HandleOf(oldWidget);
    const HWND nowH = HandleOf(nowWidget);
    // Moving between inner parts of the same control, such as a combo box and its edit line, is no
    // focus change for the window layer.
    if (oldH == nowH)
        return;
    auto notifyCode = [](HWND h, bool gained) -> int {
        HWND__* p = Peer(h);
        if (!p)
            return -1;
        switch (p->kind) {
        case WndKind::Edit: return gained ? EN_SETFOCUS : EN_KILLFOCUS;
        case WndKind::Combo: return gained ? CBN_SETFOCUS : CBN_KILLFOCUS;
        case WndKind::ListBox: return gained ? LBN_SETFOCUS : LBN_KILLFOCUS;
        case WndKind::Button: return gained ? BN_SETFOCUS : BN_KILLFOCUS;
        default: return -1;
        }
    };
    CDispatchScope scope;
    if (HWND__* p = Peer(oldH); p && p->wnd) {
        GuardedCall([&] { p->wnd->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(nowH)); });
        // The window may have been destroyed by the message just sent. Both notifyCode and
        // NotifyParent therefore start from the handle and look it up again.
        if (const int code = notifyCode(oldH, false); code >= 0)
            NotifyParent(oldH, static_cast<UINT>(code));
    }
    // Looked up after the losing side has been told, because its handlers may have destroyed the
    // window that was to gain the focus.
    if (HWND__* p = Peer(nowH); p && p->wnd) {
        GuardedCall([&] { p->wnd->SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(oldH)); });
        if (const int code = notifyCode(nowH, true); code >= 0)
            NotifyParent(nowH, static_cast<UINT>(code));
    }
}

} // namespace

// While input is being handled, this gives the keys as they were when that event arose; the
// keyboard may have changed since. Outside input handling the keyboard is asked directly.
Qt::KeyboardModifiers CurrentModifiers()
{
    return g_inputModifiers.empty() ? QGuiApplication::queryKeyboardModifiers() : g_inputModifiers.back();
}

QString ToQt(const std::string& cp1252)
{
    return QString::fromUtf8(Cp1252ToUtf8(cp1252));
}

std::string FromQt(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString MnemonicToQt(const std::string& cp1252)
{
    // The toolkit marks mnemonics the same way, with '&' and a doubled "&&", so the text needs no
    // change beyond its encoding.
    return ToQt(cp1252);
}

// "Save && E&xit" becomes "Save & Exit": a pair leaves one ampersand, a single one vanishes and
// keeps its letter, and one at the very end is dropped.
QString StripMnemonic(const std::string& cp1252)
{
    std::string out;
    for (size_t i = 0; i < cp1252.size(); ++i) {
        if (cp1252[i] == '&') {
            if (i + 1 < cp1252.size() && cp1252[i + 1] == '&')
                out += '&';
            ++i;
            if (i < cp1252.size() && cp1252[i] != '&')
                out += cp1252[i];
            continue;
        }
        out += cp1252[i];
    }
    return ToQt(out);
}

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF FromQColor(const QColor& c)
{
    // COLORREF has no alpha part, so a translucent color comes back opaque.
    return RGB(c.red(), c.green(), c.blue());
}

namespace {

// Greyed menu items light up under the pointer as on Windows, so that the status line can say
// why a command is greyed while the pointer rests on it.
class CLayerStyle : public QProxyStyle {
public:
    // The proxy style takes ownership of the base style, so the caller must not delete it.
    explicit CLayerStyle(QStyle* base) : QProxyStyle(base) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void EnsureApplication()
{
    // An application object made elsewhere is kept as it is; the style, locale and focus
    // connection below are then not set up.
    if (QCoreApplication::instance())
        return;
    // With no display configured the toolkit would fail to start, so it is told to draw off
    // screen. This must come before the application object is made, which reads the variable.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps a reference to argc and uses argv for as long as it lives, hence static
    // storage.
    static int argc = 1;
    static char name[] = "kalvex";
    static char* argv[] = {name, nullptr};
    // Kept for the whole run: widgets may be deleted as late as program exit.
    static QApplication* app = new QApplication(argc, argv);
    // The toolkit has taken the user's locale for every category; numbers go back to '.'.
    UseUserLocaleExceptNumbers();
    // If the style is not available, create returns null and the toolkit's default style stays.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new CLayerStyle(style));
    QObject::connect(app, &QApplication::focusChanged, app, &OnFocusChanged);
}

HWND CreateHandle(CWnd* wnd, QWidget* widget, WndKind kind, HWND parent, UINT id, DWORD style,
                  const std::string& text)
{
    auto record = std::make_unique<HWND__>();
    // Handles are never reused, so a stale handle never names a newer window.
    const HWND h = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(g_nextSerial) << 4);
    record->wnd = wnd;
    record->widget = widget;
    record->container = widget;
    // A parent that no longer exists is stored as null, so walks up the parents end here.
    record->parent = Peer(parent) ? parent : nullptr;
    record->kind = kind;
    record->id = id;
    record->style = style;
    record->text = text;
    record->serial = g_nextSerial++;
    Handles().emplace(h, std::move(record));
    if (HWND__* pp = Peer(parent))
        pp->children.push_back(h);
    if (wnd)
        wnd->m_hWnd = h;
    if (widget) {
        // Registered before the filter is installed, because the filter ignores objects it cannot
        // find in this table.
        Sources().insert(widget, h);
        widget->installEventFilter(Bridge());
        // Every window hears the pointer pass over it, buttons held or not, as windows do:
        // hover read-outs, previews and "widen at the first move" depend on it.
        widget->setMouseTracking(true);
    }
    return h;
}

// Makes a further object, such as a view's viewport, report to the same window. Its mouse
// positions are converted to the window's own by ClientPoint.
void AddEventSource(HWND hWnd, QObject* source)
{
    if (!source || !Peer(hWnd))
        return;
    Sources().insert(source, hWnd);
    source->installEventFilter(Bridge());
    if (source->isWidgetType())
        static_cast<QWidget*>(source)->setMouseTracking(true);
}

HWND HandleOf(const QObject* object)
{
    // Climbs the toolkit's parents until a registered object turns up, so an unregistered inner
    // widget is credited to the control around it. Null when there is none.
    for (const QObject* o = object; o; o = o->parent()) {
        if (HWND h = Sources().value(o, nullptr))
            return h;
    }
    return nullptr;
}

// Null for a null handle and for one whose window is gone, which makes it the test for a live
// window as well.
HWND__* Peer(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    auto& handles = Handles();
    auto it = handles.find(hWnd);
    return it == handles.end() ? nullptr : it->second.get();
}

QWidget* ContainerOf(HWND hWnd)
{
    HWND__* p = Peer(hWnd);
    if (!p)
        return nullptr;
    return p->container ? p->container : p->widget.data();
}

namespace {

// `ownsWidget`: false for children, whose widgets go with their parent's.
void DestroyRecord(HWND hWnd, bool ownsWidget)
{
    HWND__* p = Peer(hWnd);
    // Handlers run below may ask for the same window to be destroyed again; the flag turns that
    // second call into nothing.
    if (!p || p->destroying)
        return;
    p->destroying = true;
    CDispatchScope scope;
    // Sent while the children still exist, so a handler can still read its controls.
    if (p->wnd)
        GuardedCall([&] { p->wnd->SendMessage(WM_DESTROY); });
    // Works on a copy, because each child removes itself from p->children as it goes.
    const std::vector<HWND> children = p->children;
    for (HWND child : children)
        DestroyRecord(child, false);
    for (auto& [id, timer] : p->timers)
        delete timer.data();
    p->timers.clear();
    // The whole table is searched, as helper objects added later carry the same handle under other
    // keys.
    for (auto it = Sources().begin(); it != Sources().end();) {
        if (it.value() == hWnd)
            it = Sources().erase(it);
        else
            ++it;
    }
    if (HWND__* pp = Peer(p->parent))
        std::erase(pp->children, hWnd);
    // Ends the loop that is keeping a modal window open, so that its caller can continue.
    if (p->modalLoop)
        p->modalLoop->quit();
    if (QWidget* w = p->widget.data()) {
        w->removeEventFilter(Bridge());
        if (ownsWidget) {
            HideTopLevel(w);
            // A widget whose event is being delivered must outlive the delivery.
            if (CDispatchScope::Depth() > 1)
                w->deleteLater();
            else
                delete w;
        }
    }
    CWnd* wnd = p->wnd;
    if (p->layerWnd)
        p->layerWnd->m_hWnd = nullptr;
    if (wnd)
        wnd->m_hWnd = nullptr;
    // Taken out of the record before the erase destroys the record, so the object lives until this
    // function returns.
    std::unique_ptr<CWnd> layerWnd = std::move(p->layerWnd);
    Handles().erase(hWnd);
    // Comes last, since this is the customary place for a window object to delete itself; nothing
    // may touch wnd afterwards. Objects owned by the record are left out, as the local pointer
    // frees them.
    if (wnd && wnd != layerWnd.get())
        GuardedCall([&] { wnd->PostNcDestroy(); });
}

} // namespace

QWidget* WindowTakingTheKeysFrom(QWidget* closing)
{
    // If another window is active, closing this one does not move the keys, and null tells the
    // caller to leave the activation alone.
    if (!closing || !closing->isWindow() || QApplication::activeWindow() != closing)
        return nullptr;
    auto takesKeys = [closing](QWidget* w) {
        return w && w != closing && w->isVisible() && w->isEnabled() && !(w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    };
    // The nearest owner that is visible, enabled and willing to take the focus wins; the main
    // window is the fallback when none qualifies.
    for (QWidget* owner = closing->parentWidget(); owner; owner = owner->window()->parentWidget())
        if (takesKeys(owner->window()))
            return owner->window();
    QWidget* main = WidgetOf(AfxGetMainWnd());
    return takesKeys(main) ? main->window() : nullptr;
}

void HideTopLevel(QWidget* window)
{
    // Chosen before hiding: once hidden, the window is no longer the active one and the search
    // would give null.
    QWidget* next = WindowTakingTheKeysFrom(window);
    window->hide();
    if (next)
        next->activateWindow();
}

void DestroyHandle(HWND hWnd)
{
    DestroyRecord(hWnd, true);
}

void NotifyParent(HWND control, UINT code)
{
    HWND__* p = Peer(control);
    // suppressNotify is a count, so nested requests to keep a control quiet can overlap;
    // notifications resume when it is back at 0.
    if (!p || p->suppressNotify > 0)
        return;
    HWND__* parent = Peer(p->parent);
    if (!parent || !parent->wnd)
        return;
    CDispatchScope scope;
    const WPARAM wp = MAKEWPARAM(static_cast<WORD>(p->id), static_cast<WORD>(code));
    GuardedCall([&] { parent->wnd->SendMessage(WM_COMMAND, wp, reinterpret_cast<LPARAM>(control)); });
}

// Returns the parent's answer, or 0 when notifications are held back, no parent window object
// exists, or the handler throws. The header belongs to the caller and is passed by address, so a
// handler can write results into it.
LRESULT NotifyParent(HWND control, NMHDR& header)
{
    HWND__* p = Peer(control);
    if (!p || p->suppressNotify > 0)
        return 0;
    header.hwndFrom = control;
    header.idFrom = p->id;
    HWND__* parent = Peer(p->parent);
    if (!parent || !parent->wnd)
        return 0;
    CDispatchScope scope;
    LRESULT result = 0;
    GuardedCall([&] { result = parent->wnd->SendMessage(WM_NOTIFY, p->id, reinterpret_cast<LPARAM>(&header)); });
    return result;
}

CDispatchScope::CDispatchScope() { ++g_dispatchDepth; }
CDispatchScope::~CDispatchScope() { --g_dispatchDepth; }
int CDispatchScope::Depth() { return g_dispatchDepth; }

// Exceptions must not travel through the toolkit's event loop, so they stop here and are reported.
// Callers go on afterwards, and a result they capture by reference keeps its initial value.
void GuardedCall(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& ex) {
        DebugTrace(std::string("Unhandled exception in a message handler: ") + ex.what());
        AfxMessageBox(std::string("An unexpected error occurred:\n") + ex.what(), MB_OK | MB_ICONSTOP);
    } catch (...) {
        DebugTrace("Unhandled exception in a message handler");
        AfxMessageBox("An unexpected error occurred.", MB_OK | MB_ICONSTOP);
    }
}

HWND TopLevelOf(HWND hWnd)
{
    for (HWND h = hWnd; HWND__* p = Peer(h); h = p->parent) {
        // A child without a parent counts as its own top level. Null comes back when a handle on
        // the way no longer exists.
        if ((p->style & WS_CHILD) == 0 || !p->parent)
            return h;
    }
    return nullptr;
}

void PlaceChild(HWND hWnd, const CRect& rect)
{
    HWND__* p = Peer(hWnd);
    if (!p || !p->widget)
        return;
    QWidget* w = p->widget;
    QPoint pos(rect.left, rect.top);
    QWidget* container = ContainerOf(p->parent);
    // The rectangle is relative to the parent's container. When the widget really sits in some
    // other widget inside it, the corner is converted to that widget's coordinates.
    if (container && w->parentWidget() && w->parentWidget() != container)
        pos = w->parentWidget()->mapFrom(container, pos);
    // A rectangle with its right edge left of its left edge, say 10 to 4, gets width 0 instead of
    // -6.
    w->setGeometry(pos.x(), pos.y(), std::max(0, rect.Width()), std::max(0, rect.Height()));
}

// Called by the default processing of a message that came from a toolkit event.
bool RunToolkitDefault(HWND__* p, UINT)
{
    // Without a current event the message was sent by code, not by the toolkit, so there is
    // nothing to re-send; false tells the caller so.
    if (!p->currentEvent || p->defaultDone || !p->currentReceiver)
        return false;
    // Set before sending, so a second request for default processing during the same event does
    // nothing.
    p->defaultDone = true;
    // Kept in a local, because handling the event may destroy the window and p with it before the
    // cleanup below.
    QEvent* e = p->currentEvent;
    g_passThrough.push_back(e);
    QCoreApplication::sendEvent(p->currentReceiver, e);
    std::erase(g_passThrough, e);
    return true;
}

// Queues the message and returns at once. FALSE means there was no such window at posting time;
// TRUE does not promise delivery, since customEvent drops the message if the window goes away
// first. The toolkit's queue owns the event and deletes it.
BOOL PostTo(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND__* p = Peer(hWnd);
    if (!p)
        return FALSE;
    QCoreApplication::postEvent(Bridge(), new PostedMessage(hWnd, p->serial, message, wParam, lParam));
    return TRUE;
}

void PostCall(std::weak_ptr<bool> owner, std::function<void()> call)
{
    QCoreApplication::postEvent(Bridge(), new PostedCall(std::move(owner), std::move(call)));
}

} // namespace kxui

// Posted calls hold just a weak reference to this flag. Once it is gone with its owner, calls
// still in the queue are dropped in customEvent.
CPostedCalls::CPostedCalls() : m_alive(std::make_shared<bool>(true)) {}

CPostedCalls::~CPostedCalls() = default;

void CPostedCalls::Post(std::function<void()> call)
{
    kxui::PostCall(m_alive, std::move(call));
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return kxui::PostTo(hWnd, message, wParam, lParam);
}

BOOL IsWindow(HWND hWnd)
{
    return kxui::Peer(hWnd) ? TRUE : FALSE;
}

void AfxPumpMessages()
{
    kxui::EnsureApplication();
    // Twice: events posted while the first pass ran are delivered too.
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Processing events does not by itself carry out deletions put off with deleteLater, such
        // as those from DestroyRecord, so they are asked for explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void AfxPumpMessagesFor(int milliseconds)
{
    kxui::EnsureApplication();
    QElapsedTimer clock;
    clock.start();
    // With zero or a negative time the loop is skipped, and just the two passes at the end run.
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(milliseconds - clock.elapsed()) + 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    AfxPumpMessages();
}
