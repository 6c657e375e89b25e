// The read-outs reach the main window through this host.
#include "shell/mainframe.h"

#include "shell/full_dro.h"
#include "shell/readouts.h"
#include "shell/services/frame_services.h"

namespace {

class CFrameReadoutsHost : public IReadoutsHost {
public:
    explicit CFrameReadoutsHost(CMainFrame& frame) : m_frame(frame) {}
    CFullDro* GetFullDro() override { return m_frame.m_fullDro; }
    CStatusWin* GetStatusWin() override { return m_frame.m_statusWin; }
    void ShowFullDro(bool show) override
    {
        // Both the frame and the bar need a live window before the frame can lay the bar out
        // again.
        if (m_frame.m_hWnd && m_frame.m_fullDro && m_frame.m_fullDro->GetSafeHwnd())
            m_frame.ShowControlBar(m_frame.m_fullDro, show, FALSE);
    }
    bool PostRetireDro() override
    {
        // Posted, not sent: the call returns at once and the object is freed from a later message.
        // False makes the caller free it directly.
        return m_frame.m_hWnd && m_frame.PostMessage(CMainFrame::kRetireDroMessage);
    }

private:
    CMainFrame& m_frame;
};

} // namespace

std::unique_ptr<Readouts> NewReadouts(CMainFrame& frame)
{
    // The read-outs own the host, which only refers to the frame, so the frame must outlive them.
    return std::make_unique<Readouts>(std::make_unique<CFrameReadoutsHost>(frame), frame.m_services->dialogs);
}
