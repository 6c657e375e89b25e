// The feature store's document side: numbering, AddFeature at the end or the insertion
// point, the n-th measurable feature, and the records that are not geometry (header,
// program steps, stylus changes).
#include "model/feature_store.h"
#include "model/creation_code.h"

#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/feature_store_internal.h"
#include "model/feature_subtypes.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/pmac_array.h"
#include "model/services/main_window_service.h"
#include "model/services/run_context.h"
#include "model/settings_globals.h"
#include "model/step_table.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/soft_assert.h"

#include <algorithm>
#include <cstring>

FeatureStore::~FeatureStore()
{
    // Both helpers leave their pointer null after freeing. m_taughtPathTarget is not freed here:
    // it is a path held by a stored record, not by the store.
    ReplaceProgram(nullptr);
    DiscardTaughtPath();
}

void FeatureStore::ReplaceProgram(MainObject* program)
{
    // Handing in the program already held must stop here, or the delete below would leave the
    // store pointing at freed memory.
    if (program == m_program)
        return;
    delete m_program;
    m_program = program;
}

// Clearing the program's pointer passes ownership to the caller, so freeing the program later does
// not touch these features. A second call returns null, and AddFeature begins a new list when it
// finds none.
CObList* FeatureStore::TakeFeatureList()
{
    if (!m_program)
        return nullptr;
    CObList* list = m_program->m_featureList;
    m_program->m_featureList = nullptr;
    return list;
}

MainObject& FeatureStore::EnsureProgram()
{
    if (!m_program)
        m_program = new MainObject;
    return *m_program;
}

MainObject* FeatureStore::ReleaseProgram()
{
    MainObject* program = m_program;
    m_program = nullptr;
    return program;
}

// Count and last number move together here but need not be equal: a default stylus list is counted
// without taking a number. With last number 4 this returns 5.
std::int16_t FeatureStore::TakeNextFeatureNumber()
{
    ++m_featureCount;
    return ++m_lastFeatureNumber;
}

// Undoes exactly one TakeNextFeatureNumber, so it must come before another number is given out.
void FeatureStore::GiveBackFeatureNumber()
{
    --m_featureCount;
    --m_lastFeatureNumber;
}

void FeatureStore::ResetNumbering()
{
    m_featureCount = 0;
    m_lastFeatureNumber = 0;
    m_elementCount = 0;
}

// Numbers may come with gaps or out of order: reading 1, 5 and 3 gives a count of 3 and a last
// number of 5.
void FeatureStore::CountReadFeature(std::int32_t number)
{
    ++m_featureCount;
    RaiseLastFeatureNumber(number);
}

void FeatureStore::RaiseLastFeatureNumber(std::int32_t number)
{
    if (number > m_lastFeatureNumber)
        m_lastFeatureNumber = static_cast<std::int16_t>(number);
}

// The element count and the last unique id are not part of Numbering and stay as they are.
void FeatureStore::RestoreNumbering(const Numbering& numbering)
{
    m_featureCount = numbering.featureCount;
    m_lastFeatureNumber = numbering.lastFeatureNumber;
}

void FeatureStore::CountElements()
{
    m_elementCount = m_program && m_program->m_featureList ? m_program->m_featureList->GetCount() : 0;
}

void FeatureStore::BeginInsertion(std::int32_t afterNumber, ent_tp* after, ent_tp* next, ent_tp* pathFeature,
                                  ent_tp* pathTarget)
{
    m_insertAfterNumber = afterNumber;
    m_insertState.SetAfterFeature(after);
    m_insertState.SetNextFeature(next);
    m_insertState.SetPathFeature(pathFeature);
    m_insertState.SetPathTarget(pathTarget);
    // Set even when there is no path, so a target left from an earlier feature is forgotten.
    m_taughtPathTarget = pathFeature ? pathFeature->m_motionPath : nullptr;
    m_insertState.Activate();
}

void FeatureStore::EndInsertion()
{
    m_insertState.Deactivate();
    m_insertAfterNumber = 0;
}

