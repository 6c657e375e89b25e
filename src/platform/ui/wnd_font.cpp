// A window's font: the toolkit widget takes the font object's face, size, weight and slant.
#include "platform/ui/wnd.h"

#include "platform/ui/gdi_internal.h"
#include "platform/ui/wnd_internal.h"

#include <QWidget>

using namespace kxui;

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    auto* widget = WidgetAs<QWidget>(this);
    if (!widget || !font || !font->m_hObject || font->m_hObject->type != CGdiData::Type::Font)
        return;
    widget->setFont(font->m_hObject->font);
    if (redraw)
        widget->update();
}
