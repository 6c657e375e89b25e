/*
 * Shows eight check boxes for an export and keeps their state in the profile. One key table ties a
 * profile entry to its member and serves both the constructor, which reads the values, and OnOK,
 * which writes them, so the members already hold the stored choice before the dialog is shown.
 * UpdateDependents runs once at start and again after a click on either of the two boxes that
 * exclude the field boxes, so controls and members follow the same rule.
 */
#include "varnoq/export_filter_dlg.h"

#include "platform/profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "varnoq/varnoq_dialog_templates.h"

namespace {

using D = CExportFilterDlg;

const CDialogTemplateRegistration kExportFilterDlgTemplate(VarnoqDialogTemplates(), D::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(D::IDD, "Varnoq\xA9 SPC Export Filter", Column{
        Group("Select Attributes", Column{Check(D::kFeatureId, "Feature &ID"), Check(D::kDate, "&Date / Time"),
                                          Check(D::kOperator, "&Operator"), Check(D::kSerial, "Serial &Number"),
                                          Check(D::kFixtures, "&Fixtures"), Check(D::kCodes, "&SPC Codes"),
                                          Check(D::kSubgroups, "&Export by Subgroups"),
                                          Check(D::kActuals, "Only &Actuals")}),
        OkCancel(),
    });
});

struct Key {
    const char* entry;
    int D::*member;
};
// A new option needs a row here to be loaded and stored, and a line in DoDataExchange to reach its
// check box.
const Key kKeys[] = {{"Exp FID", &D::m_featureId}, {"Exp date", &D::m_date},   {"Exp oper", &D::m_operator},
                     {"Exp sn", &D::m_serial},     {"Exp fix", &D::m_fixtures}, {"SPC Codes", &D::m_codes},
                     {"Subgroups", &D::m_subgroups}, {"Actuals", &D::m_actuals}};

} // namespace

BEGIN_MESSAGE_MAP(CExportFilterDlg, CDialog)
    ON_BN_CLICKED(CExportFilterDlg::kSubgroups, UpdateDependents)
    ON_BN_CLICKED(CExportFilterDlg::kActuals, UpdateDependents)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CExportFilterDlg, CDialog)

CExportFilterDlg::CExportFilterDlg(CWnd* parent) : CDialog(IDD, parent)
{
    UseTemplateSet(VarnoqDialogTemplates());

    // The member's initial value is the default for a missing entry. Any nonzero number becomes 1,
    // so a stored 5 checks the box.
    for (const Key& k : kKeys)
        this->*k.member = GetProfileInt("Varnoq", k.entry, this->*k.member) != 0 ? 1 : 0;
}

BOOL CExportFilterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Runs after the base call, because it reads and enables controls that have to exist and be
    // filled by then.
    UpdateDependents();
    return TRUE;
}

void CExportFilterDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, kFeatureId, m_featureId);
    DDX_Check(pDX, kDate, m_date);
    DDX_Check(pDX, kOperator, m_operator);
    DDX_Check(pDX, kSerial, m_serial);
    DDX_Check(pDX, kFixtures, m_fixtures);
    DDX_Check(pDX, kCodes, m_codes);
    DDX_Check(pDX, kSubgroups, m_subgroups);
    DDX_Check(pDX, kActuals, m_actuals);
}

void CExportFilterDlg::UpdateDependents()
{
    // The decision below rests on the members, so the clicked state has to be fetched first.
    UpdateData(TRUE);
    const UINT fields[] = {kFeatureId, kDate, kOperator, kSerial, kFixtures, kCodes};
    const bool valuesOnly = m_subgroups || m_actuals;
    if (valuesOnly) {
        m_featureId = m_date = m_operator = m_serial = m_fixtures = m_codes = 0;
        // Subgroups wins when the profile holds both as 1: m_actuals drops to 0, and its box is
        // greyed below.
        if (m_subgroups)
            m_actuals = 0;
    }
    UpdateData(FALSE);
    for (UINT id : fields)
        GetDlgItem(id)->EnableWindow(!valuesOnly);
    // Each of the two boxes locks the other, so the operator has to clear one before checking the
    // other.
    GetDlgItem(kActuals)->EnableWindow(!m_subgroups);
    GetDlgItem(kSubgroups)->EnableWindow(!m_actuals);
}

void CExportFilterDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CProfileWriteBatch batch;
    for (const Key& k : kKeys)
        (void)WriteProfileInt("Varnoq", k.entry, this->*k.member ? 1 : 0);
    (void)batch.Commit();
    EndDialog(IDOK);
}
