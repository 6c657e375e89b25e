// Writing a message map, in the framework's spelling:
//
//   BEGIN_MESSAGE_MAP(CMyDialog, CDialogDefault)
//       ON_BN_CLICKED(5001, OnPickFirst)
//       ON_EN_CHANGE(5022, OnChangeEntry)
//       ON_UPDATE_COMMAND_UI(1001, OnUpdateApply)
//       ON_MESSAGE(0x401, OnPathDone)
//       ON_WM_TIMER()
//   END_MESSAGE_MAP()
//
// Each entry names a member function; its signature is checked at compile time, and a
// small generated function calls it with the message's arguments unpacked.
#pragma once
#include "platform/ui/cmd_target.h"
#include "platform/ui/wnd.h"

#include <iterator>

namespace afxmap {

// Declared without a body, so naming anything but a member function in a map fails to compile. The
// specialization below matches plain signatures only: a handler declared const or noexcept doesn't
// fit it.
template <typename T>
struct MemberOf;
template <typename C, typename R, typename... A>
struct MemberOf<R (C::*)(A...)> {
    using Class = C;
};
// The class that declares the handler, which may be a base of the class whose map names it: the
// address of an inherited member has the base's type.
template <auto Fn>
using ClassOf = typename MemberOf<decltype(Fn)>::Class;
// An unchecked downcast from the common target type. It holds as long as a map is searched only
// for objects of its own class or of classes derived from it.
template <auto Fn>
ClassOf<Fn>* Self(CCmdTarget* t)
{
    return static_cast<ClassOf<Fn>*>(t);
}

// The ids run from first to last, both included, so an entry for a single id passes it twice.
// Window messages, which have no id or code to match, pass zeros.
constexpr AFX_MSGMAP_ENTRY Entry(UINT message, int code, UINT first, UINT last, AfxHandlerThunk fn)
{
    return AFX_MSGMAP_ENTRY{message, code, first, last, fn};
}

// Commands and control notifications.
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY Command(UINT id)
{
    // The handler is a template argument, so the lambda captures nothing and each handler gets a
    // function of its own. Returning true reports the command as handled.
    return Entry(WM_COMMAND, CN_COMMAND, id, id, [](CCmdTarget* t, CMsgCall&) { (Self<Fn>(t)->*Fn)(); return true; });
}
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY CommandEx(UINT id)
{
    // Here the handler's own BOOL becomes the result, where the other thunks return true whatever
    // the handler does.
    return Entry(WM_COMMAND, CN_COMMAND, id, id,
                 [](CCmdTarget* t, CMsgCall& c) { return (Self<Fn>(t)->*Fn)(c.id) != FALSE; });
}
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY CommandRange(UINT first, UINT last)
{
    // One handler serves the whole range and gets the id to tell which command was meant.
    return Entry(WM_COMMAND, CN_COMMAND, first, last,
                 [](CCmdTarget* t, CMsgCall& c) { (Self<Fn>(t)->*Fn)(c.id); return true; });
}
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY UpdateUI(UINT first, UINT last)
{
    // Update entries share WM_COMMAND and the id with the command itself; the code alone separates
    // them. The sender must put a CCmdUI in extra, since the cast can't check it.
    return Entry(WM_COMMAND, CN_UPDATE_COMMAND_UI, first, last, [](CCmdTarget* t, CMsgCall& c) {
        (Self<Fn>(t)->*Fn)(static_cast<CCmdUI*>(c.extra));
        return true;
    });
}
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY Control(UINT code, UINT id)
{
    // The handler takes no arguments, so it can't tell which control called it; a handler for
    // several controls needs the range form.
    return Entry(WM_COMMAND, static_cast<int>(code), id, id,
                 [](CCmdTarget* t, CMsgCall&) { (Self<Fn>(t)->*Fn)(); return true; });
}
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY ControlRange(UINT code, UINT first, UINT last)
{
    return Entry(WM_COMMAND, static_cast<int>(code), first, last,
                 [](CCmdTarget* t, CMsgCall& c) { (Self<Fn>(t)->*Fn)(c.id); return true; });
}
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY Notify(int code, UINT first, UINT last)
{
    // The code is an int here, unlike in the control entries, because common controls use negative
    // notification codes.
    return Entry(WM_NOTIFY, code, first, last, [](CCmdTarget* t, CMsgCall& c) {
        // Extra must point to an AFX_NOTIFY. The handler answers through pResult, and this thunk
        // leaves the call's own result alone.
        auto* n = static_cast<AFX_NOTIFY*>(c.extra);
        (Self<Fn>(t)->*Fn)(n->pNMHDR, n->pResult);
        return true;
    });
}
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY NotifyReflect(int code)
{
    // The offset message number keeps a control's own entries apart from those a parent writes for
    // its children. The id is zero because the control handles only its own notifications.
    return Entry(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, [](CCmdTarget* t, CMsgCall& c) {
        auto* n = static_cast<AFX_NOTIFY*>(c.extra);
        (Self<Fn>(t)->*Fn)(n->pNMHDR, n->pResult);
        return true;
    });
}
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY ControlReflect(UINT code)
{
    // Takes no arguments, as the handler already runs on the control that sent the notification.
    return Entry(WM_REFLECT_BASE + WM_COMMAND, static_cast<int>(code), 0, 0,
                 [](CCmdTarget* t, CMsgCall&) { (Self<Fn>(t)->*Fn)(); return true; });
}

// Window messages.
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY Message(UINT message)
{
    // Passes both parameters on unread and stores the handler's return value as the answer to the
    // sender, so this form fits program-defined messages.
    return Entry(message, 0, 0, 0, [](CCmdTarget* t, CMsgCall& c) {
        c.result = (Self<Fn>(t)->*Fn)(c.wParam, c.lParam);
        return true;
    });
}
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY Void(UINT message)
{
    // For handlers without arguments or answer; the result keeps the value it had before the call.
    return Entry(message, 0, 0, 0, [](CCmdTarget* t, CMsgCall&) { (Self<Fn>(t)->*Fn)(); return true; });
}

// The casts to short keep the sign, which matters for points left of or above the origin. For
// 0x0014FFF6 the low word 0xFFF6 becomes x = -10 and the high word y = 20; without the cast x
// would be 65526.
inline CPoint PointFrom(LPARAM lp)
{
    return {static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp))),
            static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lp)))};
}
// Turns a handle carried in a message parameter back into its window object.
inline CWnd* WndFrom(std::uintptr_t handle) { return CWnd::FromHandle(reinterpret_cast<HWND>(handle)); }

