/*
 * Asks whether a paused scan restarts its feature or continues, and keeps the answer in m_choice.
 * Both buttons close the dialog with IDOK, so the caller has to read m_choice to tell them apart;
 * cancelling leaves kNone.
 */
#include "scanning/restart_continue.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/win_constants.h"

namespace {

// Being a namespace-scope object, this is constructed during static initialisation, without a call
// from the class.
const CDialogTemplateRegistration kRestartContinueTemplate(CRestartContinue::IDD, [] {
    using namespace dlg;
    using D = CRestartContinue;
    return CDialogTemplate(D::IDD, "(Re)Start",
                           Column{Label("The scan is paused."),
                                  Row{Push(D::kRestartFeature, "Restart Feature"), Push(D::kContinue, "Continue"),
                                      Push(IDCANCEL, "Cancel")}},
                           CDialogTemplate::kDialogStyle | DS_CENTER);
});

} // namespace

BOOL CRestartContinue::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Clears an answer left by an earlier showing of the same object.
    m_choice = kNone;
    return TRUE;
}

BOOL CRestartContinue::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kRestartFeature:
        m_choice = kRestart;
        EndDialog(IDOK);
        return TRUE;
    case kContinue:
        m_choice = kGoOn;
        EndDialog(IDOK);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CRestartContinue::OnCancel()
{
    m_choice = kNone;
    CDialog::OnCancel();
}
