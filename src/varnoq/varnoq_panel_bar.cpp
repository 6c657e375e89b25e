/*
 * Lays out the dialog bar below the chart and passes its commands on to the main window. A static
 * object registers the layout under the bar's template number at program start; Create builds the
 * bar from that registration, then sets the fixture label and the title's font. A command goes to
 * the bar first and, when the bar does not handle it, to the frame stored by Create.
 */
#include "varnoq/varnoq_panel_bar.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/gdi_objects.h"
#include "varnoq/varnoq_dialog_templates.h"
#include "varnoq/varnoq_strings.h"

namespace {

using B = CVarnoqPanelBar;

// Control ids are a block's first id plus the row, so r must stay within 0..4: row 4 gives 1021,
// 1026, 1031 and 1036, while row 5 would give its left label 1022, the id of the first left value.
dlg::Item PanelRow(int r)
{
    using namespace dlg;
    const UINT row = static_cast<UINT>(r);
    return Row{Static(B::kLeftLabel + row).Right().Width(190), Static(B::kLeftValue + row).Width(190),
               Static(B::kRightLabel + row).Right().Width(190), Static(B::kRightValue + row).Width(210)};
}

const CDialogTemplateRegistration kVarnoqPanelBarTemplate(VarnoqDialogTemplates(), B::kTemplate, [] {
    using namespace dlg;
    // The date fields and Finish start hidden, as they belong to the date-range entry.
    return CDialogTemplate(B::kTemplate, "", Column{
        Static(B::kTitle).Center().Height(26).Stretch(),
        Row{Label("Current Selection :"), Static(B::kSelection).Width(260), Stretch(),
            Label("Current Date Range :").Width(150), Static(B::kDateRange).Width(230)},
        Row{Static(B::kFixtureLabel).Right().Width(170), Combo(B::kFixture1).Width(110),
            Combo(B::kFixture1 + 1).Width(110), Combo(B::kFixture1 + 2).Width(110),
            Check(B::kAndComparison, "Use AND Comparison"), Push(B::kUpdate, "&Update"), Stretch()},
        Group("Statistics", Column{PanelRow(0), PanelRow(1), PanelRow(2), PanelRow(3), PanelRow(4)}),
        // Room for the run tests' longest result: all four failed, each at eight subgroups and more.
        Static(B::kMessage).Center().Height(50),
        Row{Push(B::kEdit, "Edit"), Push(B::kQPrint, "Q-Print"), Push(B::kCollapseAll, "Collapse All"), Check(B::kHelp, "Help"), Stretch(),
            Static(B::kStartLabel).Right().Width(120), Edit(B::kStartDate).Width(100).Hidden(),
            Static(B::kEndLabel).Right().Width(130), Edit(B::kEndDate).Width(100).Hidden(),
            Push(B::kFinish, "&Finish").Hidden(), Push(B::kClear, "&Clear Dates")},
    }, WS_CHILD);
});

} // namespace

IMPLEMENT_DYNAMIC(CVarnoqPanelBar, CDialogBar)

BOOL CVarnoqPanelBar::Create(CWnd* frame)
{
    // Stored before the bar is made, so that OnCmdMsg can already forward while the controls are
    // being created.
    m_frame = frame;
    if (!CDialogBar::Create(frame, VarnoqDialogTemplates(), kTemplate, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kTemplate))
        return FALSE;
    SetDlgItemText(kFixtureLabel, VarnoqString(103));
    // A member, so that the font lives as long as the bar whose title uses it.
    m_titleFont.CreateFont(24, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, 0, "Arial");
    if (CWnd* title = GetDlgItem(static_cast<int>(kTitle)))
        title->SetFont(&m_titleFont);
    return TRUE;
}

BOOL CVarnoqPanelBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CDialogBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Before Create there is no frame, and an unhandled command gives FALSE.
    return m_frame && m_frame->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
