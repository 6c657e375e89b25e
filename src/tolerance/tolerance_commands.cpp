/*
 * Carries out the Tolerances menu and the editing of a feature's tolerances. OnCommand dispatches
 * to handlers that test CanChangeTolerances before they change the tolerancing state, the format,
 * the notifications or a feature. A switch or format command first puts its setting in force and
 * then records it as a program step. Feature edits run in dialogs that may change the record at
 * any moment, so the record is serialized before and after to decide whether the program was
 * modified.
 */
#include "tolerance/tolerance_commands.h"

#include "model/command_ids.h"
#include "model/services/measured_command.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/profile_display_settings.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/step_settings.h"
#include "model/step_table.h"
#include "platform/archive.h"
#include "controls/my_default_sheet.h"
#include "tolerance/eval_tol.h"
#include "tolerance/position_page.h"
#include "tolerance/tolerance_dialogs.h"
#include "tolerance/tolerance_host.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "tolerance/tolerance_page_choice.h"
#include "tolerance/tolerance_row_page.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The codes that record the format choices and the notifications.
const int kStepTolerancingOn = RecordingCode(StepId::kTolerancingOn);
const int kStepTolerancingOff = RecordingCode(StepId::kTolerancingOff);
const int kStepBilateral = RecordingCode(StepId::kBilateral), kStepRfs = RecordingCode(StepId::kRfs);
const int kStepMmc = RecordingCode(StepId::kMmc), kStepLmc = RecordingCode(StepId::kLmc);
const int kStepFlash = RecordingCode(StepId::kOutOfTolFlash), kStepPort = RecordingCode(StepId::kOutOfTolSignal);
const int kStepPrint = RecordingCode(StepId::kOutOfTolPrint);

bool IsOwnCommand(unsigned id)
{
    // OnCommand must handle the same ids: OnUpdateCommand claims exactly what is listed here.
    switch (id) {
    case cmd::kTolerance: case cmd::kChooseToleranceFormat: case cmd::kToleranceBilateral: case cmd::kToleranceRfs:
    case cmd::kToleranceMmc: case cmd::kToleranceLmc: case cmd::kOutOfTolNotification: case cmd::kEditTolerance:
    case cmd::kConfigureFeatureAveraging: case cmd::kProfileToleranceAllPolylines:
        return true;
    default:
        return false;
    }
}

double ModeChangeValue()
{
    // Callers evaluate this after PutInForce, so it sees the flags as the new setting left them.
    return g_formatFlags.IsBitSet(formatbit::kModeChange) ? 1.0 : 0.0;
}


} // namespace

bool ToleranceCommands::CanChangeTolerances() const
{
    return !g_optionFlags.IsBitSet(optionbit::kEditLock) && !m_run.Context().IsRunning();
}

ent_tp* ToleranceCommands::EditFeatureTolerance(ent_tp* feature)
{
    if (!m_document.TolerancingOn() || m_run.Context().IsRunning() || !feature)
        return feature;
    const std::vector<TolerancePageKind> kinds = ChooseTolerancePages(*feature);
    if (kinds.empty())
        return feature;
    // A profile band has no sheet page; when it comes first, the attribute bag runs its own editor
    // and the remaining kinds are not looked at.
    if (kinds.front() == TolerancePageKind::ProfileBand) {
        // The editor is a member of the bag, so a feature without attributes needs an empty bag
        // first.
        if (!feature->m_attributes)
            feature->m_attributes = new CDataArray;
        if (feature->m_attributes->EditProfileBand(feature->m_formatFlags.IsBitSet(formatbit::kMetric)))
            m_window.RedrawGraphics();
        return feature;
    }
    ToleranceSheetContext context;
    context.feature = feature;
    context.program = FeaturesOf(m_document.GetProgram());
    // Declared before the sheet so that it is destroyed after it: the sheet is given plain
    // pointers to pages that this vector owns.
    std::vector<std::unique_ptr<CPropertyPage>> pages;
    MyDefaultSheet sheet("Feature Tolerance", m_dialogs.GetMainWindow());
    for (const TolerancePageKind kind : kinds) {
        switch (kind) {
        case TolerancePageKind::SizePosition:
        case TolerancePageKind::PointPosition2D:
        case TolerancePageKind::PointPosition3D: {
            auto page = std::make_unique<PositionPage>(kind, context);
            // The page takes its values from the feature before the sheet can show it.
            page->SetFeature();
            pages.push_back(std::move(page));
            break;
        }
        default: {
            auto page = std::make_unique<ToleranceRowPage>(kind, context);
            page->SetFeature();
            pages.push_back(std::move(page));
            break;
        }
        }
        sheet.AddPage(pages.back().get());
    }
    (void)sheet.DoModal(); // what the pages applied stays applied
    return feature;
}

