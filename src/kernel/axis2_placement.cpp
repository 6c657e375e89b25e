#include "kernel/axis2_placement.h"

#include <algorithm>
#include <cmath>

IwStatus IwAxis2Placement::SetCanonical(const IwVector3d& origin, const IwVector3d& xDir, const IwVector3d& yDir)
{
    const double xLength = xDir.Length();
    if (xLength < 1e-12)
        return IW_ERR_DEGENERATE;
    const IwVector3d x = xDir * (1.0 / xLength);
    const IwVector3d yNormal = yDir - x * x.Dot(yDir);
    const double yLength = yNormal.Length();
    // y must keep a part normal to x: parallel or zero y spans no plane.
    if (yLength < 1e-12 * std::max(1.0, yDir.Length()))
        return IW_ERR_DEGENERATE;
    m_origin = origin;
    m_x = x;
    m_y = yNormal * (1.0 / yLength);
    m_z = m_x.Cross(m_y);
    return IW_SUCCESS;
}

namespace {

// Rodrigues' rotation of v about the unit axis k.
IwVector3d Rotate(const IwVector3d& v, const IwVector3d& k, double c, double s)
{
    return v * c + k.Cross(v) * s + k * (k.Dot(v) * (1.0 - c));
}

} // namespace

IwStatus IwAxis2Placement::RotateAboutAxis(double angle, const IwVector3d& direction)
{
    const double length = direction.Length();
    if (length < 1e-12)
        return IW_ERR_DEGENERATE;
    const IwVector3d k = direction * (1.0 / length);
    const double c = std::cos(angle), s = std::sin(angle);
    m_x = Rotate(m_x, k, c, s);
    m_y = Rotate(m_y, k, c, s);
    m_z = Rotate(m_z, k, c, s);
    return IW_SUCCESS;
}
