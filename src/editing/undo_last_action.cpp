// Undo: the last record (with what belongs to it) leaves the program, the references and
// counters it held are given back, and the state a removed step had switched comes back.
#include "editing/edit_commands.h"

#include "editing/editing_host.h"
#include "editing/feature_list_edit.h"
#include "machine/motion_service.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_references.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "model/record_list.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "model/services/status_line.h"
#include "model/step_settings.h"
#include "model/step_table.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/wcs_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr unsigned kNoActiveStylus = 19;
constexpr unsigned kSafeForRotation = 27;
constexpr unsigned kNoPcsToUndo = 45001;
constexpr unsigned kRestartFromFeature = 423;
constexpr unsigned kReferencedRecord = 158;

// A sub id missing from the step table counts as kRemove: the record may go and there is no state
// to bring back.
StepUndo UndoOf(int subId)
{
    const StepInfo* step = FindStep(subId);
    return step ? step->undo : StepUndo::kRemove;
}

// The PCS number of the record now last: the system that was current before the step.
std::int16_t PcsOfLast(const CObList& list)
{
    // An emptied program gives 0. The answer is right only after the removal; before it, the tail
    // would still be the step being undone.
    if (list.IsEmpty())
        return 0;
    const auto* last = static_cast<const ent_tp*>(list.GetTail());
    return last ? static_cast<std::int16_t>(last->m_pcsNumber) : 0;
}

} // namespace

bool EditCommands::IsUndoEnabled() const
{
    const MainObject* program = m_document.GetProgram();
    if (!program || !program->m_featureList || g_optionFlags.IsBitSet(optionbit::kEditLock))
        return false;
    // A running program blocks undo only on a DCC machine; in a manual run OnUndoLastAction
    // continues the run afterwards.
    if (m_run.Context().IsRunning() && m_motion.IsDccMachine())
        return false;
    const ent_tp* last = LastRecord();
    if (!last)
        return false;
    if (last->m_kind == Kind::ProgramStep) {
        // The report-header and file-name steps stay: the report and the statistics use them.
        return UndoOf(last->m_geometry.step.subId) != StepUndo::kKeep;
    }
    // A record that is not a step can go only if another remains, so the last such record in the
    // list stays.
    return program->m_featureList->GetCount() > 1;
}

// Works in a fixed order: plan, refuse, collect, remove, release references, restore state. The
// result does not mean success: true comes back only after a kDeleteFeaturesAfter removal, while a
// completed ordinary undo returns false just like a refusal.
bool EditCommands::OnUndoLastAction(unsigned id)
{
    const bool quiet = id == kRestartFromFeature;
    FeatureStore& store = m_document.GetStore();
    // The target could be one of the records about to go. It is cleared even if the undo is then
    // refused.
    store.SetTaughtPathTarget(nullptr);
    MainObject* program = m_document.GetProgram();
    CObList* list = program ? program->m_featureList : nullptr;
    const UndoPlan plan = PlanUndo(list);
    if (plan.records == 0)
        return false;

    // What the removal will have to restore is checked first: a refusal leaves the
    // program, the coordinate systems and the recovery copy as they were.
    if (plan.lastKind == Kind::StylusChange && !g_stylusDb.GetCurrentTip()) {
        if (!quiet)
            m_dialogs.ShowMessage(kNoActiveStylus);
        return false;
    }
    if (plan.lastKind == Kind::ProgramStep && UndoOf(plan.lastSubId) == StepUndo::kRebuildPcs && m_document.Pcs().Serial() == 0) {
        if (!quiet)
            m_dialogs.ShowMessage(kNoPcsToUndo);
        return false;
    }

    // The records to remove, and the features they hold references on that stay.
    std::vector<const ent_tp*> removed;
    std::vector<ent_tp*> toRelease;
    POSITION pos = list->GetTailPosition();
    for (int i = 0; i < plan.records && pos; ++i) {
        // GetPrev moves `pos` on, so the record's own position is kept for ReferencedFeatures.
        const POSITION at = pos;
        const auto* record = static_cast<const ent_tp*>(list->GetPrev(pos));
        if (!record)
            continue;
        removed.push_back(record);
        for (ent_tp* f : ReferencedFeatures(*list, at))
            toRelease.push_back(f);
    }
    // A record that stays and refers to one of them keeps it, as (Un)Delete does.
    const auto refersToRemoved = [&removed](const ent_tp& f) {
        return std::any_of(removed.begin(), removed.end(),
                           [&f](const ent_tp* r) { return r->GetId() != 0 && RefersTo(f, r->GetId()); });
    };
    // `pos` stopped at the last record that stays, so this scan covers exactly the remaining ones;
    // it is null when none remain.
    for (POSITION p = pos; p;) {
        const auto* f = static_cast<const ent_tp*>(list->GetPrev(p));
        if (f && refersToRemoved(*f)) {
            if (!quiet)
                m_dialogs.ShowMessage(kReferencedRecord);
            return false;
        }
    }
    // Removed records may refer to each other. Those must be dropped from the list before the
    // deletion, or the release loop would use records already deleted.
    std::erase_if(toRelease, [&removed](const ent_tp* f) {
        return std::find(removed.begin(), removed.end(), f) != removed.end();
    });

    for (int i = 0; i < plan.records && !list->IsEmpty(); ++i) {
        POSITION tail = list->GetTailPosition();
        auto* record = static_cast<ent_tp*>(list->GetAt(tail));
        // Asked while the record still exists, since the deletion below takes it away.
        if (record && ReleaseOfRecord(*record).decrementCounters) {
            store.GiveBackFeatureNumber();
        }
        if (record)
            DeleteFeatureRecord(list, &record, tail);
        else
            list->RemoveAt(tail); // an empty entry
    }
    program->m_modified = 1;

    // A feature can be listed more than once and gives back one reference for each entry, stopping
    // at zero.
    for (ent_tp* f : toRelease)
        if (f->m_referenceCount > 0)
            f->ReleaseReference();

    if (id != kRestartFromFeature && id != cmd::kDeleteFeaturesAfter)
        m_window.RebuildResultList(false);

    // Both restore calls read the new last record, so they must come after the removal. The kind
    // and sub id come from the plan because the records themselves are gone.
    if (plan.lastKind == Kind::StylusChange && !list->IsEmpty())
        RestoreStylus();
    if (plan.lastKind == Kind::ProgramStep)
        RestoreStepState(plan.lastSubId);

    // This command stops here: no last command is recorded, nothing is redrawn and no run is
    // continued.
    if (id == cmd::kDeleteFeaturesAfter)
        return true;

    m_host.RecordUndoAsLastCommand();
    m_window.RefreshGraphics();
    m_status.SetStatusText(std::string());
    m_window.RedrawMainWindow();

    if (m_run.Context().IsRunning() && !m_motion.IsDccMachine() && !quiet) {
        // A manual run measures the undone feature again.
        const ent_tp* last = LastRecord();
        // After undoing feature 7 the last record is feature 6, so the run continues at 7. If the
        // last record has no feature number, the store's last number is used instead.
        const std::int32_t number = last && last->m_featureNumber > 0 ? last->m_featureNumber : store.LastFeatureNumber();
        (void)m_run.ContinueRunAt(number + 1);
    }
    return false;
}

