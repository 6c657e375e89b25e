/*
 * Lets the user pick which of eight chart kinds batch printing includes for one feature. FromFlags
 * fills m_checks from a flag word before the dialog runs, DoDataExchange moves them to and from
 * the check boxes, and ToFlags puts them back into a flag word. Box i, m_checks[i] and
 * kChartBits[i] belong together, so their order may only change in all places at once.
 */
#include "varnoq/batch_print_dlg.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "varnoq/varnoq_dialog_templates.h"

namespace {

const CDialogTemplateRegistration kBatchPrintDlgTemplate(VarnoqDialogTemplates(), CBatchPrintDlg::IDD, [] {
    using namespace dlg;
    using D = CBatchPrintDlg;
    return CDialogTemplate(D::IDD, "Varnoq\xA9 - Batch Print", Column{
        Static(D::kPrompt).Center().Width(320),
        Group(D::kGroup, "", Grid(2, {Check(D::kFirstCheck, "Histogram"), Check(D::kFirstCheck + 1, "Moving Average"),
                                      Check(D::kFirstCheck + 2, "Moving Range"), Check(D::kFirstCheck + 3, "Raw Data"),
                                      Check(D::kFirstCheck + 4, "Range"), Check(D::kFirstCheck + 5, "X-Bar (R)"),
                                      // The batch prints the sigma chart like the others, so its choice is offered.
                                      Check(D::kFirstCheck + 6, "X-Bar (Sigma)"),
                                      Check(D::kFirstCheck + 7, "X-Bar and Range")})),
        Static(D::kNote).Center().Width(320),
        Row{Push(D::kApplyToAll, "Apply to All"), Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

BEGIN_MESSAGE_MAP(CBatchPrintDlg, CDialog)
    ON_BN_CLICKED(CBatchPrintDlg::kApplyToAll, OnApplyToAll)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CBatchPrintDlg, CDialog)

CBatchPrintDlg::CBatchPrintDlg(CWnd* parent) : CDialog(IDD, parent)
{
    UseTemplateSet(VarnoqDialogTemplates());
}

BOOL CBatchPrintDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kPrompt, "Select the chart types for this feature to be included in Batch Printing.");
    SetDlgItemText(kGroup, m_group);
    SetDlgItemText(kNote, "");
    return TRUE;
}

void CBatchPrintDlg::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < 8; ++i)
        DDX_Check(pDX, static_cast<int>(kFirstCheck) + i, m_checks[i]);
}

void CBatchPrintDlg::FromFlags(std::uint32_t flags)
{
    // The bits do not follow the box order throughout: 0x24 has bits 2 and 5 set and ticks boxes 0
    // (Histogram) and 4 (Range).
    for (int i = 0; i < 8; ++i)
        m_checks[i] = (flags >> kChartBits[i]) & 1u ? 1 : 0;
}

std::uint32_t CBatchPrintDlg::ToFlags(std::uint32_t flags) const
{
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t bit = 1u << kChartBits[i];
        // Bits outside kChartBits pass through: with no box ticked, 0x405 becomes 0x401, losing
        // only bit 2.
        flags = m_checks[i] ? (flags | bit) : (flags & ~bit);
    }
    return flags;
}

void CBatchPrintDlg::OnApplyToAll()
{
    // A second press takes the choice back. Only the flag and the note change here; no feature is
    // touched.
    m_applyToAll = !m_applyToAll;
    SetDlgItemText(kNote, m_applyToAll ? "Apply these setting to all features." : "");
}
