/*
 * Copies the records of a library entry into the program, once per requested copy, and undoes the
 * whole insertion if a coordinate-system step is refused. Each copy first sets up its frame and
 * the store's insert position, then handles headers and the first stylus, then runs through the
 * records in entry order. A record gets its new number and id before its references are mapped, is
 * moved to its place and is handed to the store. The store, the document's coordinate systems and
 * g_linkedInsert are shared state, so the begin and end calls must pair up on the refused path as
 * well. InsertionSnapshot is taken before the first change and is what a refusal falls back on.
 */
#include "library/entry_insertion.h"

#include "library/entry_transforms.h"
#include "model/data_array.h"
#include "model/datum_step.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "model/services/program_document.h"
#include "model/main_object.h"
#include "model/pmac_array.h"
#include "model/step_table.h"
#include "model/global_data.h"
#include "model/view_tp.h"
#include "model/wcs_tp.h"
#include "platform/ob_list.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace {

// The whole list is searched because the tail may be an unnumbered step with number 0. A store
// without a program or list gives 0.
int LastFeatureNumber(const FeatureStore& store)
{
    int last = 0;
    if (store.Program() && store.Program()->m_featureList)
        for (POSITION pos = store.Program()->m_featureList->GetHeadPosition(); pos;)
            last = std::max(last, static_cast<const ent_tp*>(store.Program()->m_featureList->GetNext(pos))->m_featureNumber);
    return last;
}

// Ids of 0, negative ids and ids past the table give 0, meaning no reference. The 64-bit parameter
// takes both the signed reference numbers and the unsigned ids without a change of sign. With a
// table of size 3, id 2 is looked up and id 3 gives 0.
std::uint32_t MapId(const std::vector<std::uint32_t>& map, std::int64_t id)
{
    return id > 0 && id < static_cast<std::int64_t>(map.size()) ? map[static_cast<std::size_t>(id)] : 0;
}

// Steps that go into the program as they are; the others are rebuilt by their replay.
bool KeepPcsStep(IProgramDocument& document, ent_tp& copy)
{
    // Kept steps take effect on the document here, while the copy runs. A step that FindStep does
    // not know is not kept.
    switch (LibraryStepId(copy)) {
    case ToInt(StepId::kUsePcs):
        document.SelectPcs(copy.m_geometry.step.value);
        return true;
    case ToInt(StepId::kWobbleOn):
        document.SwitchRotary(true);
        return true;
    case ToInt(StepId::kWobbleOff):
        return true;
    default: {
        const StepInfo* row = FindStep(LibraryStepId(copy));
        return row && row->library == StepLibrary::kPcsKept;
    }
    }
}

// What an insertion may change, taken before it starts, so that a refused entry leaves
// the program exactly as it was: no partial copy, no coordinate system built from half of
// it, no ids or numbers used up.
class InsertionSnapshot {
public:
    InsertionSnapshot(FeatureStore& store, IProgramDocument& document)
        : m_store(store), m_document(document), m_numbering(store.SaveNumbering()),
          m_lastFeatureId(store.LastFeatureId()), m_pcs(document.Pcs().TakeSnapshot()),
          m_formatFlags(g_formatFlags.GetWord())
    {
        // Notes the records that exist now along with their reference counts. Restore tells old
        // from new by this map, so it must be filled before the first record is added.
        if (const CObList* list = Features())
            for (POSITION pos = list->GetHeadPosition(); pos;) {
                const auto* record = static_cast<const ent_tp*>(list->GetNext(pos));
                m_references[record] = record->m_referenceCount;
            }
    }

    void Restore()
    {
        if (CObList* list = Features())
            for (POSITION pos = list->GetHeadPosition(); pos;) {
                // GetNext moves pos on, so the record's own position is saved first; removing it
                // then leaves pos valid for the next turn.
                const POSITION at = pos;
                auto* record = static_cast<ent_tp*>(list->GetNext(pos));
                const auto kept = m_references.find(record);
                // A record known from the start stays, with its old reference count. One that is
                // not in the map came from this insertion, and is unlinked and deleted.
                if (kept != m_references.end()) {
                    record->m_referenceCount = kept->second;
                    continue;
                }
                list->RemoveAt(at);
                delete record;
            }
        m_store.RestoreNumbering(m_numbering);
        m_store.ContinueFeatureIdsAfter(m_lastFeatureId);
        m_document.RestorePcs(m_pcs);
        g_globalData.Format().Take(m_formatFlags);
    }

private:
    CObList* Features() const { return m_store.Program() ? m_store.Program()->m_featureList : nullptr; }

