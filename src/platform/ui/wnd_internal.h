// Inside the window layer only: what a window handle stands for (the toolkit widget and
// the window's bookkeeping), the bridge from toolkit events to messages, and text and
// colour conversions at the toolkit's edge. No other area includes this header.
#pragma once
#include "platform/ui/wnd.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dlg {
struct Item;
}
class CControlBar;
class QButtonGroup;
class QEvent;
class QEventLoop;
class QPainter;
class QTimer;

enum class WndKind {
    Window, Dialog, Frame, Static, Picture, Edit, Button, Check, Radio, GroupBox, Combo, ListBox,
    ListCtrl, TreeCtrl, Slider, Spin, Progress, ToolTip, StatusBar, ToolBar, PropertySheet, TabCtrl,
};

/// Default processing of control messages sent with SendMessage (LVM_... and the like).
using ControlProc = LRESULT (*)(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

/// A live window, found by its handle (a number never reused; never dereference a handle,
/// look it up with Peer).
struct HWND__ {
    CWnd* wnd = nullptr;                 // receives the messages
    std::unique_ptr<CWnd> layerWnd;      // the layer's own object for a template control
    QPointer<QWidget> widget;
    QWidget* container = nullptr;        // where children's widgets go (a frame's client area)
    HWND parent = nullptr;               // the parent in window terms (not the toolkit's)
    std::vector<HWND> children;          // in creation order, which is the tab order
    WndKind kind = WndKind::Window;
    UINT id = 0;
    DWORD style = 0;
    std::string text;                    // statics and buttons: the text with its '&' marks
    std::uint64_t serial = 0;
    std::map<UINT_PTR, QPointer<QTimer>> timers;
    ControlProc proc = nullptr;
    QButtonGroup* radioGroup = nullptr;  // radios: the group that makes them exclusive
    int suppressNotify = 0;              // >0 while the layer itself changes the control
    // Dispatch of a toolkit event as a message.
    QEvent* currentEvent = nullptr;
    UINT eventMessage = 0;               // the message the event became
    bool eventClaimed = false;           // its WindowProc call has started
    QObject* currentReceiver = nullptr;
    bool defaultDone = false;
    QPainter* painter = nullptr;         // during WM_PAINT and owner drawing
    HBITMAP bitmap = nullptr;            // statics and buttons showing a picture
    std::unique_ptr<QImage> overlay;     // what CClientDC drew, shown until invalidated
    QPointer<QWidget> overlayWidget;     // shows the overlay over a control's own drawing
    // Modal dialogs.
    QEventLoop* modalLoop = nullptr;
    bool placed = false;                 // a top-level window moved by its owner: not centred when it opens
    bool destroying = false;
};

namespace kxui {

// Text and colour at the toolkit's edge.
QString ToQt(const std::string& cp1252);
std::string FromQt(const QString& text);
/// Texts with '&' mnemonics: "&&" is a literal ampersand.
QString MnemonicToQt(const std::string& cp1252);
QString StripMnemonic(const std::string& cp1252);
QColor ToQColor(COLORREF c);
COLORREF FromQColor(const QColor& c);

/// Creates the application object on first use (offscreen when there is no display).
void EnsureApplication();

/// Registers a window record for a widget and attaches `wnd`; installs the event bridge.
HWND CreateHandle(CWnd* wnd, QWidget* widget, WndKind kind, HWND parent, UINT id, DWORD style,
                  const std::string& text);
/// Also routes the events of a helper widget (a view's viewport) to the window.
void AddEventSource(HWND hWnd, QObject* source);
/// The window whose widget or helper widget this is; null for foreign widgets.
HWND HandleOf(const QObject* object);
/// The live record, or null when the handle is stale.
HWND__* Peer(HWND hWnd);
inline HWND__* Peer(const CWnd* wnd) { return wnd ? Peer(wnd->m_hWnd) : nullptr; }
inline QWidget* WidgetOf(const CWnd* wnd)
{
    HWND__* p = Peer(wnd);
    return p ? p->widget.data() : nullptr;
}
template <typename W>
W* WidgetAs(const CWnd* wnd)
{
    return qobject_cast<W*>(WidgetOf(wnd));
}
/// The widget under which children of this window are placed.
QWidget* ContainerOf(HWND hWnd);
/// Destroys the window record and its widget (children first).
void DestroyHandle(HWND hWnd);

/// Hides a top-level window. When it had the keys, its owner takes them, or else the main
/// window, as the system does: a key pressed next is never lost to a window gone away.
void HideTopLevel(QWidget* window);
/// The window that takes the keys when `closing`, the active window, goes away; none when
/// `closing` is not the active window.
QWidget* WindowTakingTheKeysFrom(QWidget* closing);

/// Sends a WM_COMMAND notification from a control to its parent.
void NotifyParent(HWND control, UINT code);
/// Sends a WM_NOTIFY from a control to its parent; returns the parent's answer.
LRESULT NotifyParent(HWND control, NMHDR& header);

/// Counts nested deliveries of toolkit events into the layer; widgets are deleted later
/// while one is in progress.
class CDispatchScope {
public:
    CDispatchScope();
    ~CDispatchScope();
    static int Depth();
};

/// Runs a handler called from the toolkit: exceptions stop here, are traced and shown.
void GuardedCall(const std::function<void()>& fn);

/// Creates the toolkit widget of a control kind with its style and text, and connects its
/// notifications; the caller registers it with CreateHandle.
QWidget* CreateControlWidget(WndKind kind, DWORD style, const std::string& text, QWidget* parent);
void ConnectControl(HWND hWnd);
/// Painting hooks of controls whose look the program decides (owner-drawn buttons,
/// WM_CTLCOLOR); true when the paint event is used up.
bool PaintControl(HWND hWnd, QWidget* widget);

/// The widgets of the larger controls, made by their own files.
QWidget* CreateListBoxWidget(DWORD style, QWidget* parent);
QWidget* CreateListCtrlWidget(DWORD style, QWidget* parent);
void ConnectListCtrl(HWND hWnd);
QWidget* CreateTreeCtrlWidget(DWORD style, QWidget* parent);
void ConnectTreeCtrl(HWND hWnd);
QWidget* CreateSpinWidget(DWORD style, QWidget* parent);
QWidget* CreateTabCtrlWidget(QWidget* parent);
void ConnectTabCtrl(HWND hWnd);
void ConnectSpin(HWND hWnd);
/// The default CWnd-derived object for a kind of control.
std::unique_ptr<CWnd> MakeLayerObject(WndKind kind);

/// Creates the window of `wnd`: PreCreateWindow, the widget, WM_CREATE; false when any fails.
BOOL CreateWindowFor(CWnd* wnd, WndKind kind, const std::string& text, DWORD style, const CRect& rect,
                     CWnd* parent, UINT id);

/// Registers a control bar's widget under its parent: in a frame's bar areas, or along
/// the top or bottom edge of any other window.
BOOL CreateControlBar(::CControlBar* bar, QWidget* widget, WndKind kind, CWnd* parent, DWORD style, UINT id);

/// A widget whose painting is its window object's WM_PAINT.
QWidget* CreatePaintedWidget(QWidget* parent);
/// Lays out a template's controls in a dialog's widget and registers each control.
void BuildDialogControls(HWND dialog, const dlg::Item& body);

/// Places a child widget at a rectangle in its window parent's client coordinates.
void PlaceChild(HWND hWnd, const CRect& rect);

/// Runs the toolkit's own processing of the event being dispatched as a message, once;
/// false when the message did not come from a toolkit event.
bool RunToolkitDefault(HWND__* peer, UINT message);
/// Queues a message for a live window.
BOOL PostTo(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

/// The keyboard modifiers of the input being handled (or the toolkit's current ones).
Qt::KeyboardModifiers CurrentModifiers();

/// Enter and Escape in a dialog or sheet: the focused push button or the default command,
/// and Cancel. True when the key was used.
bool HandleDialogKeys(CWnd* dialog, MSG* msg, UINT defaultId);

/// The text of the tool tip this layer shows now; empty when none.
std::string ShownToolTipText();

/// The top-level window (dialog, sheet or frame) of a handle.
HWND TopLevelOf(HWND hWnd);

} // namespace kxui
