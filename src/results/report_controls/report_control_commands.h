// The report controls of the main window and of the results list's context menu: report
// offsets, the feature name, feature tags, the report filter, the Report Control Center with its
// report steps, the concise-report and save steps, and the feature tag defaults. An area
// object: its own handlers, reaching the program through its host. Commands that change
// the program or its reported values are refused under the edit lock and during a run,
// in the update rule and in the handler.
#pragma once
#include "platform/ui/command_area.h"

#include <memory>

class IMainWindowService;
class IMeasuredCommand;
class IOperatorDialogs;
class IProgramDocument;
class IReportControlHost;
class IRunProgress;
class ent_tp;

class ReportControlCommands : public ICommandArea {
public:
    ReportControlCommands(std::unique_ptr<IReportControlHost> host, IProgramDocument& document,
                          IMainWindowService& window, IOperatorDialogs& dialogs, IRunProgress& run,
                          IMeasuredCommand& measured);
    ~ReportControlCommands() override;

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// 40040: the report offsets dialog on the results list's feature, or from the main
    /// window on the highest feature number.
    void OnApplyReportOffset();
    /// 10178: the feature name dialog on the results list's feature.
    void OnEditFeatureLabel();
    /// 586: the report filter.
    void OnApplyFilters();
    /// 1936: the Report Control Center; during a run, a full-report step without asking.
    void OnReportControlCenter();
    /// 642, 1422, 135: the step of the command, shown, and the recovery copy.
    void OnInsertStep(unsigned id);
    /// 216 (the list), 40052 and 40028: the Feature Tags dialog on the list's feature or
    /// the last one; the recovery copy and the list follow unless it is cancelled.
    void OnFeatureTags();
    /// 1006: the feature tag defaults.
    void OnFeatureTagDefaults();

    /// Editing is locked: the program's edit lock, or a run.
    [[nodiscard]] bool IsEditingLocked() const;

private:
    /// The feature the command is for: the list's context feature, else the highest.
    [[nodiscard]] int TargetNumber() const;
    [[nodiscard]] bool HasFeatures() const;
    /// Adds the step of the command code (value 1, no text), shows it in the results list
    /// and makes the code the command being measured.
    void AddStep(int code);

    std::unique_ptr<IReportControlHost> m_host;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    IRunProgress& m_run;
    IMeasuredCommand& m_measured; ///< a step added becomes its command
};
