// Whether the setting a step switches is on now, read where the program keeps it, and the
// state opposite to the one a step's row puts in force: what the run and undo tests drive
// every setting row of the step table through.
#pragma once
#include "model/coordinate_systems.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/step_settings.h"
#include "model/step_table.h"
#include "platform/profile.h"

namespace testsupport {

inline bool StepSettingIsOn(StepSetting setting)
{
    switch (setting) {
    case StepSetting::kNone: return false;
    case StepSetting::kRotary: return Pcs().Rotary().IsActive();
    case StepSetting::kTolerancing: return g_globalData.Display().TolerancingOn();
    case StepSetting::kPolar: return g_formatFlags.IsBitSet(formatbit::kPolar);
    case StepSetting::kMetric: return g_formatFlags.IsBitSet(formatbit::kMetric);
    case StepSetting::kDms: return g_formatFlags.IsBitSet(formatbit::kDms);
    case StepSetting::kBrief: return g_formatFlags.IsBitSet(formatbit::kModeChange);
    case StepSetting::kBilateral: return g_formatFlags.IsBitSet(formatbit::kBilateral);
    case StepSetting::kRfs: return g_formatFlags.IsBitSet(formatbit::kRfs);
    case StepSetting::kMmc: return g_formatFlags.IsBitSet(formatbit::kMmc);
    case StepSetting::kLmc: return g_formatFlags.IsBitSet(formatbit::kLmc);
    case StepSetting::kAutoCycle: return GetProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", 0) == 1;
    }
    return false;
}

/// Puts the row's setting in the state opposite to the one the row puts in force: the
/// opposite switch, or for a tolerance format another format (a format is only chosen).
inline bool PutOppositeOfStepSetting(const StepInfo& row, IProgramDocument& document, IMainWindowService& window)
{
    if (ChoosesToleranceFormat(row)) {
        const StepId other = row.setting == StepSetting::kRfs ? StepId::kMmc : StepId::kRfs;
        return ApplyStepSetting(*FindStep(ToInt(other)), true, document, window);
    }
    return ApplyStepSetting(row, !row.settingOn, document, window);
}

} // namespace testsupport
