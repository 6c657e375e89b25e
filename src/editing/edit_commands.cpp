/*
 * Carries out the operator's edits of the feature list: insertion, delete marks, moves and bulk
 * removal from the tail. OnCommand asks OnUpdateCommand first, so a command's enable rule also
 * guards its execution. The prompting commands share one path: Prologue abandons the current
 * measurement, AskFeatureNumber gets a number, and the record is looked up and checked before the
 * program is changed. Insertion is the one lasting state: it lives in the feature store and stays
 * open until EndInsertion. Toggling, moving and bulk removal finish within the call and refresh
 * the results list and graphics through ListChanged.
 */
#include "editing/edit_commands.h"

#include "editing/editing_host.h"
#include "editing/feature_list_edit.h"
#include "machine/motion_service.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/pmac_array.h"
#include "model/record_list.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "model/services/status_line.h"
#include "model/step_table.h"
#include "platform/ob_list.h"
#include "platform/text.h"

#include <string>

namespace {

constexpr unsigned kNoCompatibleFeature = 1242;
constexpr unsigned kNoLinkedInsert = 68;
constexpr unsigned kNothingToDelete = 1293;
constexpr unsigned kCannotDelete = 158;
constexpr unsigned kInsertInfo = 10119;
// Serves twice: as the prompt of an insertion and as the message of the second question of a move.
constexpr unsigned kInsertAfterPrompt = 1156;
constexpr unsigned kDeleteInfo = 2002;
constexpr unsigned kDeletePrompt = 1158;
constexpr unsigned kMoveInfo = 1155;
constexpr unsigned kNewValuePrompt = 624;
constexpr unsigned kDeleteAfterInfo = 846;
constexpr unsigned kReferencesKeepOrder = 59220;
// Both move texts take the same arguments in the same order (moved number, step number, step
// text), because one Format call picks between them.
constexpr char kMoveFeatureAcrossPcs[] =
    "You can not move feature %d there !!!\nIt would pass step %d \"%s\", which changes the part coordinate "
    "system: a run would measure and report it in another system than the one it was taught in.";
constexpr char kMoveStepAcrossFeatures[] =
    "You can not move step %d there !!!\nStep %d \"%s\" changes the part coordinate system: the features it "
    "would pass would be measured and reported in another system than the one they were taught in.";

} // namespace

EditCommands::EditCommands(IEditingHost& host, IProgramDocument& document, IMainWindowService& window,
                           IOperatorDialogs& dialogs, IStatusLine& status, IMotionService& motion, IRunProgress& run)
    : m_host(host), m_document(document), m_window(window), m_dialogs(dialogs), m_status(status), m_motion(motion),
      m_run(run)
{
}

bool EditCommands::CanEdit() const
{
    const MainObject* program = m_document.GetProgram();
    return program && program->m_featureList && !m_run.Context().IsRunning() && !g_optionFlags.IsBitSet(optionbit::kEditLock);
}

bool EditCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    // False means the id is not claimed here and leaves enabled untouched; true means enabled has
    // been set.
    switch (id) {
    case cmd::kInsertFeatures: case cmd::kToggleDeleteFeature: case cmd::kUndeleteFeature: case cmd::kMoveFeature:
    case cmd::kDeleteFeaturesAfter:
        enabled = CanEdit();
        return true;
    case cmd::kUndo:
        enabled = IsUndoEnabled();
        return true;
    case cmd::kStopAutoRun:
        // Esc ends an insertion once no measurement waits for hits.
        if (m_run.Context().IsRunning() || !m_document.GetStore().IsInserting())
            return false;
        enabled = true;
        return true;
    case cmd::kUndoLastAction:
        // The key undoes even what the menu item leaves alone, but never a locked program
        // or during a DCC run.
        enabled = m_document.GetProgram() && !g_optionFlags.IsBitSet(optionbit::kEditLock) &&
                  !(m_run.Context().IsRunning() && m_motion.IsDccMachine());
        return true;
    default:
        return false;
    }
}

bool EditCommands::OnCommand(unsigned id)
{
    // A key can arrive without the menu having been updated, so the rule is asked again here.
    bool enabled = false;
    if (!OnUpdateCommand(id, enabled))
        return false;
    if (!enabled)
        return true; // a key of a greyed command does nothing
    switch (id) {
    case cmd::kInsertFeatures: OnInsertFeature(); break;
    case cmd::kToggleDeleteFeature: OnToggleDeleteFeature(); break;
    case cmd::kUndeleteFeature:
        // The results list's context menu names its feature; else the selected line's.
        if (const std::int32_t context = m_document.GetContextFeatureNumber(); context > 0)
            ToggleFeatureDeleted(context);
        else if (const std::int32_t selected = m_host.GetSelectedResultFeature(); selected > 0)
            ToggleFeatureDeleted(selected);
        else
            OnToggleDeleteFeature();
        break;
    case cmd::kMoveFeature: OnMoveFeature(); break;
    case cmd::kDeleteFeaturesAfter: OnDeleteFeaturesAfter(); break;
    // The result is dropped because it is false even after a successful menu undo; only the loop
    // in OnDeleteFeaturesAfter uses it.
    case cmd::kUndo: case cmd::kUndoLastAction: (void)OnUndoLastAction(id); break;
    case cmd::kStopAutoRun: return EndInsertion();
    default: break;
    }
    return true;
}

