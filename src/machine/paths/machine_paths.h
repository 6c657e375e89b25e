// The automatic probing paths and the machine's periphery as the main window reaches them:
// Auto-Line, Auto-Thread, the graphical circle path editor and the motor controls. The dialogs that keep
// their values between openings live here for the whole program.
#pragma once
#include "platform/ui/command_area.h"

#include <memory>

class CAutoLine;
class CAutoThread;
class MachineLink;

class MachinePaths : public ICommandArea {
public:
    /// The link must outlive the area. Installs the teach hand-backs on the computations.
    explicit MachinePaths(MachineLink& link);
    ~MachinePaths() override;
    MachinePaths(const MachinePaths&) = delete;
    MachinePaths& operator=(const MachinePaths&) = delete;

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// Command 333: the Auto-Line dialog, modal.
    void OnAutoLine();
    /// Command 187: the Auto-Thread dialog, modal, filled for a new thread.
    void OnAutoThread();
    /// Command 176: the circle path editor for a new circle, modal.
    void OnAutoCircleEditor();
    /// Command 5246 (Shift+F9): the Motor Controls dialog, modal.
    void OnHomeTheSystem();

    [[nodiscard]] CAutoLine& AutoLine() { return *m_autoLine; }
    [[nodiscard]] CAutoThread& AutoThread() { return *m_autoThread; }

private:
    MachineLink& m_link;
    std::unique_ptr<CAutoLine> m_autoLine;
    std::unique_ptr<CAutoThread> m_autoThread;
};
