// The geometric-tolerance area's object: Tolerances > "Vordel Form Tolerance" (the wizard
// on the selected or last measurable feature) and the replay of stored result steps in a run. It
// reaches the program through IGdtHost.
#pragma once
#include "model/step_replayers.h"
#include "platform/ui/command_area.h"
#include "tolerance/gdt/gdt_results.h"

#include <string>

class IGdtHost;
class IMainWindowService;
class IOperatorDialogs;
class IProgramDocument;
class IRunProgress;
class IStatusLine;
class ent_tp;

class GdtCommands : public ICommandArea {
public:
    GdtCommands(IGdtHost& host, IStatusLine& status, IProgramDocument& document, IMainWindowService& window,
                IOperatorDialogs& dialogs, IRunProgress& run);

    /// The wizard on the feature selected in the results list, else on the last measurable
    /// feature; message 1242 when nothing fits.
    void OnVordelFormTolerance();
    /// A run meets a result step (kind 1024, sub-ids 301-305, 323-326): the
    /// characteristic is evaluated again on the program's last measurable feature. False
    /// when skipped; a datum that cannot be found is told in a message box.
    bool ReplayResultStep(const ent_tp& step);
    /// The area's step replayer for a run: a result step the feature does not fit is
    /// passed over, as the run expects, so the answer is always kDone.
    StepReplay ReplayStep(const ent_tp& step);

    /// A program with features, no edit lock, no run, and a selected or last feature of a
    /// toleranced kind measured in the current PCS.
    [[nodiscard]] bool CanTolerance() const;

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    [[nodiscard]] GdtResults& Results() { return m_results; }

private:
    /// The one feature selected in the results list when it is measurable, else the last
    /// measurable feature; previous gets the measurable feature before the one returned.
    [[nodiscard]] ent_tp* ToleratedFeature(ent_tp** previous) const;

    IGdtHost& m_host;
    IProgramDocument& m_document;
    IOperatorDialogs& m_dialogs;
    IRunProgress& m_run;
    GdtResults m_results;
};
