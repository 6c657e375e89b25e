// System administration: the locks of the program-editing tools and of the passwords.
#include "shell/mainframe.h"

#include "platform/typed_profile.h"
#include "shell/sys_admin_dlg.h"

void CMainFrame::OnSystemAdministration()
{
    CSysAdminDlg dialog(*this);
    dialog.m_editToolsLock = GetProfileBool("SYSTEM SETTINGS", "KDM", false) ? 1 : 0;
    dialog.m_passwordLock = GetProfileBool("SYSTEM SETTINGS", "APC", false) ? 1 : 0;
    dialog.m_slowMode = 0;
    dialog.DoModal();
}
