/*
 * Asks for inch or metric and brings the program's unit into line with the answer. OnInitDialog
 * presets m_unit from the format flags, the radio buttons change only m_unit, and OnOK compares it
 * with the flags again. Cancel goes to the base class, so the program's unit stays as it was.
 */
#include "shell/uom_confirmation.h"

#include "model/flag_words.h"
#include "model/global_data.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "results/results_view.h"
#include "shell/mainframe.h"

namespace {

constexpr UINT kInch = 5021;
constexpr UINT kMetric = 5022;

const CDialogTemplateRegistration kUomConfirmationTemplate(CUOMConfirmation::kTemplate, [] {
    using namespace dlg;
    return CDialogTemplate(CUOMConfirmation::kTemplate, "Confirm UOM", Column{
        Label("Confirm your selection of Inch or Metric values for this Vector Point file.").Width(320),
        Row{Radio(kInch, "Inch").Group(), Radio(kMetric, "Metric")},
        OkCancel(),
    });
});

} // namespace

BEGIN_MESSAGE_MAP(CUOMConfirmation, CDialog)
    ON_BN_CLICKED(kInch, OnInch)
    ON_BN_CLICKED(kMetric, OnMetric)
END_MESSAGE_MAP()

CUOMConfirmation::CUOMConfirmation(CMainFrame& frame, CWnd* parent) : CDialog(kTemplate, parent), m_frame(frame) {}

BOOL CUOMConfirmation::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_unit = g_formatFlags.HasAny(Bitflags::kMetric) ? 1 : 0;
    CheckRadioButton(kInch, kMetric, m_unit == 1 ? kMetric : kInch);
    return TRUE;
}

void CUOMConfirmation::OnInch()
{
    m_unit = 0;
}

void CUOMConfirmation::OnMetric()
{
    m_unit = 1;
}

void CUOMConfirmation::OnOK()
{
    const bool metric = g_formatFlags.HasAny(Bitflags::kMetric);
    // The call only toggles, so it is made just when the units differ: metric chosen (m_unit 1)
    // with the metric bit clear toggles, metric with the bit set does not.
    if ((m_unit == 1) != metric)
        m_frame.m_resultsView->OnToggleInchMetric();
    EndDialog(IDOK);
}
