/*
 * Turns hit records into plain points in hit order. Both overloads pass each hit through the same
 * helper, so a list and a span holding equal hits give equal points.
 */
#include "geometry/fit/hit_points.h"

#include "model/pcs_transform.h"
#include "platform/ob_list.h"

namespace {

Vec3 HitPoint(const hit_tp& hit, short pcs)
{
    // The conversion overwrites this local copy, so the const hit keeps its stored position.
    double p[3] = {hit.m_position[0], hit.m_position[1], hit.m_position[2]};
    if (pcs != 0)
        MachineToPcs(p, p, pcs, true);
    return Vec3::FromArray(p);
}

} // namespace

std::vector<Vec3> HitPoints(const CObList* hits, short pcs)
{
    std::vector<Vec3> points;
    if (!hits)
        return points;
    points.reserve(static_cast<size_t>(hits->GetCount()));
    // GetNext returns the hit at pos and moves pos on; it becomes null after the tail, which ends
    // the loop.
    for (POSITION pos = hits->GetHeadPosition(); pos;)
        points.push_back(HitPoint(*static_cast<const hit_tp*>(hits->GetNext(pos)), pcs));
    return points;
}

std::vector<Vec3> HitPoints(std::span<const hit_tp> hits, short pcs)
{
    std::vector<Vec3> points;
    points.reserve(hits.size());
    for (const hit_tp& hit : hits)
        points.push_back(HitPoint(hit, pcs));
    return points;
}
