#include "platform/ui/dc.h"

#include "platform/ui/dib_format.h"
#include "platform/ui/gdi_internal.h"
#include "platform/ui/wnd_internal.h"

#include <QApplication>
#include <QFontMetrics>

#include <cstdlib>
#include <cstring>
#include <limits>

using namespace kxui;

namespace {

QRect ToQRect(const CRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Shows a window's overlay on top of a control that draws itself.
class COverlayWidget : public QWidget {
public:
    COverlayWidget(QWidget* parent, HWND owner) : QWidget(parent), m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(parent->rect());
        parent->installEventFilter(this);
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        HWND__* p = Peer(m_owner);
        if (p && p->overlay) {
            QPainter painter(this);
            painter.drawImage(0, 0, *p->overlay);
        }
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }

private:
    HWND m_owner;
};

} // namespace

void kxui::BindPainter(CDC& dc, QPainter* painter)
{
    dc.GetImpl().painter = painter;
}

void kxui::BindImage(CDC& dc, QImage* image, std::function<void()> onDrawn)
{
    dc.GetImpl().target = image;
    dc.GetImpl().onDrawn = std::move(onDrawn);
}

QPen CDC::Impl::Pen() const
{
    return pen ? pen->pen : QPen(Qt::black);
}

QBrush CDC::Impl::Brush() const
{
    return brush ? brush->brush : QBrush(Qt::white);
}

QFont CDC::Impl::Font() const
{
    return font ? font->font : QApplication::font();
}

void CDC::Impl::Draw(const std::function<void(QPainter&)>& step)
{
    auto apply = [this](QPainter& p) {
        p.setPen(Pen());
        p.setBrush(Brush());
        p.setFont(Font());
        p.translate(viewportOrg.x - windowOrg.x, viewportOrg.y - windowOrg.y);
        if (clip)
            p.setClipRect(*clip, Qt::IntersectClip);
    };
    if (painter) {
        painter->save();
        apply(*painter);
        step(*painter);
        painter->restore();
    } else if (target && !target->isNull()) {
        QPainter p(target);
        apply(p);
        step(p);
        p.end();
        if (onDrawn)
            onDrawn();
    }
}

CDC::CDC() : m_impl(std::make_unique<Impl>())
{
    EnsureApplication();
}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*)
{
    m_impl->memory = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    m_impl->memory = false;
    m_impl->bitmap = nullptr;
    m_impl->target = nullptr;
    return TRUE;
}

bool CDC::HasTarget() const
{
    return m_impl->painter || (m_impl->target && !m_impl->target->isNull());
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF old = m_impl->textColor;
    m_impl->textColor = color;
    m_impl->textColorSet = true;
    return old;
}

COLORREF CDC::GetTextColor() const { return m_impl->textColor; }

COLORREF CDC::SetBkColor(COLORREF color)
{
    const COLORREF old = m_impl->bkColor;
    m_impl->bkColor = color;
    m_impl->bkColorSet = true;
    return old;
}

COLORREF CDC::GetBkColor() const { return m_impl->bkColor; }

int CDC::SetBkMode(int mode)
{
    const int old = m_impl->bkMode;
    m_impl->bkMode = mode;
    return old;
}

int CDC::GetBkMode() const { return m_impl->bkMode; }

CPen* CDC::SelectObject(CPen* pen)
{
    CPen* old = m_impl->penObject;
    m_impl->penObject = pen;
    m_impl->pen = pen ? pen->m_hObject : nullptr;
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    CBrush* old = m_impl->brushObject;
    m_impl->brushObject = brush;
    m_impl->brush = brush ? brush->m_hObject : nullptr;
    return old;
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* old = m_impl->fontObject;
    m_impl->fontObject = font;
    m_impl->font = font ? font->m_hObject : nullptr;
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    CBitmap* old = m_impl->bitmap;
    if (!m_impl->memory)
        return nullptr;
    m_impl->bitmap = bitmap;
    m_impl->target = bitmap && bitmap->m_hObject && bitmap->m_hObject->type == CGdiData::Type::Bitmap
                         ? &bitmap->m_hObject->image
                         : nullptr;
    return old;
}

void CDC::SelectStockObject(int index)
{
    HGDIOBJ h = GetStockObject(index);
    if (h->type == CGdiData::Type::Pen) {
        m_impl->pen = h;
        m_impl->penObject = nullptr;
    } else if (h->type == CGdiData::Type::Font) {
        m_impl->font = h;
        m_impl->fontObject = nullptr;
    } else {
        m_impl->brush = h;
        m_impl->brushObject = nullptr;
    }
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL)
{
    CPalette* old = m_impl->palette;
    m_impl->palette = palette;
    return old;
}

