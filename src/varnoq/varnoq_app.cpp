#include "varnoq/varnoq_app.h"

#include "platform/profile.h"
#include "platform/ui/message_box.h"
#include "varnoq/varnoq_dlg.h"
#include "varnoq/varnoq_profile.h"

#include <csignal>

BOOL CVarnoqApp::InitInstance()
{
    UseVarnoqProfile();
    AfxSetAppName("Varnoq");
    // A profile that cannot be read is set aside at its first read: the operator is told.
    for (const std::string& notice : CheckProfile())
        AfxMessageBox(notice, MB_OK | MB_ICONEXCLAMATION);
    // A file-size limit makes a save fail with an error the program reports, not end it.
    std::signal(SIGXFSZ, SIG_IGN);
    auto* window = new CVarnoqDlg;
    if (!window->CreateMainWindow()) {
        delete window;
        return FALSE;
    }
    m_pMainWnd = window;
    window->ShowWindow(SW_SHOWNORMAL);
    window->OpenCommandLineDatabase(m_commandLinePath);
    return TRUE;
}

int CVarnoqApp::ExitInstance()
{
    CWnd* window = m_pMainWnd;
    m_pMainWnd = nullptr;
    delete window;
    return 0;
}
