/*
 * Lets an administrator change two stored lock flags once the part program's password has been
 * accepted. The lock boxes start greyed, and the password button enables them after checking the
 * lock kept in the program's first feature. OK copies the boxes into the members and writes both
 * flags to the profile, closing only when both writes succeed.
 */
#include "shell/sys_admin_dlg.h"

#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "model/password_lock.h"
#include "platform/ob_list.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "shell/mainframe.h"
#include "shell/password_dlg.h"
#include "shell/program_files.h"

namespace {

constexpr UINT kNotAuthorised = 1467;
constexpr UINT kEditToolsTip = 1047;
constexpr UINT kPasswordLockTip = 1048;

const CDialogTemplateRegistration kSysAdminDlgTemplate(CSysAdminDlg::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CSysAdminDlg::IDD, "Haxter\xA9 ~ System Admin Mode Settings", Column{
        Group("", Column{Check(CSysAdminDlg::kEditToolsLock, "Lock &Edit Tools"),
                         Check(CSysAdminDlg::kPasswordLock, "Lock &Passwords"),
                         Check(CSysAdminDlg::kSlowMode, "&Slow Mode")}),
        Row{Stretch(), DefPush(IDOK, "OK"), Push(CSysAdminDlg::kPasswordButton, "&Password"), Push(IDCANCEL, "Cancel")},
    });
});

// The program's version record, which holds the lock; null without one.
ent_tp* VersionRecord(MainObject* program)
{
    if (!program || !program->m_featureList || program->m_featureList->IsEmpty())
        return nullptr;
    // The cast gives null when the first feature is of another type, so callers need only one null
    // test.
    return dynamic_cast<ent_tp*>(program->m_featureList->GetHead());
}

} // namespace

IMPLEMENT_DYNAMIC(CSysAdminDlg, CDialogDefault)

BEGIN_MESSAGE_MAP(CSysAdminDlg, CDialogDefault)
    ON_BN_CLICKED(CSysAdminDlg::kPasswordButton, OnPassword)
END_MESSAGE_MAP()

CSysAdminDlg::CSysAdminDlg(CMainFrame& frame, CWnd* parent) : CDialogDefault(IDD, parent), m_frame(frame) {}

BOOL CSysAdminDlg::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    // Greying stops clicks only: the exchange still reads the boxes, so OK without a password
    // writes back the values the dialog opened with.
    GetDlgItem(kEditToolsLock)->EnableWindow(FALSE);
    GetDlgItem(kPasswordLock)->EnableWindow(FALSE);
    m_toolTips.AddTool(GetDlgItem(kEditToolsLock), kEditToolsTip);
    m_toolTips.AddTool(GetDlgItem(kPasswordLock), kPasswordLockTip);
    return TRUE;
}

void CSysAdminDlg::DoDataExchange(CDataExchange* pDX)
{
    // The same calls fill the boxes from the members on opening and read them back for
    // UpdateData(TRUE).
    DDX_Check(pDX, kEditToolsLock, m_editToolsLock);
    DDX_Check(pDX, kPasswordLock, m_passwordLock);
    DDX_Check(pDX, kSlowMode, m_slowMode);
}

void CSysAdminDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A lock the profile did not take would be off again at the next start: say so and
    // stay open, so the operator can retry or cancel knowingly.
    const bool editLockStored = WriteProfileFlag("SYSTEM SETTINGS", "KDM", m_editToolsLock);
    // Written even if the first write failed, so one flag may be stored without the other; a retry
    // writes both again.
    const bool passwordLockStored = WriteProfileFlag("SYSTEM SETTINGS", "APC", m_passwordLock);
    if (!editLockStored || !passwordLockStored) {
        AfxMessageBox(ProfileWriteErrorText(), MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

void CSysAdminDlg::OnPassword()
{
    CWnd* editLock = GetDlgItem(kEditToolsLock);
    CWnd* passwordLock = GetDlgItem(kPasswordLock);
    // One box tells the state of both, as they are always switched together. Greying them again
    // keeps any ticks changed meanwhile, and OK still stores those.
    if (editLock->IsWindowEnabled()) {
        editLock->EnableWindow(FALSE);
        passwordLock->EnableWindow(FALSE);
        return;
    }
    ent_tp* version = VersionRecord(m_frame.m_store.Program());
    if (!version)
        return;
    CPasswordDlg password(this);
    password.m_context = CPasswordDlg::kSystemAdminContext;
    password.m_expected = ReadLockField(version->m_geometry.version.lock);
    password.DoModal();
    if (!password.m_result) {
        AfxMessageBox(kNotAuthorised, MB_ICONEXCLAMATION);
        return;
    }
    editLock->EnableWindow(TRUE);
    passwordLock->EnableWindow(TRUE);
    // The dialog may have set a first password in m_expected, so the field is written from there,
    // and only after success: a refusal leaves the record unchanged.
    WriteLockField(version->m_geometry.version.lock, password.m_expected);
}
