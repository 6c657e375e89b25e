/*
 * Implements the drawing handles as heap records (CGdiData) holding Qt pens, brushes, fonts,
 * images or palette entries, and the wrapper classes that each own one such handle. A wrapper's
 * create method checks its input, frees the handle it held and then fills a new record, so
 * rejected input leaves the old object usable. Bitmap pixels are read through BitmapImage, which
 * first refreshes bitmaps whose bits the program writes itself. Stock objects and system colour
 * brushes are made once per index, shared, and marked so that DeleteObject refuses them.
 */
#include "platform/ui/gdi_objects.h"

#include "platform/ui/dib_format.h"
#include "platform/ui/gdi_internal.h"
#include "platform/ui/wnd_internal.h"

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace kxui {

// The reference points into the bitmap's record, so it is good only while the bitmap lives, and a
// later call may replace the image behind it. A null or non-bitmap handle gives a shared null
// image.
const QImage& BitmapImage(HBITMAP bitmap)
{
    static const QImage none;
    if (!bitmap || bitmap->type != CGdiData::Type::Bitmap)
        return none;
    if (bitmap->dibSection) {
        // The program may have written the pixels since the last look.
        const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(bitmap->dibHeader.data());
        std::vector<std::uint32_t> pixels;
        const auto* table = reinterpret_cast<const RGBQUAD*>(bitmap->dibHeader.data() + sizeof(BITMAPINFOHEADER));
        // The colour table fills the rest of the header block: with a 40-byte header and 4-byte
        // entries, 1064 bytes hold (1064 - 40) / 4 = 256 colours.
        const size_t entries = (bitmap->dibHeader.size() - sizeof(BITMAPINFOHEADER)) / sizeof(RGBQUAD);
        // When decoding fails, the image from the last successful decode is returned.
        if (DecodeDib(*info, {table, entries}, bitmap->dibBits, pixels)) {
            // The height may be negative, which marks a top-down bitmap, so its size is taken
            // without the sign.
            QImage image(info->biWidth, std::abs(static_cast<int>(info->biHeight)), QImage::Format_RGB32);
            // Row y of the decoded pixels becomes row y of the image counted from the top, at 4
            // bytes per pixel.
            for (int y = 0; y < image.height(); ++y)
                std::memcpy(image.scanLine(y), pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width()),
                            static_cast<size_t>(image.width()) * 4);
            bitmap->image = image;
        }
    }
    return bitmap->image;
}

// The caller owns the handle. Converting to RGB32 gives every bitmap one pixel layout and drops
// any alpha channel.
HBITMAP MakeBitmap(const QImage& image)
{
    auto* data = new CGdiData;
    data->type = CGdiData::Type::Bitmap;
    data->image = image.convertToFormat(QImage::Format_RGB32);
    return data;
}

} // namespace kxui

namespace {

// The record is not marked stock, so whoever receives it has to free it.
HGDIOBJ Make(CGdiData::Type type)
{
    auto* data = new CGdiData;
    data->type = type;
    return data;
}

} // namespace

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

// The wrapper lets go of its handle in any case. A stock object survives, because the global
// function refuses to free it.
BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return TRUE;
}

// Takes over ownership and frees the handle held before; a null handle is refused and changes
// nothing.
BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    if (!handle)
        return FALSE;
    DeleteObject();
    m_hObject = handle;
    return TRUE;
}

// Ownership passes to the caller, and the destructor then has nothing to free.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    DeleteObject();
    m_hObject = Make(CGdiData::Type::Pen);
    if (style == PS_NULL) {
        m_hObject->pen = QPen(Qt::NoPen);
        return TRUE;
    }
    QPen pen(kxui::ToQColor(color));
    // Qt treats width 0 as a cosmetic pen that ignores scaling, so widths below 1 become 1.
    pen.setWidth(width < 1 ? 1 : width);
    // Qt's default square cap would lengthen each line by half the pen width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    switch (style) {
    case PS_DASH: pen.setStyle(Qt::DashLine); break;
    case PS_DOT: pen.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: pen.setStyle(Qt::DashDotLine); break;
    // Any other style keeps the solid line a QPen starts with.
    default: break;
    }
    m_hObject->pen = pen;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    DeleteObject();
    // The qualifier is needed: without it the name would find this method instead of the global
    // function.
    m_hObject = ::CreateSolidBrush(color);
    return TRUE;
}

COLORREF CBrush::GetColor() const
{
    return GetBrushColor(m_hObject);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont)
        return FALSE;
    kxui::EnsureApplication();
    DeleteObject();
    m_hObject = Make(CGdiData::Type::Font);
    // Starting from the application font means an empty face name or a height of 0 keeps that
    // font's family or size.
    QFont font = QApplication::font();
    if (!logFont->lfFaceName.empty())
        font.setFamily(kxui::ToQt(logFont->lfFaceName));
    // The sign of the height is dropped, so -16 and 16 both give 16 pixels.
    if (logFont->lfHeight != 0)
        font.setPixelSize(logFont->lfHeight < 0 ? -logFont->lfHeight : logFont->lfHeight);
    font.setBold(logFont->lfWeight >= FW_BOLD);
    font.setItalic(logFont->lfItalic != 0);
    font.setUnderline(logFont->lfUnderline != 0);
    font.setStrikeOut(logFont->lfStrikeOut != 0);
    m_hObject->font = font;
    // Kept whole because GetLogFont returns it, including fields that the QFont is not given.
    m_hObject->logFont = *logFont;
    return TRUE;
}

