/*
 * Turns GDI-style drawing calls into QPainter work. A context holds its pen, brush, font, colours,
 * origins and clip as plain state; a drawing call passes a small step to Impl::Draw, which readies
 * a painter from that state and runs the step on a bound painter or on the target image. Many
 * calls also hand a DrawOp in page units to a recorder, with or without a target. Mapped
 * coordinates are converted before they reach the painter; unmapped ones rely on the painter's
 * translation. An open batch painter must end before its image is swapped or its pixels read. DIB
 * conversion comes last.
 */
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

// Shows a window's overlay on top of a control that draws itself.
class COverlayWidget : public QWidget {
public:
    COverlayWidget(QWidget* parent, HWND owner) : QWidget(parent), m_owner(owner)
    {
        // Mouse input has to reach the control underneath, which this widget covers completely.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without this Qt could fill the background and hide the control wherever the overlay is
        // transparent.
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(parent->rect());
        // Watching the parent's events is how the overlay learns of a new size, since Qt does not
        // resize a child along with its parent by itself.
        parent->installEventFilter(this);
        raise();
        // A child added to a parent that is already visible stays hidden until it is shown.
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The owner is looked up again at each paint, so nothing is drawn once it has no peer or
        // no overlay image.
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
        // Returning false passes the event on; true would keep the control from handling its own
        // resize.
        return false;
    }

private:
    // Kept as a handle and resolved through Peer when needed, not followed directly.
    HWND m_owner;
};

} // namespace

void kxui::BindPainter(CDC& dc, QPainter* painter, bool owned)
{
    dc.GetImpl().painter = painter;
    // Owned means that Draw may overwrite the painter's state from step to step; a painter that is
    // not owned is saved and restored around each step. A null painter is never marked as owned.
    dc.GetImpl().painterOwned = painter && owned;
    // Forgets the font noted for an earlier painter, so that Draw does not skip setting the font
    // on the strength of the old one.
    dc.GetImpl().painterFont = QFont();
}

void kxui::BindImage(CDC& dc, QImage* image, std::function<void()> onDrawn)
{
    // The batch painter is tied to the old image, so it ends before the target changes. The new
    // image is only borrowed and must outlive its use here.
    dc.GetImpl().EndBatchPainter();
    dc.GetImpl().target = image;
    dc.GetImpl().onDrawn = std::move(onDrawn);
}

QPen CDC::Impl::Pen() const
{
    // With nothing selected, the pen is black and the brush below is white, as in a new GDI
    // context.
    return pen ? pen->pen : QPen(Qt::black);
}

QBrush CDC::Impl::Brush() const
{
    return brush ? brush->brush : QBrush(Qt::white);
}

// Finds or builds the entry for the selected font: the font at device size, its metrics and the
// text sizes measured with it. Measuring and drawing both come here, so they agree on the font.
// The reference stays good while other entries are added, but ends when its own entry is evicted.
CDC::Impl::FontMemo& CDC::Impl::Memo() const
{
    QFont source = font ? font->font : QApplication::font();
    // Zero means that the font keeps its own size; it is also part of the match below, so one font
    // can have an entry for each device size.
    int pixelSize = 0;
    // Only a mapped context scales the font. The sign of lfHeight is dropped, and the result is
    // held to at least 1 because Qt refuses a pixel size of zero.
    if (Mapped() && font && font->logFont.lfHeight != 0)
        pixelSize = std::max(1, Mapping().LengthToDeviceY(std::abs(font->logFont.lfHeight)));
    // Copies of one font share their data, so the usual match is a pointer comparison.
    for (const std::unique_ptr<FontMemo>& memo : fontMemos) {
        if (memo->pixelSize == pixelSize && memo->source == source)
            return *memo;
    }
    constexpr size_t kMemos = 16;
    // At 16 entries the one added first goes, however recently it was used.
    if (fontMemos.size() >= kMemos)
        fontMemos.erase(fontMemos.begin());
    auto memo = std::make_unique<FontMemo>();
    memo->device = source;
    if (pixelSize > 0)
        memo->device.setPixelSize(pixelSize);
    // The metrics are taken after the pixel size is set, or they would describe the unscaled font.
    memo->metrics = QFontMetrics(memo->device);
    memo->source = std::move(source);
    memo->pixelSize = pixelSize;
    fontMemos.push_back(std::move(memo));
    return *fontMemos.back();
}

QFont CDC::Impl::Font() const
{
    return Memo().device;
}

DcMapping CDC::Impl::Mapping() const
{
    // A copy of the present state: a mapping held by a caller does not follow later changes of
    // mode or origin.
    DcMapping m;
    m.mode = mapMode;
    m.dpiX = dpiX;
    m.dpiY = dpiY;
    m.viewportOrg = viewportOrg;
    m.windowOrg = windowOrg;
    return m;
}

QPoint CDC::Impl::Dev(int x, int y) const
{
    // Unmapped points pass unchanged because Draw puts the origins into the painter's transform;
    // adding them here too would shift the drawing twice.
    if (!Mapped())
        return QPoint(x, y);
    const CPoint d = Mapping().LPtoDP({x, y});
    return QPoint(d.x, d.y);
}

