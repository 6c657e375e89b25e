// A placement: an origin with a right-handed orthonormal frame, as circles and cone
// patches are laid out by the kernel.
#pragma once
#include "kernel/vector3d.h"

class IwAxis2Placement {
public:
    /// The machine frame at the origin.
    IwAxis2Placement() = default;

    /// origin, x direction normalised, y direction made normal to x (within the plane
    /// of x and y) and normalised, z = x cross y. Zero or parallel directions give
    /// IW_ERR_DEGENERATE and leave the placement unchanged.
    IwStatus SetCanonical(const IwVector3d& origin, const IwVector3d& xDir, const IwVector3d& yDir);

    /// Turns the axes by angle (radians, right-handed) about direction through the
    /// origin. A zero direction gives IW_ERR_DEGENERATE and changes nothing.
    IwStatus RotateAboutAxis(double angle, const IwVector3d& direction);

    [[nodiscard]] const IwVector3d& GetOrigin() const { return m_origin; }
    [[nodiscard]] const IwVector3d& GetXAxis() const { return m_x; }
    [[nodiscard]] const IwVector3d& GetYAxis() const { return m_y; }
    [[nodiscard]] const IwVector3d& GetZAxis() const { return m_z; }

private:
    IwVector3d m_origin{0, 0, 0};
    IwVector3d m_x{1, 0, 0};
    IwVector3d m_y{0, 1, 0};
    IwVector3d m_z{0, 0, 1};
};
