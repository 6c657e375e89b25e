// The device context: drawing onto a window while it paints (CPaintDC), onto a window
// outside painting (CClientDC, kept until the window is next invalidated), or onto a
// bitmap (a memory DC with a bitmap selected). Without a target it draws nothing but
// keeps its colours, which is how WM_CTLCOLOR handlers hand back their choice.
#pragma once
#include "platform/ui/gdi_objects.h"
#include "platform/ui/win_types.h"

#include <memory>
#include <string>

class CWnd;
struct BITMAPINFOHEADER;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr int MM_TEXT = 1;
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_BOTTOM = 0x8;
inline constexpr UINT DT_WORDBREAK = 0x10;
inline constexpr UINT DT_SINGLELINE = 0x20;
inline constexpr UINT DT_NOCLIP = 0x100;
inline constexpr UINT DT_CALCRECT = 0x400;
inline constexpr UINT DT_NOPREFIX = 0x800;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;
inline constexpr DWORD SRCCOPY = 0x00CC0020u;
/// GetDeviceCaps indices and the palette capability bit.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int NUMCOLORS = 24;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int RASTERCAPS = 38;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int RC_PALETTE = 0x0100;

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    [[nodiscard]] static CDC* FromHandle(HDC hdc) { return hdc; }
    [[nodiscard]] HDC GetSafeHdc() { return this; }
    /// A memory DC; select a CBitmap into it to draw on the bitmap.
    BOOL CreateCompatibleDC(CDC* other);
    BOOL DeleteDC();
    /// Whether drawing reaches anything (a window while painting, a bitmap, an overlay).
    [[nodiscard]] bool HasTarget() const;

    COLORREF SetTextColor(COLORREF color);
    [[nodiscard]] COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    [[nodiscard]] COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    [[nodiscard]] int GetBkMode() const;

    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    /// Selects a stock pen or brush.
    void SelectStockObject(int index);
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    /// The number of palette entries now in use.
    UINT RealizePalette();

    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(const CRect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    BOOL Ellipse(int l, int t, int r, int b);
    BOOL Polyline(const CPoint* points, int count);
    BOOL Polygon(const CPoint* points, int count);
    void FillRect(const CRect& rect, CBrush* brush);
    void FillSolidRect(const CRect& rect, COLORREF color);
    void FrameRect(const CRect& rect, CBrush* brush);
    void Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(const CRect& rect);
    COLORREF SetPixel(int x, int y, COLORREF color);
    [[nodiscard]] COLORREF GetPixel(int x, int y) const;

    BOOL TextOut(int x, int y, const std::string& text);
    /// Draws within the rectangle by the DT_ flags; DT_CALCRECT only measures (and sets
    /// the rectangle's right and bottom). Returns the text height.
    int DrawText(const std::string& text, CRect* rect, UINT format);
    [[nodiscard]] CSize GetTextExtent(const std::string& text) const;

    /// Copies from a memory DC's bitmap (or another drawable source).
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop = SRCCOPY);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop = SRCCOPY);
    /// Draws a bitmap's pixels directly (no memory DC needed).
    BOOL DrawBitmap(HBITMAP bitmap, int x, int y);
    /// Draws a device-independent bitmap (`info` with its colour table right behind it,
    /// and its bits) stretched from the source rectangle into the destination; returns
    /// the number of rows drawn, 0 when the bitmap cannot be read.
    int StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                      const void* bits, const BITMAPINFOHEADER* info, UINT usage, DWORD rop = SRCCOPY);

    int SaveDC();
    BOOL RestoreDC(int saved);
    int IntersectClipRect(int l, int t, int r, int b);
    int IntersectClipRect(const CRect& r) { return IntersectClipRect(r.left, r.top, r.right, r.bottom); }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetWindowOrg(int x, int y);
    /// MM_TEXT (pixels), MM_LOENGLISH or MM_HIENGLISH (dc_mapping.h); other modes are
    /// refused and the mode stays. In the English modes coordinates, text extents and font
    /// heights are logical units and y grows upwards; the viewport origin stays in pixels.
    int SetMapMode(int mode);
    [[nodiscard]] int GetMapMode() const;
    [[nodiscard]] CPoint GetViewportOrg() const;
    void LPtoDP(CPoint* points, int count = 1) const;
    void DPtoLP(CPoint* points, int count = 1) const;
    /// Lengths only, no origins.
    void LPtoDP(CSize* size) const;
    void DPtoLP(CSize* size) const;
    [[nodiscard]] int GetDeviceCaps(int index) const;

    struct Impl;
    [[nodiscard]] Impl& GetImpl() const { return *m_impl; }

protected:
    std::unique_ptr<Impl> m_impl;
};

/// For its lifetime, drawing onto a bitmap or a window's overlay goes through one painter,
/// set up once, instead of one per call; the window hears of the new drawing once, at the
/// end. Reading pixels in between is allowed. Nested batches join the outer one.
class CDCBatch {
public:
    explicit CDCBatch(CDC& dc);
    ~CDCBatch();
    CDCBatch(const CDCBatch&) = delete;
    CDCBatch& operator=(const CDCBatch&) = delete;

private:
    CDC& m_dc;
};

/// Drawing in OnPaint: the window's area that needs painting.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    CWnd* m_pWnd;
};

/// Drawing onto a window outside OnPaint: the drawing stays on the window until it is
/// next invalidated.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
    CWnd* m_pWnd;
};

/// A device bitmap from a device-independent one (CBM_INIT: with its pixels); null when
/// the bitmap cannot be read. Free with DeleteObject.
[[nodiscard]] HBITMAP CreateDIBitmap(CDC* dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                     const BITMAPINFOHEADER* info, UINT usage);
/// A bitmap whose pixels live in `*bits` in the header's layout (zeroed at first), which
/// the program may write; they stay valid until DeleteObject.
[[nodiscard]] HBITMAP CreateDIBSection(CDC* dc, const BITMAPINFOHEADER* info, UINT usage, void** bits);
/// A bitmap's pixels in the layout `info` asks for (its colour table behind it). With
/// null bits only fills in info->biSizeImage. Compressed layouts are not offered: the
/// size comes back 0. Returns the rows done, 0 on failure.
int GetDIBits(CDC* dc, HBITMAP bitmap, UINT startScan, UINT lines, void* bits, BITMAPINFOHEADER* info, UINT usage);
