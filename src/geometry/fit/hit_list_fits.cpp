// Fits of hit lists: hits to points, the numeric fit, results back.
#include "geometry/fit/hit_list_fits.h"

#include "geometry/fit/circle_fit.h"
#include "geometry/fit/cone_fit.h"
#include "geometry/fit/cylinder_fit.h"
#include "geometry/fit/hit_points.h"
#include "geometry/fit/line_fit_2d.h"
#include "geometry/fit/plane_fit.h"
#include "geometry/fit/scan_plane_fit.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/pcs_transform.h"

int FitCircle(std::span<const hit_tp> hits, double& radius, double centre[3], PlaneCode& plane)
{
    // Too few hits (-1) and a failed fit (0) are kept apart, so callers must test for 1 and not
    // for non-zero.
    if (hits.size() <= 2)
        return -1;
    const std::vector<Vec3> points = HitPoints(hits, Pcs().Current());
    CircleFitResult fit;
    if (FitCirclePoints(points, fit) != FitStatus::Fitted)
        return 0;
    radius = fit.radius;
    double inPcs[3];
    fit.centre.ToArray(inPcs);
    // The points were fitted in the current PCS, so the centre has to go back through the same
    // one.
    PcsToMachine(centre, inPcs, Pcs().Current(), true);
    plane = fit.planeCode;
    return 1;
}

double FitLine2D(std::span<const hit_tp> hits, double start[3], double end[3], char planeCode)
{
    // The code is a character: numeric 0 is refused here, while the digit '0' would pass on to the
    // fit.
    if (hits.size() < 2 || planeCode == 0)
        return kNoLine;
    const std::vector<Vec3> points = HitPoints(hits, Pcs().Current());
    Vec3 s{};
    Vec3 e{};
    double spread = 0.0;
    if (FitLine2DPoints(points, planeCode, s, e, spread) != FitStatus::Fitted)
        return kNoLine;
    s.ToArray(start);
    e.ToArray(end);
    return spread;
}

int FitHitPlane(std::span<const hit_tp> hits, double normal[3], double point[3], double& sumSquares, char code,
                int subtype, double* flatness)
{
    const int needed = g_optionFlags.IsBitSet(optionbit::kFourPointPlane) ? 4 : 3;
    // Code 'E' skips only this count; with an empty list it is the status of the fit that leads to
    // 0.
    if (code != 'E' && static_cast<int>(hits.size()) < needed)
        return 0;
    PlaneFitResult fit;
    if (FitPlanePoints(HitPoints(hits), fit) != FitStatus::Fitted)
        return 0;
    double shift = 0.0;
    if (subtype == subtype::kUpperBoundaryPlane)
        shift = fit.highest;
    else if (subtype == subtype::kLowerBoundaryPlane)
        shift = fit.lowest;
    // Distances are signed along the unit normal, so adding shift times the normal reaches the
    // level of the boundary hit: a plane at height 0.002 with its highest hit 0.008 above moves to
    // 0.01. The normal, sum of squares and flatness stay those of the fitted plane.
    for (size_t i = 0; i < 3; ++i) {
        normal[i] = fit.normal[i];
        point[i] = fit.point[i] + shift * fit.normal[i];
    }
    sumSquares = fit.sumSquares;
    if (flatness)
        *flatness = fit.Flatness();
    return 1;
}

int FitCylinder(std::span<const hit_tp> hits, double& diameter, double axisPoint[3], double direction[3],
                double& length, double& formError)
{
    // A cylinder has five degrees of freedom, so six hits are the least that leave one to spare.
    // Success is 0 here, not 1 as in FitCircle and FitHitPlane.
    if (hits.size() <= 5)
        return -1;
    CylinderFitResult fit;
    if (FitCylinderPoints(HitPoints(hits), fit) != FitStatus::Fitted)
        return -1;
    diameter = fit.diameter;
    fit.axisPoint.ToArray(axisPoint);
    fit.direction.ToArray(direction);
    length = fit.length;
    formError = fit.formError;
    return 0;
}

int FitCone(std::span<const hit_tp> hits, double& includedAngle, double apex[3], double direction[3],
            double lowest[3], double highest[3], double& length, double& formError)
{
    // One hit more than for the cylinder, since the taper adds a sixth degree of freedom.
    if (hits.size() <= 6)
        return -1;
    ConeFitResult fit;
    if (FitConePoints(HitPoints(hits), fit) != FitStatus::Fitted)
        return -1;
    includedAngle = fit.includedAngle;
    fit.apex.ToArray(apex);
    fit.direction.ToArray(direction);
    fit.lowest.ToArray(lowest);
    fit.highest.ToArray(highest);
    length = fit.length;
    formError = fit.formError;
    return 0;
}
