/*
 * Turns hits into points and runs a numeric fit into locals. Centre and radius reach the caller
 * only on success. The sphere is fitted in machine coordinates, while the qualification circle and
 * its axis use the current PCS.
 */
#include "geometry/fit/hit_fits.h"

#include "geometry/fit/hit_points.h"
#include "geometry/fit/qualify_fit.h"
#include "geometry/fit/sphere_fit.h"
#include "model/direction_codes.h"
#include "model/globals.h"
#include "model/pcs_transform.h"

void FitSphere(std::span<const hit_tp> hits, double centre[3], double& radius)
{
    if (hits.size() < 4)
        return;
    const std::vector<Vec3> points = HitPoints(hits);
    Vec3 c;
    double r = 0.0;
    if (FitSpherePoints(points, c, r) != FitStatus::Fitted)
        return;
    c.ToArray(centre);
    radius = r;
}

int DominantHitNormalAxis(std::span<const hit_tp> hits)
{
    if (hits.size() < 2)
        return 2;
    std::vector<Vec3> points = HitPoints(hits, Pcs().Current());
    return DominantNormalAxis(points);
}

FitStatus FitQualifyHits(std::span<const hit_tp> hits, double centre[3], double& radius, short& pcs,
                         PlaneCode& plane)
{
    pcs = Pcs().Current();
    if (hits.size() < 4)
        return FitStatus::TooFewPoints;
    const int axis = DominantHitNormalAxis(hits);
    plane = PlaneCodeNormalTo(axis);
    const std::vector<Vec3> points = HitPoints(hits, Pcs().Current());
    Vec3 c;
    double r = 0.0;
    if (const FitStatus status = FitQualifyCirclePoints(points, axis, c, r); status != FitStatus::Fitted)
        return status;
    double inPcs[3];
    c.ToArray(inPcs);
    // The fit worked in PCS coordinates, so the centre goes back to machine coordinates through
    // the same PCS the points were taken in.
    PcsToMachine(centre, inPcs, Pcs().Current(), true);
    radius = r;
    return FitStatus::Fitted;
}
