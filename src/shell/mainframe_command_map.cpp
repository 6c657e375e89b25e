// The main frame's command map below the window's own entries: the shell commands, the
// shared enable and check rules of the menu items, and the popup update pass. A rule
// greys a command whose handler is not there yet, so a menu item of an area still to come
// shows disabled until that area adds its handler.
#include "shell/mainframe.h"

#include "model/ent_tp.h"
#include "model/data_array.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/insert_state.h"
#include "model/main_object.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/ui/control_bar.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_map.h"
#include "shell/ambrit.h"

#include <iterator>

namespace {

// Asks a target whether a command is enabled, without any item to set.
class CQueryCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        enabled = on != FALSE;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(const std::string&) override {}
    bool enabled = true;
};

bool EditLocked()
{
    return g_optionFlags.IsBitSet(4);
}

bool HasFeatureList(const CMainFrame& frame)
{
    return frame.m_store.m_program && frame.m_store.m_program->m_featureList;
}

} // namespace

// One update entry per id, as the frame's map has them.
#define KX_UPDATE(id, fn) ::afxmap::UpdateUI<&ThisClass::fn>(id, id),

const AFX_MSGMAP* CMainFrame::GetCommandMap()
{
    using ThisClass = CMainFrame;
    static const AFX_MSGMAP_ENTRY kEntries[] = {
        ON_WM_INITMENUPOPUP()
        ON_WM_PAINT()
        // Views, the jump to a feature, the large read-out's coordinates.
        ON_COMMAND_EX(10125, OnGraphicView)
        ON_COMMAND_EX(10126, OnGraphicView)
        ON_COMMAND_EX(10127, OnGraphicView)
        ON_COMMAND_EX(10128, OnGraphicView)
        ON_COMMAND_EX(10130, OnGraphicView)
        ON_COMMAND_EX(204, OnGraphicView)
        ON_COMMAND_EX(205, OnGraphicView)
        ON_COMMAND_EX(555, OnGraphicView)
        ON_COMMAND_EX(967, OnGraphicView)
        ON_COMMAND_EX(40223, OnJumpToFeature)
        ON_COMMAND_EX(423, OnJumpToFeature)
        ON_COMMAND(40234, OnToggleFullDroMcs)
        ON_COMMAND(40235, OnToggleFullDroMcs)
        // Machine commands and the run.
        ON_COMMAND(798, OnPauseContinue)
        ON_COMMAND_EX(854, OnBrakes)
        ON_COMMAND_EX(855, OnBrakes)
        ON_COMMAND_EX(856, OnBrakes)
        ON_COMMAND_EX(909, OnBrakes)
        ON_COMMAND_EX(910, OnBrakes)
        ON_COMMAND(903, OnSingleStep)
        ON_COMMAND(5591, OnStartHoming)
        ON_COMMAND(5765, OnMotorsOnOff)
        ON_COMMAND(40023, OnInterfaceConfiguration)
        ON_COMMAND(40236, OnAboutInterfaceController)
        ON_COMMAND(40230, OnAutoDirectionCommand)
        ON_COMMAND(40192, OnReQualify)
        ON_COMMAND(278, OnFinishReQualify)
        ON_COMMAND(40276, OnConstructOffsetPlane)
        ON_COMMAND(620, OnAmbrit)
        ON_COMMAND(40039, OnSystemAdministration)
        ON_COMMAND(812, OnAutoQualificationSetup)
        ON_COMMAND_EX(841, OnRunExternalProgram)
        ON_COMMAND_EX(842, OnRunExternalProgram)
        ON_COMMAND_EX(1186, OnRunExternalProgram)
        ON_COMMAND_EX(10012, OnReportHeader)
        // Tool bars.
        ON_COMMAND_EX(308, OnToggleToolBar)
        ON_COMMAND_EX(310, OnToggleToolBar)
        ON_COMMAND_EX(312, OnToggleToolBar)
        ON_COMMAND_EX(314, OnToggleToolBar)
        ON_COMMAND_EX(316, OnToggleToolBar)
        ON_COMMAND_EX(336, OnToggleToolBar)
        ON_COMMAND_EX(879, OnToggleToolBar)

        // Enabled while no run is active.
        KX_UPDATE(829, OnUpdateNotRunning) KX_UPDATE(718, OnUpdateNotRunning) KX_UPDATE(984, OnUpdateNotRunning)
        KX_UPDATE(452, OnUpdateNotRunning) KX_UPDATE(586, OnUpdateNotRunning) KX_UPDATE(193, OnUpdateNotRunning)
        KX_UPDATE(567, OnUpdateNotRunning) KX_UPDATE(305, OnUpdateNotRunning) KX_UPDATE(342, OnUpdateNotRunning)
        KX_UPDATE(441, OnUpdateNotRunning) KX_UPDATE(436, OnUpdateNotRunning)
        KX_UPDATE(10052, OnUpdateNotRunning) KX_UPDATE(10053, OnUpdateNotRunning)
        KX_UPDATE(10054, OnUpdateNotRunning) KX_UPDATE(10055, OnUpdateNotRunning)
        KX_UPDATE(10056, OnUpdateNotRunning) KX_UPDATE(10057, OnUpdateNotRunning)
        KX_UPDATE(10058, OnUpdateNotRunning) KX_UPDATE(10059, OnUpdateNotRunning)
        KX_UPDATE(10060, OnUpdateNotRunning) KX_UPDATE(10061, OnUpdateNotRunning)
        KX_UPDATE(10062, OnUpdateNotRunning) KX_UPDATE(10063, OnUpdateNotRunning)
        KX_UPDATE(40276, OnUpdateNotRunning) KX_UPDATE(40190, OnUpdateNotRunning)
        KX_UPDATE(642, OnUpdateNotRunning) KX_UPDATE(40049, OnUpdateNotRunning) KX_UPDATE(239, OnUpdateNotRunning)
        KX_UPDATE(840, OnUpdateNotRunning) KX_UPDATE(40028, OnUpdateNotRunning)
        KX_UPDATE(40052, OnUpdateNotRunning) KX_UPDATE(40040, OnUpdateNotRunning)
        KX_UPDATE(40057, OnUpdateNotRunning) KX_UPDATE(40039, OnUpdateNotRunning)
        KX_UPDATE(10013, OnUpdateNotRunning) KX_UPDATE(606, OnUpdateNotRunning)
        // Probing commands.
        KX_UPDATE(568, OnUpdateProbeCommand) KX_UPDATE(10050, OnUpdateProbeCommand)
        KX_UPDATE(149, OnUpdateProbeCommand) KX_UPDATE(10072, OnUpdateProbeCommand)
        KX_UPDATE(197, OnUpdateProbeCommand) KX_UPDATE(40009, OnUpdateProbeCommand)
        KX_UPDATE(40011, OnUpdateProbeCommand) KX_UPDATE(40012, OnUpdateProbeCommand)
        KX_UPDATE(40013, OnUpdateProbeCommand) KX_UPDATE(40014, OnUpdateProbeCommand)
        KX_UPDATE(40015, OnUpdateProbeCommand) KX_UPDATE(40016, OnUpdateProbeCommand)
        KX_UPDATE(40017, OnUpdateProbeCommand) KX_UPDATE(40018, OnUpdateProbeCommand)
        KX_UPDATE(10151, OnUpdateProbeCommand) KX_UPDATE(10152, OnUpdateProbeCommand)
        KX_UPDATE(10146, OnUpdateProbeCommand) KX_UPDATE(10158, OnUpdateProbeCommand)
        KX_UPDATE(10108, OnUpdateProbeCommand) KX_UPDATE(188, OnUpdateProbeCommand)
        KX_UPDATE(10208, OnUpdateProbeCommand) KX_UPDATE(1625, OnUpdateProbeCommand)
        KX_UPDATE(151, OnUpdateProbeCommand)
        // Commands of a machine that drives its axes.
        KX_UPDATE(798, OnUpdateDccCommand) KX_UPDATE(812, OnUpdateDccCommand) KX_UPDATE(525, OnUpdateDccCommand)
        KX_UPDATE(77, OnUpdateDccCommand) KX_UPDATE(566, OnUpdateDccCommand) KX_UPDATE(576, OnUpdateDccCommand)
        KX_UPDATE(578, OnUpdateDccCommand) KX_UPDATE(176, OnUpdateDccCommand) KX_UPDATE(333, OnUpdateDccCommand)
        KX_UPDATE(187, OnUpdateDccCommand) KX_UPDATE(40019, OnUpdateDccCommand)
        KX_UPDATE(909, OnUpdateDccCommand) KX_UPDATE(910, OnUpdateDccCommand)
        KX_UPDATE(5246, OnUpdateDccCommand) KX_UPDATE(186, OnUpdateDccCommand)
        // Program edits.
        KX_UPDATE(10080, OnUpdateFeatureEdit) KX_UPDATE(10117, OnUpdateFeatureEdit)
        KX_UPDATE(846, OnUpdateFeatureEdit) KX_UPDATE(10119, OnUpdateFeatureEdit)
        KX_UPDATE(10207, OnUpdateFeatureEdit)
        // Check marks.
        KX_UPDATE(903, OnUpdateToggleCheck) KX_UPDATE(40003, OnUpdateToggleCheck)
        KX_UPDATE(40004, OnUpdateToggleCheck) KX_UPDATE(40005, OnUpdateToggleCheck)
        KX_UPDATE(967, OnUpdateToggleCheck) KX_UPDATE(979, OnUpdateToggleCheck)
        KX_UPDATE(854, OnUpdateToggleCheck) KX_UPDATE(855, OnUpdateToggleCheck)
        KX_UPDATE(856, OnUpdateToggleCheck) KX_UPDATE(10176, OnUpdateToggleCheck)
        KX_UPDATE(10153, OnUpdateToggleCheck) KX_UPDATE(10141, OnUpdateToggleCheck)
        // The laser scanner, re-qualification, tool bars.
        KX_UPDATE(538, OnUpdateLaserCommand) KX_UPDATE(546, OnUpdateLaserCommand)
        KX_UPDATE(547, OnUpdateLaserCommand) KX_UPDATE(549, OnUpdateLaserCommand)
        KX_UPDATE(550, OnUpdateLaserCommand)
        KX_UPDATE(764, OnUpdateReQualify) KX_UPDATE(765, OnUpdateReQualify) KX_UPDATE(40192, OnUpdateReQualify)
        KX_UPDATE(308, OnUpdateControlBarMenu) KX_UPDATE(310, OnUpdateControlBarMenu)
        KX_UPDATE(312, OnUpdateControlBarMenu) KX_UPDATE(314, OnUpdateControlBarMenu)
        KX_UPDATE(316, OnUpdateControlBarMenu) KX_UPDATE(336, OnUpdateControlBarMenu)
        KX_UPDATE(879, OnUpdateControlBarMenu)
        // Single commands.
        KX_UPDATE(227, OnUpdateStylusRack)
        KX_UPDATE(182, OnUpdateRackBayStatus)
        KX_UPDATE(10630, OnUpdateVordelFormTolerance)
        KX_UPDATE(620, OnUpdateAmbrit)
        KX_UPDATE(710, OnUpdateCindral)
        KX_UPDATE(40230, OnUpdateAutoDirection)
        KX_UPDATE(5097, OnUpdateAutoIpGeneration)
        KX_UPDATE(794, OnUpdateRealTimeSpcSetup)
        KX_UPDATE(1002, OnUpdateRealTimeSpcSetup)
        AFX_MSGMAP_ENTRY{}};
    static const AFX_MSGMAP kMap = {&CFrameWnd::GetThisMessageMap,
                                    std::span<const AFX_MSGMAP_ENTRY>(kEntries, std::size(kEntries) - 1)};
    return &kMap;
}