// The recorded step's row puts its setting in force, as a run and undo do.
void ToleranceCommands::PutInForce(int recordedStep)
{
    // A code without a row in the step table changes nothing.
    if (const StepInfo* row = FindStepRecordedBy(recordedStep))
        (void)ApplyStepSetting(*row, row->settingOn, m_document, m_window);
}

bool ToleranceCommands::AddShownStep(int stepId, double value)
{
    // The step is null when none could be added; there is then no result to show and the caller
    // learns it from the return value.
    ent_tp* step = m_document.AddProgramStep(stepId, value, std::string());
    if (!step)
        return false;
    m_window.ShowFeatureResult(step);
    m_window.RedrawMainWindow();
    return true;
}

void ToleranceCommands::OnToleranceOnOff()
{
    if (!CanChangeTolerances())
        return;
    // The step names the state to go to, so it must be chosen before PutInForce flips the switch:
    // with tolerancing on, the off step is recorded.
    const int step = m_document.TolerancingOn() ? kStepTolerancingOff : kStepTolerancingOn;
    PutInForce(step);
    AddShownStep(step, ModeChangeValue());
    m_host.RefreshStatus();
}

void ToleranceCommands::OnToleranceFormat(unsigned id)
{
    if (!CanChangeTolerances())
        return;
    // Covers the bilateral command itself, which has no case of its own below.
    int step = kStepBilateral;
    switch (id) {
    case cmd::kToleranceRfs: step = kStepRfs; break;
    case cmd::kToleranceMmc: step = kStepMmc; break;
    case cmd::kToleranceLmc: step = kStepLmc; break;
    default: break;
    }
    PutInForce(step);
    AddShownStep(step, ModeChangeValue());
    m_host.RefreshStatus();
}

