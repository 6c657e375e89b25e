/*
 * Shows the form error limit and the amount by which a measurement exceeds it, and returns whether
 * the feature is to be measured again. AskFormLimitExceeded plays the sound, hands the error to
 * the dialog and runs it. g_formErrorDialogOpen is 1 from OnInitDialog until a closing handler
 * sets it back to 0.
 */
#include "tolerance/out_of_tol.h"

#include "model/global_data.h"
#include "model/measure_globals.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "model/unit_scale.h"
#include "platform/sound.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

const CDialogTemplateRegistration kOutOfTolTemplate(COutOfTol::IDD, [] {
    using namespace dlg;
    using D = COutOfTol;
    return CDialogTemplate(D::IDD, "Out of Form Error",
                           Column{Label("This Feature exceeds the multi point error limit.\nDo you wish to Accept or "
                                        "Re-Measure?"),
                                  Row{Label("Multi-Point Form Limit:"), Static(D::kLimit).Width(90), Stretch()},
                                  Row{Label("Limit Exceeded By:"), Static(D::kExcess).Width(90), Stretch()},
                                  Row{Stretch(), DefPush(IDOK, "Accept Meas."), Push(D::kReMeasure, "&Re-Meas. Feature")}});
});

} // namespace

BEGIN_MESSAGE_MAP(COutOfTol, CDialogDefault)
    ON_BN_CLICKED(COutOfTol::kReMeasure, OnReMeasure)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

COutOfTol::COutOfTol(CWnd* parent) : CDialogDefault(IDD, parent) {}

BOOL COutOfTol::OnInitDialog()
{
    g_formErrorDialogOpen = 1;
    const double unit = UnitScale();
    // The texts are filled before the base call, whose data exchange puts them into the controls.
    // An error of 0.004 against a limit of 0.001 exceeds it by 0.003, which is then scaled to the
    // display unit.
    m_limitText = FormatValue(g_multipointErrorLimit * unit, g_globalData.Display().Precision());
    m_excessText = FormatValue((m_formError - g_multipointErrorLimit) * unit, g_globalData.Display().Precision());
    return CDialogDefault::OnInitDialog();
}

void COutOfTol::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(kLimit), m_limitText);
    DDX_Text(pDX, static_cast<int>(kExcess), m_excessText);
}

HBRUSH COutOfTol::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC && pWnd && pDC &&
        (pWnd->GetDlgCtrlID() == static_cast<int>(kLimit) || pWnd->GetDlgCtrlID() == static_cast<int>(kExcess))) {
        pDC->SetTextColor(RGB(255, 0, 0));
        pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
        // The system paints with this brush after the handler has returned, so it is a member and
        // not a local.
        return m_face;
    }
    return CDialogDefault::OnCtlColor(pDC, pWnd, nCtlColor);
}

void COutOfTol::OnOK()
{
    g_formErrorDialogOpen = 0;
    EndDialog(IDOK);
}

void COutOfTol::OnCancel()
{
    g_formErrorDialogOpen = 0;
    EndDialog(IDCANCEL);
}

void COutOfTol::OnReMeasure()
{
    OnCancel();
}

bool AskFormLimitExceeded(double formError, CWnd* parent)
{
    PlaySoundAlias("MultipointErrorLimitExceeded");
    COutOfTol dialog(parent);
    dialog.m_formError = formError;
    // A result other than IDOK means measure again, so Escape, the button and a dialog that could
    // not be shown all count alike.
    const bool again = dialog.DoModal() != IDOK;
    g_formErrorDialogOpen = 0; // also when the dialog could not be shown
    return again;
}
