/*
 * Measures how far each matching 3-D point lies from the CAD model and turns the result into line
 * segments to draw. The callbacks supply the nearest model points and the tip radius, and a
 * feature adds one whisker for each nearest point off its own position. Without a feature list or
 * a nearest callback the result is empty.
 */
#include "graphics/profile_whiskers.h"

#include "model/ent_tp.h"
#include "model/main_object.h"
#include "platform/ob_list.h"

#include <cmath>

std::vector<ProfileWhisker> ComputeProfileWhiskers(const MainObject& program, const ProfileWhiskerSettings& s,
                                                   const NearestCadFn& nearest, const TipRadiusFn& tipRadius)
{
    std::vector<ProfileWhisker> out;
    if (!program.m_featureList || !nearest)
        return out;
    const double magnification = s.whiskerLength / 100.0;
    for (POSITION pos = program.m_featureList->GetHeadPosition(); pos;) {
        const auto* f = dynamic_cast<const ent_tp*>(program.m_featureList->GetNext(pos));
        if (!f || f->m_kind != Kind::Point || (f->m_planeCode != '5' && f->m_planeCode != 'D'))
            continue;
        const Vec3 p = Vec3::FromArray(f->m_geometry.point.position);
        // A manual offset wins over the probe's tip radius; with neither available nothing is
        // subtracted.
        const double offset = s.manualOffset ? s.probeOffset : (tipRadius ? tipRadius(f->m_probeNumber) : 0.0);
        for (const Vec3& onModel : nearest(p)) {
            const Vec3 v = p - onModel;
            const double distance = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            if (distance <= 0.0)
                continue; // on the model: no direction to draw along
            ProfileWhisker w;
            w.deviation = distance - offset;
            w.start = onModel;
            // Dividing by distance makes v a unit vector. With distance 0.105, offset 0.1 and
            // whiskerLength 1000, the deviation 0.005 is drawn 0.05 long; a negative deviation
            // turns the whisker the other way.
            w.end = onModel + v * (w.deviation / distance * magnification);
            w.outOfTolerance = w.deviation > s.plusTolerance || w.deviation < s.minusTolerance;
            out.push_back(w);
        }
    }
    return out;
}
