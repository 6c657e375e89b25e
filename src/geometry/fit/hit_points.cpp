#include "geometry/fit/hit_points.h"

#include "model/hit_tp.h"
#include "model/pcs_transform.h"
#include "platform/ob_list.h"

std::vector<FitPoint> HitPoints(const CObList* hits, short pcs)
{
    std::vector<FitPoint> points;
    if (!hits)
        return points;
    points.reserve(static_cast<size_t>(hits->GetCount()));
    for (POSITION pos = hits->GetHeadPosition(); pos;) {
        const auto* hit = static_cast<const hit_tp*>(hits->GetNext(pos));
        FitPoint p{hit->m_position[0], hit->m_position[1], hit->m_position[2]};
        if (pcs != 0)
            MachineToPcs(p.data(), p.data(), pcs, true);
        points.push_back(p);
    }
    return points;
}
