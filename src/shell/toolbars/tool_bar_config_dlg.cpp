/*
 * Shows the nine bar check boxes, moves their states to and from the m_ members, and remembers
 * where the window stood. The caller fills the members before the dialog opens; OnInitDialog has
 * the base class set the window up, then adds the tool tips and the stored placement. Both ways
 * out write the placement first, but only OnOK reads the boxes back into the members.
 */
#include "shell/toolbars/tool_bar_config_dlg.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "controls/window_placement.h"

namespace {

using D = CToolBarConfigDlg;
constexpr const char* kPlacementSection = "Settings";
constexpr const char* kPlacementEntry = "ToolControlPos";

const CDialogTemplateRegistration kToolBarConfigDlgTemplate(D::kTemplate, [] {
    using namespace dlg;
    return CDialogTemplate(D::kTemplate, "ToolBar Configuration", Column{
        Group("Tool Bars", Column{
            Check(D::kFullDro, "Full DRO"),
            Check3(D::kGraphicTools, "Graphic Tools"),
            Check(D::kPcsTools, "PCS Tools"),
            Check(D::kFeatureTools, "Feature Tools"),
            Check(D::kConstructTools, "Construct Tools"),
            Check(D::kEditTools, "Edit Tools"),
            Check(D::kRunTools, "Part Program Tools"),
            Check(D::kInterfaceStrip, "Interface Data Strip"),
            Check(D::kMotionRibbon, "Motion Control Ribbon"),
        }),
        OkCancel(),
    });
});

// The tool tips by box; the motion ribbon has none.
struct Tip { UINT control; UINT text; };
// Pairs a box with the string id of its tip. A box without a row here gets no tip.
constexpr Tip kTips[] = {{D::kFullDro, 5095},        {D::kGraphicTools, 282},  {D::kPcsTools, 308},
                         {D::kFeatureTools, 310},    {D::kConstructTools, 312}, {D::kEditTools, 316},
                         {D::kRunTools, 314},        {D::kInterfaceStrip, 2213}};

} // namespace

CToolBarConfigDlg::CToolBarConfigDlg(CWnd* parent) : CDialogDefault(kTemplate, parent) {}

void CToolBarConfigDlg::DoDataExchange(CDataExchange* pDX)
{
    // The same calls run both ways: members to boxes on opening, boxes to members on
    // UpdateData(TRUE). A new box needs its line here as well as in the template.
    CDialogDefault::DoDataExchange(pDX);
    DDX_Check(pDX, static_cast<int>(kFullDro), m_fullDro);
    DDX_Check(pDX, static_cast<int>(kGraphicTools), m_graphicTools);
    DDX_Check(pDX, static_cast<int>(kPcsTools), m_pcsTools);
    DDX_Check(pDX, static_cast<int>(kFeatureTools), m_featureTools);
    DDX_Check(pDX, static_cast<int>(kConstructTools), m_constructTools);
    DDX_Check(pDX, static_cast<int>(kEditTools), m_editTools);
    DDX_Check(pDX, static_cast<int>(kRunTools), m_runTools);
    DDX_Check(pDX, static_cast<int>(kInterfaceStrip), m_interfaceStrip);
    DDX_Check(pDX, static_cast<int>(kMotionRibbon), m_motionRibbon);
}

BOOL CToolBarConfigDlg::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    for (const Tip& tip : kTips)
        m_toolTips.AddTool(GetDlgItem(tip.control), tip.text);
    CWindowPlacement placement;
    // With nothing readable stored, the window stays where the base class put it.
    if (ReadWindowPlacement(placement, kPlacementSection, kPlacementEntry))
        ApplyWindowPlacement(*this, placement);
    return TRUE;
}

void CToolBarConfigDlg::StorePlacement()
{
    CWindowPlacement placement = GetWindowPlacementOf(*this);
    // Replaces whatever flags came with the placement, so only a maximized window carries the
    // restore flag.
    placement.flags = IsZoomed() ? kPlacementRestoreToMaximized : 0;
    (void)WriteWindowPlacement(placement, kPlacementSection, kPlacementEntry);
}

void CToolBarConfigDlg::OnOK()
{
    // Stored before the boxes are read, so the position is kept even when UpdateData fails and the
    // dialog stays open.
    StorePlacement();
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CToolBarConfigDlg::OnCancel()
{
    StorePlacement();
    EndDialog(IDCANCEL);
}