// The five unnamed bytes have no effect on the font.
BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE, BYTE, BYTE, BYTE, BYTE, const std::string& faceName)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfFaceName = faceName;
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize10, const std::string& faceName)
{
    // At 96 pixels per inch a point is 4/3 of a pixel.
    LOGFONT lf;
    // The size is in tenths of a point: 120 gives 120 * 96 / 720 = 16 and so a height of -16,
    // while 80 gives 10.67, cut to 10.
    lf.lfHeight = -(pointSize10 * 96 / 720);
    lf.lfFaceName = faceName;
    return CreateFontIndirect(&lf);
}

BOOL CFont::GetLogFont(LOGFONT* logFont) const
{
    if (!m_hObject || !logFont)
        return FALSE;
    *logFont = m_hObject->logFont;
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT resourceId)
{
    // Loaded before the old bitmap is freed, so an unknown id leaves that one in place.
    QImage image = kxui::LoadResourceImage(resourceId);
    if (image.isNull())
        return FALSE;
    DeleteObject();
    m_hObject = kxui::MakeBitmap(image);
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height)
{
    if (width <= 0 || height <= 0)
        return FALSE;
    kxui::EnsureApplication();
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::white);
    DeleteObject();
    m_hObject = kxui::MakeBitmap(image);
    return TRUE;
}

CSize CBitmap::GetBitmapDimension() const
{
    const QImage& image = kxui::BitmapImage(m_hObject);
    return {image.width(), image.height()};
}

// Positions outside the bitmap give CLR_NONE. For a bitmap with program-written bits each call
// decodes all the pixels again, which is costly in a loop.
COLORREF CBitmap::GetPixel(int x, int y) const
{
    const QImage& image = kxui::BitmapImage(m_hObject);
    if (!image.valid(x, y))
        return CLR_NONE;
    return kxui::FromQColor(image.pixelColor(x, y));
}

BOOL CPalette::CreatePalette(const PALETTEENTRY* entries, int count)
{
    if (!entries || count <= 0)
        return FALSE;
    DeleteObject();
    m_hObject = Make(CGdiData::Type::Palette);
    m_hObject->palette.assign(entries, entries + count);
    return TRUE;
}

int CPalette::GetEntryCount() const
{
    return m_hObject ? static_cast<int>(m_hObject->palette.size()) : 0;
}

// Returns how many entries were copied, cut at the palette's end: from 16 entries, start 10 and
// count 10 give 6.
UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    if (!m_hObject || !entries)
        return 0;
    UINT n = 0;
    for (; n < count && start + n < m_hObject->palette.size(); ++n)
        entries[n] = m_hObject->palette[start + n];
    return n;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    HGDIOBJ h = Make(CGdiData::Type::Brush);
    h->brush = QBrush(kxui::ToQColor(color));
    return h;
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object || object->stock)
        return FALSE;
    delete object;
    return TRUE;
}

HGDIOBJ GetStockObject(int index)
{
    // Allocated and never deleted, so the handles stay valid even while static objects are
    // destroyed at exit.
    static std::map<int, std::unique_ptr<CGdiData>>* stock = new std::map<int, std::unique_ptr<CGdiData>>();
    auto& slot = (*stock)[index];
    if (!slot) {
        slot = std::make_unique<CGdiData>();
        slot->stock = true;
        switch (index) {
        case WHITE_BRUSH: slot->brush = QBrush(Qt::white); break;
        case LTGRAY_BRUSH: slot->brush = QBrush(QColor(192, 192, 192)); break;
        case GRAY_BRUSH: slot->brush = QBrush(QColor(128, 128, 128)); break;
        case BLACK_BRUSH: slot->brush = QBrush(Qt::black); break;
        case NULL_BRUSH: slot->brush = QBrush(Qt::NoBrush); break;
        case WHITE_PEN: slot->type = CGdiData::Type::Pen; slot->pen = QPen(Qt::white); break;
        case BLACK_PEN: slot->type = CGdiData::Type::Pen; slot->pen = QPen(Qt::black); break;
        case NULL_PEN: slot->type = CGdiData::Type::Pen; slot->pen = QPen(Qt::NoPen); break;
        case DEFAULT_GUI_FONT:
            kxui::EnsureApplication();
            slot->type = CGdiData::Type::Font;
            slot->font = QApplication::font();
            break;
        // An unknown index gets an empty brush instead of a null handle. Brush cases need not set
        // the type, since a record starts as one.
        default: slot->brush = QBrush(Qt::NoBrush); break;
        }
    }
    return slot.get();
}

HBRUSH GetSysColorBrush(int index)
{
    // Kept apart from the stock objects because the two index ranges overlap.
    static std::map<int, std::unique_ptr<CGdiData>>* brushes = new std::map<int, std::unique_ptr<CGdiData>>();
    auto& slot = (*brushes)[index];
    if (!slot) {
        slot = std::make_unique<CGdiData>();
        slot->stock = true;
        slot->brush = QBrush(kxui::ToQColor(GetSysColor(index)));
    }
    return slot.get();
}

COLORREF GetBrushColor(HBRUSH brush)
{
    // A brush without a fill still carries a colour in Qt, so it is caught here instead of being
    // reported as black.
    if (!brush || brush->type != CGdiData::Type::Brush || brush->brush.style() == Qt::NoBrush)
        return CLR_NONE;
    return kxui::FromQColor(brush->brush.color());
}

// The colours are fixed and do not follow the desktop's theme; an unknown index gives black.
COLORREF GetSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_WINDOWFRAME: return RGB(100, 100, 100);
    case COLOR_SCROLLBAR: return RGB(200, 200, 200);
    case COLOR_BACKGROUND: return RGB(0, 0, 0);
    default: return RGB(0, 0, 0);
    }
}
