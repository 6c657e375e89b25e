/*
 * Point conversions subtract the source origin, scale by dots per inch over units per inch (or the
 * inverse on the way back) and add the target origin, so each origin stays in its own units. Pixel
 * mode has no units per inch and only shifts points by the origins.
 */
#include "platform/ui/dc_mapping.h"

#include <cmath>

namespace {

int Scale(int value, int numerator, int denominator)
{
    // In pixel mode the lengths going to the device arrive with 0 units per inch as the
    // denominator and come back unchanged.
    if (denominator == 0)
        return value;
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

} // namespace

int DcMapping::UnitsPerInch() const
{
    switch (mode) {
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    default: return 0;
    }
}

CPoint DcMapping::LPtoDP(CPoint p) const
{
    const int upi = UnitsPerInch();
    if (upi == 0)
        return {p.x - windowOrg.x + viewportOrg.x, p.y - windowOrg.y + viewportOrg.y};
    // At 600 dpi in hundredths, y = -100 scales to -600, and the minus turns it into 600 down the
    // device.
    return {Scale(p.x - windowOrg.x, dpiX, upi) + viewportOrg.x, -Scale(p.y - windowOrg.y, dpiY, upi) + viewportOrg.y};
}

CPoint DcMapping::DPtoLP(CPoint p) const
{
    const int upi = UnitsPerInch();
    if (upi == 0)
        return {p.x - viewportOrg.x + windowOrg.x, p.y - viewportOrg.y + windowOrg.y};
    return {Scale(p.x - viewportOrg.x, upi, dpiX) + windowOrg.x, -Scale(p.y - viewportOrg.y, upi, dpiY) + windowOrg.y};
}

int DcMapping::LengthToDeviceX(int length) const
{
    return Scale(length, dpiX, UnitsPerInch());
}

int DcMapping::LengthToDeviceY(int length) const
{
    return Scale(length, dpiY, UnitsPerInch());
}

int DcMapping::LengthToLogicalX(int length) const
{
    return Scale(length, UnitsPerInch(), dpiX);
}

int DcMapping::LengthToLogicalY(int length) const
{
    return Scale(length, UnitsPerInch(), dpiY);
}
