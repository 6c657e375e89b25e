/*
 * Takes a computed feature through its form question, the tolerance sheet, the feature list and
 * the follow-up on the stored record, and does the small geometry around that. The order matters:
 * RemeasureForForm is asked before a record exists, Store may return another pointer than it was
 * given, and AfterStore has to work on that returned one. The hooks may be null; questions and
 * messages are then skipped while storing goes on. The geometry helpers use no host: they turn
 * machine coordinates into the PCS and reason there.
 */
#include "machine/compute/compute_internal.h"

#include "machine/compute/compute_hooks.h"
#include "machine/compute/compute_host.h"
#include "model/hit_source.h"
#include "model/services/program_document.h"
#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_fields.h"
#include "model/feature_store.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/line_plane.h"
#include "model/main_object.h"
#include "model/pcs_transform.h"
#include "model/services/run_progress.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "model/vector_math.h"
#include "platform/ob_list.h"
#include "platform/string_table.h"

#include <algorithm>
#include <cmath>

namespace computestep {

// Only the address of the hits is kept in the fields, so the hit source must stay alive until the
// record has been created from them.
void SetMeasuredFields(IHitSource& hits, const MeasuringContext& measuring, FeatureFields& fields, FitMode mode,
                       const double location[3])
{
    fields.pcs = Pcs().Current();
    fields.creationCode = ToByte(mode);
    fields.format = g_formatFlags;
    fields.hits = &hits;
    fields.sizeCode = GetCircleSizeMode(measuring);
    fields.location = location;
}

bool RemeasureForForm(IComputeHost& host, IRunProgress& run, double formError)
{
    // An error equal to the limit passes: with a limit of 0.001, 0.001 asks nothing and 0.0012
    // asks. The negated comparison lets a NaN pass as well.
    if (!(formError > g_multipointErrorLimit) || g_formatFlags.IsBitSet(kFormTestOffBit))
        return false;
    if (!host.GetHooks() || !host.GetHooks()->AskFormLimitExceeded(formError))
        return false;
    // A run measures the feature again: by hand the operator touches it again, on a DCC
    // machine the run goes along its path again. Left alone, the run would go on without it.
    if (run.Context().IsProceeding())
        run.RequestRemeasure();
    return true;
}

ent_tp* Store(IComputeHost& host, IProgramDocument& document, ent_tp* record)
{
    if (!record)
        return nullptr;
    if (host.GetHooks())
        record = host.GetHooks()->EditFeatureTolerance(record);
    return document.GetStore().AddFeature(record);
}

void AfterStore(IComputeHost& host, IProgramDocument& document, const RunContext& run,
                const MeasuringContext& measuring, ent_tp* record, FitMode mode, bool addReferences)
{
    if (!record)
        return;
    if (mode == FitMode::kFitted)
        record->m_stepParameter = measuring.constructCount;
    if (addReferences && !run.IsProceeding() && document.GetStore().Program()) {
        // Each selected id is added as its own scalar under the same attribute. A 32-bit id fits a
        // double exactly, so the cast loses nothing.
        for (const std::uint32_t id : document.GetSelectedIds()) {
            if (!record->m_attributes)
                record->m_attributes = new CDataArray;
            record->m_attributes->AddScalar(attr::kReferencedFeature, static_cast<double>(id));
            if (ent_tp* source = document.GetStore().Program()->FindById(id))
                source->AddReference();
        }
    }
    // Last, so that the hook sees the record with its construct count and references already set.
    if (host.GetHooks())
        host.GetHooks()->FeatureStored(record);
}

void Message(IComputeHost& host, unsigned stringId)
{
    if (host.GetHooks())
        host.GetHooks()->ShowMessage(LoadString(stringId));
}

void Refresh(IComputeHost& host, IProgramDocument& /*the program copies its changes itself*/)
{
    if (host.GetHooks())
        host.GetHooks()->Refresh();
}

int EvaluateSizeAveraging(IComputeHost& host, double& radius)
{
    return host.GetHooks() ? host.GetHooks()->EvaluateSizeAveraging(radius) : -1;
}

char AxisPlaneCode(const double direction[3], short pcs)
{
    double d[3];
    // The codes refer to PCS axes, so the direction is turned first. (0.1, -0.9, 0.2) in the PCS
    // gives index 1 and '4'; the sign plays no part.
    MachineToPcsVector(d, direction, pcs);
    const short axis = VecMaxAbsIndex(d, 3);
    return axis == 0 ? '6' : (axis == 1 ? '4' : '2');
}

void AxisPiercePoint(const double point[3], const double direction[3], short pcs, char planeCode, double out[3])
{
    double p0[3];
    double d[3];
    MachineToPcs(p0, point, pcs, true);
    MachineToPcsVector(d, direction, pcs);
    double p1[3];
    VecAdd(p1, p0, d, 3);
    const int axis = planeCode == '6' ? 0 : (planeCode == '4' ? 1 : 2);
    double normal[3] = {0.0, 0.0, 0.0};
    normal[axis] = 1.0;
    const double origin[3] = {0.0, 0.0, 0.0};
    // The point is the result that stands when there is no intersection. Example with code '2':
    // point (1, 2, 3) and direction (0, 0, 1) pierce Z = 0 at (1, 2, 0).
    VecCopy(out, p0, 3);
    (void)IntersectLinePlane(out, p0, p1, origin, normal);
}

double LineStraightness(std::span<const hit_tp> hits, const double start[3], const double end[3], short pcs,
                        char planeCode)
{
    if (hits.empty())
        return 0.0;
    int normal = -1;
    switch (planeCode) {
    case '2':
    case 'A': normal = 2; break;
    case '4':
    case 'C': normal = 1; break;
    case '6':
    case 'B': normal = 0; break;
    default: break;
    }
    double s[3];
    double e[3];
    VecCopy(s, start, 3);
    VecCopy(e, end, 3);
    // Flattening the ends here and the hits below keeps height differences across the plane out of
    // the result.
    if (normal >= 0)
        s[normal] = e[normal] = 0.0;
    double dir[3];
    VecSub(dir, e, s, 3);
    const double length = VecNorm(dir, 3);
    if (!(length > 0.0))
        return 0.0;
    // With a unit direction the cross products below are distances.
    VecScale(dir, 1.0 / length, dir, 3);
    double lowest = 0.0;
    double highest = 0.0;
    bool first = true;
    for (const hit_tp& hit : hits) {
        double p[3];
        MachineToPcs(p, hit.m_position, pcs, true);
        if (normal >= 0)
            p[normal] = 0.0;
        double v[3];
        VecSub(v, p, s, 3);
        double deviation = 0.0;
        if (normal >= 0) {
            // Signed: the in-plane cross product with the line direction.
            const int i = (normal + 1) % 3;
            const int j = (normal + 2) % 3;
            // Example for '2': i is 0 and j is 1; a line along X and a hit offset of (3, 0.002)
            // give -0.002.
            deviation = v[i] * dir[j] - v[j] * dir[i];
        } else {
            double cross[3];
            VecCross(cross, v, dir, 3);
            deviation = VecNorm(cross, 3);
        }
        // Seeded from the first hit, not from zero: deviations of 0.102 and 0.103 must give 0.001,
        // even though the line itself lies 0.1 away.
        if (first) {
            lowest = highest = deviation;
            first = false;
        }
        lowest = std::min(lowest, deviation);
        highest = std::max(highest, deviation);
    }
    return highest - lowest;
}

} // namespace computestep