#undef KX_UPDATE

bool CMainFrame::HasCommandHandler(UINT id) const
{
    if (FindMessageEntry(WM_COMMAND, CN_COMMAND, id))
        return true;
    // The measuring commands go through their area's router, which says whether it can
    // carry the command out now.
    bool enabled = false;
    return GetMeasureCommandState(id, enabled) && enabled;
}

void CMainFrame::EnableHandled(CCmdUI* ui, bool rule) const
{
    ui->Enable(rule && HasCommandHandler(ui->m_nID));
}

void CMainFrame::OnUpdateNotRunning(CCmdUI* ui)
{
    EnableHandled(ui, g_runState == 0);
}

void CMainFrame::OnUpdateProbeCommand(CCmdUI* ui)
{
    EnableHandled(ui, CanRunProbeCommand(ui->m_nID));
}

void CMainFrame::OnUpdateDccCommand(CCmdUI* ui)
{
    bool rule = false;
    if (m_dccMachine)
        rule = ui->m_nID == 798 ? g_runState != 0 : g_runState == 0;
    EnableHandled(ui, rule);
}

void CMainFrame::OnUpdateFeatureEdit(CCmdUI* ui)
{
    EnableHandled(ui, HasFeatureList(*this) && g_runState == 0 && !EditLocked());
}

