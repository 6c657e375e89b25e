// Points and directions of the modelling kernel: three doubles, inches in the callers.
#pragma once
#include "kernel/kernel_status.h"

class IwVector3d {
public:
    constexpr IwVector3d() = default;
    constexpr IwVector3d(double x, double y, double z) : x(x), y(y), z(z) {}
    /// From an array of three doubles.
    explicit IwVector3d(const double* xyz) : x(xyz[0]), y(xyz[1]), z(xyz[2]) {}

    [[nodiscard]] IwVector3d operator+(const IwVector3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
    [[nodiscard]] IwVector3d operator-(const IwVector3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    [[nodiscard]] IwVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    [[nodiscard]] double Dot(const IwVector3d& o) const { return x * o.x + y * o.y + z * o.z; }
    [[nodiscard]] IwVector3d Cross(const IwVector3d& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    [[nodiscard]] double Length() const;
    /// Writes the three components to out[0..2].
    void CopyTo(double* out) const
    {
        out[0] = x;
        out[1] = y;
        out[2] = z;
    }

    /// From this direction: unitAxis = this normalised, and xDir, yDir completing a
    /// right-handed orthonormal frame (xDir x yDir = unitAxis). With a preferred vector
    /// not parallel to the axis, xDir is its part normal to the axis; without one (null)
    /// xDir is built from the axis component of least magnitude. A direction shorter than
    /// 1e-12 gives IW_ERR_DEGENERATE and leaves the outputs unchanged.
    IwStatus MakeUnitOrthoVectors(const IwVector3d* preferred, IwVector3d& unitAxis, IwVector3d& xDir,
                                  IwVector3d& yDir) const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

/// Distance of point from the infinite line through linePoint along lineDir; a zero
/// direction gives IW_ERR_DEGENERATE and the distance to linePoint.
IwStatus iwgu_LinePointDistance(const IwVector3d& linePoint, const IwVector3d& lineDir, const IwVector3d& point,
                                double& distance);

/// Orthogonal projection of point onto the plane through planePoint with the given normal
/// (any length); a zero normal gives IW_ERR_DEGENERATE and leaves out unchanged.
IwStatus iwgu_PointProjectToPlane(const IwVector3d& point, const IwVector3d& planePoint, const IwVector3d& planeNormal,
                                  IwVector3d& out);