    FeatureStore& m_store;
    IProgramDocument& m_document;
    FeatureStore::Numbering m_numbering;
    std::uint32_t m_lastFeatureId;
    CoordinateSystems::Snapshot m_pcs;
    std::uint32_t m_formatFlags;
    std::map<const ent_tp*, std::int32_t> m_references;
};

} // namespace

// An empty entry returns before anything is touched, and then the host gets no AfterInsertion call
// either.
InsertResult InsertLibraryEntry(const LibraryRecords& entry, const InsertRequest& request, IProgramDocument& document,
                       ILibraryInsertHost& host)
{
    InsertResult result;
    if (entry.empty())
        return result;
    FeatureStore& store = document.GetStore();
    const CoordinateSystems& pcs = document.Pcs();
    // Must stand ahead of the first call that changes the store, or Restore would bring back a
    // state that is already altered.
    InsertionSnapshot before(store, document);
    const bool linked = request.update || (request.linked && request.copies <= 1);
    // Update mode makes one copy whatever was asked for. Otherwise the number is narrowed to 16
    // bits and raised to at least 1, so a request for 0 copies makes one.
    const int count = request.update ? 1 : std::max(1, static_cast<int>(static_cast<std::int16_t>(request.copies)));
    int insertAfter = request.insertAfter;
    bool insertMode = request.update;
    int& added = result.added;

    // The highest id sizes the table from old to new ids, which is indexed by the old id directly.
    std::uint32_t highest = 0;
    for (const auto& r : entry)
        highest = std::max(highest, r->m_uniqueId);

    for (int copyIndex = 0; copyIndex < count; ++copyIndex) {
        TransformFrame frame;
        // Read again for each copy, since a PCS step in the copy before may have made another
        // system current.
        frame.pcs = pcs.Current();
        frame.nominals = true;
        for (int i = 0; i < 3; ++i)
            frame.shift[i] = frame.nominalShift[i] = request.offset[i] * (copyIndex + 1);
        const std::uint32_t idBase = store.LastFeatureId();
        // A fresh table per copy keeps references inside their own copy. With ids starting at 51
        // and two records per copy, entry id 1 maps to 51 in the first copy and to 53 in the
        // second.
        std::vector<std::uint32_t> map(static_cast<std::size_t>(highest) + 1, 0);

        const int last = LastFeatureNumber(store);
        // A position at or past the last feature means appending, so insert mode is dropped, in
        // update mode too, and stays dropped for later copies.
        if (insertAfter >= last) {
            insertMode = false;
            store.RenumberFeatures();
            insertAfter = last;
        }
        store.BeginLibraryInsert(insertAfter, insertMode);

        // Leading headers become the link start; the first stylus of the entry goes active.
        int lastProbe = -1;
        if (store.Program() && store.Program()->m_featureList && !store.Program()->m_featureList->IsEmpty())
            lastProbe = static_cast<const ent_tp*>(store.Program()->m_featureList->GetTail())->m_probeNumber;
        for (const auto& r : entry) {
            const int step = LibraryStepId(*r);
            if (step == kTabStartStep || step == kEntryHeaderStep) {
                if (!linked)
                    continue;
                // The flag goes up before the link start is made and comes down after the link end
                // is added, or when the entry is refused, so the records in between go in while it
                // is set.
                g_linkedInsert = true;
                ent_tp* start = store.CreateSpecialRecord(kLinkStartStep, GetStepText(*r), 0, 'C', g_formatFlags);
                if (start) {
                    SetCreationTime(*start, GetCreationTime(*r));
                    start->m_label = r->m_label;
                    std::copy(frame.shift, frame.shift + 3, start->m_location);
                    store.AddFeature(start);
                    // The stylus comparison below continues from the link start, which is now the
                    // last record of the program.
                    lastProbe = start->m_probeNumber;
                    ++added;
                }
                continue;
            }
            // Records that already match the last stylus are passed over. The first one that
            // differs ends the search, and if it is itself a stylus change it needs no activation
            // beforehand.
            if (r->m_probeNumber == lastProbe)
                continue;
            if (r->m_kind != Kind::StylusChange)
                host.ActivateStylus(r->m_probeNumber);
            break;
        }

        store.BeginEntryCopy();
        bool afterPcsStep = false;
        for (const auto& r : entry) {
            const int step = LibraryStepId(*r);
            if (step == kTabStartStep || step == kEntryHeaderStep)
                continue;
            // The entry is read again for each further copy and is const, so all changes are made
            // on a copy of the record.
            auto copy = std::make_unique<ent_tp>(*r);
            copy->m_pcsNumber = pcs.Current();
            // Number 0 marks an unnumbered step, which must stay 0 and use up no feature number.
            if (copy->m_featureNumber != 0) {
                copy->m_featureNumber = store.TakeNextFeatureNumber();
            }
            if (copy->m_uniqueId != 0) {
                const std::uint32_t old = copy->m_uniqueId;
                copy->m_uniqueId = store.NextFeatureId();
                // Entered before the references below are mapped. The table fills as the loop
                // advances, so a reference reaches records copied earlier; one to a later record
                // gives 0.
                if (old < map.size())
                    map[old] = copy->m_uniqueId;
            }
            if (copy->m_creationCode == 'R')
                copy->m_referenceNumber = static_cast<std::int32_t>(MapId(map, copy->m_referenceNumber));
            if (const StepInfo* row = FindStep(step); row && row->NamesDatum(copy->m_geometry.step.value)) {
                std::int32_t id = 0;
                std::memcpy(&id, copy->m_geometry.bytes + 264, sizeof id);
                id = static_cast<std::int32_t>(MapId(map, id));
                std::memcpy(copy->m_geometry.bytes + 264, &id, sizeof id);
            }
            // A datum step takes the copies of the features it took in the entry.
            if (IsDatumStep(*copy)) {
                std::uint32_t ids[2] = {};
                GetDatumIds(*copy, ids);
                for (std::uint32_t& id : ids)
                    id = MapId(map, id);
                SetDatumIds(*copy, ids);
            }
            bool keep = true;
            if (KindUses(copy->m_kind, kinduse::kLocatedShape)) {
                if (!afterPcsStep)
                    TransformRecord(TransformDirection::kAbsolute, *copy, frame);
            } else if (copy->m_kind == Kind::Intersect4) {
                TransformRecord(TransformDirection::kAbsolute, *copy, frame);
            } else if (IsPcsStep(*copy)) {
                // Set before the step is handled, so from here to the end of this copy located
                // shapes keep their coordinates and motion paths are not shifted.
                afterPcsStep = true;
                keep = KeepPcsStep(document, *copy);
                if (!keep) {
                    // The number taken above goes back before the replay, which records a step of
                    // its own. In an entry of point, PCS step, point, where the replay adds no
                    // numbered record, the last point becomes 2 and not 3.
                    if (copy->m_featureNumber != 0) {
                        store.GiveBackFeatureNumber();
                    }
                    // A completion step is dropped without a replay, because the replayed steps
                    // build the system.
                    if (LibraryStepId(*copy) != ToInt(StepId::kPcsComplete))
                        result.reason = host.ReplayPcsStep(*copy);
                    if (!result.reason.empty()) {
                        result.failedStep =
                            copy->GetDescription(FeaturesOf(store.Program()), false, false, 0, false, false);
                        // Leaves the record loop with the refused copy still owned here, so it is
                        // freed and never reaches the program.
                        break;
                    }
                }
            }
            if (!keep)
                continue;
            TransformMotionPath(TransformDirection::kAbsolute, afterPcsStep, *copy, frame.shift);
            if (copy->m_attributes)
                copy->m_attributes->OffsetRefs(static_cast<int>(idBase));
            // Ownership passes to the program's list; copy is empty from here on and must not be
            // used.
            store.AddFeature(copy.release());
            ++added;
        }
        store.EndEntryCopy();
        if (!result.reason.empty()) {
            // A refused linked block never gets its link end, so the flag has to be lowered here.
            g_linkedInsert = false;
            break;
        }
        if (linked) {
            if (ent_tp* end = store.CreateSpecialRecord(kLinkEndStep, std::string(), 0, 'C', g_formatFlags)) {
                store.AddFeature(end);
                ++added;
            }
            g_linkedInsert = false;
        }
        // The next copy of a pattern goes behind the records just added, not back at the requested
        // position.
        insertAfter = store.InsertAfterNumber();
    }
    store.EndLibraryInsert();
    // Runs after the store has left its insert state, so the restored numbering is not changed
    // again by EndLibraryInsert. The records counted so far are gone, hence added returns to 0.
    if (!result.reason.empty()) {
        before.Restore();
        added = 0;
    }
    host.AfterInsertion();
    return result;
}
