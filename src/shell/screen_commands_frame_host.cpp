// The screen commands reach the main window through this host.
#include "shell/mainframe.h"

#include "machine/machine_link.h"
#include "model/command_ids.h"
#include "results/results_view.h"
#include "shell/mainframe_parts.h"
#include "shell/run_link.h"
#include "shell/screen_commands.h"
#include "shell/services/frame_services.h"

// Keeps only a reference to the frame and looks up its windows at each call, so a window that is
// created or closed later is seen without telling this host.
class CFrameScreenCommandsHost : public IScreenCommandsHost {
public:
    explicit CFrameScreenCommandsHost(CMainFrame& frame) : m_frame(frame) {}
    CGraphicWin* GetGraphicWin() override { return m_frame.m_graphicWin; }
    CResultWin* GetResultWin() override { return m_frame.m_resultsView->m_resultWin; }
    void PostRestartFromFeature() override
    {
        (void)m_frame.m_run->Post(CRunMessageWnd::kRestartFromFeature);
    }
    void UpdateFeatureBarImages() override
    {
        // The tool bar pictures are touched only once the frame has a window.
        if (m_frame.m_hWnd)
            m_frame.UpdateToolBarImages(cmd::kToolBarMeasure);
    }
    void SetStylusPaneText(const std::string& text) override
    {
        // Both the window and the frame's parts must exist before the pane can take text;
        // otherwise the text is dropped.
        if (m_frame.m_hWnd && m_frame.m_parts)
            m_frame.m_parts->statusBar.SetPaneText(1, text);
    }

private:
    CMainFrame& m_frame;
};

// The commands keep references into the frame's services and machine link, so both must be set up
// before this call and outlive the result.
std::unique_ptr<ScreenCommands> NewScreenCommands(CMainFrame& frame)
{
    return std::make_unique<ScreenCommands>(std::make_unique<CFrameScreenCommandsHost>(frame),
                                            frame.m_services->document, frame.m_services->dialogs,
                                            frame.m_machine->Motion(), frame.m_services->run);
}
