// Recall: a new feature that reports an earlier one (the source) in the current part
// coordinate system, with creation code 'R' and the source's unique id as its reference,
// so that a run repeats it. Also the recall of a coordinate system's base planes and its
// origin. Construct > Recall Feature (10080), Recall PCS Base Components (40002), and the
// run's replay of both.
#pragma once
#include "model/services/run_progress.h"
#include "model/step_replayers.h"
#include "platform/ui/command_area.h"

#include <cstdint>

class IMainWindowService;
class IOperatorDialogs;
class IProgramDocument;
class IRecallHost;
class IStatusLine;
struct MeasuringContext;
class ent_tp;

/// How a recall was asked for: from the dialog with its choice, from the results list
/// (mode 560 makes a point a 3-D point), or by a run replaying a stored recall.
struct RecallRequest {
    int number = 0;                 ///< the source's feature number
    int mode = 0;                   ///< 560: recall as a 3-D point
    bool fromDialog = false;
    int choice = 0;                 ///< the dialog's choice 0..7
    const ent_tp* runStep = nullptr; ///< the stored recall a run replays; null outside a run
    bool preview = false;           ///< the dialog's recall changes: nothing asked or stored
};

class RecallCommands : public ICommandArea {
public:
    /// The host and the services outlive the commands.
    RecallCommands(IRecallHost& host, IProgramDocument& document, IMainWindowService& window,
                   IOperatorDialogs& dialogs, IStatusLine& status, IRunProgress& run, MeasuringContext& measuring);
    RecallCommands(const RecallCommands&) = delete;
    RecallCommands& operator=(const RecallCommands&) = delete;

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// 10080: the recall dialog, then the recall of the chosen feature with its choice.
    void OnRecallFeature();
    /// 40002: a base plane (XY, YZ, ZX) or the origin of a chosen PCS as a feature.
    /// runStep: the stored plane a run replays (its plane code and PCS index), else null.
    void OnRecallPcsBaseComponents(const ent_tp* runStep = nullptr);
    /// Recalls the source; the new feature, stored, shown and in the recovery copy, or null
    /// when nothing was made (no such feature, deleted, a kind that cannot be recalled, or
    /// the operator cancelled a choice).
    ent_tp* RecallFeature(const RecallRequest& request);
    /// What recalling the feature with the dialog's choice would make, with nothing asked
    /// and nothing stored or numbered; null when nothing would be made. The caller owns the
    /// record (DeleteFeatureRecord).
    [[nodiscard]] ent_tp* PreviewRecall(int number, int choice);
    /// The run's replay of a stored recall ('R') or base component ('C' with construction
    /// code 'R', or the origin point 'P'): kNotBuilt for any other entry.
    StepReplay ReplayStep(ent_tp& entry);

private:
    [[nodiscard]] bool CanEdit() const;
    /// The feature with the number, when it is there and not deleted.
    [[nodiscard]] const ent_tp* FindSource(int number) const;
    /// The recalled record by the source's kind, not yet stored; cancelled tells that the
    /// operator cancelled a choice.
    ent_tp* MakeRecalled(const ent_tp& source, const RecallRequest& request, bool& cancelled);
    /// Tolerances, label and measurement vectors of the source (or the run step), the
    /// tolerance sheet, then the record into the program.
    ent_tp* Finish(ent_tp* created, const ent_tp& source, const RecallRequest& request);
    ent_tp* RecallPoint(const ent_tp& source, const RecallRequest& request);
    ent_tp* RecallLine(const ent_tp& source, const RecallRequest& request);
    ent_tp* RecallPlane(const ent_tp& source, const RecallRequest& request);
    ent_tp* RecallCircle(const ent_tp& source, const RecallRequest& request);
    ent_tp* RecallAxisFeature(const ent_tp& source, const RecallRequest& request);
    ent_tp* RecallSphere(const ent_tp& source);
    ent_tp* RecallAngleOrDistance(const ent_tp& source, const RecallRequest& request);
    ent_tp* RecallSlotPoint(const ent_tp& source);
    /// Yes to question 1330: a 2-D feature of another PCS is recalled as 3-D.
    [[nodiscard]] bool AskRecallAs3d(const ent_tp& source, const RecallRequest& request);

    IRecallHost& m_host;
    IRunProgress& m_run;
    MeasuringContext& m_measuring;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    IStatusLine& m_status;
};
