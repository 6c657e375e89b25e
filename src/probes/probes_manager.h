// The probes area's object: the stylus database's file at start and close, the
// "Probes / Sensor Manager" wizards by command id, the stylus database dialog, and the
// commands the main frame routes here. It reaches the program through IProbesHost, the
// measuring session and the motion service.
#pragma once
#include "model/command_ids.h"
#include "model/step_replayers.h"
#include "platform/ui/command_area.h"
#include "probes/probes_context.h"

#include <string>

class IMainWindowService;
class IMeasuringSession;
class IMotionService;
class IOperatorDialogs;
class IProbesHost;
class IProgramDocument;
class IRunProgress;
class IStatusLine;
class StylusDb;
class ent_tp;

class ProbesManager : public ICommandArea {
public:
    /// Command ids routed to the area.
    enum : unsigned {
        kStylusManager = cmd::kStylusManager, kReducedManager = cmd::kReducedStylusManager,
        kEnterDiameterTip = cmd::kEnterDiameterTip, kRackBay = cmd::kRackBayStatus, kHead = cmd::kProbeHead,
        kStylusDbManager = cmd::kStylusDbManager, kRackSetupScr200 = cmd::kRackSetupScr200,
        kRackSetupMcr20 = cmd::kRackSetupMcr20, kHeadRackScr200 = cmd::kHeadRackScr200, kHeadRackMcr20 = cmd::kHeadRackMcr20
    };

    /// The host and the services outlive the manager.
    ProbesManager(StylusDb& db, IProbesHost& host, IStatusLine& status, IProgramDocument& document,
                  IMainWindowService& window, IOperatorDialogs& dialogs, IMeasuringSession& session,
                  IMotionService& motion, IRunProgress& run);

    /// Reads the database file (start-up): a damaged file is set aside and reported.
    void LoadDatabase();
    /// Writes the database file (close, after changes); false when it failed (reported).
    bool SaveDatabase();

    /// Builds and runs the wizard of the id; always true.
    bool RunProbeManager(unsigned id);
    /// Opens the stylus manager from elsewhere in the program (a measure command without a
    /// usable tip); the id is the command that asked. True when a tip is active afterwards.
    bool OpenProbeManager(unsigned commandId);
    /// The stylus database dialog (command 305).
    void OnStylusDbManager();

    /// Routes a command id; false when it is not the area's.
    bool OnCommand(unsigned id) override;
    /// The enable state of a routed command; false when the id is not the area's.
    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    /// The manager may open: no edit lock, no run, and with hard-probe support no hit yet.
    [[nodiscard]] bool CanRunProbeManager() const;

    /// A run that opened the manager learns here whether the operator cancelled it.
    [[nodiscard]] bool WasCancelled() const { return m_cancelled; }

    /// The active tip for the status panes: "Tip 2 Ball 0.11800\"", empty without one.
    [[nodiscard]] std::string ActiveTipText() const;

    /// A run's stylus change: the step's tip becomes active with its machine actions (the
    /// rack picks it up, the head turns). kFailed when the database has no such tip.
    StepReplay ReplayStep(ent_tp& entry);

    /// What the stylus pages share, for the run's tip changes.
    [[nodiscard]] ProbesContext& Context() { return m_ctx; }

private:
    void EnterDiameterTip();
    void RunRackBays();
    void RunHead();
    void RunRackSetup(unsigned headCommand);
    [[nodiscard]] bool IsQualificationCommandActive() const;

    ProbesContext m_ctx;
    bool m_cancelled = false;
};