QRect CDC::Impl::DevRect(int l, int t, int r, int b) const
{
    if (!Mapped())
        return QRect(l, t, r - l, b - t);
    // On a y-up page the logical top can land below the bottom, so the corners are put in order.
    // Device corners (10, 40) and (30, 5) give a box at (10, 5), 20 wide and 35 high.
    const QPoint a = Dev(l, t), c = Dev(r, b);
    return QRect(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                 QSize(std::abs(c.x() - a.x()), std::abs(c.y() - a.y())));
}

CPoint CDC::Impl::PagePoint(int x, int y) const
{
    // Goes to device units with the origins and back without them, which leaves the origins'
    // effect in the result. In text mode, with a viewport origin of (5, 5), the point (10, 20) is
    // recorded as (15, 25).
    DcMapping m = Mapping();
    const CPoint d = m.LPtoDP({x, y});
    m.viewportOrg = {};
    m.windowOrg = {};
    return m.DPtoLP(d);
}

CRect CDC::Impl::PageRect(int l, int t, int r, int b) const
{
    // The corners keep their order, unlike in DevRect, so on a y-up page the bottom may be the
    // smaller number.
    const CPoint a = PagePoint(l, t), c = PagePoint(r, b);
    return CRect(a.x, a.y, c.x, c.y);
}

void CDC::Impl::Record(DrawOp op) const
{
    // Callers may build an op and pass it without asking first; with no recorder it is dropped.
    if (!recorder)
        return;
    if (op.kind == DrawOp::Kind::Text) {
        // With no font selected the op keeps its default font fields, although the text is drawn
        // in the application's font.
        if (font) {
            op.fontFace = font->logFont.lfFaceName;
            op.fontHeight = font->logFont.lfHeight;
            // The weight becomes a yes or no: 700 and above count as bold, 600 does not.
            op.bold = font->logFont.lfWeight >= FW_BOLD;
            op.italic = font->logFont.lfItalic != 0;
        }
    }
    recorder->push_back(std::move(op));
}

void kxui::SetDeviceResolution(CDC& dc, int dpiX, int dpiY, CSize pixels)
{
    dc.GetImpl().dpiX = dpiX;
    dc.GetImpl().dpiY = dpiY;
    // A width or height of zero or less makes GetDeviceCaps fall back to the target's size.
    dc.GetImpl().deviceSize = pixels;
}

// Runs one step on the first surface that applies: an owned painter, a borrowed painter, the batch
// painter, or a painter opened just for this step. With none of these the step is not run, so
// callers must not count on its side effects.
void CDC::Impl::Draw(const std::function<void(QPainter&)>& step)
{
    // For painters that are fresh or saved beforehand: the translation and clip are added to what
    // the painter already has, so a borrowed painter's own clip still holds.
    auto apply = [this](QPainter& p) {
        p.setPen(Pen());
        p.setBrush(Brush());
        p.setFont(Font());
        if (!Mapped())
            p.translate(viewportOrg.x - windowOrg.x, viewportOrg.y - windowOrg.y);
        // Set after the translation, because an unmapped clip is held in logical coordinates and
        // has to move with the origins.
        if (clip)
            p.setClipRect(*clip, Qt::IntersectClip);
    };
    if (painter && painterOwned) {
        // As a batch: each step gets the context's state afresh, the font when it changed.
        QPainter& p = *painter;
        p.setPen(Pen());
        p.setBrush(Brush());
        const FontMemo& memo = Memo();
        // The font is compared by value with the one last set, so a run of steps in one font sets
        // it once.
        if (!(painterFont == memo.device)) {
            p.setFont(memo.device);
            painterFont = memo.device;
        }
        const QTransform shift = Mapped() ? QTransform()
                                          : QTransform::fromTranslate(viewportOrg.x - windowOrg.x,
                                                                      viewportOrg.y - windowOrg.y);
        // The transform is replaced and not added to, or the shift would grow with each step.
        if (p.transform() != shift)
            p.setTransform(shift);
        // ReplaceClip undoes a clip that the previous step narrowed, as DrawText does; an
        // intersection would only ever shrink.
        if (clip)
            p.setClipRect(*clip, Qt::ReplaceClip);
        else
            p.setClipping(false);
        step(p);
    } else if (painter) {
        // The save also covers what the step itself changes, so the painter goes back to its user
        // as it came.
        painter->save();
        apply(*painter);
        step(*painter);
        painter->restore();
    } else if (batchDepth > 0 && target && !target->isNull()) {
        // The batch painter keeps no state between steps: each step gets the context's
        // state afresh (pen, brush, origin, clip), and the font when it changed.
        if (!batchPainter) {
            // Opened at the first step that draws, not when the batch begins. The font notes are
            // reset with it because a new painter has not been given the font yet; -1 is not a map
            // mode that SetMapMode stores.
            batchPainter = std::make_unique<QPainter>(target);
            batchFont = nullptr;
            batchFontMap = -1;
        }
        QPainter& p = *batchPainter;
        p.setPen(Pen());
        p.setBrush(Brush());
        // The map mode counts because it decides the font's pixel size. With no font selected the
        // application's font is used, which could change without a change here, so it is set each
        // time.
        if (batchFont != font || batchFontMap != mapMode || !font) {
            p.setFont(Font());
            batchFont = font;
            batchFontMap = mapMode;
        }
        if (Mapped())
            p.resetTransform();
        else
            p.setTransform(QTransform::fromTranslate(viewportOrg.x - windowOrg.x, viewportOrg.y - windowOrg.y));
        if (clip)
            p.setClipRect(*clip, Qt::ReplaceClip);
        else
            p.setClipping(false);
        step(p);
        // Only noted here; the onDrawn call waits for the end of the outermost batch.
        batchDrawn = true;
    } else if (target && !target->isNull()) {
        QPainter p(target);
        apply(p);
        step(p);
        // Ended before onDrawn, so the callback finds the image finished and with no painter on
        // it.
        p.end();
        if (onDrawn)
            onDrawn();
    }
}

