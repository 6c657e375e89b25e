/*
 * Works out which features a record depends on and rebuilds reference counts from that. Ids come
 * from the reference number, the kReferencedFeature attributes and a datum step's ids. Referenced
 * turns them into records through the lookup it is given, and uses PositionalReferenceCount only
 * when no id led to another record. ReferencedFeatures and RecountReferences share this path and
 * differ only in their lookup.
 */
#include "model/feature_references.h"

#include "model/attribute_ids.h"
#include "model/creation_code.h"
#include "model/data_array.h"
#include "model/datum_step.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/step_table.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace {

void AddOnce(std::vector<std::uint32_t>& ids, std::uint32_t id)
{
    // Id 0 means no reference, so callers may pass an unfilled datum slot. First-mention order is
    // kept.
    if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

// The record's reference number names a feature's unique id: a recall's source, a profile
// print's feature, a report cone's cone. A PCS origin point and a PCS base plane keep the
// index of a coordinate system there instead.
bool ReferenceNumberNamesFeature(const ent_tp& record)
{
    const CreationCode creation = CreationOf(record);
    switch (record.KindOf()) {
    case FeatureKind::kPoint:
        return creation != CreationCode::kPcsOrigin;
    case FeatureKind::kPlane:
        return !(creation == CreationCode::kConstructed && record.m_constructionCode == 'R');
    case FeatureKind::kCircle: case FeatureKind::kCylinder: case FeatureKind::kCone: case FeatureKind::kSphere: case FeatureKind::kPlanarProfileStep:
    case FeatureKind::kIntersect4:
        return true;
    case FeatureKind::kLine: case FeatureKind::kAngle: case FeatureKind::kDistance:
        return creation == CreationCode::kRecalled;
    case FeatureKind::kPointCloud: case FeatureKind::kThreadLocation: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
    return false;
}

using Lookup = std::function<ent_tp*(std::uint32_t)>;

std::vector<ent_tp*> Referenced(const CObList& list, POSITION at, const Lookup& lookup)
{
    std::vector<ent_tp*> found;
    const auto* record = static_cast<const ent_tp*>(list.GetAt(at));
    if (!record)
        return found;
    // Ids not in the list and the record's own id are dropped. If that leaves nothing, the
    // positional rule below applies even though ids were named.
    for (const std::uint32_t id : ReferencedIds(*record))
        if (ent_tp* f = lookup(id); f && f != record && std::find(found.begin(), found.end(), f) == found.end())
            found.push_back(f);
    if (!found.empty())
        return found;
    int left = PositionalReferenceCount(*record);
    // GetPrev returns the element at pos and then moves back, so this first call steps over the
    // record itself.
    POSITION pos = at;
    list.GetPrev(pos);
    // A skipped record does not use up left: with a count of 2 and the order plane, line, deleted
    // circle, step, the walk takes the line, then the plane. Reaching the head early gives a
    // shorter result.
    while (pos && left > 0) {
        auto* f = static_cast<ent_tp*>(list.GetPrev(pos));
        if (!f || f->m_formatFlags.IsBitSet(formatbit::kDeleted) || !CountsAsFeature(*f))
            continue;
        found.push_back(f);
        --left;
    }
    return found;
}

} // namespace

std::vector<std::uint32_t> ReferencedIds(const ent_tp& record)
{
    std::vector<std::uint32_t> ids;
    if (record.m_referenceNumber > 0 && ReferenceNumberNamesFeature(record))
        AddOnce(ids, static_cast<std::uint32_t>(record.m_referenceNumber));
    if (record.m_attributes) {
        const CDataArray& bag = *record.m_attributes;
        const int count = bag.CountOf(attr::kReferencedFeature);
        for (int n = 1; n <= count; ++n) {
            const double id = bag.GetNthScalar(attr::kReferencedFeature, n, 0.0);
            // The range is checked before the cast because converting a double outside the 32-bit
            // range is undefined; the 0.0 default is dropped here too.
            if (id >= 1.0 && id <= 4294967295.0)
                AddOnce(ids, static_cast<std::uint32_t>(id));
        }
    }
    if (IsDatumStep(record)) {
        std::uint32_t datums[2] = {};
        GetDatumIds(record, datums);
        AddOnce(ids, datums[0]);
        AddOnce(ids, datums[1]);
    }
    return ids;
}

// Reads the same three sources as ReferencedIds, so a new source has to be added to both.
// Positional references are not seen: a distance that names no ids gives false for every id.
bool RefersTo(const ent_tp& record, std::uint32_t id)
{
    // Undo asks this of every record that stays: no list is built.
    if (id == 0)
        return false;
    // A negative number would wrap to a large unsigned value in the cast, so the sign is tested
    // first.
    if (record.m_referenceNumber > 0 && static_cast<std::uint32_t>(record.m_referenceNumber) == id &&
        ReferenceNumberNamesFeature(record))
        return true;
    if (record.m_attributes) {
        const CDataArray& bag = *record.m_attributes;
        const int count = bag.CountOf(attr::kReferencedFeature);
        // A double holds every 32-bit integer exactly, so == works; the 0.0 default cannot match a
        // nonzero id.
        for (int n = 1; n <= count; ++n)
            if (bag.GetNthScalar(attr::kReferencedFeature, n, 0.0) == static_cast<double>(id))
                return true;
    }
    if (IsDatumStep(record)) {
        std::uint32_t datums[2] = {};
        GetDatumIds(record, datums);
        return datums[0] == id || datums[1] == id;
    }
    return false;
}

int PositionalReferenceCount(const ent_tp& record)
{
    switch (record.KindOf()) {
    case FeatureKind::kAngle: case FeatureKind::kDistance:
        return CreationOf(record) == CreationCode::kRecalled ? 0 : 2;
    case FeatureKind::kProgramStep: {
        const int subId = record.m_geometry.step.subId;
        if (subId == ToInt(StepId::kPcsAxisOriented) || subId == ToInt(StepId::kPcsAligned))
            return record.m_stepParameter > 0 ? record.m_stepParameter : 0;
        // Relies on the origin steps having consecutive sub-ids from kPcsOriginX to kPcsOriginXYZ.
        if (subId >= ToInt(StepId::kPcsOriginX) && subId <= ToInt(StepId::kPcsOriginXYZ))
            return 1;
        return 0;
    }
    case FeatureKind::kPoint: case FeatureKind::kLine: case FeatureKind::kCircle: case FeatureKind::kPlane:
    case FeatureKind::kCylinder: case FeatureKind::kCone: case FeatureKind::kSphere:
    case FeatureKind::kPointCloud: case FeatureKind::kThreadLocation: case FeatureKind::kPlanarProfileStep:
    case FeatureKind::kCircleProfileStep: case FeatureKind::kCadTransformStep:
    case FeatureKind::kStylusChange: case FeatureKind::kIntersect4: case FeatureKind::kPcsState:
    case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
    return 0;
}

std::vector<ent_tp*> ReferencedFeatures(const CObList& list, POSITION at)
{
    // Scans from the head for each id; the first match wins, as in RecountReferences.
    const Lookup lookup = [&list](std::uint32_t id) -> ent_tp* {
        for (POSITION pos = list.GetHeadPosition(); pos;)
            if (auto* f = static_cast<ent_tp*>(list.GetNext(pos)); f && f->GetId() == id)
                return f;
        return nullptr;
    };
    return Referenced(list, at, lookup);
}

void RecountReferences(CObList& list)
{
    std::unordered_map<std::uint32_t, ent_tp*> byId;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* f = static_cast<ent_tp*>(list.GetNext(pos));
        if (!f)
            continue;
        // All counts are cleared before any are raised. Clearing inside the second loop would wipe
        // a count already given to a record further down the list.
        f->m_referenceCount = 0;
        if (f->GetId() != 0)
            byId.emplace(f->GetId(), f); // the first record with an id, as FindById takes it
    }
    const Lookup lookup = [&byId](std::uint32_t id) -> ent_tp* {
        const auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    };
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        list.GetNext(pos);
        // Referenced lists a feature once per record, so one record raises a given count by at
        // most 1.
        for (ent_tp* f : Referenced(list, at, lookup))
            f->AddReference();
    }
}
