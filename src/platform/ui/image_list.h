// A list of same-sized images (icons of list and tree controls, check-box state images).
#pragma once
#include "platform/ui/win_types.h"

class CBitmap;
class CDC;

inline constexpr UINT ILC_MASK = 0x1;
inline constexpr UINT ILC_COLOR = 0x0;
inline constexpr UINT ILC_COLOR24 = 0x18;
inline constexpr UINT ILC_COLOR32 = 0x20;
inline constexpr UINT ILD_NORMAL = 0x0;
inline constexpr UINT ILD_TRANSPARENT = 0x1;
inline constexpr UINT ILD_BLEND25 = 0x2;
inline constexpr UINT ILD_FOCUS = 0x2;
inline constexpr UINT ILD_BLEND50 = 0x4;
inline constexpr UINT ILD_SELECTED = 0x4;
inline constexpr UINT ILD_OVERLAYMASK = 0xF00;
constexpr UINT INDEXTOOVERLAYMASK(int i) { return static_cast<UINT>(i) << 8; }

class CImageList {
public:
    CImageList() = default;
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    /// An empty list of cx x cy images.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    /// A list cut from a bitmap resource, one image every cx pixels; `mask` is the
    /// colour drawn transparent (CLR_NONE for none).
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL DeleteImageList();
    [[nodiscard]] HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    [[nodiscard]] static CImageList* FromHandle(HIMAGELIST list);

    /// Adds every cx-wide image of the bitmap; returns the index of the first, or -1.
    int Add(CBitmap* bitmap, COLORREF mask);
    [[nodiscard]] int GetImageCount() const;
    [[nodiscard]] CSize GetIconSize() const;
    BOOL Draw(CDC* dc, int image, CPoint point, UINT style);
    /// Which image serves as overlay 1..15.
    BOOL SetOverlayImage(int image, int overlay);

    HIMAGELIST m_hImageList = nullptr;
};

/// The framework's free functions on image-list handles.
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
/// Draws image i at (x, y); ILD_BLEND50 blends it half with `foreground` (CLR_DEFAULT:
/// the highlight colour); `background` fills behind it unless CLR_NONE.
BOOL ImageList_DrawEx(HIMAGELIST list, int i, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style);