void CDC::Impl::EndBatchPainter()
{
    // Does nothing when no batch painter is open, so callers need not check. Inside a running
    // batch the next Draw simply opens a new one.
    if (batchPainter) {
        batchPainter->end();
        batchPainter.reset();
    }
}

CDCBatch::CDCBatch(CDC& dc) : m_dc(dc)
{
    // Batches may be nested; the count tells when the outermost one ends.
    ++m_dc.GetImpl().batchDepth;
}

CDCBatch::~CDCBatch()
{
    CDC::Impl& impl = m_dc.GetImpl();
    if (--impl.batchDepth > 0)
        return;
    // The painter ends before the callback, so the image is complete when its owner hears of it.
    // Fifty lines in one batch give one call, and a batch that drew nothing gives none.
    impl.EndBatchPainter();
    if (impl.batchDrawn && impl.onDrawn)
        impl.onDrawn();
    impl.batchDrawn = false;
}

CDC::CDC() : m_impl(std::make_unique<Impl>())
{
    EnsureApplication();
}

CDC::~CDC()
{
    // The batch painter points at an image that this context only borrows, so it is ended here and
    // not left to the order in which members are destroyed.
    m_impl->EndBatchPainter();
}

BOOL CDC::CreateCompatibleDC(CDC*)
{
    // The flag is what lets SelectObject take a bitmap. Until one is selected the context has no
    // target and its steps are not run.
    m_impl->memory = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    // The painter ends before its target is let go; the selected pen, brush and font stay as they
    // are.
    m_impl->EndBatchPainter();
    m_impl->memory = false;
    m_impl->bitmap = nullptr;
    m_impl->target = nullptr;
    return TRUE;
}

bool CDC::HasTarget() const
{
    // The same conditions as in Draw: when this is false, drawing calls can still be recorded but
    // paint nothing.
    return m_impl->painter || (m_impl->target && !m_impl->target->isNull());
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF old = m_impl->textColor;
    m_impl->textColor = color;
    // Tells a colour that was set by a call from the initial one, even when the two are equal.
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
    // The wrapper is kept to be returned later, the handle to draw with. The handle is read only
    // now, so a pen object given a new handle must be selected again. Null brings back the default
    // of Pen(). Brushes and fonts work the same way.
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
    // Only a memory context takes a bitmap; others refuse with null and keep their target.
    if (!m_impl->memory)
        return nullptr;
    m_impl->EndBatchPainter();
    m_impl->bitmap = bitmap;
    // The target is the bitmap's own image, so drawing changes the bitmap directly. A null
    // wrapper, an empty one or an object of another type leaves the context without a target.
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
        // A stock object has no wrapper here, so the next SelectObject returns null as the old
        // pen.
        m_impl->penObject = nullptr;
    } else if (h->type == CGdiData::Type::Font) {
        m_impl->font = h;
        m_impl->fontObject = nullptr;
    } else {
        // Whatever is neither pen nor font is taken as a brush.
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
    // Reports the palette's size without remapping colours, in keeping with GetDeviceCaps, which
    // describes a true-colour device.
    return m_impl->palette ? static_cast<UINT>(m_impl->palette->GetEntryCount()) : 0;
}

CPoint CDC::MoveTo(int x, int y)
{
    // The position is kept in logical units and converted only in LineTo, so a change of origin in
    // between also moves the start of the line.
    const CPoint old = m_impl->current;
    m_impl->current = {x, y};
    return old;
}

