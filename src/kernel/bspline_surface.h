// B-spline surfaces of the kernel: bilinear patches, cone and cylinder patches and
// spheres, with the evaluation and the data an exporter or a renderer reads.
#pragma once
#include "kernel/axis2_placement.h"

#include <memory>
#include <vector>

class IwContext;
struct IwBSplineSurfaceData;

class IwBSplineSurface {
public:
    ~IwBSplineSurface();
    IwBSplineSurface(const IwBSplineSurface&) = delete;
    IwBSplineSurface& operator=(const IwBSplineSurface&) = delete;

    /// Degree 1 x 1 patch with corners p00 (u 0, v 0), p10 (u 1, v 0), p01, p11;
    /// parameters 0..1 each. Fails with IW_ERR_DEGENERATE when the corners span no area.
    static IwStatus CreateBilinearSurface(IwContext& context, const IwVector3d& p00, const IwVector3d& p10,
                                          const IwVector3d& p01, const IwVector3d& p11,
                                          std::unique_ptr<IwBSplineSurface>& out);

    /// Patch of the cone (or, for equal radii, the cylinder) about the placement's Z axis:
    /// radius1 at the origin, radius2 at height along Z, the angle from startDeg to endDeg
    /// (degrees from the placement's X axis towards its Y axis) running along u and the
    /// height along v. parameterisation 0 is the only one offered (rational in u). Negative radii, both radii 0, a height
    /// at or below 0 or an empty angle range give IW_ERR_BAD_ARGUMENT.
    static IwStatus CreateConePatch(IwContext& context, const IwAxis2Placement& placement, double radius1,
                                    double radius2, double startDeg, double endDeg, double height,
                                    int parameterisation, std::unique_ptr<IwBSplineSurface>& out);

    /// Point at (u, v); parameters outside the ranges are clamped to them.
    [[nodiscard]] IwVector3d EvaluatePoint(double u, double v) const;
    void GetParameterRange(double& u0, double& u1, double& v0, double& v1) const;
    [[nodiscard]] int GetDegreeU() const;
    [[nodiscard]] int GetDegreeV() const;
    [[nodiscard]] bool IsRational() const;
    [[nodiscard]] int GetControlPointCountU() const;
    [[nodiscard]] int GetControlPointCountV() const;
    /// Control points with u varying fastest: index (j * countU + i) for column i, row j.
    [[nodiscard]] std::vector<IwVector3d> GetControlPoints() const;
    [[nodiscard]] std::vector<double> GetWeights() const;
    [[nodiscard]] std::vector<double> GetKnotsU() const;
    [[nodiscard]] std::vector<double> GetKnotsV() const;

    [[nodiscard]] const IwBSplineSurfaceData& Data() const { return *m_data; }

private:
    explicit IwBSplineSurface(std::unique_ptr<IwBSplineSurfaceData> data);
    friend struct IwKernelAccess;
    std::unique_ptr<IwBSplineSurfaceData> m_data;
};

/// The translator's sphere: a closed surface about centre with the given radius (u the
/// longitude, v the latitude). A radius at or below 0 gives
/// IW_ERR_BAD_ARGUMENT; out is set only on success.
IwStatus HwMakeSphere(IwContext& context, const IwVector3d& centre, double radius,
                      std::unique_ptr<IwBSplineSurface>& out);
