// The results view's host over the main frame: the program's path, the command in
// progress, the recovery copy, the machine kind.
#include "shell/mainframe.h"

#include "results/results_view_host.h"

namespace {

class CResultsViewHost : public IResultsViewHost {
public:
    explicit CResultsViewHost(CMainFrame& frame) : m_frame(frame) {}
    std::string GetProgramPath() override { return m_frame.m_files->m_titlePath; }
    std::int32_t GetCurrentCommand() override { return m_frame.m_machine->m_currentCommand; }
    void ClearCurrentCommand() override { m_frame.m_machine->m_currentCommand = 0; }
    void SaveRecoveryCopy() override { m_frame.m_files->SaveRecoveryCopy(); }
    bool IsDccMachine() override { return m_frame.m_dccMachine != 0; }
    void ArrangeChildWindows() override
    {
        if (!m_frame.m_hWnd)
            return;
        m_frame.RecalcLayout();
        m_frame.LayoutChildren();
        m_frame.Invalidate();
    }

private:
    CMainFrame& m_frame;
};

} // namespace

std::unique_ptr<ResultsView> NewResultsView(CMainFrame& frame)
{
    return std::make_unique<ResultsView>(frame.m_store, std::make_unique<CResultsViewHost>(frame));
}
