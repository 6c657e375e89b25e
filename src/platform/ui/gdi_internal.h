// Inside the window layer only: what the drawing handles hold, and the device context's
// state, on the toolkit's painter and image types.
#pragma once
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct CGdiData {
    enum class Type { Pen, Brush, Font, Bitmap, Palette };
    Type type = Type::Brush;
    bool stock = false; // shared, never freed
    QPen pen;
    QBrush brush;
    QFont font;
    LOGFONT logFont;
    QImage image;
    std::vector<PALETTEENTRY> palette;
    // A bitmap whose pixels the program writes in a device-independent layout.
    bool dibSection = false;
    std::vector<std::uint8_t> dibHeader; // the header with its colour table
    std::vector<std::uint8_t> dibBits;
};

struct CDC::Impl {
    QPainter* painter = nullptr;       // a window being painted
    QImage* target = nullptr;          // a bitmap or a window's overlay
    std::function<void()> onDrawn;     // overlays: ask the window to show the new drawing
    CBitmap* bitmap = nullptr;         // memory DCs: the selected bitmap
    bool memory = false;
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    CPen* penObject = nullptr;
    CBrush* brushObject = nullptr;
    CFont* fontObject = nullptr;
    CPalette* palette = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    bool textColorSet = false;
    bool bkColorSet = false;
    int bkMode = OPAQUE;
    CPoint current;
    CPoint viewportOrg;
    CPoint windowOrg;
    std::optional<QRect> clip;

    struct Saved {
        HGDIOBJ pen, brush, font;
        COLORREF textColor, bkColor;
        int bkMode;
        CPoint viewportOrg, windowOrg;
        std::optional<QRect> clip;
    };
    std::vector<Saved> saved;

    [[nodiscard]] QPen Pen() const;
    [[nodiscard]] QBrush Brush() const;
    [[nodiscard]] QFont Font() const;
    /// Runs a drawing step on the target with the context's state applied.
    void Draw(const std::function<void(QPainter&)>& step);
};

namespace kxui {
/// The bitmap's pixels (null image for a handle that is not a bitmap).
const QImage& BitmapImage(HBITMAP bitmap);
/// A handle that owns a copy of the image; freed with DeleteObject.
HBITMAP MakeBitmap(const QImage& image);
/// The pixels of a registered bitmap resource; a null image when none.
QImage LoadResourceImage(UINT id);
/// Attaches a painter to a context (window painting) or a target image.
void BindPainter(CDC& dc, QPainter* painter);
void BindImage(CDC& dc, QImage* image, std::function<void()> onDrawn);
} // namespace kxui