// Makes the tip of the record now last the active one, then brings the machine to match it.
void EditCommands::RestoreStylus()
{
    const auto* now = static_cast<const ent_tp*>(LastRecord());
    const Stylus_tp* current = g_stylusDb.GetCurrentTip();
    if (!now || !current)
        return;
    // A stylus change keeps its probe type in m_constructionCode; for other records the type of
    // the current tip is carried over.
    const int probeType = now->m_kind == Kind::StylusChange ? now->m_constructionCode : current->m_probeType;
    g_stylusDb.SetActiveTip(now->m_probeNumber, probeType);
    const Stylus_tp* tip = g_stylusDb.GetCurrentTip();
    if (!tip)
        return;
    bool pickedUp = false;
    const bool rack = g_optionFlags.IsBitSet(optionbit::kFirstRackType) || g_optionFlags.IsBitSet(optionbit::kSecondRackType);
    // The rack is used only for a tip with m_rack 0 whose bay is not the one already loaded.
    if (rack && tip->m_rack == 0 && tip->m_bay != g_globalData.RackTip().LoadedBay())
        pickedUp = m_motion.PickUpTip(tip->m_bay);
    // Runs when no tip was picked up, including a failed pick-up. The message comes first because
    // the head then rotates.
    if (!pickedUp && m_host.HasMotorisedHead() && tip->m_angleA != Stylus_tp::kAngleNotSet) {
        m_dialogs.ShowMessage(kSafeForRotation);
        m_motion.MoveHeadTo(tip->m_angleA, tip->m_angleB);
    }
}

// Works from the sub id alone, as the step's record has already been deleted; the system to return
// to comes from the record now last.
void EditCommands::RestoreStepState(int subId)
{
    const MainObject* program = m_document.GetProgram();
    const CObList* list = program ? program->m_featureList : nullptr;
    const std::int16_t pcsOfLast = list ? PcsOfLast(*list) : 0;
    const StepInfo* step = FindStep(subId);
    if (!step)
        return;
    switch (step->undo) {
    case StepUndo::kRebuildPcs:
        m_document.UndoPcsStep(pcsOfLast, true);
        break;
    case StepUndo::kAdjustPcs:
        m_document.UndoPcsStep(pcsOfLast, false);
        break;
    case StepUndo::kUsePreviousPcs: m_document.UsePcs(pcsOfLast); break;
    // Applies the opposite of what the step set: a step that turned the setting on now turns it
    // off, and the reverse.
    case StepUndo::kSwitchBack: (void)ApplyStepSetting(*step, !step->settingOn, m_document, m_window); break;
    case StepUndo::kRemove:
    case StepUndo::kKeep: break;
    }
}
