// The program the report and results-list benchmarks lay out: circles, points and planes
// in turn, each with a bilateral tolerance, some out of it.
#pragma once

#include "model/ent_tp.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"

namespace bench {

// Expects a freshly made program, since the feature list pointer is overwritten, not extended. The
// remainder of i by 3 picks the kind: feature 1 is a point, 2 a plane, 3 a circle, then round
// again.
inline void FillProgram(MainObject& program, int count)
{
    program.m_featureList = new CObList;
    for (int i = 1; i <= count; ++i) {
        auto* f = new ent_tp;
        f->m_featureNumber = i;
        f->m_creationCode = 'M';
        f->m_location[0] = 0.1 * i;
        f->m_location[1] = 2.0;
        switch (i % 3) {
        case 0:
            f->m_kind = Kind::Circle;
            f->m_planeCode = '2';
            // The radius cycles through seven values, from 0.5 (i = 21) to 0.5006 (i = 6), so the
            // circles differ while their nominal stays fixed.
            f->m_geometry.circle.radius = 0.5 + 0.0001 * (i % 7);
            f->m_geometry.circle.sizeMode = '6';
            break;
        case 1:
            f->m_kind = Kind::Point;
            f->m_planeCode = '5';
            break;
        default:
            f->m_kind = Kind::Plane;
            f->m_planeCode = '8';
            f->m_directionCode = '8';
            f->m_geometry.plane.normal[2] = 1.0;
            break;
        }
        f->m_formatFlags.SetFormat(formatbit::kBilateral);
        f->m_tolList = new CObList;
        auto* tol = new tol_tp;
        tol->m_letter = f->m_kind == Kind::Circle ? 'R' : 'X';
        // For points and planes the nominal is the same product as m_location[0], 0.4 for i = 4,
        // so the two agree exactly.
        tol->m_value = f->m_kind == Kind::Circle ? 1.0 : 0.1 * i;
        tol->m_plus = 0.0005;
        tol->m_minus = -0.0005;
        tol->m_flag = 1;
        f->m_tolList->AddTail(tol);
        // Ids repeat the feature number, which keeps them unique from 1 to count.
        f->SetId(static_cast<std::uint32_t>(i));
        program.m_featureList->AddTail(f);
    }
}

} // namespace bench