template <auto Fn>
constexpr AFX_MSGMAP_ENTRY Mouse(UINT message)
{
    // wParam holds the mouse-button and modifier-key flags, lParam the signed position.
    return Entry(message, 0, 0, 0, [](CCmdTarget* t, CMsgCall& c) {
        (Self<Fn>(t)->*Fn)(static_cast<UINT>(c.wParam), PointFrom(c.lParam));
        return true;
    });
}
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY Key(UINT message)
{
    return Entry(message, 0, 0, 0, [](CCmdTarget* t, CMsgCall& c) {
        // Made unsigned before it is split: the low word is the repeat count, the high word the
        // key flags.
        const auto lp = static_cast<std::uintptr_t>(c.lParam);
        (Self<Fn>(t)->*Fn)(static_cast<UINT>(c.wParam), LOWORD(lp), HIWORD(lp));
        return true;
    });
}
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY Focus(UINT message)
{
    // wParam names the other window of the change: the one losing focus for WM_SETFOCUS, the one
    // gaining it for WM_KILLFOCUS.
    return Entry(message, 0, 0, 0, [](CCmdTarget* t, CMsgCall& c) {
        (Self<Fn>(t)->*Fn)(WndFrom(c.wParam));
        return true;
    });
}
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY Scroll(UINT message)
{
    // The low word of wParam is the scroll code, the high word the position, and lParam the handle
    // of the scroll bar control. The position is therefore 16 bits wide, 0 to 65535.
    return Entry(message, 0, 0, 0, [](CCmdTarget* t, CMsgCall& c) {
        (Self<Fn>(t)->*Fn)(LOWORD(c.wParam), HIWORD(c.wParam), WndFrom(static_cast<std::uintptr_t>(c.lParam)));
        return true;
    });
}
template <auto Fn>
constexpr AFX_MSGMAP_ENTRY CtlColor()
{
    return Entry(WM_CTLCOLOR, 0, 0, 0, [](CCmdTarget* t, CMsgCall& c) {
        // lParam points to a struct with the device context, the control and its type; it has to
        // stay valid during the call. The brush that the handler returns travels back as the
        // result.
        auto* cc = reinterpret_cast<AFX_CTLCOLOR*>(c.lParam);
        c.result = reinterpret_cast<LRESULT>((Self<Fn>(t)->*Fn)(cc->hDC, CWnd::FromHandle(cc->hWnd), cc->nCtlType));
        return true;
    });
}

} // namespace afxmap

