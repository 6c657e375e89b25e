// Feature records for the geometric-tolerance tests: kind, codes, geometry and hits built
// in one call.
#pragma once
#include "model/ent_tp.h"
#include "model/hit_tp.h"
#include "model/vec3.h"
#include "platform/ob_list.h"

#include <memory>
#include <vector>

namespace gdttest {

// Appends to hits already there and takes the count from the list afterwards, so the two agree
// after repeated calls. The count is 16 bits wide.
inline void AddHits(ent_tp& f, const std::vector<Vec3>& hits)
{
    if (!f.m_hitList)
        f.m_hitList = new CObList;
    for (const Vec3& p : hits) {
        auto* h = new hit_tp;
        p.ToArray(h->m_position);
        f.m_hitList->AddTail(h);
    }
    f.m_hitCount = static_cast<std::int16_t>(f.m_hitList->GetCount());
}

// Both vectors go into the line members whatever the kind. Creation code 'M' makes the record a
// measured entry, and without hits no list is created.
inline std::unique_ptr<ent_tp> Feature(std::int16_t kind, char planeCode, Vec3 first, Vec3 second,
                                       const std::vector<Vec3>& hits = {}, int pcs = 0)
{
    auto f = std::make_unique<ent_tp>();
    f->m_kind = kind;
    f->m_planeCode = planeCode;
    f->m_pcsNumber = pcs;
    f->m_creationCode = 'M';
    first.ToArray(f->m_geometry.line.start);
    second.ToArray(f->m_geometry.line.end);
    if (!hits.empty())
        AddHits(*f, hits);
    return f;
}

} // namespace gdttest