UINT CDC::RealizePalette()
{
    return m_impl->palette ? static_cast<UINT>(m_impl->palette->GetEntryCount()) : 0;
}

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint old = m_impl->current;
    m_impl->current = {x, y};
    return old;
}

BOOL CDC::LineTo(int x, int y)
{
    const CPoint from = m_impl->current;
    m_impl->Draw([&](QPainter& p) { p.drawLine(from.x, from.y, x, y); });
    m_impl->current = {x, y};
    return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b)
{
    // The framework's rectangle excludes its right and bottom edges.
    m_impl->Draw([&](QPainter& p) { p.drawRect(l, t, r - l - 1, b - t - 1); });
    return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b)
{
    m_impl->Draw([&](QPainter& p) { p.drawEllipse(l, t, r - l - 1, b - t - 1); });
    return TRUE;
}

BOOL CDC::Polyline(const CPoint* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << QPoint(points[i].x, points[i].y);
    m_impl->Draw([&](QPainter& p) { p.drawPolyline(poly); });
    return TRUE;
}

BOOL CDC::Polygon(const CPoint* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << QPoint(points[i].x, points[i].y);
    m_impl->Draw([&](QPainter& p) { p.drawPolygon(poly); });
    return TRUE;
}

void CDC::FillRect(const CRect& rect, CBrush* brush)
{
    const QBrush b = brush && brush->m_hObject ? brush->m_hObject->brush : QBrush(Qt::white);
    m_impl->Draw([&](QPainter& p) { p.fillRect(ToQRect(rect), b); });
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    m_impl->Draw([&](QPainter& p) { p.fillRect(ToQRect(rect), ToQColor(color)); });
    SetBkColor(color);
}

void CDC::FrameRect(const CRect& rect, CBrush* brush)
{
    const QColor c = brush && brush->m_hObject ? brush->m_hObject->brush.color() : QColor(Qt::black);
    m_impl->Draw([&](QPainter& p) {
        p.setPen(c);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1);
    });
}

void CDC::Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    m_impl->Draw([&](QPainter& p) {
        const int r = rect.right - 1, b = rect.bottom - 1;
        p.setPen(ToQColor(topLeft));
        p.drawLine(rect.left, rect.top, r, rect.top);
        p.drawLine(rect.left, rect.top, rect.left, b);
        p.setPen(ToQColor(bottomRight));
        p.drawLine(rect.left, b, r, b);
        p.drawLine(r, rect.top, r, b);
    });
}

void CDC::DrawFocusRect(const CRect& rect)
{
    m_impl->Draw([&](QPainter& p) {
        QPen pen(Qt::black);
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1);
    });
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    m_impl->Draw([&](QPainter& p) {
        p.setPen(ToQColor(color));
        p.drawPoint(x, y);
    });
    return color;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    const QImage* image = m_impl->target;
    const int ix = x + m_impl->viewportOrg.x - m_impl->windowOrg.x;
    const int iy = y + m_impl->viewportOrg.y - m_impl->windowOrg.y;
    if (!image || !image->valid(ix, iy))
        return CLR_NONE;
    return FromQColor(image->pixelColor(ix, iy));
}

BOOL CDC::TextOut(int x, int y, const std::string& text)
{
    const QString s = ToQt(text);
    const QColor fg = ToQColor(m_impl->textColor);
    const QColor bg = ToQColor(m_impl->bkColor);
    const bool opaque = m_impl->bkMode == OPAQUE;
    m_impl->Draw([&](QPainter& p) {
        const QFontMetrics fm(p.font());
        const QRect box(x, y, fm.horizontalAdvance(s), fm.height());
        if (opaque)
            p.fillRect(box, bg);
        p.setPen(fg);
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
    });
    return TRUE;
}

int CDC::DrawText(const std::string& text, CRect* rect, UINT format)
{
    if (!rect)
        return 0;
    std::string shown = text;
    if (!(format & DT_NOPREFIX)) {
        std::string stripped;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == '&' && i + 1 < shown.size())
                ++i;
            stripped += shown[i];
        }
        shown = stripped;
    }
    QString s = ToQt(shown);
    const QFontMetrics fm(m_impl->Font());
    int flags = 0;
    flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
    }
    if (format & DT_END_ELLIPSIS)
        s = fm.elidedText(s, Qt::ElideRight, rect->Width());
    const QRect bounds = fm.boundingRect(ToQRect(*rect), flags, s);
    if (format & DT_CALCRECT) {
        rect->right = rect->left + bounds.width();
        rect->bottom = rect->top + bounds.height();
        return bounds.height();
    }
    const QColor fg = ToQColor(m_impl->textColor);
    const QColor bg = ToQColor(m_impl->bkColor);
    const bool opaque = m_impl->bkMode == OPAQUE;
    const QRect box = ToQRect(*rect);
    const bool noClip = (format & DT_NOCLIP) != 0;
    m_impl->Draw([&](QPainter& p) {
        if (!noClip)
            p.setClipRect(box, Qt::IntersectClip);
        if (opaque)
            p.fillRect(bounds.intersected(box), bg);
        p.setPen(fg);
        p.drawText(box, flags, s);
    });
    return bounds.height();
}

