// The profile commands of the main window and the results list: the live Feature
// Profiler, the bound viewer of a feature or of a print-profile step, and the run's replay
// of print-profile steps. Reaches the rest through its host and the program document.
#pragma once
#include "model/step_replayers.h"
#include "platform/ui/command_area.h"

class CFeatureProfiler;
class IMainWindowService;
class IOperatorDialogs;
class IProfileCommandsHost;
class IProgramDocument;
class IRunProgress;
class IStatusLine;
class ent_tp;

class ProfileCommands : public ICommandArea {
public:
    ProfileCommands(IProfileCommandsHost& host, IProgramDocument& document, IMainWindowService& window,
                    IStatusLine& status,
                    IOperatorDialogs& dialogs, IRunProgress& run);
    ~ProfileCommands() override;

    // Command 452: the live viewer, on and off; 40057: the circular profile.
    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// Command 452: destroys the viewer the main window holds, else opens the live one.
    void OnFeatureProfiler();
    /// The results list: the viewer of a feature (attachAllowed) or of a print-profile
    /// step (the feature it names, with the step's settings). False with a message when
    /// the step's feature is gone.
    bool OpenProfile(ent_tp& record);
    /// Closes the viewer the main window holds; true when there was one.
    bool CloseProfiler();
    /// A print-profile step in a run: prints the named feature's profile and records the
    /// step again. A step whose feature is gone is skipped with a message.
    StepReplay ReplayStep(ent_tp& step);

    /// Command 40057: asks for a feature and shows its circular profile.
    void OnCircularProfile();
    /// The circular profile dialog of feature n; nothing without a program.
    void ShowCircularProfile(int number);
    /// A circular-profile step in a run: the named feature's circular profile printed with
    /// the step's options, without a dialog. A step whose feature is gone or cannot be
    /// plotted is skipped with a message.
    StepReplay ReplayCircularStep(ent_tp& step);

    /// The viewer the main window holds when it is one of ours.
    [[nodiscard]] CFeatureProfiler* GetViewer() const;

private:
    CFeatureProfiler* MakeViewer(ent_tp* feature);

    IProfileCommandsHost& m_host;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IStatusLine& m_status;
    IOperatorDialogs& m_dialogs;
    IRunProgress& m_run;
};
