#include "brevolt/auto_qual_dlg.h"

#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_map.h"
#include "platform/ui/message_box.h"

namespace {

const CDialogTemplateRegistration kAutoQualDlgTemplate(CAutoQualDlg::kTemplateName, [] {
    using namespace dlg;
    return CDialogTemplate(CAutoQualDlg::IDD, "Auto-Qualification Parameter Setup", Column{
        Row{Label("Standoff Distance").Width(170), Edit(CAutoQualDlg::kStandoffEdit).Width(90)},
        Row{Label("Number of Points per Ring").Width(170), Edit(CAutoQualDlg::kPointsEdit).Width(90)},
        Check(CAutoQualDlg::kMetricCheck, "Check here if values are in Metric"),
        OkCancel(),
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CAutoQualDlg, CDialog)

BEGIN_MESSAGE_MAP(CAutoQualDlg, CDialog)
    ON_BN_CLICKED(CAutoQualDlg::kMetricCheck, OnMetricClicked)
END_MESSAGE_MAP()

CAutoQualDlg::CAutoQualDlg(CWnd* parent) : CDialog(kTemplateName, parent) {}

BOOL CAutoQualDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_values = LoadAutoQualValues();
    m_metric = m_values.metric ? 1 : 0;
    m_previousMetric = m_metric;
    m_pointsText = Format("%d", m_values.hitsPerRing);
    m_standoffText = FormatStandoff(m_values.standoffInches, m_values.metric);
    UpdateData(FALSE);
    return TRUE;
}

void CAutoQualDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kStandoffEdit, m_standoffText);
    DDX_Text(pDX, kPointsEdit, m_pointsText);
    DDX_Check(pDX, kMetricCheck, m_metric);
}

void CAutoQualDlg::OnMetricClicked()
{
    UpdateData(TRUE);
    if (m_metric != m_previousMetric) {
        // A text that is not a number converts as 0, as the operator will be told on OK.
        const double shown = ParseDecimal(m_standoffText).value_or(0.0);
        const double converted = ConvertShownStandoff(shown, m_metric != 0);
        m_standoffText = FormatStandoff(converted, false);
        m_previousMetric = m_metric;
    }
    UpdateData(FALSE);
}

void CAutoQualDlg::RefuseField(UINT id)
{
    auto* edit = static_cast<CEdit*>(GetDlgItem(id));
    if (!edit)
        return;
    GotoDlgCtrl(edit);
    edit->SetSel(0, -1);
}

void CAutoQualDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const std::optional<double> typed = ParseDecimal(m_standoffText);
    const double standoff = typed ? (m_metric ? ConvertShownStandoff(*typed, false) : *typed) : 0.0;
    // The 4 decimals stored are compared, so that 2.54 mm (0.1 in exactly) is accepted.
    const std::optional<double> stored = ParseDecimal(FormatStandoff(standoff, false));
    if (!stored || *stored < kMinStandoffInches) {
        RefuseField(kStandoffEdit);
        return;
    }
    const std::optional<int> points = ParseWholeNumber(m_pointsText);
    if (!points || *points < kMinHitsPerRing || *points > kMaxHitsPerRing) {
        RefuseField(kPointsEdit);
        return;
    }
    m_values = AutoQualValues{*points, *stored, m_metric != 0};
    if (!StoreAutoQualValues(m_values)) {
        AfxMessageBox("The auto-qualification parameters could not be stored in the settings file.",
                      MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}
