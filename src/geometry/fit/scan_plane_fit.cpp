#include "geometry/fit/scan_plane_fit.h"

#include "model/creation_code.h"

#include "geometry/fit/hit_points.h"
#include "geometry/fit/plane_fit.h"
#include "model/ent_tp.h"
#include "model/pcs_transform.h"
#include "platform/ob_list.h"

FitStatus FitScanPlane(ent_tp& feature)
{
    const int subtype = feature.m_subtype;
    if (subtype != subtype::kUpperBoundaryPlane && subtype != subtype::kLowerBoundaryPlane && subtype != subtype::kConvertToPlane)
        return FitStatus::Fitted;
    if (!feature.m_hitList || feature.m_hitList->IsEmpty())
        return FitStatus::TooFewPoints;
    PlaneFitResult fit;
    if (const FitStatus status = FitPlanePoints(HitPoints(feature.m_hitList), fit); status != FitStatus::Fitted)
        return status;
    double offset = 0.0;
    if (subtype == subtype::kUpperBoundaryPlane)
        offset = fit.highest;
    else if (subtype == subtype::kLowerBoundaryPlane)
        offset = fit.lowest;
    PlaneGeometry& plane = feature.m_geometry.plane;
    // A scanned polyline turned into a plane has no plane of its own to keep: its geometry
    // still holds the line's, so it takes the fitted plane whatever its creation code.
    if (CreationOf(feature) == CreationCode::kFitted || subtype == subtype::kConvertToPlane) {
        (fit.point + offset * fit.normal).ToArray(plane.point);
        fit.normal.ToArray(plane.normal);
    } else {
        (Vec3::FromArray(plane.point) + offset * fit.normal).ToArray(plane.point);
    }
    MachineToPcs(feature.m_location, plane.point, static_cast<short>(feature.m_pcsNumber), true);
    return FitStatus::Fitted;
}
