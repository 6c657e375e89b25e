// The framework's numbers that the system's code uses by name: window messages and
// notification codes, window and control styles, dialog answers, message-box flags,
// show commands and virtual keys. The values are the framework's own, so message numbers
// such as the posted user messages 0x401... keep their meaning.
#pragma once
#include "platform/ui/win_types.h"

// Window messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
// The list is not strictly in numeric order: 0x007D stands before 0x0018 here. Search for the
// value, not the position, before adding a message.
inline constexpr UINT WM_STYLECHANGED = 0x007D;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_CTLCOLOR = 0x0019;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_DRAWITEM = 0x002B;
// The lParam leads to an NMHDR, whose code tells which event it is. Sent back to the control with
// WM_REFLECT_BASE added, 0x004E becomes 0xBC4E.
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_INITDIALOG = 0x0110;
// The low word of wParam is the command or control id and the high word the notification code. An
// EN_CHANGE from control 5 arrives as 0x03000005.
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
// Specific to static controls, while WM_CTLCOLOR is one message that tells the kinds apart by a
// CTLCOLOR_ number.
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
// Numbers from here up to WM_APP are private to the window that receives them, so two kinds of
// window may give the same number different meanings.
inline constexpr UINT WM_USER = 0x0400;
// WM_REFLECT_BASE lies 0x3C00 above this, so an application message WM_APP + n has to keep n below
// 0x3C00 to stay clear of reflected messages.
inline constexpr UINT WM_APP = 0x8000;
/// Added to a notification the parent passes back to the control that sent it.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

// Control messages that the controls send to themselves, so a derived control can map them.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
// Equal to 0x0401, which is also an ordinary user message number, so it means this only when sent
// to a dialog.
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_CLICK = 0x00F5;
// The list control's messages are decimal offsets from this base: LVM_SETTEXTCOLOR is 0x1000 + 36,
// or 0x1024.
inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
inline constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
inline constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
inline constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;

// Command notification codes (WM_COMMAND, high word of wParam).
inline constexpr UINT BN_CLICKED = 0;
// These codes are unique only within one kind of control. The number 5 is also CBN_EDITCHANGE and
// LBN_KILLFOCUS, so a handler must know which control sent it.
inline constexpr UINT BN_DOUBLECLICKED = 5;
inline constexpr UINT BN_SETFOCUS = 6;
inline constexpr UINT BN_KILLFOCUS = 7;
inline constexpr UINT STN_CLICKED = 0;
inline constexpr UINT STN_DBLCLK = 1;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT EN_UPDATE = 0x0400;
inline constexpr UINT EN_MAXTEXT = 0x0501;
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_DBLCLK = 2;
inline constexpr UINT CBN_SETFOCUS = 3;
inline constexpr UINT CBN_KILLFOCUS = 4;
inline constexpr UINT CBN_EDITCHANGE = 5;
inline constexpr UINT CBN_EDITUPDATE = 6;
inline constexpr UINT CBN_DROPDOWN = 7;
inline constexpr UINT CBN_CLOSEUP = 8;
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;
// One higher than the combo box's focus codes: 4 is focus gained for a list box but focus lost for
// a combo box.
inline constexpr UINT LBN_SETFOCUS = 4;
inline constexpr UINT LBN_KILLFOCUS = 5;

// WM_NOTIFY codes (negative numbers, as the framework's).
inline constexpr int NM_CLICK = -2;
// The NM_ codes are shared by several kinds of control. The LVN_, TVN_, TCN_ and UDN_ codes each
// keep to a numeric range of their own, so those do not collide.
inline constexpr int NM_DBLCLK = -3;
inline constexpr int NM_RETURN = -4;
inline constexpr int NM_RCLICK = -5;
inline constexpr int NM_SETFOCUS = -7;
inline constexpr int NM_KILLFOCUS = -8;
inline constexpr int LVN_ITEMCHANGED = -101;
inline constexpr int LVN_DELETEITEM = -103;
inline constexpr int LVN_DELETEALLITEMS = -104;
inline constexpr int LVN_COLUMNCLICK = -108;
inline constexpr int LVN_BEGINDRAG = -109;
inline constexpr int LVN_GETDISPINFO = -150;
inline constexpr int LVN_KEYDOWN = -155;
// The tree's codes continue in tree_ctrl.h, where TVN_ITEMCHANGED takes -495, so check there
// before adding one.
inline constexpr int TVN_SELCHANGED = -402;
inline constexpr int TVN_ITEMEXPANDED = -406;
inline constexpr int TVN_DELETEITEM = -409;
inline constexpr int UDN_DELTAPOS = -722;
inline constexpr int TCN_SELCHANGE = -551;
inline constexpr int TCN_SELCHANGING = -552;

