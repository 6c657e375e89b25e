/*
 * Backs a static control with a QLabel. The bitmap handle is kept in the control's peer, and the
 * label gets a pixmap made from its image.
 */
#include "platform/ui/static.h"

#include "platform/ui/gdi_internal.h"
#include "platform/ui/wnd_internal.h"

#include <QLabel>
#include <QPixmap>

using namespace kxui;

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(const std::string& text, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateWindowFor(this, WndKind::Static, text, style | WS_CHILD, rect, parent, id);
}

// Nothing is deleted here: the old handle goes back to the caller. A null result can mean no
// earlier bitmap or no label.
HBITMAP CStatic::SetBitmap(HBITMAP bitmap)
{
    HWND__* p = Peer(this);
    auto* label = p ? qobject_cast<QLabel*>(p->widget.data()) : nullptr;
    if (!label)
        return nullptr;
    HBITMAP old = p->bitmap;
    p->bitmap = bitmap;
    const QImage& image = BitmapImage(bitmap);
    // A handle without an image clears the picture but stays stored, so GetBitmap still returns
    // it.
    if (image.isNull()) {
        label->setPixmap(QPixmap());
    } else {
        // Unscaled from the top-left corner, clipped to the control.
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setPixmap(QPixmap::fromImage(image));
    }
    return old;
}

HBITMAP CStatic::GetBitmap() const
{
    HWND__* p = Peer(this);
    return p ? p->bitmap : nullptr;
}