BOOL CDC::LineTo(int x, int y)
{
    const CPoint from = m_impl->current;
    if (m_impl->recorder) {
        DrawOp op;
        op.kind = DrawOp::Kind::Line;
        const CPoint a = m_impl->PagePoint(from.x, from.y), b = m_impl->PagePoint(x, y);
        op.rect = CRect(a.x, a.y, b.x, b.y);
        op.color = FromQColor(m_impl->Pen().color());
        m_impl->Record(std::move(op));
    }
    // The recorder gets page units and the painter device units, so both are worked out from the
    // same logical points.
    const QPoint a = m_impl->Dev(from.x, from.y), b = m_impl->Dev(x, y);
    m_impl->Draw([&](QPainter& p) { p.drawLine(a, b); });
    // The position advances even when there was no target to draw on, which keeps a recorded chain
    // of lines joined.
    m_impl->current = {x, y};
    return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b)
{
    if (m_impl->recorder) {
        DrawOp op;
        op.kind = DrawOp::Kind::Rectangle;
        op.rect = m_impl->PageRect(l, t, r, b);
        op.color = FromQColor(m_impl->Pen().color());
        // CLR_NONE marks an unfilled shape; a hollow brush still has a colour, which would
        // otherwise be recorded as a fill.
        op.fill = m_impl->Brush().style() == Qt::NoBrush ? CLR_NONE : FromQColor(m_impl->Brush().color());
        m_impl->Record(std::move(op));
    }
    // The framework's rectangle excludes its right and bottom edges.
    const QRect box = m_impl->DevRect(l, t, r, b);
    // Qt's outline lies one pixel beyond the given width, hence the minus one: a rectangle from 0
    // to 10 is drawn with width 9 and touches pixels 0 to 9.
    m_impl->Draw([&](QPainter& p) { p.drawRect(box.x(), box.y(), box.width() - 1, box.height() - 1); });
    return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b)
{
    if (m_impl->recorder) {
        DrawOp op;
        op.kind = DrawOp::Kind::Ellipse;
        op.rect = m_impl->PageRect(l, t, r, b);
        op.color = FromQColor(m_impl->Pen().color());
        op.fill = m_impl->Brush().style() == Qt::NoBrush ? CLR_NONE : FromQColor(m_impl->Brush().color());
        m_impl->Record(std::move(op));
    }
    const QRect box = m_impl->DevRect(l, t, r, b);
    m_impl->Draw([&](QPainter& p) { p.drawEllipse(box.x(), box.y(), box.width() - 1, box.height() - 1); });
    return TRUE;
}

BOOL CDC::Polyline(const CPoint* points, int count)
{
    // One point makes no line; the call fails before anything is recorded or drawn.
    if (!points || count < 2)
        return FALSE;
    QPolygon poly;
    DrawOp op;
    op.kind = DrawOp::Kind::Polyline;
    op.color = FromQColor(m_impl->Pen().color());
    for (int i = 0; i < count; ++i) {
        poly << m_impl->Dev(points[i].x, points[i].y);
        op.points.push_back(m_impl->PagePoint(points[i].x, points[i].y));
    }
    m_impl->Record(std::move(op));
    m_impl->Draw([&](QPainter& p) { p.drawPolyline(poly); });
    return TRUE;
}

BOOL CDC::Polygon(const CPoint* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    QPolygon poly;
    DrawOp op;
    op.kind = DrawOp::Kind::Polyline;
    op.color = FromQColor(m_impl->Pen().color());
    for (int i = 0; i < count; ++i) {
        poly << m_impl->Dev(points[i].x, points[i].y);
        op.points.push_back(m_impl->PagePoint(points[i].x, points[i].y));
    }
    // drawPolygon closes the shape by itself, but the recorded polyline needs its first point
    // again: a triangle is recorded with four points. The check on count above ensures that there
    // is a first point.
    op.points.push_back(op.points.front());
    m_impl->Record(std::move(op));
    m_impl->Draw([&](QPainter& p) { p.drawPolygon(poly); });
    return TRUE;
}

void CDC::FillRect(const CRect& rect, CBrush* brush)
{
    const QBrush b = brush && brush->m_hObject ? brush->m_hObject->brush : QBrush(Qt::white);
    if (m_impl->recorder) {
        DrawOp op;
        op.kind = DrawOp::Kind::Fill;
        op.rect = m_impl->PageRect(rect.left, rect.top, rect.right, rect.bottom);
        op.color = FromQColor(b.color());
        m_impl->Record(std::move(op));
    }
    // The box is used at full width, without the minus one of Rectangle, because a fill has no
    // outline: 10 units wide fills 10 pixels.
    const QRect box = m_impl->DevRect(rect.left, rect.top, rect.right, rect.bottom);
    m_impl->Draw([&](QPainter& p) { p.fillRect(box, b); });
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    if (m_impl->recorder) {
        DrawOp op;
        op.kind = DrawOp::Kind::Fill;
        op.rect = m_impl->PageRect(rect.left, rect.top, rect.right, rect.bottom);
        op.color = color;
        m_impl->Record(std::move(op));
    }
    const QRect box = m_impl->DevRect(rect.left, rect.top, rect.right, rect.bottom);
    m_impl->Draw([&](QPainter& p) { p.fillRect(box, ToQColor(color)); });
    // The fill colour stays behind as the background colour, as in MFC, so opaque text drawn next
    // gets the same background.
    SetBkColor(color);
}

void CDC::FrameRect(const CRect& rect, CBrush* brush)
{
    const QColor c = brush && brush->m_hObject ? brush->m_hObject->brush.color() : QColor(Qt::black);
    m_impl->Draw([&](QPainter& p) {
        // The frame is drawn with a pen in the brush's colour. This changes only the painter, and
        // Draw sets the context's own pen again for the next step.
        p.setPen(c);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1);
    });
}

