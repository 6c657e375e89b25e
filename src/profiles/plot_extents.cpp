/*
 * Fits plot geometry into squares: an integer rectangle shrinks to its shorter side, a model
 * extent grows to its longer side or to take in another box. The yUp flag decides which of y0 and
 * y1 has to be the larger. Inverted checks that order before either kind of rectangle is squared.
 */
#include "profiles/plot_extents.h"

#include "platform/ui/win_types.h"

#include <algorithm>

int RoundHalfAway(double v)
{
    // The cast cuts toward zero, so the half is added on the value's own side: 2.5 goes through
    // 3.0 to 3, and -2.5 through -3.0 to -3.
    return static_cast<int>(v >= 0.0 ? v + 0.5 : v - 0.5);
}

CPoint CDoublePoint::ToPoint() const
{
    return CPoint(RoundHalfAway(x), RoundHalfAway(y));
}

namespace {

bool Inverted(double x0, double y0, double x1, double y1, bool yUp)
{
    return x0 > x1 || (yUp ? y0 < y1 : y0 > y1);
}

} // namespace

CIntRect CIntRect::Squared(bool yUp) const
{
    CIntRect r(0, 0, 0, 0);
    if (Inverted(x0, y0, x1, y1, yUp))
        return r;
    const double w = x1 - x0;
    const double h = yUp ? y0 - y1 : y1 - y0;
    r = *this;
    if (w < h) {
        if (yUp) {
            // For x 0 to 200 and y 300 down to 0, the centre is 300 - 150 and half the width is
            // 100, giving 250 and 50.
            r.y0 = static_cast<int>(y0 - h / 2 + w / 2);
            r.y1 = static_cast<int>(y0 - h / 2 - w / 2);
        } else {
            r.y0 = static_cast<int>(y0 + h / 2 - w / 2);
            r.y1 = static_cast<int>(y0 + h / 2 + w / 2);
        }
    } else {
        r.x0 = static_cast<int>(x0 + w / 2 - h / 2);
        r.x1 = static_cast<int>(x0 + w / 2 + h / 2);
    }
    return r;
}

CDoubleRect CDoubleRect::Squared(bool yUp) const
{
    CDoubleRect r(0, 0, 0, 0);
    if (Inverted(x0, y0, x1, y1, yUp))
        return r;
    const double w = x1 - x0;
    const double h = yUp ? y0 - y1 : y1 - y0;
    r = *this;
    if (w > h) {
        if (yUp) {
            r.y0 = y0 - h / 2 + w / 2;
            r.y1 = y0 - h / 2 - w / 2;
        } else {
            r.y0 = y0 + h / 2 - w / 2;
            r.y1 = y0 + h / 2 + w / 2;
        }
    } else {
        r.x0 = x0 + w / 2 - h / 2;
        r.x1 = x0 + w / 2 + h / 2;
    }
    return r;
}

bool CDoubleRect::IncludeBox(double bx0, double by0, double bx1, double by1, bool yUp)
{
    if (bx0 > bx1)
        return false;
    x0 = std::min(x0, bx0);
    x1 = std::max(x1, bx1);
    if (yUp) {
        if (by1 > by0)
            return false;
        y0 = std::max(y0, by0);
        y1 = std::min(y1, by1);
    } else {
        if (by1 < by0)
            return false;
        y0 = std::min(y0, by0);
        y1 = std::max(y1, by1);
    }
    return true;
}