// Scroll and slider codes of WM_HSCROLL and WM_VSCROLL.
inline constexpr UINT SB_LINEUP = 0;
// Up and down also serve for left and right on a horizontal bar, where up means towards the
// minimum.
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGEDOWN = 3;
inline constexpr UINT SB_THUMBPOSITION = 4;
// Sent repeatedly while the thumb is being dragged, whereas SB_THUMBPOSITION gives the place where
// it was let go.
inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_TOP = 6;
inline constexpr UINT SB_BOTTOM = 7;
inline constexpr UINT SB_ENDSCROLL = 8;
inline constexpr UINT TB_LINEUP = 0;
// The TB_ codes equal the SB_ codes one by one from 0 to 8, so sliders and scroll bars can share
// the handling of WM_HSCROLL and WM_VSCROLL.
inline constexpr UINT TB_LINEDOWN = 1;
inline constexpr UINT TB_PAGEUP = 2;
inline constexpr UINT TB_PAGEDOWN = 3;
inline constexpr UINT TB_THUMBPOSITION = 4;
inline constexpr UINT TB_THUMBTRACK = 5;
inline constexpr UINT TB_TOP = 6;
inline constexpr UINT TB_BOTTOM = 7;
inline constexpr UINT TB_ENDTRACK = 8;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0;
// WS_OVERLAPPED is 0 and cannot be tested as a bit; a window is overlapped when neither this bit
// nor WS_CHILD is set.
inline constexpr DWORD WS_POPUP = 0x80000000u;
inline constexpr DWORD WS_CHILD = 0x40000000u;
inline constexpr DWORD WS_VISIBLE = 0x10000000u;
inline constexpr DWORD WS_DISABLED = 0x08000000u;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;
// This is WS_BORDER and WS_DLGFRAME together. A plain border already makes `style & WS_CAPTION`
// nonzero, so a test for a caption has to compare with the full value.
inline constexpr DWORD WS_CAPTION = 0x00C00000u;
inline constexpr DWORD WS_BORDER = 0x00800000u;
inline constexpr DWORD WS_DLGFRAME = 0x00400000u;
inline constexpr DWORD WS_VSCROLL = 0x00200000u;
inline constexpr DWORD WS_HSCROLL = 0x00100000u;
inline constexpr DWORD WS_SYSMENU = 0x00080000u;
inline constexpr DWORD WS_THICKFRAME = 0x00040000u;
inline constexpr DWORD WS_GROUP = 0x00020000u;
inline constexpr DWORD WS_TABSTOP = 0x00010000u;
// The same bit as WS_GROUP, just as WS_MAXIMIZEBOX is the same bit as WS_TABSTOP. The box meaning
// applies to framed top-level windows, the other to controls in a dialog.
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;
// The sum of WS_CAPTION, WS_SYSMENU, WS_THICKFRAME and the two box styles: 0xC00000 + 0x80000 +
// 0x40000 + 0x20000 + 0x10000.
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000u;
// The low 16 bits of a style belong to the window's class. The value 0x80 is also SS_NOPREFIX,
// BS_BITMAP and ES_AUTOHSCROLL, so it can be read only when the class is known.
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_CENTER = 0x0800;