void CDC::Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    m_impl->Draw([&](QPainter& p) {
        // The last column and row inside the rectangle: a right edge of 10 gives r = 9.
        const int r = rect.right - 1, b = rect.bottom - 1;
        p.setPen(ToQColor(topLeft));
        p.drawLine(rect.left, rect.top, r, rect.top);
        p.drawLine(rect.left, rect.top, rect.left, b);
        // The second colour is drawn last, so it takes the two corners shared by both pairs of
        // lines, bottom left and top right.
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
    // Pixels drawn in an open batch have to be in the image before it is read.
    m_impl->EndBatchPainter();
    const QImage* image = m_impl->target;
    // No painter is involved in reading, so the origins are added by hand: with a viewport origin
    // of 10, x = 5 reads column 15.
    const int ix = x + m_impl->viewportOrg.x - m_impl->windowOrg.x;
    const int iy = y + m_impl->viewportOrg.y - m_impl->windowOrg.y;
    // CLR_NONE answers for a point outside the image and for a context bound to a painter, which
    // has no image to read.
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
    const QPoint at = m_impl->Dev(x, y);
    if (m_impl->recorder) {
        const CSize extent = GetTextExtent(text);
        DrawOp op;
        op.kind = DrawOp::Kind::Text;
        // On a y-up page text runs down towards smaller y, so the bottom is below y by
        // subtraction.
        const int bottom = m_impl->Mapping().YUp() ? y - extent.cy : y + extent.cy;
        op.rect = m_impl->PageRect(x, y, x + extent.cx, bottom);
        op.text = text;
        op.format = DT_NOCLIP;
        op.color = m_impl->textColor;
        m_impl->Record(std::move(op));
    }
    const int escapement = m_impl->font ? m_impl->font->logFont.lfEscapement : 0;
    m_impl->Draw([&](QPainter& p) {
        // Draw has already set the font, so the metrics come from the painter itself and fit what
        // is drawn.
        const QFontMetrics fm(p.font());
        QRect box(at.x(), at.y(), fm.horizontalAdvance(s), fm.height());
        const QTransform kept = p.transform();
        // The angle is in tenths of a degree, so 3600 is a full turn and needs no rotation.
        if (escapement % 3600 != 0) {
            // The text turns about its reference point, counterclockwise on the screen.
            p.translate(at);
            // Qt turns clockwise for positive angles, hence the minus: 900 becomes -90 degrees,
            // and the text reads upwards.
            p.rotate(-escapement / 10.0);
            // After the translation the reference point is the origin; leaving the box at its old
            // place would add the offset twice.
            box.moveTopLeft({0, 0});
        }
        if (opaque)
            p.fillRect(box, bg);
        p.setPen(fg);
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
        // Draw does not restore an owned or batch painter after the step, so the step puts the
        // transform back itself.
        p.setTransform(kept);
    });
    return TRUE;
}

int CDC::DrawText(const std::string& text, CRect* rect, UINT format)
{
    if (!rect)
        return 0;
    std::string shown = text;
    // An ampersand is dropped and the character after it is taken literally: "&File" gives "File"
    // and "A&&B" gives "A&B". One at the very end has nothing to mark and stays.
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
    Impl::FontMemo& memo = m_impl->Memo();
    const QFontMetrics& fm = memo.metrics;
    int flags = 0;
    flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    // Vertical centring and bottom alignment count only for a single line, and word wrap only
    // without it.
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
    }
    const QRect box = m_impl->DevRect(rect->left, rect->top, rect->right, rect->bottom);
    // Shortened before both measuring and drawing, so they deal with the same text. The width is
    // in device pixels, like the metrics.
    if (format & DT_END_ELLIPSIS)
        s = fm.elidedText(s, Qt::ElideRight, box.width());
    if (format & DT_CALCRECT) {
        // The size of a text laid out in a box depends on the box's size, not its place.
        const int head[3] = {flags, box.width(), box.height()};
        // Flags, width and height come first as a block of fixed length, so they cannot be
        // confused with the text that follows. The font is not in the key because each font memo
        // has its own sizes.
        std::string key(reinterpret_cast<const char*>(head), sizeof head);
        key.append((format & DT_END_ELLIPSIS) ? s.toStdString() : shown);
        auto found = memo.sizes.find(key);
        if (found == memo.sizes.end()) {
            constexpr size_t kSizes = 4096;
            // The table is emptied as a whole when full; the search result from above is then no
            // longer valid and is replaced by the new entry.
            if (memo.sizes.size() >= kSizes)
                memo.sizes.clear();
            found = memo.sizes.emplace(std::move(key), fm.boundingRect(box, flags, s).size()).first;
        }
        const QSize bounds = found->second;
        // Measuring moves only the right and bottom edges; nothing is drawn or recorded on this
        // path.
        if (!m_impl->Mapped()) {
            rect->right = rect->left + bounds.width();
            rect->bottom = rect->top + bounds.height();
            return bounds.height();
        }
        // Logical units; on a y-up page the rectangle extends downwards from its top.
        const DcMapping m = m_impl->Mapping();
        const int w = m.LengthToLogicalX(bounds.width()), h = m.LengthToLogicalY(bounds.height());
        rect->right = rect->left + w;
        rect->bottom = m.YUp() ? rect->top - h : rect->top + h;
        // The height is returned as a positive length, even where the bottom was found by
        // subtraction.
        return h;
    }
    const QColor fg = ToQColor(m_impl->textColor);
    const QColor bg = ToQColor(m_impl->bkColor);
    const bool opaque = m_impl->bkMode == OPAQUE;
    if (m_impl->recorder) {
        DrawOp op;
        op.kind = DrawOp::Kind::Text;
        op.rect = m_impl->PageRect(rect->left, rect->top, rect->right, rect->bottom);
        // What is drawn: an elided text ends in its ellipsis.
        op.text = (format & DT_END_ELLIPSIS) ? FromQt(s) : shown;
        op.format = format;
        op.color = m_impl->textColor;
        m_impl->Record(std::move(op));
    }
    // Laying text out is most of its cost: it is laid out once, by the drawing, which
    // reports where it went; only a background filled under it is measured before.
    std::optional<QRect> bounds;
    // The background has to be painted before the text, so its extent must be known first;
    // transparent text skips this extra layout.
    if (opaque)
        bounds = fm.boundingRect(box, flags, s);
    const bool noClip = (format & DT_NOCLIP) != 0;
    // Kept without the clipping flag for the measurement after Draw, which may be needed when
    // nothing was drawn.
    const int measureFlags = flags;
    // Qt cuts text at the rectangle unless told not to.
    if (noClip)
        flags |= Qt::TextDontClip;
    m_impl->Draw([&](QPainter& p) {
        // This narrowed clip lasts for one step: Draw replaces or restores it afterwards.
        if (!noClip)
            p.setClipRect(box, Qt::IntersectClip);
        // The background stays within the box even when DT_NOCLIP lets the text run out of it.
        if (opaque)
            p.fillRect(bounds->intersected(box), bg);
        // Text takes only the colour of the pen: a page keeps the selected pen when its
        // colour is the text's, since each change of pen is written out twice.
        const QPen& pen = p.pen();
        // The selected pen is kept only if it is visible, solid and of the text's colour. On a
        // painter that is not owned the pen is always set.
        if (!m_impl->painterOwned || pen.style() == Qt::NoPen || pen.brush().style() != Qt::SolidPattern ||
            pen.color() != fg)
            p.setPen(fg);
        QRect drawn;
        p.drawText(box, flags, s, &drawn);
        if (!bounds)
            bounds = drawn;
    });
    // Without a target the step was not run and nothing was measured, yet the caller still gets
    // the height, for instance when only recording.
    if (!bounds)
        bounds = fm.boundingRect(box, measureFlags, s);
    return m_impl->Mapped() ? m_impl->Mapping().LengthToLogicalY(bounds->height()) : bounds->height();
}

