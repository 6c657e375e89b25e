// Inside the window layer only: what the drawing handles hold, and the device context's
// state, on the toolkit's painter and image types.
#pragma once
#include "platform/ui/dc.h"
#include "platform/ui/dc_mapping.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/recording_dc.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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
    // The painter is the context's alone (a page): the state goes on as it changes instead
    // of saved and restored around every call, which a PDF page would write out each time.
    bool painterOwned = false;
    QFont painterFont;                 // the font the owned painter was last given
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
    std::optional<QRect> clip;         // logical in MM_TEXT, device in the English modes
    int mapMode = MM_TEXT;
    int dpiX = 96;                     // the device's resolution (a page: its printer's)
    int dpiY = 96;
    CSize deviceSize;                  // pixels; empty: the target's or a screen's
    std::vector<DrawOp>* recorder = nullptr;
    // A batch (CDCBatch): one painter on the target for many calls.
    int batchDepth = 0;
    std::unique_ptr<QPainter> batchPainter;
    bool batchDrawn = false;
    HGDIOBJ batchFont = nullptr; // the font the batch painter was given, with its mapping
    int batchFontMap = 0;

    struct Saved {
        HGDIOBJ pen, brush, font;
        // The objects too: SelectObject hands back the one selected, which after a restore
        // must be the one selected at the save, not one that may have gone since.
        CPen* penObject;
        CBrush* brushObject;
        CFont* fontObject;
        COLORREF textColor, bkColor;
        int bkMode;
        CPoint viewportOrg, windowOrg;
        std::optional<QRect> clip;
        int mapMode;
    };
    std::vector<Saved> saved;

    // A font at its device size with its metrics and the sizes of texts measured in it:
    // a report measures the same short texts (a decimal point, a sign and a digit) again
    // and again, and each measuring lays the text out anew.
    struct FontMemo {
        QFont source; ///< the selected font as created
        int pixelSize = 0; ///< the device height it was given; 0: none
        QFont device;
        QFontMetrics metrics{device};
        std::unordered_map<std::string, QSize> sizes; ///< by layout flags, box size and text
    };
    mutable std::vector<std::unique_ptr<FontMemo>> fontMemos;
    [[nodiscard]] FontMemo& Memo() const;

    [[nodiscard]] QPen Pen() const;
    [[nodiscard]] QBrush Brush() const;
    /// The font at its device size: in the English modes its height is logical units.
    [[nodiscard]] QFont Font() const;
    [[nodiscard]] DcMapping Mapping() const;
    [[nodiscard]] bool Mapped() const { return mapMode != MM_TEXT; }
    /// Coordinates for the painter: as given in MM_TEXT (Draw translates by the origins),
    /// device pixels in the English modes.
    [[nodiscard]] QPoint Dev(int x, int y) const;
    [[nodiscard]] QRect DevRect(int l, int t, int r, int b) const;
    /// A position on the page in logical units with the viewport origin folded in.
    [[nodiscard]] CPoint PagePoint(int x, int y) const;
    [[nodiscard]] CRect PageRect(int l, int t, int r, int b) const;
    /// Appends to the recorder, when one listens; fills in the font and colours.
    void Record(DrawOp op) const;
    /// Runs a drawing step on the target with the context's state applied.
    void Draw(const std::function<void(QPainter&)>& step);
    /// Ends the batch painter, so the target's pixels can be read or the target changed;
    /// the next drawing of the batch opens it again.
    void EndBatchPainter();
};

namespace kxui {
/// The bitmap's pixels (null image for a handle that is not a bitmap).
const QImage& BitmapImage(HBITMAP bitmap);
/// A handle that owns a copy of the image; freed with DeleteObject.
HBITMAP MakeBitmap(const QImage& image);
/// The pixels of a registered bitmap resource; a null image when none.
QImage LoadResourceImage(UINT id);
/// Attaches a painter to a context (window painting) or a target image; an owned painter
/// is drawn on by this context only.
void BindPainter(CDC& dc, QPainter* painter, bool owned = false);
void BindImage(CDC& dc, QImage* image, std::function<void()> onDrawn);
/// The resolution and pixel size a page device reports (GetDeviceCaps) and maps with.
void SetDeviceResolution(CDC& dc, int dpiX, int dpiY, CSize pixels);
} // namespace kxui
