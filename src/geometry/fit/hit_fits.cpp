#include "geometry/fit/hit_fits.h"

#include "geometry/fit/hit_points.h"
#include "geometry/fit/qualify_fit.h"
#include "geometry/fit/sphere_fit.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/pcs_transform.h"
#include "platform/ob_list.h"

#include <algorithm>

void FitSphere(double centre[3], double& radius)
{
    if (!g_hitList || g_hitList->GetCount() < 4)
        return;
    const std::vector<FitPoint> points = HitPoints(g_hitList);
    FitPoint c{};
    double r = 0.0;
    if (!FitSpherePoints(points, c, r))
        return;
    std::copy(c.begin(), c.end(), centre);
    radius = r;
}

int DominantHitNormalAxis()
{
    if (!g_hitList || g_hitList->GetCount() < 2)
        return 2;
    std::vector<FitPoint> points = HitPoints(g_hitList, g_currentPcs);
    return DominantNormalAxis(points);
}

bool FitQualifyHits(double centre[3], double& radius, short& pcs)
{
    pcs = g_currentPcs;
    if (!g_hitList || g_hitList->GetCount() < 4)
        return false;
    const int axis = DominantHitNormalAxis();
    g_planeCode = axis == 0 ? '6' : (axis == 1 ? '4' : '2');
    const std::vector<FitPoint> points = HitPoints(g_hitList, g_currentPcs);
    FitPoint c{};
    double r = 0.0;
    if (!FitQualifyCirclePoints(points, axis, c, r))
        return false;
    PcsToMachine(centre, c.data(), g_currentPcs, true);
    radius = r;
    return true;
}
