// Where the Feature Selection dialog is opened: View Feature Selection (718, the backquote
// key, the graphic window's and the results list's context menus) carries out the
// construction chosen in it; the run's restart request opens it in jump mode and goes on
// from the chosen feature.
#pragma once
#include "platform/ui/command_area.h"

#include <functional>

class CFeatureSelection;
class EditCommands;
class IFeatureSelectionHost;
class IMainWindowService;
class IMeasuredCommand;
class IOperatorDialogs;
class IProgramDocument;
class IRunProgress;

class FeatureSelectionCommands : public ICommandArea {
public:
    /// The host, the services and the edit commands outlive this object.
    FeatureSelectionCommands(IFeatureSelectionHost& host, IProgramDocument& document, IMainWindowService& window,
                             IOperatorDialogs& dialogs, IRunProgress& run, IMeasuredCommand& measured,
                             EditCommands& edits);
    FeatureSelectionCommands(const FeatureSelectionCommands&) = delete;
    FeatureSelectionCommands& operator=(const FeatureSelectionCommands&) = delete;

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// 718: the dialog in browse mode; on OK the chosen construction runs on the collected
    /// features (a fit first takes their number as its count).
    void OnViewFeatureSelection();
    /// The run's restart request: the dialog in jump mode for the current PCS; on OK the
    /// program's features from the chosen one to the end are undone and the run measures
    /// again from it. Nothing without a run.
    void OnRestartRunFromFeature();

private:
    IFeatureSelectionHost& m_host;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    IRunProgress& m_run;
    IMeasuredCommand& m_measured;
    EditCommands& m_edits;
};
