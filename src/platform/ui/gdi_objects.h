// Pens, brushes, fonts, bitmaps and palettes: plain objects that own a drawing resource
// (a handle) until DeleteObject or destruction. Bitmap resources are found by id in the
// bitmap registry (bitmap_resource.h).
#pragma once
#include "platform/object.h"
#include "platform/ui/win_types.h"

#include <string>

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_NULL = 5;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
/// Stock objects for GetStockObject and CDC::SelectStockObject.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int DEFAULT_GUI_FONT = 17;

/// The framework's logical font, the fields the system sets.
struct LOGFONT {
    int lfHeight = 0; // pixels; negative: character height, positive: cell height
    int lfWidth = 0;
    int lfEscapement = 0;  // tenths of a degree, counterclockwise: the direction TextOut writes in
    int lfOrientation = 0; // tenths of a degree; characters follow the escapement
    int lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    std::string lfFaceName;
};

/// One palette entry: red, green, blue, flags.
struct PALETTEENTRY {
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
};

class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    [[nodiscard]] HGDIOBJ GetSafeHandle() const { return m_hObject; }
    /// Frees the resource; false when there was none.
    BOOL DeleteObject();
    /// Takes a handle made elsewhere (CreateSolidBrush...); this object then frees it.
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();

    HGDIOBJ m_hObject = nullptr;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateSysColorBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }
    [[nodiscard]] COLORREF GetColor() const;
    [[nodiscard]] operator HBRUSH() const { return m_hObject; }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    /// The framework's long form; the system uses height, weight, italic and face.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, const std::string& faceName);
    /// Size in tenths of a point.
    BOOL CreatePointFont(int pointSize10, const std::string& faceName);
    BOOL GetLogFont(LOGFONT* logFont) const;
};

class CBitmap : public CGdiObject {
public:
    /// A registered bitmap resource; false when the id has none.
    BOOL LoadBitmap(UINT resourceId);
    /// A blank 32-bit bitmap (filled white).
    BOOL CreateBitmap(int width, int height);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height) { (void)dc; return CreateBitmap(width, height); }
    /// Width and height in pixels; (0, 0) without a bitmap.
    [[nodiscard]] CSize GetBitmapDimension() const;
    [[nodiscard]] COLORREF GetPixel(int x, int y) const;
    [[nodiscard]] operator HBITMAP() const { return m_hObject; }
};

class CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const PALETTEENTRY* entries, int count);
    [[nodiscard]] int GetEntryCount() const;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    [[nodiscard]] operator HPALETTE() const { return m_hObject; }
};

/// A brush the caller frees with DeleteObject.
[[nodiscard]] HBRUSH CreateSolidBrush(COLORREF color);
BOOL DeleteObject(HGDIOBJ object);
/// Shared brushes and pens that are never freed.
[[nodiscard]] HGDIOBJ GetStockObject(int index);
[[nodiscard]] HBRUSH GetSysColorBrush(int index);
/// The colour of a solid brush handle; CLR_NONE for a null or hollow brush.
[[nodiscard]] COLORREF GetBrushColor(HBRUSH brush);
