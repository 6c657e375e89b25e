/*
 * The dialog, built from a template registered under its IDD, shows the IJK components and the
 * nominal as text; OK copies all four back into the members together or, when a text is refused,
 * changes none of them.
 */
#include "profiles/planar_nominal_dialog.h"

#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

#include <cstdlib>

namespace {

const CDialogTemplateRegistration kPlanarNominalDialogTemplate(CPlanarNomValues::IDD, [] {
    using namespace dlg;
    using D = CPlanarNomValues;
    return CDialogTemplate(D::IDD, "Planar profile Nominal Values", Column{
        Grid(2, {Label("Enter the ' I ' component of the known IJK.").Right(), Edit(D::kI).Width(100),
                 Label("Enter the ' J ' component of the known IJK.").Right(), Edit(D::kJ).Width(100),
                 Label("Enter the ' K ' component of the known IJK.").Right(), Edit(D::kK).Width(100),
                 Label("Enter the Feature Nominal value.").Right(), Edit(D::kNominal).Width(100)}),
        OkCancel(),
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CPlanarNomValues, CDialog)

BEGIN_MESSAGE_MAP(CPlanarNomValues, CDialog)
END_MESSAGE_MAP()

BOOL CPlanarNomValues::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Five decimals are written whatever the member holds, so 0.1234567 shows as 0.12346, and OK
    // then stores the shortened value even if the field was not touched.
    SetDlgItemText(kI, Format("%.*lf", 5, m_ijk.x));
    SetDlgItemText(kJ, Format("%.*lf", 5, m_ijk.y));
    SetDlgItemText(kK, Format("%.*lf", 5, m_ijk.z));
    SetDlgItemText(kNominal, Format("%.*lf", m_precision, m_nominal));
    return TRUE;
}

void CPlanarNomValues::OnOK()
{
    const std::string nominal = GetDlgItemText(kNominal);
    // EndDialog is the one call here that closes the dialog, so returning early keeps it open. An
    // empty nominal returns before the number check runs.
    if (nominal.empty() || !CheckNumberTexts(this, {kI, kJ, kK, kNominal}))
        return;
    m_ijk = {TextToDouble(GetDlgItemText(kI)), TextToDouble(GetDlgItemText(kJ)), TextToDouble(GetDlgItemText(kK))};
    m_nominal = TextToDouble(nominal);
    EndDialog(IDOK);
}