void CMainFrame::OnUpdateToggleCheck(CCmdUI* ui)
{
    bool checked = false;
    bool enabled = HasCommandHandler(ui->m_nID);
    switch (ui->m_nID) {
    case 10153: checked = g_beeperOn; break;
    case 10176: checked = g_displayHits; break;
    case 10141: checked = g_droOn; break;
    case 854: checked = m_brakeX; break;
    case 855: checked = m_brakeY; break;
    case 856: checked = m_brakeZ; break;
    case 903: checked = m_singleStepMode; break;
    case 967: {
        const auto* first = HasFeatureList(*this) && !m_store.m_program->m_featureList->IsEmpty()
                                ? dynamic_cast<const ent_tp*>(m_store.m_program->m_featureList->GetHead())
                                : nullptr;
        checked = first && first->m_attributes && first->m_attributes->GetScalar(967) > 0.0;
        break;
    }
    default: break; // the rendering modes and the CAD model belong to the graphics
    }
    if (ui->m_nID == 854 || ui->m_nID == 855 || ui->m_nID == 856 || ui->m_nID == 903)
        enabled = enabled && m_dccMachine;
    ui->SetCheck(checked ? 1 : 0);
    ui->Enable(enabled);
}

void CMainFrame::OnUpdateLaserCommand(CCmdUI* ui)
{
    EnableHandled(ui, g_stylusDb.GetCurrentTipType() == Stylus_tp::kLaser);
}

