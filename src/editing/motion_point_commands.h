// Modify > Edit Motion Points (40019): opens the motion point editor on a feature of the
// program. The editor is one instance kept for the life of the program; while its window
// is open the probe's hits go to it instead of the hit list.
#pragma once
#include "platform/ui/command_area.h"

#include <cstdint>
#include <memory>
#include <string>

class CEditPointDialog;
class IEditingHost;
class IMotionService;
class IOperatorDialogs;
class IProgramDocument;
class IRunProgress;

class MotionPointCommands : public ICommandArea {
public:
    /// The host and the services outlive the commands.
    MotionPointCommands(IEditingHost& host, IProgramDocument& document, IOperatorDialogs& dialogs,
                        IMotionService& motion, IRunProgress& run);
    ~MotionPointCommands() override;
    MotionPointCommands(const MotionPointCommands&) = delete;
    MotionPointCommands& operator=(const MotionPointCommands&) = delete;

    /// Enabled with a program, outside a run and the edit lock, on a DCC machine or with
    /// IP generation (a manual machine has motion points only then).
    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    /// Why Edit Motion Points is greyed on this machine, for the status line; empty when
    /// the machine has motion points or the id is another.
    [[nodiscard]] std::string WhyDisabled(unsigned id) const;
    bool OnCommand(unsigned id) override;

    /// Opens the editor on the feature with the number (0: asks for one, the last feature
    /// offered); message 1242 when there is no such feature.
    void EditMotionPoints(std::int32_t number);
    /// A probe hit (machine inches, degrees, the hit code): true when the open editor took it.
    bool TeachPoint(double x, double y, double z, double angle, short code);
    /// The live machine position for the editor's Target dialog.
    void OnPosition(double x, double y, double z, double angle);
    /// The editor, null before its first use.
    [[nodiscard]] CEditPointDialog* GetEditor() const { return m_editor.get(); }

private:
    [[nodiscard]] bool HasMotionPoints() const;
    IEditingHost& m_host;
    IProgramDocument& m_document;
    IOperatorDialogs& m_dialogs;
    IMotionService& m_motion;
    IRunProgress& m_run;
    std::unique_ptr<CEditPointDialog> m_editor;
};