// Control styles.
inline constexpr DWORD SS_LEFT = 0x0;
inline constexpr DWORD SS_CENTER = 0x1;
inline constexpr DWORD SS_RIGHT = 0x2;
/// Left-aligned text kept on one line.
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0xC;
inline constexpr DWORD SS_BITMAP = 0xE;
// The types under this mask are numbers, not flags. SS_BITMAP, 0xE, contains the bit of SS_RIGHT,
// so mask first and then compare for equality.
inline constexpr DWORD SS_TYPEMASK = 0x1F;
inline constexpr DWORD SS_NOPREFIX = 0x80;
inline constexpr DWORD SS_NOTIFY = 0x100;
inline constexpr DWORD SS_SUNKEN = 0x1000;
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_RADIOBUTTON = 0x4;
inline constexpr DWORD BS_3STATE = 0x5;
inline constexpr DWORD BS_AUTO3STATE = 0x6;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_OWNERDRAW = 0xB;
// Button types are numbers in the low four bits. A style of 0x2003 gives 0x3 after masking, an
// automatic check box, and 0x2000 remains as BS_MULTILINE.
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr DWORD BS_BITMAP = 0x80;
inline constexpr DWORD BS_MULTILINE = 0x2000;
inline constexpr DWORD ES_LEFT = 0x0;
// Left alignment is 0, so it is the absence of this bit and ES_RIGHT. The remaining edit styles
// are single bits that can be combined.
inline constexpr DWORD ES_CENTER = 0x1;
inline constexpr DWORD ES_RIGHT = 0x2;
inline constexpr DWORD ES_MULTILINE = 0x4;
inline constexpr DWORD ES_UPPERCASE = 0x8;
inline constexpr DWORD ES_PASSWORD = 0x20;
inline constexpr DWORD ES_AUTOVSCROLL = 0x40;
inline constexpr DWORD ES_AUTOHSCROLL = 0x80;
inline constexpr DWORD ES_READONLY = 0x800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr DWORD CBS_SIMPLE = 0x1;
inline constexpr DWORD CBS_DROPDOWN = 0x2;
// Has both the CBS_SIMPLE and CBS_DROPDOWN bits, so testing either bit alone also matches this
// type; compare the low two bits as a number.
inline constexpr DWORD CBS_DROPDOWNLIST = 0x3;
inline constexpr DWORD CBS_SORT = 0x100;
inline constexpr DWORD LBS_NOTIFY = 0x1;
inline constexpr DWORD LBS_SORT = 0x2;
inline constexpr DWORD LBS_MULTIPLESEL = 0x8;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x100;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x800;
inline constexpr DWORD LVS_ICON = 0x0;
inline constexpr DWORD LVS_REPORT = 0x1;
inline constexpr DWORD LVS_SMALLICON = 0x2;
inline constexpr DWORD LVS_LIST = 0x3;
// The four views are the numbers 0 to 3. LVS_LIST contains the LVS_REPORT bit, so a report view is
// recognised by masking and comparing.
inline constexpr DWORD LVS_TYPEMASK = 0x3;
inline constexpr DWORD LVS_SINGLESEL = 0x4;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x8;
inline constexpr DWORD LVS_SORTASCENDING = 0x10;
inline constexpr DWORD LVS_SORTDESCENDING = 0x20;
inline constexpr DWORD LVS_OWNERDRAWFIXED = 0x400;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;
inline constexpr DWORD TVS_HASBUTTONS = 0x1;
inline constexpr DWORD TVS_HASLINES = 0x2;
// CreateTreeCtrlWidget reads this one and TVS_CHECKBOXES, which is 0x100 and defined in
// tree_ctrl.h; a new tree style must avoid that bit too.
inline constexpr DWORD TVS_LINESATROOT = 0x4;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x20;
inline constexpr DWORD TBS_HORZ = 0x0;
inline constexpr DWORD TBS_AUTOTICKS = 0x1;
// TBS_HORZ is 0, so the direction is found by testing this bit.
inline constexpr DWORD TBS_VERT = 0x2;
inline constexpr DWORD TBS_NOTICKS = 0x10;
inline constexpr DWORD UDS_WRAP = 0x1;
inline constexpr DWORD UDS_SETBUDDYINT = 0x2;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x4;
inline constexpr DWORD UDS_AUTOBUDDY = 0x10;
inline constexpr DWORD UDS_ARROWKEYS = 0x20;
inline constexpr DWORD UDS_HORZ = 0x40;
inline constexpr DWORD PBS_SMOOTH = 0x1;
inline constexpr DWORD PBS_VERTICAL = 0x4;