// Opens the body of GetThisMessageMap and its entry table, which END_MESSAGE_MAP must close. The
// ON_ macros rely on the ThisClass alias, and because they expand inside a member function they
// can name private and protected handlers. The table is a local static, built once and shared by
// all objects of the class.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                   \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }           \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                              \
    {                                                                                            \
        using ThisClass = theClass;                                                              \
        using TheBaseClass = baseClass;                                                          \
        static const AFX_MSGMAP_ENTRY kEntries[] = {

// The empty closing entry keeps the array valid for a map without entries, and the span leaves it
// out: three entries make an array of four and a span of three. The base is linked by the address
// of its function, not of its map, so no map depends on another being built first.
#define END_MESSAGE_MAP()                                                                        \
        AFX_MSGMAP_ENTRY{}};                                                                     \
        static_assert(sizeof(ThisClass) > 0, "a map of a complete class");                      \
        static const AFX_MSGMAP kMap = {&TheBaseClass::GetThisMessageMap,                        \
                                        std::span<const AFX_MSGMAP_ENTRY>(kEntries, std::size(kEntries) - 1)}; \
        return &kMap;                                                                            \
    }

// Commands.
#define ON_COMMAND(id, fn) ::afxmap::Command<&ThisClass::fn>(id),
// Like the other entry macros, this one ends in its own comma, so entries are written one after
// another without separators.
#define ON_COMMAND_EX(id, fn) ::afxmap::CommandEx<&ThisClass::fn>(id),
#define ON_COMMAND_RANGE(first, last, fn) ::afxmap::CommandRange<&ThisClass::fn>(first, last),
#define ON_UPDATE_COMMAND_UI(id, fn) ::afxmap::UpdateUI<&ThisClass::fn>(id, id),
// The handler gets just the CCmdUI, so it has to read from that which command is being updated.
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn) ::afxmap::UpdateUI<&ThisClass::fn>(first, last),

// Control notifications to the parent.
#define ON_CONTROL(code, id, fn) ::afxmap::Control<&ThisClass::fn>(code, id),
#define ON_CONTROL_RANGE(code, first, last, fn) ::afxmap::ControlRange<&ThisClass::fn>(code, first, last),
// The named forms put the id first while ON_CONTROL takes the code first, so the order is swapped
// here. The comma comes from ON_CONTROL; a second one would break the table.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
// A single id is passed as a range of one.
#define ON_NOTIFY(code, id, fn) ::afxmap::Notify<&ThisClass::fn>(code, id, id),
#define ON_NOTIFY_RANGE(code, first, last, fn) ::afxmap::Notify<&ThisClass::fn>(code, first, last),

// Notifications handed back to the control that sent them.
#define ON_CONTROL_REFLECT(code, fn) ::afxmap::ControlReflect<&ThisClass::fn>(code),
#define ON_NOTIFY_REFLECT(code, fn) ::afxmap::NotifyReflect<&ThisClass::fn>(code),

// Window messages.
#define ON_MESSAGE(message, fn) ::afxmap::Message<&ThisClass::fn>(message),
// These macros take no function name: the class, or a base it can reach, must have a handler with
// exactly the name used here.
#define ON_WM_DESTROY() ::afxmap::Void<&ThisClass::OnDestroy>(WM_DESTROY),
#define ON_WM_CLOSE() ::afxmap::Void<&ThisClass::OnClose>(WM_CLOSE),
#define ON_WM_PAINT() ::afxmap::Void<&ThisClass::OnPaint>(WM_PAINT),
// The thunk is written out because the parameter needs a cast of its own. OnCreate's return value
// becomes the result that the creating code sees.
#define ON_WM_CREATE()                                                                         \
    ::afxmap::Entry(WM_CREATE, 0, 0, 0, [](CCmdTarget* t, CMsgCall& c) {                       \
        c.result = static_cast<ThisClass*>(t)->OnCreate(reinterpret_cast<LPCREATESTRUCT>(c.lParam)); \
        return true;                                                                           \
    }),
// wParam carries a pointer to a CDC object, not the raw device context handle that Windows itself
// would send, so whoever sends this message must pass the object.
#define ON_WM_ERASEBKGND()                                                                     \
    ::afxmap::Entry(WM_ERASEBKGND, 0, 0, 0, [](CCmdTarget* t, CMsgCall& c) {                   \
        c.result = static_cast<ThisClass*>(t)->OnEraseBkgnd(reinterpret_cast<CDC*>(c.wParam)); \
        return true;                                                                           \
    }),
