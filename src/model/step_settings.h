// The setting a program step switches (its row's setting column), put in force in one place
// for the step's recording command, its replay in a run and its undo.
#pragma once

struct StepInfo;
class IMainWindowService;
class IProgramDocument;

/// Puts the row's setting to `on` (a run and the recording command pass the row's
/// settingOn, undo its opposite). A tolerance format is chosen only when on; a row that
/// switches nothing changes nothing. Returns whether the row switches a setting.
bool ApplyStepSetting(const StepInfo& step, bool on, IProgramDocument& document, IMainWindowService& window);

/// The row chooses one of the tolerance formats (bilateral, RFS, MMC, LMC).
[[nodiscard]] bool ChoosesToleranceFormat(const StepInfo& step);
