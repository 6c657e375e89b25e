// The tolerancing area's object: the Tolerances menu (tolerancing on and off, the format,
// the out-of-tolerance notification steps), the Feature Tolerance sheet of a feature, and
// the results list's edit-tolerance command. It reaches the program through IToleranceHost.
#pragma once
#include "platform/ui/command_area.h"

#include <cstdint>
#include <vector>

class IMainWindowService;
class IMeasuredCommand;
class IOperatorDialogs;
class IProgramDocument;
class IToleranceHost;
class ent_tp;
class IRunProgress;

class ToleranceCommands : public ICommandArea {
public:
    /// The host and the services outlive the commands.
    ToleranceCommands(IToleranceHost& host, IProgramDocument& document, IMainWindowService& window,
                      IOperatorDialogs& dialogs, IMeasuredCommand& measured, IRunProgress& run)
        : m_host(host), m_document(document), m_window(window), m_dialogs(dialogs), m_measured(measured), m_run(run)
    {
    }

    /// Shows the sheet for the feature when tolerancing is on, no run is active and a page
    /// fits; returns the feature it was given.
    ent_tp* EditFeatureTolerance(ent_tp* feature);

    /// Tolerancing on or off, recorded as a program step.
    void OnToleranceOnOff();
    /// The format of the menu command (Bilateral, RFS, MMC, LMC) as a program step.
    void OnToleranceFormat(unsigned id);
    /// The "Tolerance Format" dialog.
    void OnChooseToleranceFormat();
    /// The "Out-of-Tolerance Notification" dialog.
    void OnOutOfTolNotification();
    /// The chosen feature's sheet with tolerancing on for the call; the list refreshes.
    void OnEditTolerance();
    /// "Feature ReRun Evaluation Values" of the chosen feature; the list refreshes on OK.
    void OnFeatureAveraging();

    /// "Profile Tolerance (All Polylines)": the profile band and display switches asked
    /// once and stamped into every scanned cloud; the view and the list follow.
    void OnProfileToleranceAllPolylines();

    /// Commands that change tolerances are refused under the edit lock and during a run.
    [[nodiscard]] bool CanChangeTolerances() const;

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

private:
    /// Adds the program step of the step id with the value and shows its result lines;
    /// false when the id is unknown or no program is open.
    void PutInForce(int recordedStep);
    bool AddShownStep(int stepId, double value);
    /// The program is marked changed when the feature no longer reads as its image before.
    void MarkChangedWhenDiffering(const ent_tp& feature, const std::vector<std::uint8_t>& before);

    IToleranceHost& m_host;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    IMeasuredCommand& m_measured;
    IRunProgress& m_run;
};
