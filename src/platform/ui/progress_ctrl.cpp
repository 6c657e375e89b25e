/*
 * Maps the progress control's calls onto a QProgressBar, which holds the range and position
 * itself; the step is kept beside them as the widget's kx_step property. Without a widget the
 * setters change nothing and positions and limits read as 0.
 */
#include "platform/ui/progress_ctrl.h"

#include "platform/ui/wnd_internal.h"

#include <QProgressBar>

using namespace kxui;

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateWindowFor(this, WndKind::Progress, {}, style | WS_CHILD, rect, parent, id);
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    if (auto* bar = WidgetAs<QProgressBar>(this)) {
        bar->setRange(lower, upper > lower ? upper : lower);
        // Qt resets a value that the new range excludes to one below the minimum, and the clamp
        // then lifts it: a bar at 80 in 0 to 100 that gets the range 0 to 50 ends at 0.
        bar->setValue(std::clamp(bar->value(), bar->minimum(), bar->maximum()));
    }
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    auto* bar = WidgetAs<QProgressBar>(this);
    lower = bar ? bar->minimum() : 0;
    upper = bar ? bar->maximum() : 0;
}

int CProgressCtrl::SetPos(int position)
{
    auto* bar = WidgetAs<QProgressBar>(this);
    if (!bar)
        return 0;
    const int old = bar->value();
    // Clamped here because QProgressBar ignores a value outside its range.
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    return old;
}

int CProgressCtrl::GetPos() const
{
    auto* bar = WidgetAs<QProgressBar>(this);
    return bar ? bar->value() : 0;
}

int CProgressCtrl::OffsetPos(int delta)
{
    return SetPos(GetPos() + delta);
}

int CProgressCtrl::SetStep(int step)
{
    auto* bar = WidgetAs<QProgressBar>(this);
    if (!bar)
        return 0;
    const int old = bar->property("kx_step").toInt();
    bar->setProperty("kx_step", step);
    return old;
}

int CProgressCtrl::StepIt()
{
    auto* bar = WidgetAs<QProgressBar>(this);
    if (!bar)
        return 0;
    const int old = bar->value();
    // The overshoot is not carried over: in 0 to 100 with a step of 30, 90 goes to 0, while 70
    // reaches 100.
    int next = old + bar->property("kx_step").toInt();
    if (next > bar->maximum())
        next = bar->minimum();
    bar->setValue(next);
    return old;
}
