// The report header and System Administration reach the main window through this host.
#include "shell/mainframe.h"

#include "shell/proghead.h"
#include "shell/program_files.h"
#include "shell/services/frame_services.h"
#include "shell/session_commands.h"
#include "shell/sys_admin_dlg.h"

namespace {

class CFrameSessionCommandsHost : public ISessionCommandsHost {
public:
    explicit CFrameSessionCommandsHost(CMainFrame& frame) : m_frame(frame) {}
    bool RunReportHeaderDialog() override
    {
        CProghead dialog(m_frame);
        // The texts are copied in before DoModal, so the dialog opens with the program's current
        // header.
        CopyHeaderTextsTo(m_frame.m_services->document, dialog.m_texts);
        // Any ending other than IDCANCEL counts as accepted, and SessionCommands then stores the
        // header.
        return dialog.DoModal() != IDCANCEL;
    }
    void RunSystemAdministrationDialog(bool editToolsLock, bool passwordLock) override
    {
        CSysAdminDlg dialog(m_frame);
        dialog.m_editToolsLock = editToolsLock ? 1 : 0;
        dialog.m_passwordLock = passwordLock ? 1 : 0;
        // Unlike the two locks, this one has no source in the profile call and starts at 0 each
        // time.
        dialog.m_slowMode = 0;
        dialog.DoModal();
    }

private:
    CMainFrame& m_frame;
};

} // namespace

std::unique_ptr<SessionCommands> NewSessionCommands(CMainFrame& frame)
{
    // The services are dereferenced here, so they must exist before this call, and the frame must
    // outlive the returned object, whose host keeps a reference to it.
    return std::make_unique<SessionCommands>(std::make_unique<CFrameSessionCommandsHost>(frame),
                                             frame.m_services->document, frame.m_services->window);
}