CSize CDC::GetTextExtent(const std::string& text) const
{
    const QFontMetrics& fm = m_impl->Memo().metrics;
    // The height is that of a line in this font, so an empty text has width 0 but full height.
    const int w = fm.horizontalAdvance(ToQt(text)), h = fm.height();
    if (!m_impl->Mapped())
        return {w, h};
    const DcMapping m = m_impl->Mapping();
    return {m.LengthToLogicalX(w), m.LengthToLogicalY(h)};
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD)
{
    if (!source || !source->m_impl->target)
        return FALSE;
    // The source may have a batch open; its drawing has to be finished before the pixels are
    // copied.
    source->m_impl->EndBatchPainter();
    // A separate copy lets source and destination be the same bitmap, even with overlapping areas.
    // The raster operation is not used: the pixels are simply drawn.
    const QImage part = source->m_impl->target->copy(xSrc, ySrc, width, height);
    m_impl->Draw([&](QPainter& p) { p.drawImage(x, y, part); });
    return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD)
{
    if (!source || !source->m_impl->target)
        return FALSE;
    source->m_impl->EndBatchPainter();
    const QImage part = source->m_impl->target->copy(xSrc, ySrc, srcWidth, srcHeight);
    // The part is cut out at source size and scaled by Qt to fill the destination rectangle.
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
    // The order must match the members of Saved. The current position, the palette and the target
    // are not part of it.
    m_impl->saved.push_back({m_impl->pen, m_impl->brush, m_impl->font, m_impl->penObject, m_impl->brushObject,
                             m_impl->fontObject, m_impl->textColor, m_impl->bkColor,
                             m_impl->bkMode, m_impl->viewportOrg, m_impl->windowOrg, m_impl->clip, m_impl->mapMode});
    // Levels count from 1, so the result can be passed to RestoreDC as it is.
    return static_cast<int>(m_impl->saved.size());
}

