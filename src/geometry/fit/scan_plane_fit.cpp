#include "geometry/fit/scan_plane_fit.h"

#include "geometry/fit/hit_points.h"
#include "geometry/fit/plane_fit.h"
#include "model/ent_tp.h"
#include "model/pcs_transform.h"
#include "platform/ob_list.h"

bool FitScanPlane(ent_tp& feature)
{
    const int subtype = feature.m_subtype;
    if (subtype != kUpperBoundaryPlane && subtype != kLowerBoundaryPlane && subtype != kConvertToPlane)
        return true;
    if (!feature.m_hitList || feature.m_hitList->IsEmpty())
        return false;
    PlaneFitResult fit;
    if (!FitPlanePoints(HitPoints(feature.m_hitList), fit))
        return false;
    double offset = 0.0;
    if (subtype == kUpperBoundaryPlane)
        offset = fit.highest;
    else if (subtype == kLowerBoundaryPlane)
        offset = fit.lowest;
    PlaneGeometry& plane = feature.m_geometry.plane;
    for (size_t i = 0; i < 3; ++i) {
        if (feature.m_creationCode == 'F') {
            plane.point[i] = fit.point[i] + offset * fit.normal[i];
            plane.normal[i] = fit.normal[i];
        } else {
            plane.point[i] += offset * fit.normal[i];
        }
    }
    MachineToPcs(feature.m_location, plane.point, static_cast<short>(feature.m_pcsNumber), true);
    return true;
}
