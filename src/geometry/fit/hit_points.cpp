#include "geometry/fit/hit_points.h"

#include "model/hit_tp.h"
#include "model/pcs_transform.h"
#include "platform/ob_list.h"

std::vector<Vec3> HitPoints(const CObList* hits, short pcs)
{
    std::vector<Vec3> points;
    if (!hits)
        return points;
    points.reserve(static_cast<size_t>(hits->GetCount()));
    for (POSITION pos = hits->GetHeadPosition(); pos;) {
        const auto* hit = static_cast<const hit_tp*>(hits->GetNext(pos));
        double p[3] = {hit->m_position[0], hit->m_position[1], hit->m_position[2]};
        if (pcs != 0)
            MachineToPcs(p, p, pcs, true);
        points.push_back(Vec3::FromArray(p));
    }
    return points;
}
