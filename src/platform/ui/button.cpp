/*
 * Implements the button control on top of the toolkit's button widgets. Check and pushed state
 * travel as window messages, while bitmaps are set directly on the widget and remembered in the
 * window's peer record.
 */
#include "platform/ui/button.h"

#include "platform/ui/gdi_internal.h"
#include "platform/ui/wnd_internal.h"

#include <QAbstractButton>
#include <QPixmap>

using namespace kxui;

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(const std::string& text, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    // Type bits not listed below, owner-drawn included, give a push button.
    WndKind kind = WndKind::Button;
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE: kind = WndKind::Check; break;
    case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: kind = WndKind::Radio; break;
    case BS_GROUPBOX: kind = WndKind::GroupBox; break;
    default: break;
    }
    return CreateWindowFor(this, kind, text, style | WS_CHILD, rect, parent, id);
}

int CButton::GetCheck() const
{
    return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int check)
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}

void CButton::SetState(BOOL pushed)
{
    SendMessage(BM_SETSTATE, static_cast<WPARAM>(pushed));
}

UINT CButton::GetState() const
{
    return static_cast<UINT>(const_cast<CButton*>(this)->SendMessage(BM_GETSTATE));
}

void CButton::SetButtonStyle(UINT style, BOOL)
{
    // Only the low 16 bits are replaced; the general window style bits above them stay.
    ModifyStyle(0xFFFF, style & 0xFFFF);
    if (auto* button = WidgetAs<QAbstractButton>(this))
        button->update();
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap)
{
    HWND__* p = Peer(this);
    auto* button = p ? qobject_cast<QAbstractButton*>(p->widget.data()) : nullptr;
    if (!button)
        return nullptr;
    // The handle is stored without taking ownership, and the previous one goes back to the caller.
    // Null means either no earlier bitmap or no button widget.
    HBITMAP old = p->bitmap;
    p->bitmap = bitmap;
    const QImage& image = BitmapImage(bitmap);
    // A null or empty bitmap brings back the text, which the peer still holds.
    if (image.isNull()) {
        button->setIcon(QIcon());
        button->setText(MnemonicToQt(p->text));
    } else {
        button->setIcon(QIcon(QPixmap::fromImage(image)));
        button->setIconSize(image.size());
        // Without BS_BITMAP the text is left in place beside the icon.
        if (p->style & BS_BITMAP)
            button->setText(QString());
    }
    return old;
}

HBITMAP CButton::GetBitmap() const
{
    HWND__* p = Peer(this);
    return p ? p->bitmap : nullptr;
}