// Dialog answers and command ids the framework reserves.
inline constexpr UINT IDOK = 1;
// The ids serve both as button ids and as the answer a dialog returns, so a button with one of
// these numbers takes on that meaning.
inline constexpr UINT IDCANCEL = 2;
inline constexpr UINT IDABORT = 3;
inline constexpr UINT IDRETRY = 4;
inline constexpr UINT IDIGNORE = 5;
inline constexpr UINT IDYES = 6;
inline constexpr UINT IDNO = 7;
inline constexpr UINT IDCLOSE = 8;
inline constexpr UINT IDHELP = 9;
// The 16-bit form of -1, shared by controls nobody needs to look up, so it does not identify a
// single control.
inline constexpr UINT IDC_STATIC = 0xFFFF;
// Zero marks a separator and so cannot serve as the id of a real command.
inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_APPLY_NOW = 0x3021;
inline constexpr UINT ID_WIZBACK = 0x3023;
inline constexpr UINT ID_WIZNEXT = 0x3024;
inline constexpr UINT ID_WIZFINISH = 0x3025;
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;

// Message boxes.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
// Buttons, icon and default button each take one hexadecimal digit of the flags. MB_YESNO with
// MB_ICONQUESTION and MB_DEFBUTTON2 is 0x124, which the three masks split into 0x4, 0x20 and
// 0x100.
inline constexpr UINT MB_TYPEMASK = 0xF;
inline constexpr UINT MB_ICONHAND = 0x10;
// Several icon names share a value: HAND, STOP and ERROR are all 0x10, so only one of them can be
// a case label in the same switch.
inline constexpr UINT MB_ICONSTOP = 0x10;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
// Equals the hand and question values combined, so an icon must be masked with MB_ICONMASK and
// compared, not tested by bit.
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr UINT MB_DEFBUTTON1 = 0x0;
// MB_DEFBUTTON1 is 0, so without a default-button flag the first button is the default.
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFMASK = 0xF00;
inline constexpr UINT MB_APPLMODAL = 0x0;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
// Show commands are plain numbers, not flags: 3 is not a combination of 1 and 2.
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
// Like SW_SHOWNOACTIVATE, shows the window without activating it, but keeps its current size and
// position.
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// Virtual keys (letters and digits are their upper-case ASCII codes).
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
// The Alt key; it has nothing to do with the WM_ menu messages.
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
// Key codes are not characters: 0x2E is also the ASCII full stop. Compare VK_ values with the
// wParam of WM_KEYDOWN, not with that of WM_CHAR.
inline constexpr UINT VK_DELETE = 0x2E;
// The ten keypad digits follow one another from 0x60 to 0x69, so subtracting this value gives the
// digit: 0x67 is 7.
inline constexpr UINT VK_NUMPAD0 = 0x60;
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
inline constexpr UINT VK_F1 = 0x70;
// Each function key builds on the one before, which makes F12 equal to 0x7B. A change to one value
// would shift all that follow it.
inline constexpr UINT VK_F2 = VK_F1 + 1;
inline constexpr UINT VK_F3 = VK_F2 + 1;
inline constexpr UINT VK_F4 = VK_F3 + 1;
inline constexpr UINT VK_F5 = VK_F4 + 1;
inline constexpr UINT VK_F6 = VK_F5 + 1;
inline constexpr UINT VK_F7 = VK_F6 + 1;
inline constexpr UINT VK_F8 = VK_F7 + 1;
inline constexpr UINT VK_F9 = VK_F8 + 1;
inline constexpr UINT VK_F10 = VK_F9 + 1;
inline constexpr UINT VK_F11 = VK_F10 + 1;
inline constexpr UINT VK_F12 = VK_F11 + 1;
inline constexpr UINT VK_NUMLOCK = 0x90;
inline constexpr UINT VK_SCROLL = 0x91;

