/*
 * Carries out the setting column of a step row: one StepSetting value becomes a call on the
 * document, on the shared format switches held by g_globalData, or a profile entry followed by a
 * title update. The state comes in as `on` rather than from the row's settingOn, so that undo can
 * pass the opposite. A second test tells the four tolerance formats from the other settings.
 */
#include "model/step_settings.h"

#include "model/coordinate_systems.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "model/step_table.h"
#include "platform/profile.h"

bool ApplyStepSetting(const StepInfo& step, bool on, IProgramDocument& document, IMainWindowService& window)
{
    FormatSwitches& format = g_globalData.Format();
    switch (step.setting) {
    case StepSetting::kNone: return false;
    case StepSetting::kRotary: document.SwitchRotary(on); break;
    case StepSetting::kTolerancing: document.SetTolerancing(on); break;
    case StepSetting::kPolar: format.SetPolar(on); break;
    case StepSetting::kMetric: format.SetMetric(on); break;
    case StepSetting::kDms: format.SetDms(on); break;
    case StepSetting::kBrief: format.SetShownAs(formatbit::kModeChange, on); break;
    // With `on` false this case and the next three leave the format as it is, yet the function
    // still returns true.
    case StepSetting::kBilateral: if (on) format.SetToleranceFormat(formatbit::kBilateral); break;
    case StepSetting::kRfs: if (on) format.SetToleranceFormat(formatbit::kRfs); break;
    case StepSetting::kMmc: if (on) format.SetToleranceFormat(formatbit::kMmc); break;
    case StepSetting::kLmc: if (on) format.SetToleranceFormat(formatbit::kLmc); break;
    case StepSetting::kAutoCycle:
        (void)WriteProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", on ? 1 : 0);
        window.UpdateTitle();
        break;
    }
    return true;
}

bool ChoosesToleranceFormat(const StepInfo& step)
{
    switch (step.setting) {
    case StepSetting::kBilateral: case StepSetting::kRfs: case StepSetting::kMmc: case StepSetting::kLmc: return true;
    case StepSetting::kNone: case StepSetting::kRotary: case StepSetting::kTolerancing: case StepSetting::kPolar:
    case StepSetting::kMetric: case StepSetting::kDms: case StepSetting::kAutoCycle: case StepSetting::kBrief:
        return false;
    }
    // The cases above cover each enumerator, so just a value outside the enum gets here.
    return false;
}