CSize CDC::GetTextExtent(const std::string& text) const
{
    const QFontMetrics fm(m_impl->Font());
    return {fm.horizontalAdvance(ToQt(text)), fm.height()};
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD)
{
    if (!source || !source->m_impl->target)
        return FALSE;
    const QImage part = source->m_impl->target->copy(xSrc, ySrc, width, height);
    m_impl->Draw([&](QPainter& p) { p.drawImage(x, y, part); });
    return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD)
{
    if (!source || !source->m_impl->target)
        return FALSE;
    const QImage part = source->m_impl->target->copy(xSrc, ySrc, srcWidth, srcHeight);
    m_impl->Draw([&](QPainter& p) { p.drawImage(QRect(x, y, width, height), part); });
    return TRUE;
}

BOOL CDC::DrawBitmap(HBITMAP bitmap, int x, int y)
{
    const QImage& image = BitmapImage(bitmap);
    if (image.isNull())
        return FALSE;
    m_impl->Draw([&](QPainter& p) { p.drawImage(x, y, image); });
    return TRUE;
}

int CDC::SaveDC()
{
    m_impl->saved.push_back({m_impl->pen, m_impl->brush, m_impl->font, m_impl->textColor, m_impl->bkColor,
                             m_impl->bkMode, m_impl->viewportOrg, m_impl->windowOrg, m_impl->clip});
    return static_cast<int>(m_impl->saved.size());
}

BOOL CDC::RestoreDC(int saved)
{
    const int count = static_cast<int>(m_impl->saved.size());
    const int index = saved < 0 ? count + saved : saved - 1;
    if (index < 0 || index >= count)
        return FALSE;
    const Impl::Saved s = m_impl->saved[static_cast<size_t>(index)];
    m_impl->saved.resize(static_cast<size_t>(index));
    m_impl->pen = s.pen;
    m_impl->brush = s.brush;
    m_impl->font = s.font;
    m_impl->textColor = s.textColor;
    m_impl->bkColor = s.bkColor;
    m_impl->bkMode = s.bkMode;
    m_impl->viewportOrg = s.viewportOrg;
    m_impl->windowOrg = s.windowOrg;
    m_impl->clip = s.clip;
    return TRUE;
}

int CDC::IntersectClipRect(int l, int t, int r, int b)
{
    const QRect rect(l, t, r - l, b - t);
    m_impl->clip = m_impl->clip ? m_impl->clip->intersected(rect) : rect;
    return m_impl->clip->isEmpty() ? 1 : 2; // NULLREGION or SIMPLEREGION
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    const CPoint old = m_impl->viewportOrg;
    m_impl->viewportOrg = {x, y};
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    const CPoint old = m_impl->windowOrg;
    m_impl->windowOrg = {x, y};
    return old;
}

int CDC::SetMapMode(int)
{
    return MM_TEXT;
}

int CDC::GetDeviceCaps(int index) const
{
    switch (index) {
    case LOGPIXELSX: case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0; // true colour: no palette device
    case SIZEPALETTE: return 0;
    case HORZRES: return m_impl->target ? m_impl->target->width() : 1920;
    case VERTRES: return m_impl->target ? m_impl->target->height() : 1080;
    default: return 0;
    }
}

CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd)
{
    if (HWND__* p = Peer(wnd))
        BindPainter(*this, p->painter);
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* wnd) : m_pWnd(wnd)
{
    HWND__* p = Peer(wnd);
    if (!p || !p->widget)
        return;
    QWidget* w = p->widget;
    if (!p->overlay || p->overlay->size() != w->size()) {
        p->overlay = std::make_unique<QImage>(w->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        p->overlay->fill(Qt::transparent);
    }
    if (p->kind != WndKind::Window && p->kind != WndKind::Dialog && !p->overlayWidget)
        p->overlayWidget = new COverlayWidget(w, wnd->m_hWnd);
    const HWND h = wnd->m_hWnd;
    BindImage(*this, p->overlay.get(), [h] {
        if (HWND__* peer = Peer(h)) {
            if (peer->overlayWidget)
                peer->overlayWidget->update();
            else if (peer->widget)
                peer->widget->update();
        }
    });
}

CClientDC::~CClientDC() = default;

namespace {

// The colour table behind a header: the colours used, or all an 8-bit or smaller image can have.
std::span<const RGBQUAD> TableOf(const BITMAPINFOHEADER* info)
{
    size_t count = info->biClrUsed;
    if (count == 0 && info->biBitCount <= 8)
        count = size_t{1} << info->biBitCount;
    count = std::min<size_t>(count, 256);
    return {reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + sizeof(BITMAPINFOHEADER)), count};
}

size_t BitsSize(const BITMAPINFOHEADER* info)
{
    if (info->biCompression != BI_RGB)
        return info->biSizeImage;
    const std::uint64_t rows = static_cast<std::uint64_t>(std::abs(static_cast<long>(info->biHeight)));
    return static_cast<size_t>(DibRowSize(info->biWidth, info->biBitCount) * rows);
}

QImage DecodeToImage(const BITMAPINFOHEADER* info, const void* bits)
{
    if (!info || !bits)
        return {};
    std::vector<std::uint32_t> pixels;
    const std::span<const BYTE> data(static_cast<const BYTE*>(bits), BitsSize(info));
    if (!DecodeDib(*info, TableOf(info), data, pixels))
        return {};
    const int width = info->biWidth;
    const int height = static_cast<int>(std::abs(static_cast<long>(info->biHeight)));
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width),
                    static_cast<size_t>(width) * 4);
    return image;
}

} // namespace

int CDC::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                       const void* bits, const BITMAPINFOHEADER* info, UINT, DWORD)
{
    const QImage image = DecodeToImage(info, bits);
    if (image.isNull())
        return 0;
    // A bottom-up bitmap counts its source rows from the bottom.
    const int top = info->biHeight > 0 ? image.height() - ySrc - srcHeight : ySrc;
    m_impl->Draw([&](QPainter& p) { p.drawImage(QRect(x, y, width, height), image, QRect(xSrc, top, srcWidth, srcHeight)); });
    return srcHeight;
}

HBITMAP CreateDIBitmap(CDC*, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFOHEADER* info, UINT)
{
    if (!header)
        return nullptr;
    if (!(init & CBM_INIT)) {
        if (!DibSizeFits(*header, std::numeric_limits<std::uint64_t>::max()))
            return nullptr;
        QImage blank(header->biWidth, std::abs(static_cast<int>(header->biHeight)), QImage::Format_RGB32);
        if (blank.isNull())
            return nullptr;
        blank.fill(Qt::white);
        return MakeBitmap(blank);
    }
    const QImage image = DecodeToImage(info ? info : header, bits);
    return image.isNull() ? nullptr : MakeBitmap(image);
}

HBITMAP CreateDIBSection(CDC*, const BITMAPINFOHEADER* info, UINT, void** bits)
{
    if (!info || info->biCompression != BI_RGB || !DibSizeFits(*info, std::numeric_limits<std::uint64_t>::max()))
        return nullptr;
    auto* data = new CGdiData;
    data->type = CGdiData::Type::Bitmap;
    data->dibSection = true;
    const auto* bytes = reinterpret_cast<const BYTE*>(info);
    data->dibHeader.assign(bytes, bytes + sizeof(BITMAPINFOHEADER) + TableOf(info).size() * sizeof(RGBQUAD));
    data->dibBits.assign(BitsSize(info), 0);
    if (bits)
        *bits = data->dibBits.data();
    return data;
}

int GetDIBits(CDC*, HBITMAP bitmap, UINT, UINT lines, void* bits, BITMAPINFOHEADER* info, UINT)
{
    const QImage& source = BitmapImage(bitmap);
    if (source.isNull() || !info)
        return 0;
    if (info->biCompression != BI_RGB) {
        info->biSizeImage = 0; // this device gives no compressed bits
        return static_cast<int>(lines);
    }
    info->biSizeImage = static_cast<DWORD>(BitsSize(info));
    if (!bits)
        return static_cast<int>(lines);
    const QImage image = source.convertToFormat(QImage::Format_RGB32)
                             .scaled(info->biWidth, std::abs(static_cast<int>(info->biHeight)));
    std::vector<std::uint32_t> pixels(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width()), image.constScanLine(y),
                    static_cast<size_t>(image.width()) * 4);
    const std::span<BYTE> out(static_cast<BYTE*>(bits), info->biSizeImage);
    return EncodeDib(*info, TableOf(info), pixels, out) ? static_cast<int>(lines) : 0;
}