void CMainFrame::OnUpdateReQualify(CCmdUI* ui)
{
    EnableHandled(ui, CanReQualify());
}

void CMainFrame::OnUpdateControlBarMenu(CCmdUI* ui)
{
    CControlBar* bar = m_hWnd ? GetControlBar(ui->m_nID) : nullptr;
    ui->SetCheck(bar && bar->IsWindowVisible() ? 1 : 0);
    ui->Enable(bar != nullptr);
}

void CMainFrame::OnUpdateStylusRack(CCmdUI* ui)
{
    EnableHandled(ui, g_optionFlags.IsBitSet(5));
}

void CMainFrame::OnUpdateRackBayStatus(CCmdUI* ui)
{
    EnableHandled(ui, g_optionFlags.IsBitSet(6) || g_optionFlags.IsBitSet(18));
}

void CMainFrame::OnUpdateVordelFormTolerance(CCmdUI* ui)
{
    if (!HasFeatureList(*this) || g_runState != 0 || EditLocked()) {
        ui->Enable(FALSE);
        return;
    }
    const ent_tp* feature = m_store.m_insertState.IsActive() ? m_store.m_program->FindByNumber(m_store.m_insertAfterNumber)
                                                     : m_store.GetNthFeature(-1, false);
    bool rule = false;
    if (feature && feature->m_pcsNumber == g_currentPcs) {
        switch (feature->m_kind) {
        case Kind::Line: case Kind::Circle: case Kind::Plane: case Kind::Cylinder: case Kind::Cone: case Kind::Sphere:
            rule = true;
            break;
        case Kind::Point:
            rule = feature->m_planeCode == '5' || (feature->m_planeCode >= 'A' && feature->m_planeCode <= 'D');
            break;
        default:
            break;
        }
    }
    EnableHandled(ui, rule);
}

void CMainFrame::OnUpdateAmbrit(CCmdUI* ui)
{
    EnableHandled(ui, m_ambrit && m_ambrit->IsReady());
}

void CMainFrame::OnUpdateCindral(CCmdUI* ui)
{
    EnableHandled(ui, !m_dccMachine);
}

void CMainFrame::OnUpdateAutoDirection(CCmdUI* ui)
{
    EnableHandled(ui, CanToggleAutoDirection());
    ui->SetCheck(g_optionFlags.IsBitSet(17) ? 1 : 0);
}

void CMainFrame::OnUpdateAutoIpGeneration(CCmdUI* ui)
{
    EnableHandled(ui, g_optionFlags.IsBitSet(23));
}

void CMainFrame::OnUpdateRealTimeSpcSetup(CCmdUI* ui)
{
    EnableHandled(ui, true);
}

void CMainFrame::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu)
{
    CFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
    if (sysMenu || !popup)
        return;
    // A submenu entry follows its first item when that is a command.
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        CMenu* sub = popup->GetSubMenu(i);
        if (!sub || sub->GetMenuItemCount() == 0)
            continue;
        const UINT first = sub->GetMenuItemID(0);
        if (first == 0 || first == kMenuItemMissing)
            continue;
        CQueryCmdUI query;
        query.m_nID = first;
        const bool answered = OnCmdMsg(first, CN_UPDATE_COMMAND_UI, &query, nullptr) && query.m_bEnableChanged;
        const bool enabled = answered ? query.enabled : (first >= 0xF000 || HasCommandHandler(first));
        popup->EnableMenuItem(static_cast<UINT>(i), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    }
}

BOOL CMainFrame::OnToggleToolBar(UINT id)
{
    if (CControlBar* bar = m_hWnd ? GetControlBar(id) : nullptr) {
        ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
        LayoutChildren();
    }
    return TRUE;
}

void CMainFrame::OnAutoDirectionCommand()
{
    OnAutoDirection();
    if (m_hWnd)
        UpdateToolBarImages(310);
}

void CMainFrame::OnAmbrit()
{
    if (!m_ambrit)
        return;
    const std::string name = m_titlePath.empty() ? std::string() : GetProgramFileName();
    const size_t dot = name.rfind('.');
    m_ambrit->SetProgramName(dot == std::string::npos ? name : name.substr(0, dot));
}