// Mouse-key flags of mouse messages.
inline constexpr UINT MK_LBUTTON = 0x1;
inline constexpr UINT MK_RBUTTON = 0x2;
inline constexpr UINT MK_SHIFT = 0x4;
// The flags are combined in one value: the left button with Control held is 0x1 + 0x8 = 0x9.
inline constexpr UINT MK_CONTROL = 0x8;
inline constexpr UINT MK_MBUTTON = 0x10;

// WM_GETDLGCODE answers.
inline constexpr UINT DLGC_WANTARROWS = 0x1;
inline constexpr UINT DLGC_WANTTAB = 0x2;
// The answers are bits, so a control can ask for arrows and Tab together with 0x3. This one claims
// all keyboard input.
inline constexpr UINT DLGC_WANTALLKEYS = 0x4;
inline constexpr UINT DLGC_HASSETSEL = 0x8;
inline constexpr UINT DLGC_DEFPUSHBUTTON = 0x10;
inline constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x20;
inline constexpr UINT DLGC_RADIOBUTTON = 0x40;
inline constexpr UINT DLGC_WANTCHARS = 0x80;
inline constexpr UINT DLGC_STATIC = 0x100;
inline constexpr UINT DLGC_BUTTON = 0x2000;

// Owner drawing.
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;
inline constexpr UINT ODT_LISTVIEW = 102;
inline constexpr UINT ODA_DRAWENTIRE = 0x1;
// The ODA_ bits belong in itemAction and the ODS_ bits in itemState. They overlap, as 0x2 is both
// ODA_SELECT and ODS_GRAYED, so testing the wrong field gives a plausible but wrong result.
inline constexpr UINT ODA_SELECT = 0x2;
inline constexpr UINT ODA_FOCUS = 0x4;
inline constexpr UINT ODS_SELECTED = 0x1;
inline constexpr UINT ODS_GRAYED = 0x2;
inline constexpr UINT ODS_DISABLED = 0x4;
inline constexpr UINT ODS_CHECKED = 0x8;
inline constexpr UINT ODS_FOCUS = 0x10;

// Button states and list errors.
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;
// The three check values are the numbers 0 to 2, while this and BST_FOCUS are bits added to them.
// A checked button held down reads 5, and `& 3` gives back 1.
inline constexpr int BST_PUSHED = 4;
inline constexpr int BST_FOCUS = 8;
inline constexpr int CB_ERR = -1;
// Both errors are negative because 0 is a valid index, so a test for less than zero catches
// either.
inline constexpr int CB_ERRSPACE = -2;
inline constexpr int LB_ERR = -1;
inline constexpr int LB_ERRSPACE = -2;

// Kinds of WM_CTLCOLOR.
inline constexpr UINT CTLCOLOR_MSGBOX = 0;
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_BTN = 3;
inline constexpr UINT CTLCOLOR_DLG = 4;
inline constexpr UINT CTLCOLOR_SCROLLBAR = 5;
inline constexpr UINT CTLCOLOR_STATIC = 6;

// Command codes of the command routing: a command, or a request to update its interface.
inline constexpr int CN_COMMAND = 0;
// Negative, so it cannot be mistaken for a control's notification code. CN_COMMAND is 0, the same
// number as BN_CLICKED.
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// WM_SIZE kinds.
inline constexpr UINT SIZE_RESTORED = 0;
inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr UINT SIZE_MAXIMIZED = 2;

/// The header every WM_NOTIFY carries.
struct NMHDR {
    // The tree control sets only the code before it calls NotifyParent and leaves this and idFrom
    // at their defaults.
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    // Tells the receiver which structure it has. NMTREEVIEW, for example, has this header as its
    // first member, and that place must be kept for a cast from the header to work.
    int code = 0;
};

/// What an owner-drawn control is asked to draw.
struct DRAWITEMSTRUCT {
    // One of the ODT_ numbers, to be compared for equality.
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    // A set of ODS_ bits, several of which can be on at once, such as 0x11 for selected with
    // focus.
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    CRect rcItem;
    DWORD_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

/// A message as the pre-translation hooks see it.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    // The meaning of wParam and lParam depends on the message: a key code for WM_KEYDOWN, an id
    // and a code for WM_COMMAND.
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    CPoint pt;
};
