/*
 * Turns generated path points into motion points of the path being taught, and takes a generated
 * feature through the tolerance edit, the store and the computation hooks. The hooks may be
 * absent; the feature is then stored without those steps.
 */
#include "machine/paths/path_store.h"

#include "machine/compute/compute_hooks.h"
#include "machine/compute/feature_computations.h"
#include "machine/machine_host.h"
#include "machine/machine_link.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "model/pcs_transform.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/services/program_document.h"

void AppendPathPoints(CPmacArray& path, const PathPoints& points, double rotaryAngle, bool inMachineCoordinates)
{
    for (const PathPoint& p : points) {
        auto* point = new CPmacPt(static_cast<int>(p.type));
        p.position.ToArray(point->m_position);
        if (inMachineCoordinates) {
            // A separate copy of the source, because the conversion writes its result into the
            // point's own array.
            double machine[3];
            p.position.ToArray(machine);
            MachineToPcs(point->m_position, machine, Pcs().Current(), true);
        }
        point->m_pcs = Pcs().Current();
        point->m_rotaryAngle = rotaryAngle;
        point->SetCurrentProbe();
        path.Add(point);
    }
}

ent_tp* StoreGeneratedFeature(MachineLink& link, ent_tp* record)
{
    if (!record)
        return nullptr;
    IMachineHost& host = link.Host();
    CComputeHooks* hooks = host.GetComputations().Hooks();
    if (hooks)
        record = hooks->EditFeatureTolerance(record);
    // The store's return value replaces the record, so the hook and the caller get that one.
    record = link.Document().GetStore().AddFeature(record);
    if (record && hooks)
        hooks->FeatureStored(record);
    link.ClearHits();
    if (hooks)
        hooks->Refresh();
    return record;
}