void EditCommands::Prologue()
{
    m_host.AbandonMeasurement();
}

bool EditCommands::AskFeatureNumber(std::int32_t initial, unsigned messageId, unsigned promptId, std::int32_t& number)
{
    // The range runs up to the last number, deleted features included, so initial may be lower
    // than the maximum. number is written only when the operator confirms.
    const double maximum = m_document.GetStore().LastFeatureNumber();
    double value = initial;
    if (!m_dialogs.AskValue(1.0, initial, maximum, 0, messageId, promptId, value))
        return false;
    number = static_cast<std::int32_t>(value);
    return true;
}

void EditCommands::ListChanged()
{
    m_window.RebuildResultList(false);
    m_window.RefreshGraphics();
}

ent_tp* EditCommands::LastRecord() const
{
    // The tail is asked for only when the list exists and holds something; otherwise the answer is
    // null.
    const MainObject* program = m_document.GetProgram();
    if (!program || !program->m_featureList || program->m_featureList->IsEmpty())
        return nullptr;
    return static_cast<ent_tp*>(program->m_featureList->GetTail());
}

// ---- Insert ----

void EditCommands::OnInsertFeature()
{
    FeatureStore& store = m_document.GetStore();
    // The true argument skips features marked deleted: with 1, 2 and a deleted 3, the prompt
    // starts at 2 but still accepts 3.
    ent_tp* last = store.GetNthFeature(-1, true);
    if (!last) {
        m_dialogs.ShowMessage(kNoCompatibleFeature);
        return;
    }
    Prologue();
    std::int32_t number = 0;
    if (!AskFeatureNumber(last->m_featureNumber, kInsertInfo, kInsertAfterPrompt, number))
        return;
    MainObject* program = m_document.GetProgram();
    POSITION pos = program ? program->FindPositionByNumber(number) : nullptr;
    ent_tp* after = program ? program->FindByNumber(number) : nullptr;
    if (!pos || !after)
        return;
    // Checked before anything is switched, so a refusal leaves coordinate system, format and
    // insertion state as they were.
    if (after->m_linked == 1) {
        m_dialogs.ShowMessage(kNoLinkedInsert);
        return;
    }

    // Puts the system of the insert-after feature in force; EndInsertion brings the earlier one
    // back through the document.
    m_document.FollowInsertion(after->m_pcsNumber);
    std::uint32_t format = after->m_formatFlags.GetWord();
    // The deleted bit is masked out because the insertion may follow a deleted feature, and the
    // mark must not pass into the current format.
    g_globalData.Format().TakeFromFeature(format & ~Bitflags::kDeleted);
    m_host.ShowInsertionMode();

    // The path the new feature's motion points go into, and the path they lead to.
    ent_tp* pathFeature = nullptr;
    ent_tp* pathTarget = nullptr;
    if (m_motion.IsDccMachine()) {
        const CObList& list = *program->m_featureList;
        // Searches backwards starting with the insert-after feature itself. With paths on features
        // 1 and 4 and an insertion after 2, this finds 1 and the forward search finds 4.
        for (POSITION p = pos; p;) {
            auto* f = static_cast<ent_tp*>(list.GetPrev(p));
            if (f && f->m_motionPath) {
                pathFeature = f;
                break;
            }
        }
        POSITION p = pos;
        // Steps over the insert-after feature, so that its own path cannot also become the target.
        // After the last record p is null and there is no target.
        list.GetNext(p);
        while (p) {
            auto* f = static_cast<ent_tp*>(list.GetNext(p));
            if (f && f->m_motionPath) {
                pathTarget = f;
                break;
            }
        }
    }
    // The lookup of number + 1 relies on numbers running without gaps; after the last feature it
    // gives null, meaning nothing follows.
    store.BeginInsertion(number, after, program->FindByNumber(number + 1), pathFeature, pathTarget);
}

bool EditCommands::EndInsertion()
{
    FeatureStore& store = m_document.GetStore();
    if (!store.IsInserting())
        return false;
    store.EndInsertion();
    // In DCC mode the insertion had set this to the path of its target feature.
    store.SetTaughtPathTarget(nullptr);
    m_document.EndInsertion();
    m_host.EndInsertionMode();
    return true;
}

