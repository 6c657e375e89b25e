#include "library/entry_insertion.h"

#include "library/entry_transforms.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/pmac_array.h"
#include "model/global_data.h"
#include "model/wcs_tp.h"
#include "platform/ob_list.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int LastFeatureNumber(const FeatureStore& store)
{
    int last = 0;
    if (store.m_program && store.m_program->m_featureList)
        for (POSITION pos = store.m_program->m_featureList->GetHeadPosition(); pos;)
            last = std::max(last, static_cast<const ent_tp*>(store.m_program->m_featureList->GetNext(pos))->m_featureNumber);
    return last;
}

bool IsShapeKind(int kind)
{
    switch (kind) {
    case Kind::Point: case Kind::Line: case Kind::Circle: case Kind::Plane: case Kind::Cylinder: case Kind::Cone:
    case Kind::Sphere: case Kind::ThreadLocation:
        return true;
    default:
        return false;
    }
}

std::uint32_t MapId(const std::vector<std::uint32_t>& map, std::int64_t id)
{
    return id > 0 && id < static_cast<std::int64_t>(map.size()) ? map[static_cast<std::size_t>(id)] : 0;
}

// Steps that go into the program as they are; the others are rebuilt by their replay.
bool KeepPcsStep(ent_tp& copy)
{
    switch (LibraryStepId(copy)) {
    case 140:
        g_currentPcs = copy.m_geometry.step.value;
        return true;
    case 141:
        g_wcs.LoadFromProfile();
        return true;
    case 142:
        return true;
    default:
        return LibraryStepId(copy) > 142;
    }
}

} // namespace

int InsertLibraryEntry(const LibraryRecords& entry, const InsertRequest& request, FeatureStore& store,
                       ILibraryInsertHost& host)
{
    if (entry.empty())
        return 0;
    const bool linked = request.update || (request.linked && request.copies <= 1);
    const int count = request.update ? 1 : std::max(1, static_cast<int>(static_cast<std::int16_t>(request.copies)));
    int insertAfter = request.insertAfter;
    bool insertMode = request.update;
    int added = 0;

    std::uint32_t highest = 0;
    for (const auto& r : entry)
        highest = std::max(highest, r->m_uniqueId);

    for (int copyIndex = 0; copyIndex < count; ++copyIndex) {
        TransformFrame frame;
        frame.pcs = g_currentPcs;
        frame.nominals = true;
        for (int i = 0; i < 3; ++i)
            frame.shift[i] = frame.nominalShift[i] = request.offset[i] * (copyIndex + 1);
        const std::uint32_t idBase = g_lastFeatureId;
        std::vector<std::uint32_t> map(static_cast<std::size_t>(highest) + 1, 0);

        const int last = LastFeatureNumber(store);
        if (insertAfter >= last) {
            insertMode = false;
            store.RenumberFeatures();
            insertAfter = last;
        }
        store.m_libraryInsert = insertMode;
        store.m_insertAfterNumber = insertAfter;

        // Leading headers become the link start; the first stylus of the entry goes active.
        int lastProbe = -1;
        if (store.m_program && store.m_program->m_featureList && !store.m_program->m_featureList->IsEmpty())
            lastProbe = static_cast<const ent_tp*>(store.m_program->m_featureList->GetTail())->m_probeNumber;
        for (const auto& r : entry) {
            const int step = LibraryStepId(*r);
            if (step == kTabStartStep || step == kEntryHeaderStep) {
                if (!linked)
                    continue;
                g_linkedInsert = true;
                ent_tp* start = store.CreateSpecialRecord(kLinkStartStep, GetStepText(*r), 0, 'C', g_formatFlags);
                if (start) {
                    SetCreationTime(*start, GetCreationTime(*r));
                    start->m_label = r->m_label;
                    std::copy(frame.shift, frame.shift + 3, start->m_location);
                    store.AddFeature(start);
                    lastProbe = start->m_probeNumber;
                    ++added;
                }
                continue;
            }
            if (r->m_probeNumber == lastProbe)
                continue;
            if (r->m_kind != Kind::StylusChange)
                host.ActivateStylus(r->m_probeNumber);
            break;
        }

        g_insertingLibrary = true;
        bool afterPcsStep = false;
        for (const auto& r : entry) {
            const int step = LibraryStepId(*r);
            if (step == kTabStartStep || step == kEntryHeaderStep)
                continue;
            auto copy = std::make_unique<ent_tp>(*r);
            copy->m_pcsNumber = g_currentPcs;
            if (copy->m_featureNumber != 0) {
                ++store.m_featureCount;
                copy->m_featureNumber = ++store.m_lastFeatureNumber;
            }
            if (copy->m_uniqueId != 0) {
                const std::uint32_t old = copy->m_uniqueId;
                copy->m_uniqueId = ++g_lastFeatureId;
                if (old < map.size())
                    map[old] = copy->m_uniqueId;
            }
            if (copy->m_creationCode == 'R')
                copy->m_referenceNumber = static_cast<std::int32_t>(MapId(map, copy->m_referenceNumber));
            if (step == 323 || step == 325 || (step == 326 && copy->m_geometry.step.value != 0)) {
                std::int32_t id = 0;
                std::memcpy(&id, copy->m_geometry.bytes + 264, sizeof id);
                id = static_cast<std::int32_t>(MapId(map, id));
                std::memcpy(copy->m_geometry.bytes + 264, &id, sizeof id);
            }
            bool keep = true;
            if (IsShapeKind(copy->m_kind)) {
                if (!afterPcsStep)
                    TransformRecord(TransformDirection::kAbsolute, *copy, frame);
            } else if (copy->m_kind == Kind::Intersect4) {
                TransformRecord(TransformDirection::kAbsolute, *copy, frame);
            } else if (IsPcsStep(*copy)) {
                afterPcsStep = true;
                keep = KeepPcsStep(*copy);
                if (!keep) {
                    if (copy->m_featureNumber != 0) {
                        --store.m_featureCount;
                        --store.m_lastFeatureNumber;
                    }
                    if (LibraryStepId(*copy) != 100)
                        host.ReplayPcsStep(*copy);
                }
            }
            if (!keep)
                continue;
            TransformMotionPath(TransformDirection::kAbsolute, afterPcsStep, *copy, frame.shift);
            if (copy->m_attributes)
                copy->m_attributes->OffsetRefs(static_cast<int>(idBase));
            store.AddFeature(copy.release());
            ++added;
        }
        g_insertingLibrary = false;
        if (linked) {
            if (ent_tp* end = store.CreateSpecialRecord(kLinkEndStep, std::string(), 0, 'C', g_formatFlags)) {
                store.AddFeature(end);
                ++added;
            }
            g_linkedInsert = false;
        }
        insertAfter = store.m_insertAfterNumber;
    }
    store.m_libraryInsert = false;
    host.AfterInsertion();
    return added;
}
