/*
 * Checks a typed password against the caller's lock, or makes the lock from it on first use. The
 * caller sets m_context and m_expected before the dialog runs and reads m_result and m_expected
 * afterwards. IDOK says just that the dialog was closed with OK, so m_result is the answer to
 * test.
 */
#include "shell/password_dlg.h"

#include "model/password_lock.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

#include <algorithm>

namespace {

constexpr UINT kNotAuthorised = 1467;
constexpr UINT kSettingPassword = 1472;

const CDialogTemplateRegistration kPasswordDlgTemplate(CPasswordDlg::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CPasswordDlg::IDD, "Password Validation", Column{
        Row{Label("Password ->"), Edit(CPasswordDlg::kPasswordEdit, ES_PASSWORD | ES_AUTOHSCROLL).Width(180)},
        OkCancel(),
    });
});

// Overwrites the characters before clearing, because clear() alone sets the length to zero and can
// leave the text in the buffer.
void Wipe(std::string& text)
{
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

} // namespace

IMPLEMENT_DYNAMIC(CPasswordDlg, CDialogDefault)

CPasswordDlg::CPasswordDlg(CWnd* parent) : CDialogDefault(IDD, parent) {}

CPasswordDlg::~CPasswordDlg()
{
    Wipe(m_typed);
}

void CPasswordDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, kPasswordEdit, m_passwordEdit);
    DDX_Text(pDX, kPasswordEdit, m_typed);
    DDV_MaxChars(pDX, m_typed, static_cast<int>(kMaxPasswordLength));
}

void CPasswordDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const bool setsPassword = m_context == kFastStartContext || m_context == kSystemAdminContext;
    if (setsPassword && IsLockUnset(m_expected)) {
        if (GetProfileBool("SYSTEM SETTINGS", "APC", false)) {
            AfxMessageBox(kNotAuthorised, MB_ICONEXCLAMATION);
            m_result = FALSE;
            Wipe(m_typed);
            EndDialog(IDOK);
            return;
        }
        AfxMessageBox(kSettingPassword, MB_ICONEXCLAMATION);
        // The new lock comes from the typed text, so the comparison below then succeeds for this
        // first password.
        m_expected = MakePasswordLock(m_typed);
    }
    m_result = PasswordMatchesLock(m_expected, m_typed) ? TRUE : FALSE;
    // An empty lock that matched stays empty rather than turning into a hash.
    if (m_result && !m_expected.empty() && !IsHashedLock(m_expected))
        m_expected = MakePasswordLock(m_typed); // an older program's clear text goes
    Wipe(m_typed);
    EndDialog(IDOK);
}
