/*
 * Loads the stored parameters into text fields, lets the operator edit them and writes them back
 * on OK. UpdateData(TRUE) pulls the controls into the member texts and UpdateData(FALSE) pushes
 * them out, both through DoDataExchange, so a handler has to pull before it reads and push after
 * it changes something. The shown text may be in millimetres, while m_values keeps the stand-off
 * in inches.
 */
#include "brevolt/auto_qual_dlg.h"

#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_map.h"
#include "platform/ui/message_box.h"

namespace {

// Constructing this object registers the layout under the name that the dialog's constructor
// passes to CDialog. The control ids here have to match those in DoDataExchange and the message
// map.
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
    const LoadedAutoQualValues loaded = LoadAutoQualValues();
    m_values = loaded.values;
    if (!loaded.refused.empty())
        AfxMessageBox("The stored auto-qualification values out of their range are not used:\n" + loaded.refused +
                          "\nThe defaults are shown in their place; OK stores what the dialog shows.",
                      MB_OK | MB_ICONEXCLAMATION);
    m_metric = m_values.metric ? 1 : 0;
    // Starts equal to the tick, so that the first click counts as a change of unit.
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
    // Converts only when the unit really changed; a second conversion in the same direction would
    // scale the text by 25.4 again.
    if (m_metric != m_previousMetric) {
        // A text that is not a number converts as 0, as the operator will be told on OK.
        const double shown = ParseDecimal(m_standoffText).value_or(0.0);
        const double converted = ConvertShownStandoff(shown, m_metric != 0);
        // The number is already in the new unit, hence false: passing true would convert it once
        // more. For example, 0.3333 in becomes 8.4658 mm.
        m_standoffText = FormatStandoff(converted, false);
        m_previousMetric = m_metric;
    }
    UpdateData(FALSE);
}

// Shows the reason first, then puts the focus on the field and selects its whole text, so that
// typing replaces it. Callers return afterwards without ending the dialog.
void CAutoQualDlg::RefuseField(UINT id, const std::string& why)
{
    AfxMessageBox(why, MB_OK | MB_ICONEXCLAMATION);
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
    if (!typed) {
        RefuseField(kStandoffEdit, Format("The Standoff Distance \"%s\" is not a number.", m_standoffText.c_str()));
        return;
    }
    const double standoff = m_metric ? ConvertShownStandoff(*typed, false) : *typed;
    // The 4 decimals stored are compared, so that 2.54 mm (0.1 in exactly) is accepted.
    const std::optional<double> stored = ParseDecimal(FormatStandoff(standoff, false));
    // 2.5 mm rounds to 0.0984 in and is refused. A value that overflowed to infinity formats as an
    // empty text, which does not parse, so it is refused too.
    if (!stored || !autoqual::StandoffAccepted(*stored)) {
        const bool mm = m_metric != 0;
        RefuseField(kStandoffEdit,
                    Format("The Standoff Distance %s %s lies outside %s to %s %s.", m_standoffText.c_str(),
                           mm ? "mm" : "in", FormatStandoff(autoqual::kMinStandoffInches, mm).c_str(),
                           FormatStandoff(autoqual::kMaxStandoffInches, mm).c_str(), mm ? "mm" : "in"));
        return;
    }
    const std::optional<int> points = ParseWholeNumber(m_pointsText);
    if (!points || !autoqual::HitsPerRingAccepted(*points)) {
        RefuseField(kPointsEdit, Format("The Number of Points per Ring \"%s\" is not a whole number from %d to %d.",
                                        m_pointsText.c_str(), autoqual::kMinHitsPerRing, autoqual::kMaxHitsPerRing));
        return;
    }
    // Keeps the rounded inches that passed the range check, not the typed number.
    m_values = AutoQualValues{*points, *stored, m_metric != 0};
    if (!StoreAutoQualValues(m_values)) {
        AfxMessageBox("The auto-qualification parameters could not be stored in the settings file.",
                      MB_ICONEXCLAMATION);
        return;
    }
    // Reached only after the profile was written; the returns above leave the dialog open.
    EndDialog(IDOK);
}