BOOL CDC::RestoreDC(int saved)
{
    const int count = static_cast<int>(m_impl->saved.size());
    // Negative values count back from the newest level, positive ones name a level. With three
    // saved, -1 gives index 2 and 1 gives index 0; zero gives -1 and is refused.
    const int index = saved < 0 ? count + saved : saved - 1;
    if (index < 0 || index >= count)
        return FALSE;
    // Copied, because the resize below destroys this entry along with all levels above it.
    const Impl::Saved s = m_impl->saved[static_cast<size_t>(index)];
    m_impl->saved.resize(static_cast<size_t>(index));
    m_impl->pen = s.pen;
    m_impl->brush = s.brush;
    m_impl->font = s.font;
    m_impl->penObject = s.penObject;
    m_impl->brushObject = s.brushObject;
    m_impl->fontObject = s.fontObject;
    m_impl->textColor = s.textColor;
    m_impl->bkColor = s.bkColor;
    m_impl->bkMode = s.bkMode;
    m_impl->viewportOrg = s.viewportOrg;
    m_impl->windowOrg = s.windowOrg;
    m_impl->clip = s.clip;
    m_impl->mapMode = s.mapMode;
    return TRUE;
}

int CDC::IntersectClipRect(int l, int t, int r, int b)
{
    const QRect rect = m_impl->DevRect(l, t, r, b);
    // The clip can only shrink here; RestoreDC is the way back to a larger one. An empty result is
    // kept as a clip that hides everything, not taken as no clip.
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

int CDC::SetMapMode(int mode)
{
    const int old = m_impl->mapMode;
    // Other modes are ignored: the current one stays in force and is returned.
    if (mode == MM_TEXT || mode == MM_LOENGLISH || mode == MM_HIENGLISH)
        m_impl->mapMode = mode;
    return old;
}

int CDC::GetMapMode() const
{
    return m_impl->mapMode;
}

CPoint CDC::GetViewportOrg() const
{
    return m_impl->viewportOrg;
}

void CDC::LPtoDP(CPoint* points, int count) const
{
    const DcMapping m = m_impl->Mapping();
    // A null array or a count of zero or less leaves everything untouched.
    for (int i = 0; points && i < count; ++i)
        points[i] = m.LPtoDP(points[i]);
}

void CDC::DPtoLP(CPoint* points, int count) const
{
    const DcMapping m = m_impl->Mapping();
    for (int i = 0; points && i < count; ++i)
        points[i] = m.DPtoLP(points[i]);
}

void CDC::LPtoDP(CSize* size) const
{
    // A size has no position, so the origins play no part, and in an unmapped context it is the
    // same in both units.
    if (!size || !m_impl->Mapped())
        return;
    const DcMapping m = m_impl->Mapping();
    *size = CSize(m.LengthToDeviceX(size->cx), m.LengthToDeviceY(size->cy));
}

void CDC::DPtoLP(CSize* size) const
{
    if (!size || !m_impl->Mapped())
        return;
    const DcMapping m = m_impl->Mapping();
    *size = CSize(m.LengthToLogicalX(size->cx), m.LengthToLogicalY(size->cy));
}

int CDC::GetDeviceCaps(int index) const
{
    switch (index) {
    case LOGPIXELSX: return m_impl->dpiX;
    case LOGPIXELSY: return m_impl->dpiY;
    case BITSPIXEL: return 32;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0; // true colour: no palette device
    case SIZEPALETTE: return 0;
    case HORZRES:
        // A set device size comes first, then the target image, then a fixed fallback.
        return m_impl->deviceSize.cx > 0 ? m_impl->deviceSize.cx : m_impl->target ? m_impl->target->width() : 1920;
    case VERTRES:
        return m_impl->deviceSize.cy > 0 ? m_impl->deviceSize.cy : m_impl->target ? m_impl->target->height() : 1080;
    default: return 0;
    }
}

CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd)
{
    // Without a peer or its painter the context stays without a target, and Draw runs no steps.
    if (HWND__* p = Peer(wnd))
        BindPainter(*this, p->painter);
}

CPaintDC::~CPaintDC() = default;

// Qt lets a widget be painted only during its paint event, so drawing at other times goes into an
// overlay image that is shown at the next paint.
CClientDC::CClientDC(CWnd* wnd) : m_pWnd(wnd)
{
    HWND__* p = Peer(wnd);
    if (!p || !p->widget)
        return;
    QWidget* w = p->widget;
    // A changed size starts a new transparent overlay, and what was drawn on the old one is gone.
    if (!p->overlay || p->overlay->size() != w->size()) {
        // At least one pixel each way, because a QImage of zero size is null and Draw passes over
        // null targets.
        p->overlay = std::make_unique<QImage>(w->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        p->overlay->fill(Qt::transparent);
    }
    // Controls paint themselves, so their overlay needs a widget of its own on top; windows and
    // dialogs go without one. Qt deletes it together with its parent.
    if (p->kind != WndKind::Window && p->kind != WndKind::Dialog && !p->overlayWidget)
        p->overlayWidget = new COverlayWidget(w, wnd->m_hWnd);
    const HWND h = wnd->m_hWnd;
    // The callback holds the handle and looks the peer up when it runs, since the window may be
    // gone by then. update() only asks for a repaint, so drawing here does not paint at once.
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
    // No stated count means a full table: 2 entries for 1 bit, 16 for 4 bits, 256 for 8 bits.
    // Deeper images then have none.
    if (count == 0 && info->biBitCount <= 8)
        count = size_t{1} << info->biBitCount;
    // The cap keeps an oversized count in the header from stretching the table beyond 256 entries.
    count = std::min<size_t>(count, 256);
    // The span points into the caller's memory straight after the header, so that memory must hold
    // the entries and outlive the span.
    return {reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + sizeof(BITMAPINFOHEADER)), count};
}

