/*
 * Asks for the offset, copy count and link choice of a library insertion and turns the typed
 * offsets into inches. DoDataExchange moves the values both ways between the members and the
 * controls, so the members hold the starting values going in and the accepted ones after OK. The
 * metric box starts from the program's format flag and, on OK, sets the program's units.
 */
#include "library/offset_dialog.h"

#include "model/globals.h"
#include "model/option_bits.h"
#include "model/global_data.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"

namespace {

const CDialogTemplateRegistration kOffsetDialogTemplate(COffsetDialog::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(COffsetDialog::IDD, "Library Offset", Column{
        Grid{2, {Label("X Offset :"), Edit(COffsetDialog::kX).Width(100),
                 Label("Y Offset :"), Edit(COffsetDialog::kY).Width(100),
                 Label("Z Offset :"), Edit(COffsetDialog::kZ).Width(100),
                 Label("No. in Pattern :"), Edit(COffsetDialog::kCopies).Width(100)}},
        Check(COffsetDialog::kLinked, "Auto Lintor Update."),
        Check(COffsetDialog::kMetric, "Offsets are in Metric Values"),
        OkCancel(),
    });
});

} // namespace

IMPLEMENT_DYNAMIC(COffsetDialog, CDialogDefault)

COffsetDialog::COffsetDialog(CWnd* parent) : CDialogDefault(IDD, parent) {}

BOOL COffsetDialog::OnInitDialog()
{
    // Replaces whatever the caller put in m_metric.
    m_metric = g_formatFlags.IsBitSet(formatbit::kMetric) ? TRUE : FALSE;
    CDialogDefault::OnInitDialog();
    if (g_optionFlags.IsBitSet(optionbit::kToolTips)) {
        for (UINT id : {kX, kY, kZ})
            m_toolTips.AddTool(GetDlgItem(static_cast<int>(id)), 70);
        m_toolTips.AddTool(GetDlgItem(kCopies), 227);
        m_toolTips.AddTool(GetDlgItem(kMetric), 5660);
    }
    UpdateData(FALSE);
    return TRUE;
}

void COffsetDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kX, m_offset[0]);
    DDX_Text(pDX, kY, m_offset[1]);
    DDX_Text(pDX, kZ, m_offset[2]);
    DDX_Text(pDX, kCopies, m_copies);
    DDX_Check(pDX, kLinked, m_linked);
    DDX_Check(pDX, kMetric, m_metric);
}

void COffsetDialog::OnOK()
{
    // UpdateData reads the fields again on each try, so a refused copy count leaves nothing half
    // converted: the division below is reached only on the pass that closes the dialog.
    if (!UpdateData(TRUE) || m_copies < 1)
        return;
    // Example: 50.8 typed with the box ticked becomes 2.0; unticked it stays 50.8.
    if (m_metric)
        for (double& v : m_offset)
            v /= 25.4;
    if (m_metric)
        g_globalData.Format().SetMetric(true);
    else
        g_globalData.Format().SetMetric(false);
    EndDialog(IDOK);
}
