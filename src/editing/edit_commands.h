// The Modify menu's commands that change the order and content of the feature list: insert
// after a feature, (un)delete, move, undo from the tail, and delete everything after a
// feature. Each leaves the program, the results list, the 3-D view and the recovery copy
// in agreement. The area reaches the rest of the program through its host and the services.
#pragma once
#include "platform/ui/command_area.h"

#include <cstdint>

class IEditingHost;
class IMainWindowService;
class IMotionService;
class IOperatorDialogs;
class IProgramDocument;
class IRunProgress;
class IStatusLine;
class ent_tp;

class EditCommands : public ICommandArea {
public:
    /// The host and the services outlive the commands.
    EditCommands(IEditingHost& host, IProgramDocument& document, IMainWindowService& window,
                 IOperatorDialogs& dialogs, IStatusLine& status, IMotionService& motion, IRunProgress& run);
    EditCommands(const EditCommands&) = delete;
    EditCommands& operator=(const EditCommands&) = delete;

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// 10119: asks after which feature new features go and starts the insertion there.
    void OnInsertFeature();
    /// Esc: an active insertion ends, the PCS it changed comes back. False when none was active.
    bool EndInsertion();
    /// 10117: asks for a feature number and toggles its deleted mark.
    void OnToggleDeleteFeature();
    /// The deleted mark of the first record with the number is toggled, when its kind and
    /// references allow; otherwise message 158 and nothing changes.
    void ToggleFeatureDeleted(std::int32_t number);
    /// 10207: asks for a feature and the feature to put it after.
    void OnMoveFeature();
    /// Removes the last record (and what belongs with it) and undoes what it switched. id:
    /// 10121 or 40232, or 846 / 423 for the frame's loops. True only for 846 when the
    /// removal ran to its end. A removal whose state cannot be restored (a stylus change
    /// with no active tip, a coordinate-system step while no system is numbered) is refused
    /// before anything is removed.
    bool OnUndoLastAction(unsigned id);
    /// The Undo menu item's rule.
    [[nodiscard]] bool IsUndoEnabled() const;
    /// 846: asks for a feature number and undoes every record after it.
    void OnDeleteFeaturesAfter();

private:
    /// Editing is allowed now: a program, no run, no edit lock.
    [[nodiscard]] bool CanEdit() const;
    /// Ends a measurement and empties the hits before a number is asked.
    void Prologue();
    /// Asks for a feature number between 1 and the last one; false when cancelled.
    bool AskFeatureNumber(std::int32_t initial, unsigned messageId, unsigned promptId, std::int32_t& number);
    /// After a change of the list: results, 3-D view and recovery copy.
    void ListChanged();
    /// The state a removed stylus change or program step had switched, back.
    void RestoreStylus();
    void RestoreStepState(int subId);
    [[nodiscard]] ent_tp* LastRecord() const;

    IEditingHost& m_host;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    IStatusLine& m_status;
    IMotionService& m_motion;
    IRunProgress& m_run;
};