void FeatureStore::SetViewVectors(const double vectors[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m_viewVectors[i][j] = vectors[i][j];
}

// With atPoint false the number is kept, but AddFeature does not consult it unless an ordinary
// insertion is active.
void FeatureStore::BeginLibraryInsert(std::int32_t afterNumber, bool atPoint)
{
    m_libraryInsert = atPoint;
    m_insertAfterNumber = afterNumber;
}

CPmacArray& FeatureStore::TaughtPath()
{
    if (!m_taughtPoints)
        m_taughtPoints = new CPmacArray;
    return *m_taughtPoints;
}

void FeatureStore::DiscardTaughtPath()
{
    if (!m_taughtPoints)
        return;
    m_taughtPoints->DeleteAll();
    delete m_taughtPoints;
    m_taughtPoints = nullptr;
}

CPmacArray& FeatureStore::RestartTaughtPath(const CPmacArray* start)
{
    // The old path goes first, so `start` must not be the store's own taught path.
    DiscardTaughtPath();
    m_taughtPoints = start ? new CPmacArray(*start) : new CPmacArray;
    return *m_taughtPoints;
}

bool FeatureStore::GiveTaughtPathTo(ent_tp& record)
{
    if (!m_taughtPoints)
        return false;
    // Converted while the store still holds the array. After that the record owns it and the store
    // keeps only the target pointer, so points taught later can be appended to the same path.
    m_taughtPoints->ConvertToPcs(record.m_pcsNumber);
    record.m_motionPath = m_taughtPoints;
    m_taughtPathTarget = m_taughtPoints;
    m_taughtPoints = nullptr;
    return true;
}

bool FeatureStore::AppendTaughtPathToTarget()
{
    if (!m_taughtPoints || !m_taughtPathTarget)
        return false;
    // The target receives the same point objects, not copies. The taught array is therefore
    // emptied with RemoveAll rather than DeleteAll before it is deleted.
    for (int i = 0; i < m_taughtPoints->GetSize(); ++i)
        m_taughtPathTarget->Add(m_taughtPoints->GetAt(i));
    m_taughtPoints->RemoveAll();
    delete m_taughtPoints;
    m_taughtPoints = nullptr;
    return true;
}

// A new record with its unique id and its number: the caller's, else the next one.
ent_tp* FeatureStore::NewNumberedRecord(std::int16_t number, bool assignId, bool advanceNumber)
{
    auto* record = new ent_tp;
    if (assignId)
        AssignFeatureId(*record);
    // The counters advance before the number is chosen. With last number 4, number 0 gives the
    // record 5, while a caller's 9 stays 9 and the last number still becomes 5.
    ++m_featureCount;
    if (advanceNumber)
        ++m_lastFeatureNumber;
    record->m_featureNumber = number != 0 ? number : m_lastFeatureNumber;
    return record;
}

std::uint32_t FeatureStore::AssignFeatureId(ent_tp& record, const RunContext& run)
{
    const bool running = run.IsProceeding();
    // A run always measures some stored feature; without one the record is numbered as
    // outside a run.
    KX_ASSERT(!running || run.Feature() != nullptr, (void)0);
    if (running && run.Feature()) {
        // A re-measured feature keeps the id of the stored feature it replaces.
        record.m_uniqueId = run.Feature()->m_uniqueId;
        // The counter never moves back: with last id 40, running a stored feature with id 5 leaves
        // it at 40, so later ids do not collide with earlier ones.
        m_lastFeatureId = std::max(m_lastFeatureId, record.m_uniqueId);
    } else if (record.m_uniqueId == 0) {
        // Id 0 means none yet. A record that already has an id keeps it outside a run, so a
        // repeated call uses up nothing.
        record.m_uniqueId = NextFeatureId();
    }
    return record.m_uniqueId;
}

const RunContext& FeatureStore::Run() const
{
    // One shared idle context stands in for a missing run, so callers can ask it questions without
    // testing for null.
    static const RunContext kNoRun;
    return m_run ? *m_run : kNoRun;
}

// The taught motion points (outside a run) or a copy of the run feature's path.
void FeatureStore::AttachMotionPath(ent_tp& record, bool taught)
{
    // The path depends on IsRunning, whereas the id and the print and SPC flags depend on
    // IsProceeding.
    const RunContext& run = Run();
    if (!run.IsRunning()) {
        if (taught)
            GiveTaughtPathTo(record);
    } else if (run.Feature() && run.Feature()->m_motionPath) {
        // The record gets an array of its own, because the stored feature keeps holding its path.
        record.m_motionPath = new CPmacArray;
        *record.m_motionPath = *run.Feature()->m_motionPath;
    }
}

ent_tp* FeatureStore::AddFeature(ent_tp* record)
{
    if (!record)
        return nullptr;
    // Replaces any tip number the creator set, so the tip current at this moment is the one
    // recorded.
    record->m_probeNumber = static_cast<std::int16_t>(g_stylusDb.GetCurrentTipNumber());
    if (record->m_featureNumber > 0) {
        // A run restores this view when it reaches the feature.
        if (!record->m_attributes)
            record->m_attributes = new CDataArray;
        record->m_attributes->SetMeasureVectors(g_graphicDisplayMode, m_viewVectors[0], m_viewVectors[1],
                                                m_viewVectors[2]);
    }
    if (const RunContext& run = Run(); run.IsProceeding() && run.Feature()) {
        record->m_printFlags = run.Feature()->m_printFlags;
        record->m_spcFlags = run.Feature()->m_spcFlags;
    }
    if (!m_program)
        m_program = new MainObject;
    m_program->m_modified = 1;
    CObList* list = m_program->m_featureList;
    // The list can be missing although the program exists, namely after TakeFeatureList.
    if (!list)
        list = m_program->m_featureList = new CObList(10);

    if (m_insertState.IsActive() || m_libraryInsert) {
        const POSITION after = m_program->FindPositionByNumber(m_insertAfterNumber);
        if (after)
            list->InsertAfter(after, record);
        else
            list->AddTail(record);
        // A new record carries the next free number, not that of its place. Inserted after 3 among
        // five features, it arrives as 6 and becomes 4, while the old 4 and 5 become 5 and 6. The
        // counters are rebuilt as well.
        RenumberFeatures();
        // Moving the point on keeps library records in their own order: two records inserted after
        // 1 become 2 and 3.
        if (m_libraryInsert)
            ++m_insertAfterNumber;
        if (m_window)
            m_window->RestoreMainMenu();
    } else {
        list->AddTail(record);
    }
    record->m_linked = g_linkedInsert ? 1 : 0;
    return record;
}

ent_tp* FeatureStore::CreateHeaderRecord()
{
    auto* record = new ent_tp;
    record->m_kind = Kind::Version;
    record->m_formatFlags = g_formatFlags;
    std::strcpy(record->m_geometry.version.marker, "583027");
    std::strcpy(record->m_geometry.version.lock, "~");
    // Number 0 keeps the header out of renumbering and lets AddFeature skip the view. It gets no
    // unique id and touches no counter.
    record->m_featureNumber = 0;
    return record;
}

ent_tp* FeatureStore::CreateSpecialRecord(std::int16_t subId, const std::string& text, std::int16_t stepValue,
                                          char creationCode, const Bitflags& format)
{
    ent_tp* record;
    if (subId < 0) {
        // Unnumbered steps leave the counters alone.
        record = new ent_tp;
        AssignFeatureId(*record);
        record->m_featureNumber = 0;
    } else {
        record = NewNumberedRecord(0, true, true);
    }
    record->m_kind = Kind::ProgramStep;
    record->m_geometry.step.value = stepValue;
    record->m_creationCode = creationCode;
    record->m_linked = g_linkedInsert ? 1 : 0;
    record->m_formatFlags = format;
    record->m_geometry.step.subId = subId;
    featurestore::SetStepText(*record, text, 263);
    // An unknown step id finds no entry and gets no path. For a step that carries one, the taught
    // path leaves the store.
    if (const StepInfo* step = FindStep(subId); step && step->CarriesPath())
        AttachMotionPath(*record, true);
    return record;
}

ent_tp* FeatureStore::CreateStylusRecord(std::int32_t subtype, const Stylus_tp& stylus)
{
    auto* record = new ent_tp;
    AssignFeatureId(*record);
    ++m_featureCount;
    // A default stylus list counts as a feature but has number 0. In a fresh store it gives count
    // 1 and last number 0.
    if (subtype == subtype::kDefaultStylusList) {
        record->m_featureNumber = 0;
    } else {
        ++m_lastFeatureNumber;
        record->m_featureNumber = m_lastFeatureNumber;
    }
    record->m_kind = Kind::StylusChange;
    record->m_formatFlags = g_formatFlags;
    record->m_probeNumber = static_cast<std::int16_t>(stylus.m_tipNumber);
    StylusChangeGeometry& g = record->m_geometry.stylus;
    g.tipNumber = static_cast<std::int16_t>(stylus.m_tipNumber);
    g.tipDiameter = stylus.m_diameter;
    g.headAngleA = stylus.m_angleA;
    g.headAngleB = stylus.m_angleB;
    g.rack1 = static_cast<std::int16_t>(stylus.m_rack);
    g.rack2 = static_cast<std::int16_t>(stylus.m_bay);
    record->m_subtype = subtype;
    record->m_constructionCode = stylus.m_probeType;
    AttachMotionPath(*record, true);
    return record;
}

bool CountsAsFeature(const ent_tp& f)
{
    // A PCS's origin line is part of the coordinate system, not a feature.
    if (f.m_kind == Kind::Line)
        return CreationOf(f) != CreationCode::kPcsOrigin;
    return KindUses(f.m_kind, kinduse::kMeasurable);
}

ent_tp* FeatureStore::GetNthFeature(short n, bool skipDeleted)
{
    if (!m_program || !m_program->m_featureList)
        return nullptr;
    CObList* list = m_program->m_featureList;
    m_elementCount = list->GetCount();
    // Worked out as int, so the lowest short value can be negated without overflow.
    const int wanted = n < 0 ? -n : n;
    if (n == 0 || wanted > m_elementCount)
        return nullptr;

    // While an insertion is going on, counting starts at the insertion point.
    POSITION pos;
    int limit;
    // The feature at the insertion point counts first in both directions. With five elements and
    // insertion after 2, at most three are visited forwards and two backwards.
    if (m_insertState.IsActive() || m_libraryInsert) {
        pos = m_program->FindPositionByNumber(m_insertAfterNumber);
        limit = n > 0 ? m_elementCount - m_insertAfterNumber : m_insertAfterNumber;
    } else {
        pos = n > 0 ? list->GetHeadPosition() : list->GetTailPosition();
        limit = m_elementCount;
    }
    // ElementCount() now reports this limit, not the size of the list, until the elements are
    // counted again.
    m_elementCount = limit;

    int counted = 0;
    // The limit applies to elements visited, so deleted and unmeasurable ones use it up too.
    for (int visited = 0; pos && visited < limit; ++visited) {
        auto* f = static_cast<ent_tp*>(n > 0 ? list->GetNext(pos) : list->GetPrev(pos));
        if (!f || (skipDeleted && f->m_formatFlags.IsBitSet(formatbit::kDeleted)))
            continue;
        if (CountsAsFeature(*f) && ++counted == wanted)
            return f;
    }
    return nullptr;
}

void FeatureStore::StartNumberingWithHeader()
{
    ResetNumbering();
    AddFeature(CreateHeaderRecord());
    // AddFeature has just marked the program as modified, and has made it if there was none, so
    // this line must come last.
    m_program->m_modified = 0;
}

void FeatureStore::RenumberFeatures()
{
    if (!m_program || !m_program->m_featureList)
        return;
    CObList* list = m_program->m_featureList;
    m_elementCount = list->GetCount();
    m_lastFeatureNumber = 0;
    m_featureCount = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* f = static_cast<ent_tp*>(list->GetNext(pos));
        // Entries numbered 0 keep their 0 and are not counted: 0, 5, 0, 9, 12 becomes 0, 1, 0, 2,
        // 3.
        if (f && f->m_featureNumber > 0) {
            ++m_featureCount;
            ++m_lastFeatureNumber;
            f->m_featureNumber = m_lastFeatureNumber;
        }
    }
}