// ---- (Un)Delete ----

void EditCommands::OnToggleDeleteFeature()
{
    Prologue();
    // Deleted features count here, since the same command must be able to reach and undelete them.
    ent_tp* last = m_document.GetStore().GetNthFeature(-1, false);
    if (!last) {
        m_dialogs.ShowMessage(kNothingToDelete);
        m_status.SetStatusText(std::string());
        return;
    }
    std::int32_t number = 0;
    if (!AskFeatureNumber(last->m_featureNumber, kDeleteInfo, kDeletePrompt, number))
        return;
    ToggleFeatureDeleted(number);
}

void EditCommands::ToggleFeatureDeleted(std::int32_t number)
{
    MainObject* program = m_document.GetProgram();
    if (!program || !program->m_featureList)
        return;
    ent_tp* record = program->FindByNumber(number);
    if (!record || !CanToggleDeleted(*record)) {
        m_dialogs.ShowMessage(kCannotDelete);
        return;
    }
    // Only the mark flips. The record keeps its place and number, so nothing is renumbered.
    record->m_formatFlags.SetFormat(formatbit::kDeleted, !record->m_formatFlags.IsBitSet(formatbit::kDeleted));
    program->m_modified = 1;
    ListChanged();
}

// ---- Move ----

void EditCommands::OnMoveFeature()
{
    Prologue();
    FeatureStore& store = m_document.GetStore();
    ent_tp* last = store.GetNthFeature(-1, true);
    if (!last) {
        m_dialogs.ShowMessage(kNoCompatibleFeature);
        return;
    }
    std::int32_t from = 0;
    if (!AskFeatureNumber(last->m_featureNumber, kMoveInfo, kNewValuePrompt, from))
        return;
    MainObject* program = m_document.GetProgram();
    CObList* list = program ? program->m_featureList : nullptr;
    // The list is null without a program. The dereferences further down rely on no source being
    // found in that case.
    ent_tp* source = FindMoveSource(list, from);
    if (!source) {
        m_dialogs.ShowMessage(kNoCompatibleFeature);
        return;
    }
    std::int32_t after = 0;
    if (!AskFeatureNumber(last->m_featureNumber, kInsertAfterPrompt, kNewValuePrompt, after))
        return;
    ent_tp* target = FindMoveTarget(list, after);
    if (!target) {
        m_dialogs.ShowMessage(kNoCompatibleFeature);
        return;
    }
    // Both this check and the next run before the list is touched, so a refused move changes
    // neither order, numbers nor the modified mark.
    if (!MoveKeepsReferences(*list, source, target)) {
        m_dialogs.ShowMessage(kReferencesKeepOrder);
        return;
    }
    // Refused rather than carried over: the taught values stay those of the system the
    // feature was measured in.
    if (const ent_tp* step = PcsStepCrossedByMove(*list, source, target)) {
        // When the crossed step is the moved record itself, the text speaks of the features it
        // would pass; otherwise it names the step in the feature's way.
        m_dialogs.ShowMessageText(Format(step == source ? kMoveStepAcrossFeatures : kMoveFeatureAcrossPcs,
                                         source->m_featureNumber, step->m_featureNumber, step->m_geometry.step.text));
        return;
    }
    if (MoveRecordAfter(*list, source, target))
        program->m_modified = 1;
    // Numbers follow list order again: moving 1 after 3 in a, b, c, d gives b, c, a, d, and a
    // becomes 3.
    store.RenumberFeatures();
    ListChanged();
}

// ---- Delete all after ----

void EditCommands::OnDeleteFeaturesAfter()
{
    Prologue();
    FeatureStore& store = m_document.GetStore();
    ent_tp* last = store.GetNthFeature(-1, false);
    if (!last) {
        m_dialogs.ShowMessage(kNothingToDelete);
        m_status.SetStatusText(std::string());
        return;
    }
    std::int32_t number = 0;
    if (!AskFeatureNumber(last->m_featureNumber, kDeleteAfterInfo, kDeletePrompt, number))
        return;
    // One undo can take several records, so the loop compares the last number instead of counting
    // passes. With five single records and number 2, it undoes 5, 4 and 3.
    while (store.LastFeatureNumber() > number) {
        const int before = m_document.GetProgram()->m_featureList->GetCount();
        // A refused undo, or one that takes nothing, ends the loop.
        if (!OnUndoLastAction(cmd::kDeleteFeaturesAfter) || m_document.GetProgram()->m_featureList->GetCount() >= before)
            break;
    }
    // Also reached after an early stop, so whatever was undone until then is renumbered and shown.
    store.RenumberFeatures();
    ListChanged();
    m_status.SetStatusText(std::string());
}
