/*
 * Keeps equal-sized pictures behind a handle and paints them, with an optional tint and overlay.
 * Create allocates the handle's struct, which CImageList owns and frees, and its back pointer lets
 * FromHandle return to the object. Bitmaps come in through AddStrip, which cuts them into cells
 * and appends these, so an index stays good until the list is deleted or created again. Draw
 * passes its work to ImageList_DrawEx, which checks the handle and the index.
 */
#include "platform/ui/image_list.h"

#include "platform/ui/gdi_internal.h"
#include "platform/ui/wnd_internal.h"

#include <vector>

struct HIMAGELIST__ {
    CImageList* owner = nullptr;
    int cx = 16;
    int cy = 16;
    std::vector<QImage> images;
    // Image index for each overlay number; slot 0 is not used, because 0 in the draw style means
    // no overlay.
    int overlays[16] = {};
};

namespace {

void AddStrip(HIMAGELIST list, const QImage& strip, COLORREF mask)
{
    if (strip.isNull() || list->cx <= 0)
        return;
    // Only whole cells are taken: a strip 50 wide with cx 16 gives cells at 0, 16 and 32, and the
    // last two columns are dropped.
    for (int x = 0; x + list->cx <= strip.width(); x += list->cx) {
        QImage image = strip.copy(x, 0, list->cx, list->cy).convertToFormat(QImage::Format_ARGB32);
        if (mask != CLR_NONE) {
            const QRgb transparent = kxui::ToQColor(mask).rgb();
            for (int yy = 0; yy < image.height(); ++yy)
                for (int xx = 0; xx < image.width(); ++xx)
                    if ((image.pixel(xx, yy) & 0xFFFFFF) == (transparent & 0xFFFFFF))
                        image.setPixel(xx, yy, 0);
        }
        list->images.push_back(image);
    }
}

} // namespace

CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT, int, int)
{
    if (cx <= 0 || cy <= 0)
        return FALSE;
    // Frees the earlier list, so handles taken from it before this call no longer point to
    // anything. Bad sizes are refused first and leave that list intact.
    DeleteImageList();
    m_hImageList = new HIMAGELIST__;
    m_hImageList->owner = this;
    m_hImageList->cx = cx;
    m_hImageList->cy = cy;
    return TRUE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int, COLORREF mask)
{
    const QImage strip = kxui::LoadResourceImage(bitmapId);
    if (strip.isNull() || !Create(cx, strip.height(), ILC_COLOR32, 0, 0))
        return FALSE;
    AddStrip(m_hImageList, strip, mask);
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    delete m_hImageList;
    m_hImageList = nullptr;
    return TRUE;
}

CImageList* CImageList::FromHandle(HIMAGELIST list)
{
    return list ? list->owner : nullptr;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    if (!m_hImageList || !bitmap)
        return -1;
    const int first = static_cast<int>(m_hImageList->images.size());
    // Scaling to the list's height keeps the proportions: a 64 x 32 bitmap in a 16 x 16 list
    // becomes 32 x 16 and adds two images.
    AddStrip(m_hImageList, kxui::BitmapImage(bitmap->m_hObject).scaledToHeight(m_hImageList->cy), mask);
    return static_cast<int>(m_hImageList->images.size()) > first ? first : -1;
}

int CImageList::GetImageCount() const
{
    return m_hImageList ? static_cast<int>(m_hImageList->images.size()) : 0;
}

CSize CImageList::GetIconSize() const
{
    return m_hImageList ? CSize(m_hImageList->cx, m_hImageList->cy) : CSize();
}

BOOL CImageList::Draw(CDC* dc, int image, CPoint point, UINT style)
{
    return ImageList_DrawEx(m_hImageList, image, dc, point.x, point.y, 0, 0, CLR_NONE, CLR_DEFAULT, style);
}

BOOL CImageList::SetOverlayImage(int image, int overlay)
{
    if (!m_hImageList || overlay < 1 || overlay > 15)
        return FALSE;
    // The image index is not checked here; drawing skips an overlay whose index is out of range.
    m_hImageList->overlays[overlay] = image;
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST list, int i, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style)
{
    if (!list || !dc || i < 0 || i >= static_cast<int>(list->images.size()))
        return FALSE;
    // A working copy, so the tint below does not change the stored image.
    QImage image = list->images[static_cast<size_t>(i)];
    // The size also sets the source rectangle, so a dx of 8 on a 16-wide image draws its left
    // half, not a shrunken picture.
    const int w = dx > 0 ? dx : list->cx;
    const int h = dy > 0 ? dy : list->cy;
    if (style & (ILD_BLEND50 | ILD_BLEND25)) {
        const QColor tint = kxui::ToQColor(foreground == CLR_DEFAULT || foreground == CLR_NONE
                                               ? GetSysColor(COLOR_HIGHLIGHT) : foreground);
        QPainter p(&image);
        // SourceAtop keeps the image's own alpha, so masked pixels stay transparent under the
        // tint.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.setOpacity((style & ILD_BLEND50) ? 0.5 : 0.25);
        p.fillRect(image.rect(), tint);
    }
    // The overlay number sits in bits 8 to 11: INDEXTOOVERLAYMASK(3) is 0x300 and comes back as 3.
    // The largest value, 15, still fits the array.
    const int overlay = static_cast<int>((style & ILD_OVERLAYMASK) >> 8);
    const QImage* overlayImage = nullptr;
    if (overlay > 0 && list->overlays[overlay] >= 0 && list->overlays[overlay] < static_cast<int>(list->images.size()))
        overlayImage = &list->images[static_cast<size_t>(list->overlays[overlay])];
    dc->GetImpl().Draw([&](QPainter& p) {
        const QRect box(x, y, w, h);
        if (background != CLR_NONE && !(style & ILD_TRANSPARENT))
            p.fillRect(box, kxui::ToQColor(background));
        p.drawImage(box, image, QRect(0, 0, w, h));
        if (overlayImage)
            p.drawImage(box, *overlayImage, QRect(0, 0, w, h));
    });
    return TRUE;
}