void ToleranceCommands::OnChooseToleranceFormat()
{
    if (!CanChangeTolerances())
        return;
    CTolFormat dialog(m_dialogs.GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // Indexed by the dialog's choice, whose order differs from the menu's: 1 is MMC, 2 is LMC and
    // 3 is RFS.
    const int steps[4] = {kStepBilateral, kStepMmc, kStepLmc, kStepRfs};
    // A choice outside 0 to 3 falls back to bilateral instead of indexing past the array.
    const int choice = dialog.m_choice >= 0 && dialog.m_choice < 4 ? dialog.m_choice : 0;
    PutInForce(steps[choice]);
    // Unlike the menu formats, a choice from the dialog also becomes the current measured command,
    // and its step carries 0 instead of the mode-change value.
    m_measured.SetCommand(steps[choice]);
    AddShownStep(steps[choice], 0.0);
    m_host.RefreshStatus();
}

void ToleranceCommands::OnOutOfTolNotification()
{
    if (!CanChangeTolerances())
        return;
    CTolStep dialog(m_dialogs.GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    bool added = false;
    // The call stands left of the || on purpose: with added first, a step already added would
    // short-circuit and the later ones would never be recorded.
    if (dialog.m_flash)
        added = AddShownStep(kStepFlash, 0.0) || added;
    if (dialog.m_port)
        added = AddShownStep(kStepPort, 0.0) || added;
    if (dialog.m_print)
        added = AddShownStep(kStepPrint, 0.0) || added;
    if (added)
        m_host.RefreshResults();
}

namespace {

// The record as the file holds it: a sheet's pages apply as they go, even when the sheet is
// then cancelled, so only the record itself tells whether it changed.
std::vector<std::uint8_t> RecordImage(const ent_tp& record)
{
    // Comparing the serialized bytes covers whatever the record writes to a file, without a list
    // of fields to keep up to date here.
    CArchive out;
    out.WriteObject(&record);
    return out.TakeBuffer();
}

} // namespace

void ToleranceCommands::MarkChangedWhenDiffering(const ent_tp& feature, const std::vector<std::uint8_t>& before)
{
    if (MainObject* program = m_document.GetProgram(); program && RecordImage(feature) != before)
        program->m_modified = 1;
}

void ToleranceCommands::OnEditTolerance()
{
    if (!CanChangeTolerances())
        return;
    ent_tp* feature = m_host.GetChosenFeature();
    if (!feature)
        return;
    // The image must be taken before the sheet opens, since pages write into the feature while it
    // is open.
    const std::vector<std::uint8_t> before = RecordImage(*feature);
    const bool wasOn = m_document.TolerancingOn();
    // EditFeatureTolerance returns at once when tolerancing is off, so it is switched on for the
    // call and the earlier state is put back afterwards.
    m_document.SetTolerancing(true);
    EditFeatureTolerance(feature);
    m_document.SetTolerancing(wasOn);
    MarkChangedWhenDiffering(*feature, before);
    m_host.RefreshResults();
}

void ToleranceCommands::OnFeatureAveraging()
{
    if (!CanChangeTolerances())
        return;
    ent_tp* feature = m_host.GetChosenFeature();
    if (!feature)
        return;
    const std::vector<std::uint8_t> before = RecordImage(*feature);
    CEvalTol dialog(m_dialogs.GetMainWindow());
    dialog.m_feature = feature;
    const bool ok = dialog.DoModal() == IDOK;
    // Runs whatever the answer was, so a change made before a cancel still marks the program; the
    // list refresh below waits for OK.
    MarkChangedWhenDiffering(*feature, before);
    if (ok)
        m_host.RefreshResults();
}

bool ToleranceCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    // For a foreign id the caller's enabled value is left untouched.
    if (!IsOwnCommand(id))
        return false;
    enabled = CanChangeTolerances();
    switch (id) {
    case cmd::kProfileToleranceAllPolylines: enabled = enabled && m_document.GetProgram(); break;
    // Check marks follow the current state even while the command is disabled.
    case cmd::kTolerance: m_host.SetMenuCheck(id, m_document.TolerancingOn()); break;
    case cmd::kToleranceBilateral: m_host.SetMenuCheck(id, g_formatFlags.IsBitSet(formatbit::kBilateral)); break;
    case cmd::kToleranceRfs: m_host.SetMenuCheck(id, g_formatFlags.IsBitSet(formatbit::kRfs)); break;
    case cmd::kToleranceMmc: m_host.SetMenuCheck(id, g_formatFlags.IsBitSet(formatbit::kMmc)); break;
    case cmd::kToleranceLmc: m_host.SetMenuCheck(id, g_formatFlags.IsBitSet(formatbit::kLmc)); break;
    default: break;
    }
    return true;
}

// True means the id belongs here, not that anything happened: a handler that refuses under the
// edit lock still counts as handled.
bool ToleranceCommands::OnCommand(unsigned id)
{
    switch (id) {
    case cmd::kTolerance: OnToleranceOnOff(); return true;
    case cmd::kChooseToleranceFormat: OnChooseToleranceFormat(); return true;
    case cmd::kToleranceBilateral:
    case cmd::kToleranceRfs:
    case cmd::kToleranceMmc:
    case cmd::kToleranceLmc: OnToleranceFormat(id); return true;
    case cmd::kOutOfTolNotification: OnOutOfTolNotification(); return true;
    case cmd::kEditTolerance: OnEditTolerance(); return true;
    case cmd::kConfigureFeatureAveraging: OnFeatureAveraging(); return true;
    case cmd::kProfileToleranceAllPolylines: OnProfileToleranceAllPolylines(); return true;
    default: return false;
    }
}

void ToleranceCommands::OnProfileToleranceAllPolylines()
{
    MainObject* program = m_document.GetProgram();
    // When the settings were not applied, neither the view nor the list is rebuilt.
    if (!program || !ApplyProfileDisplaySettings(*program))
        return;
    m_window.RedrawGraphics();
    m_window.RebuildResultList(true);
}
