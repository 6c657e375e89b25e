/*
 * Forwards the slider's range, position and step sizes to a QSlider, which holds all of that
 * state; nothing is cached here. The accessors look the widget up on each call, and without one
 * the setters do nothing and the getters return 0.
 */
#include "platform/ui/slider_ctrl.h"

#include "platform/ui/wnd_internal.h"

#include <QSlider>

using namespace kxui;

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateWindowFor(this, WndKind::Slider, {}, style | WS_CHILD, rect, parent, id);
}

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL)
{
    if (auto* s = WidgetAs<QSlider>(this)) {
        HWND__* p = Peer(this);
        // Narrowing the range can move the value: at 80, a new range of 0 to 50 makes it 50, and
        // Qt emits its signals inside the call. The count is raised for just that time.
        ++p->suppressNotify;
        s->setRange(minimum, maximum);
        --p->suppressNotify;
    }
}

void CSliderCtrl::SetRangeMin(int minimum, BOOL redraw)
{
    // A minimum above the present maximum collapses the range: 0 to 100 given a minimum of 200
    // becomes 200 to 200.
    SetRange(minimum, GetRangeMax(), redraw);
}

void CSliderCtrl::SetRangeMax(int maximum, BOOL redraw)
{
    SetRange(GetRangeMin(), maximum, redraw);
}

void CSliderCtrl::GetRange(int& minimum, int& maximum) const
{
    minimum = GetRangeMin();
    maximum = GetRangeMax();
}

int CSliderCtrl::GetRangeMin() const
{
    auto* s = WidgetAs<QSlider>(this);
    return s ? s->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const
{
    auto* s = WidgetAs<QSlider>(this);
    return s ? s->maximum() : 0;
}

void CSliderCtrl::SetPos(int position)
{
    if (auto* s = WidgetAs<QSlider>(this)) {
        HWND__* p = Peer(this);
        ++p->suppressNotify;
        s->setValue(position);
        --p->suppressNotify;
    }
}

int CSliderCtrl::GetPos() const
{
    auto* s = WidgetAs<QSlider>(this);
    return s ? s->value() : 0;
}

void CSliderCtrl::SetTicFreq(int frequency)
{
    if (auto* s = WidgetAs<QSlider>(this))
        s->setTickInterval(frequency);
}

int CSliderCtrl::SetPageSize(int size)
{
    auto* s = WidgetAs<QSlider>(this);
    if (!s)
        return 0;
    const int old = s->pageStep();
    s->setPageStep(size);
    return old;
}

int CSliderCtrl::SetLineSize(int size)
{
    auto* s = WidgetAs<QSlider>(this);
    if (!s)
        return 0;
    const int old = s->singleStep();
    s->setSingleStep(size);
    return old;
}