// Width is in the low word and height in the high word, both unsigned: 0x01E00280 gives 640 by
// 480.
#define ON_WM_SIZE()                                                                           \
    ::afxmap::Entry(WM_SIZE, 0, 0, 0, [](CCmdTarget* t, CMsgCall& c) {                         \
        const auto lp = static_cast<std::uintptr_t>(c.lParam);                                 \
        static_cast<ThisClass*>(t)->OnSize(static_cast<UINT>(c.wParam), LOWORD(lp), HIWORD(lp)); \
        return true;                                                                           \
    }),
// wParam is the timer's id, so one OnTimer serves all timers of a window.
#define ON_WM_TIMER()                                                                          \
    ::afxmap::Entry(WM_TIMER, 0, 0, 0, [](CCmdTarget* t, CMsgCall& c) {                        \
        static_cast<ThisClass*>(t)->OnTimer(static_cast<UINT_PTR>(c.wParam));                  \
        return true;                                                                           \
    }),
#define ON_WM_GETDLGCODE()                                                                     \
    ::afxmap::Entry(WM_GETDLGCODE, 0, 0, 0, [](CCmdTarget* t, CMsgCall& c) {                   \
        c.result = static_cast<ThisClass*>(t)->OnGetDlgCode();                                 \
        return true;                                                                           \
    }),
// wParam carries a CMenu pointer rather than a menu handle. The low word of lParam is the popup's
// position in its parent, the high word the system-menu flag.
#define ON_WM_INITMENUPOPUP()                                                                  \
    ::afxmap::Entry(WM_INITMENUPOPUP, 0, 0, 0, [](CCmdTarget* t, CMsgCall& c) {                \
        static_cast<ThisClass*>(t)->OnInitMenuPopup(reinterpret_cast<CMenu*>(c.wParam),        \
                                                    LOWORD(static_cast<std::uintptr_t>(c.lParam)), \
                                                    HIWORD(static_cast<std::uintptr_t>(c.lParam))); \
        return true;                                                                           \
    }),
// The signed point matters here: by Windows convention a menu opened from the keyboard sends -1,
// -1, which unsigned words would turn into 65535, 65535.
#define ON_WM_CONTEXTMENU()                                                                    \
    ::afxmap::Entry(WM_CONTEXTMENU, 0, 0, 0, [](CCmdTarget* t, CMsgCall& c) {                  \
        static_cast<ThisClass*>(t)->OnContextMenu(::afxmap::WndFrom(c.wParam), ::afxmap::PointFrom(c.lParam)); \
        return true;                                                                           \
    }),
#define ON_WM_CTLCOLOR() ::afxmap::CtlColor<&ThisClass::OnCtlColor>(),
// Both directions share one thunk; only the message number and the handler differ.
#define ON_WM_HSCROLL() ::afxmap::Scroll<&ThisClass::OnHScroll>(WM_HSCROLL),
#define ON_WM_VSCROLL() ::afxmap::Scroll<&ThisClass::OnVScroll>(WM_VSCROLL),
#define ON_WM_SETFOCUS() ::afxmap::Focus<&ThisClass::OnSetFocus>(WM_SETFOCUS),
#define ON_WM_KILLFOCUS() ::afxmap::Focus<&ThisClass::OnKillFocus>(WM_KILLFOCUS),
#define ON_WM_CHAR() ::afxmap::Key<&ThisClass::OnChar>(WM_CHAR),
#define ON_WM_KEYDOWN() ::afxmap::Key<&ThisClass::OnKeyDown>(WM_KEYDOWN),
#define ON_WM_KEYUP() ::afxmap::Key<&ThisClass::OnKeyUp>(WM_KEYUP),
#define ON_WM_LBUTTONDOWN() ::afxmap::Mouse<&ThisClass::OnLButtonDown>(WM_LBUTTONDOWN),
#define ON_WM_LBUTTONUP() ::afxmap::Mouse<&ThisClass::OnLButtonUp>(WM_LBUTTONUP),
#define ON_WM_LBUTTONDBLCLK() ::afxmap::Mouse<&ThisClass::OnLButtonDblClk>(WM_LBUTTONDBLCLK),
#define ON_WM_RBUTTONDOWN() ::afxmap::Mouse<&ThisClass::OnRButtonDown>(WM_RBUTTONDOWN),
#define ON_WM_MBUTTONDOWN() ::afxmap::Mouse<&ThisClass::OnMButtonDown>(WM_MBUTTONDOWN),
#define ON_WM_RBUTTONUP() ::afxmap::Mouse<&ThisClass::OnRButtonUp>(WM_RBUTTONUP),
#define ON_WM_MOUSEMOVE() ::afxmap::Mouse<&ThisClass::OnMouseMove>(WM_MOUSEMOVE),