size_t BitsSize(const BITMAPINFOHEADER* info)
{
    // The size of compressed data does not follow from its dimensions, so the header's own figure
    // is taken.
    if (info->biCompression != BI_RGB)
        return info->biSizeImage;
    // A negative height marks a top-down image and still counts as that many rows: with rows of 16
    // bytes, -10 gives 160 bytes.
    const std::uint64_t rows = static_cast<std::uint64_t>(std::abs(static_cast<long>(info->biHeight)));
    return static_cast<size_t>(DibRowSize(info->biWidth, info->biBitCount) * rows);
}

QImage DecodeToImage(const BITMAPINFOHEADER* info, const void* bits)
{
    if (!info || !bits)
        return {};
    std::vector<std::uint32_t> pixels;
    // The length comes from the header alone, so the caller must really have that many bytes at
    // bits.
    const std::span<const BYTE> data(static_cast<const BYTE*>(bits), BitsSize(info));
    if (!DecodeDib(*info, TableOf(info), data, pixels))
        return {};
    const int width = info->biWidth;
    const int height = static_cast<int>(std::abs(static_cast<long>(info->biHeight)));
    QImage image(width, height, QImage::Format_RGB32);
    // The decoded pixels are packed with the top row first; each row is copied to where QImage
    // keeps its scan line, at 4 bytes a pixel.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width),
                    static_cast<size_t>(width) * 4);
    return image;
}

} // namespace

int CDC::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                       const void* bits, const BITMAPINFOHEADER* info, UINT, DWORD)
{
    // A null header or null bits also end as a null image, so info can be used freely after the
    // check.
    const QImage image = DecodeToImage(info, bits);
    if (image.isNull())
        return 0;
    // A bottom-up bitmap counts its source rows from the bottom.
    const int top = info->biHeight > 0 ? image.height() - ySrc - srcHeight : ySrc;
    // For a bottom-up image of 100 rows, ySrc 10 and srcHeight 20 give top 70, so rows 70 to 89
    // are drawn.
    m_impl->Draw([&](QPainter& p) { p.drawImage(QRect(x, y, width, height), image, QRect(xSrc, top, srcWidth, srcHeight)); });
    return srcHeight;
}

HBITMAP CreateDIBitmap(CDC*, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFOHEADER* info, UINT)
{
    if (!header)
        return nullptr;
    // Without CBM_INIT the bits are ignored and the bitmap starts out white.
    if (!(init & CBM_INIT)) {
        // The header is checked before its width and height are used to allocate an image.
        if (!DibSizeFits(*header, std::numeric_limits<std::uint64_t>::max()))
            return nullptr;
        QImage blank(header->biWidth, std::abs(static_cast<int>(header->biHeight)), QImage::Format_RGB32);
        if (blank.isNull())
            return nullptr;
        blank.fill(Qt::white);
        return MakeBitmap(blank);
    }
    // The bits may be laid out differently from the header; info describes them when it is given.
    const QImage image = DecodeToImage(info ? info : header, bits);
    return image.isNull() ? nullptr : MakeBitmap(image);
}

HBITMAP CreateDIBSection(CDC*, const BITMAPINFOHEADER* info, UINT, void** bits)
{
    // Only uncompressed sections are made, since the size of the bits must follow from the
    // dimensions.
    if (!info || info->biCompression != BI_RGB || !DibSizeFits(*info, std::numeric_limits<std::uint64_t>::max()))
        return nullptr;
    auto* data = new CGdiData;
    data->type = CGdiData::Type::Bitmap;
    data->dibSection = true;
    const auto* bytes = reinterpret_cast<const BYTE*>(info);
    // Header and colour table are copied together, so the caller's info need not outlive the call.
    data->dibHeader.assign(bytes, bytes + sizeof(BITMAPINFOHEADER) + TableOf(info).size() * sizeof(RGBQUAD));
    data->dibBits.assign(BitsSize(info), 0);
    // The caller writes straight into dibBits, so that buffer must not be resized while the
    // pointer is in use.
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
    // Set before the test for null bits, so a caller can ask for the size first, allocate, and
    // call again.
    info->biSizeImage = static_cast<DWORD>(BitsSize(info));
    if (!bits)
        return static_cast<int>(lines);
    // The whole bitmap is scaled to the size in the header, so the pixels always fit the layout
    // that the caller asked for.
    const QImage image = source.convertToFormat(QImage::Format_RGB32)
                             .scaled(info->biWidth, std::abs(static_cast<int>(info->biHeight)));
    std::vector<std::uint32_t> pixels(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width()), image.constScanLine(y),
                    static_cast<size_t>(image.width()) * 4);
    // The caller's buffer must hold biSizeImage bytes, the figure worked out above.
    const std::span<BYTE> out(static_cast<BYTE*>(bits), info->biSizeImage);
    // Success is reported as the number of lines asked for, and a failed encoding as 0.
    return EncodeDib(*info, TableOf(info), pixels, out) ? static_cast<int>(lines) : 0;
}
