// The small value types the window layer speaks in: integers of the framework's widths,
// points, sizes and rectangles in pixels, colours as 0x00BBGGRR, and opaque handles.
#pragma once
#include <algorithm>
#include <cstdint>

using BOOL = int;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;

// Bits 0 to 15 of the value. 0x00050064 splits into a low word of 0x0064 and, with HIWORD, a high
// word of 0x0005; where the value has 64 bits, both ignore the upper half.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The high word is widened to DWORD before the shift; as a WORD it would be promoted to signed
// int, and 0x8000 would be shifted into the sign bit.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return MAKELONG(lo, hi); }
// The joined value is unsigned and 32 bits wide, so where LPARAM has 64 bits a high word of 0x8000
// or more still gives a positive number.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }

// Red sits in the lowest byte: RGB(255, 128, 0) is 0x000080FF. Each channel is cut to 8 bits, so
// 256 becomes 0 instead of spilling into its neighbour, and the top byte stays 0.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// The channel readers ignore the top byte, so CLR_NONE reads as 255, 255, 255. Compare a colour
// with the special values before splitting it.
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }
/// The "no colour set" value of list colours and the like.
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;
// Its top byte is set, which RGB does not produce, so it cannot be mistaken for black although its
// three channels are 0.
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

// Handles: opaque pointers that identify live objects of the layer.
struct HWND__;
using HWND = HWND__*;
// An HDC is a plain pointer to the device context object, so no lookup lies between the two.
class CDC;
using HDC = CDC*;
// The drawing object handles below are one and the same pointer type: the compiler accepts a pen
// where a brush is wanted, and overloads cannot tell them apart.
struct CGdiData;
using HGDIOBJ = CGdiData*;
using HBRUSH = CGdiData*;
using HPEN = CGdiData*;
using HFONT = CGdiData*;
using HBITMAP = CGdiData*;
using HPALETTE = CGdiData*;
using HICON = CGdiData*;
// Unlike the drawing objects, these handles point to distinct types, so mixing them up does not
// compile.
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
struct HMENU__;
using HMENU = HMENU__*;
struct HACCEL__;
using HACCEL = HACCEL__*;
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;
struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;

struct CSize {
    int cx = 0;
    int cy = 0;
    constexpr CSize() = default;
    constexpr CSize(int x, int y) : cx(x), cy(y) {}
    friend constexpr bool operator==(CSize a, CSize b) { return a.cx == b.cx && a.cy == b.cy; }
};

struct CPoint {
    int x = 0;
    int y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : x(px), y(py) {}
    void Offset(int dx, int dy) { x += dx; y += dy; }
    friend constexpr bool operator==(CPoint a, CPoint b) { return a.x == b.x && a.y == b.y; }
};

/// A rectangle with exclusive right and bottom edges, as the framework's.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // The exclusive edges are origin plus size: point (10, 20) with size 30 x 40 gives 10, 20, 40,
    // 60, and Width() returns 30 again.
    constexpr CRect(CPoint topLeft, CSize size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}

    // Negative when the edges are swapped; nothing here puts them in order.
    [[nodiscard]] constexpr int Width() const { return right - left; }
    [[nodiscard]] constexpr int Height() const { return bottom - top; }
    [[nodiscard]] constexpr CSize Size() const { return {Width(), Height()}; }
    [[nodiscard]] constexpr CPoint TopLeft() const { return {left, top}; }
    [[nodiscard]] constexpr CPoint BottomRight() const { return {right, bottom}; }
    // The division rounds toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    [[nodiscard]] constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // A rectangle with swapped edges counts as empty too, not just one of zero width or height.
    [[nodiscard]] constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // With left 0 and right 10, x = 0 is inside and x = 10 is not, so two rectangles sharing an
    // edge do not both claim a point on it.
    [[nodiscard]] constexpr bool PtInRect(CPoint p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    // Moves both opposite edges, so the width shrinks by twice dx: 0 to 10 deflated by 3 is 3 to
    // 7. There is no clamp; deflating by 6 gives 6 to 4, which IsRectEmpty reports as empty.
    void DeflateRect(int dx, int dy) { left += dx; right -= dx; top += dy; bottom -= dy; }
    void InflateRect(int dx, int dy) { DeflateRect(-dx, -dy); }
    /// The overlap of two rectangles; empty (all zero) when they do not overlap.
    BOOL IntersectRect(const CRect& a, const CRect& b)
    {
        *this = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
        // Rectangles that are apart or merely touch leave right <= left or bottom <= top: 0 to 10
        // against 20 to 30 gives left 20, right 10. Such leftovers are zeroed so that callers get
        // one form of empty.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        return TRUE;
    }
    // Compares edges, not areas: two empty rectangles at different places are unequal.
    friend constexpr bool operator==(const CRect& a, const CRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

/// The system colours the layer knows (GetSysColor indices of the framework).
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
// The 3D names share the numbers of the button colours, so a switch cannot list both as separate
// cases.
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
inline constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;

/// A fixed, display-independent palette, so drawings and tests look the same everywhere.
[[nodiscard]] COLORREF GetSysColor(int index);
