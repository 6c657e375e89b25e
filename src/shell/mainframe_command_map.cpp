// The main frame's command map below the window's own entries: the shell commands, the
// shared enable and check rules of the menu items, and the popup update pass. A rule
// greys a command whose handler is not there yet, so a menu item of an area still to come
// shows disabled until that area adds its handler.
#include "shell/mainframe.h"

#include "machine/machine_link.h"

#include "machine/commands/machine_commands.h"
#include "machine/measure/measure_commands.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/data_array.h"
#include "model/feature_store.h"
#include "model/feature_kinds.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/insert_state.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/ui/command_area.h"
#include "platform/ui/control_bar.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_map.h"
#include "shell/ambrit.h"
#include "shell/mainframe_area_entries.h"
#include "shell/mainframe_parts.h"
#include "shell/program_files.h"
#include "shell/readouts.h"
#include "shell/screen_commands.h"
#include "shell/session_commands.h"

#include <iterator>

namespace {

// Asks a target whether a command is enabled, without any item to set.
class CQueryCmdUI : public CCmdUI {
public:
    // Records the answer instead of touching a menu item. Setting m_bEnableChanged lets
    // OnInitMenuPopup tell a rule that decided from one that never called Enable.
    void Enable(BOOL on) override
    {
        enabled = on != FALSE;
        m_bEnableChanged = TRUE;
    }
    // Rules such as OnUpdateToggleCheck set a check mark as well as the enabled state. There is no
    // item to mark here, so these three calls are swallowed.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(const std::string&) override {}
    bool enabled = true;
};

// Read afresh at each update pass, so a change of the option bit shows the next time a menu opens.
bool EditLocked()
{
    return g_optionFlags.IsBitSet(optionbit::kEditLock);
}

// Tests the program before its list, so callers may dereference both once this returns true. The
// list may still be empty; whoever needs its head must check that too.
bool HasFeatureList(const CMainFrame& frame)
{
    return frame.m_store.Program() && frame.m_store.Program()->m_featureList;
}

} // namespace

// One update entry per id, as the frame's map has them.
#define KX_UPDATE(id, fn) ::afxmap::UpdateUI<&ThisClass::fn>(id, id),

// The table is built at the first call and shared by all frames. A message without an entry here
// goes on to the map of CFrameWnd, which is named as the base map.
const AFX_MSGMAP* CMainFrame::GetCommandMap()
{
    using ThisClass = CMainFrame;
    // A command entry carries a command out, an update entry only sets its item's state. An id can
    // have the second without the first, and EnableHandled then greys it unless a command area
    // owns the id.
    static const AFX_MSGMAP_ENTRY kEntries[] = {
        ON_WM_INITMENUPOPUP()
        ON_WM_PAINT()
        // Views, the jump to a feature, the large read-out's coordinates.
        AreaCommand<&CMainFrame::m_screen, &ScreenCommands::OnGraphicView>(cmd::kViewTopXy, cmd::kViewTopXy),
        AreaCommand<&CMainFrame::m_screen, &ScreenCommands::OnGraphicView>(cmd::kViewFrontZx, cmd::kViewFrontZx),
        AreaCommand<&CMainFrame::m_screen, &ScreenCommands::OnGraphicView>(cmd::kViewSideYz, cmd::kViewSideYz),
        AreaCommand<&CMainFrame::m_screen, &ScreenCommands::OnGraphicView>(cmd::kViewIsometric, cmd::kViewIsometric),
        AreaCommand<&CMainFrame::m_screen, &ScreenCommands::OnGraphicView>(cmd::kViewMcs, cmd::kViewMcs),
        AreaCommand<&CMainFrame::m_screen, &ScreenCommands::OnGraphicView>(cmd::kViewFrontZxAlternate, cmd::kViewFrontZxAlternate),
        AreaCommand<&CMainFrame::m_screen, &ScreenCommands::OnGraphicView>(cmd::kViewSideYzAlternate, cmd::kViewSideYzAlternate),
        AreaCommand<&CMainFrame::m_screen, &ScreenCommands::OnGraphicView>(cmd::kViewIsometricAlternate, cmd::kViewIsometricAlternate),
        AreaCommand<&CMainFrame::m_screen, &ScreenCommands::OnGraphicView>(cmd::kOotWhiskersOnly, cmd::kOotWhiskersOnly),
        AreaCommand<&CMainFrame::m_screen, &ScreenCommands::OnJumpToFeature>(cmd::kJumpToFeature, cmd::kJumpToFeature),
        AreaCommand<&CMainFrame::m_screen, &ScreenCommands::OnJumpToFeature>(cmd::kJumpToFeatureNumber, cmd::kJumpToFeatureNumber),
        AreaCommand<&CMainFrame::m_readouts, &Readouts::OnToggleFullDroMcs>(cmd::kDroAlwaysMcs, cmd::kDroAlwaysMcs),
        AreaCommand<&CMainFrame::m_readouts, &Readouts::OnToggleFullDroMcs>(cmd::kDroUsePcs, cmd::kDroUsePcs),
        // Machine commands and the run.
        ON_COMMAND(cmd::kAutoDirection, OnAutoDirectionCommand)
        ON_COMMAND(cmd::kConstructOffsetPlane, OnConstructOffsetPlane)
        ON_COMMAND(cmd::kAmbrit, OnAmbrit)
        AreaCommand<&CMainFrame::m_session, &SessionCommands::OnSystemAdministration>(cmd::kSystemAdministration,
                                                                                 cmd::kSystemAdministration),
        AreaCommand<&CMainFrame::m_session, &SessionCommands::OnReportHeader>(cmd::kReportHeader, cmd::kReportHeader),
        // Tool bars.
        ON_COMMAND_EX(cmd::kToolBarPcs, OnToggleToolBar)
        ON_COMMAND_EX(cmd::kToolBarMeasure, OnToggleToolBar)
        ON_COMMAND_EX(cmd::kToolBarConstruct, OnToggleToolBar)
        ON_COMMAND_EX(cmd::kToolBarRun, OnToggleToolBar)
        ON_COMMAND_EX(cmd::kToolBarEdit, OnToggleToolBar)
        ON_COMMAND_EX(cmd::kToolBarUnused, OnToggleToolBar)
        ON_COMMAND_EX(cmd::kToolBarGraphics, OnToggleToolBar)

        // Enabled while no run is active.
        KX_UPDATE(cmd::kSetupGageRr, OnUpdateNotRunning) KX_UPDATE(cmd::kViewFeatureSelection, OnUpdateNotRunning)
        KX_UPDATE(cmd::kFeatureProfiler, OnUpdateNotRunning)
        KX_UPDATE(cmd::kSelvane, OnUpdateNotRunning) KX_UPDATE(cmd::kSelectScanMethod, OnUpdateNotRunning)
        KX_UPDATE(cmd::kStylusDbManager, OnUpdateNotRunning) KX_UPDATE(cmd::kFourPointIntersect, OnUpdateNotRunning)
        KX_UPDATE(cmd::kOvalSlot, OnUpdateNotRunning) KX_UPDATE(cmd::kSlotWeb, OnUpdateNotRunning)
        KX_UPDATE(cmd::kMeasureLine, OnUpdateNotRunning) KX_UPDATE(cmd::kMeasureLineMulti, OnUpdateNotRunning)
        KX_UPDATE(cmd::kMeasureCircle, OnUpdateNotRunning) KX_UPDATE(cmd::kMeasureCircleMulti, OnUpdateNotRunning)
        KX_UPDATE(cmd::kMeasurePlane, OnUpdateNotRunning) KX_UPDATE(cmd::kMeasurePlaneMulti, OnUpdateNotRunning)
        KX_UPDATE(cmd::kMeasureSphere, OnUpdateNotRunning) KX_UPDATE(cmd::kMeasureSphereMulti, OnUpdateNotRunning)
        KX_UPDATE(cmd::kMeasureCylinder, OnUpdateNotRunning) KX_UPDATE(cmd::kMeasureCylinderMulti, OnUpdateNotRunning)
        KX_UPDATE(cmd::kMeasureCone, OnUpdateNotRunning) KX_UPDATE(cmd::kMeasureConeMulti, OnUpdateNotRunning)
        KX_UPDATE(cmd::kConstructOffsetPlane, OnUpdateNotRunning)
        KX_UPDATE(cmd::kOutOfTolNotification, OnUpdateNotRunning)
        KX_UPDATE(cmd::kLibraries, OnUpdateNotRunning) KX_UPDATE(cmd::kVectorPointStep, OnUpdateNotRunning)
        KX_UPDATE(cmd::kExportAsciiSpcData, OnUpdateNotRunning)
        // The report controls' commands keep their own rules (no run, no edit lock).
        KX_UPDATE(cmd::kCircularProfile, OnUpdateNotRunning) KX_UPDATE(cmd::kSystemAdministration, OnUpdateNotRunning)
        KX_UPDATE(cmd::kRunProgram, OnUpdateNotRunning) KX_UPDATE(cmd::kConciseFormat, OnUpdateNotRunning)
        // Probing commands.
        KX_UPDATE(cmd::kPerformSelectedScan, OnUpdateProbeCommand) KX_UPDATE(cmd::kMeasurePoint, OnUpdateProbeCommand)
        KX_UPDATE(cmd::kDigitizedSurfacePoints, OnUpdateProbeCommand)
        KX_UPDATE(cmd::kConvertToFeature, OnUpdateProbeCommand) KX_UPDATE(cmd::kFcsManager, OnUpdateProbeCommand)
        KX_UPDATE(cmd::kPointKey1, OnUpdateProbeCommand) KX_UPDATE(cmd::kPointKey2, OnUpdateProbeCommand)
        KX_UPDATE(cmd::kPointKey3, OnUpdateProbeCommand) KX_UPDATE(cmd::kPointKey4, OnUpdateProbeCommand)
        KX_UPDATE(cmd::kPointKey5, OnUpdateProbeCommand) KX_UPDATE(cmd::kPointKey6, OnUpdateProbeCommand)
        KX_UPDATE(cmd::kPointKey7, OnUpdateProbeCommand) KX_UPDATE(cmd::kPointKey8, OnUpdateProbeCommand)
        KX_UPDATE(cmd::kPointKey9, OnUpdateProbeCommand) KX_UPDATE(cmd::kToggleInchMetric, OnUpdateProbeCommand)
        KX_UPDATE(cmd::kToggleCartesianPolar, OnUpdateProbeCommand)
        KX_UPDATE(cmd::kResultsScreenMode, OnUpdateProbeCommand)
        KX_UPDATE(cmd::kToggleDmsDecimal, OnUpdateProbeCommand) KX_UPDATE(cmd::kInsertComment, OnUpdateProbeCommand)
        KX_UPDATE(cmd::kInsertActiveComment, OnUpdateProbeCommand)
        KX_UPDATE(cmd::kInsertUserPrompt, OnUpdateProbeCommand) KX_UPDATE(cmd::kManualStepEntry, OnUpdateProbeCommand)
        KX_UPDATE(cmd::kProbeRuleOnly, OnUpdateProbeCommand)
        // Commands of a machine that drives its axes.
        KX_UPDATE(cmd::kPauseContinue, OnUpdateDccCommand) KX_UPDATE(cmd::kAutoQualificationSetup, OnUpdateDccCommand)
        KX_UPDATE(cmd::kContourAutoScan, OnUpdateDccCommand) KX_UPDATE(cmd::kRadialContourScan, OnUpdateDccCommand)
        KX_UPDATE(cmd::kFourPointBoundaryScan, OnUpdateDccCommand)
        KX_UPDATE(cmd::kTwoPointLinearScan, OnUpdateDccCommand) KX_UPDATE(cmd::kAutoRadiusScan, OnUpdateDccCommand)
        KX_UPDATE(cmd::kAutoCircleEditor, OnUpdateDccCommand) KX_UPDATE(cmd::kAutoLine, OnUpdateDccCommand)
        KX_UPDATE(cmd::kAutoThread, OnUpdateDccCommand)
        KX_UPDATE(cmd::kEngageAllBrakes, OnUpdateDccCommand) KX_UPDATE(cmd::kDisengageAllBrakes, OnUpdateDccCommand)
        KX_UPDATE(cmd::kHomeSystem, OnUpdateDccCommand) KX_UPDATE(cmd::kDccSettings, OnUpdateDccCommand)
        // Program edits.
        KX_UPDATE(cmd::kRecallFeature, OnUpdateFeatureEdit) KX_UPDATE(cmd::kToggleDeleteFeature, OnUpdateFeatureEdit)
        KX_UPDATE(cmd::kDeleteFeaturesAfter, OnUpdateFeatureEdit) KX_UPDATE(cmd::kInsertFeatures, OnUpdateFeatureEdit)
        KX_UPDATE(cmd::kMoveFeature, OnUpdateFeatureEdit)
        // Check marks.
        KX_UPDATE(cmd::kSingleStep, OnUpdateToggleCheck) KX_UPDATE(cmd::kRenderWireframe, OnUpdateToggleCheck)
        KX_UPDATE(cmd::kRenderSolid, OnUpdateToggleCheck) KX_UPDATE(cmd::kRenderTranslucent, OnUpdateToggleCheck)
        KX_UPDATE(cmd::kOotWhiskersOnly, OnUpdateToggleCheck) KX_UPDATE(cmd::kHideCadModel, OnUpdateToggleCheck)
        KX_UPDATE(cmd::kBrakeX, OnUpdateToggleCheck) KX_UPDATE(cmd::kBrakeY, OnUpdateToggleCheck)
        KX_UPDATE(cmd::kBrakeZ, OnUpdateToggleCheck) KX_UPDATE(cmd::kShowHits, OnUpdateToggleCheck)
        KX_UPDATE(cmd::kToggleBeep, OnUpdateToggleCheck) KX_UPDATE(cmd::kOnScreenDro, OnUpdateToggleCheck)
        // The laser scanner, re-qualification, tool bars.
        KX_UPDATE(cmd::kCollectScanLine, OnUpdateLaserCommand) KX_UPDATE(cmd::kSetExposure, OnUpdateLaserCommand)
        KX_UPDATE(cmd::kZeroScanner, OnUpdateLaserCommand) KX_UPDATE(cmd::kLaserRasterScan, OnUpdateLaserCommand)
        KX_UPDATE(cmd::kLaserConfiguration, OnUpdateLaserCommand)
        KX_UPDATE(cmd::kReQualPositionZone, OnUpdateReQualify) KX_UPDATE(cmd::kReQualDiameterZone, OnUpdateReQualify)
        KX_UPDATE(cmd::kReQualify, OnUpdateReQualify) KX_UPDATE(cmd::kToolBarPcs, OnUpdateControlBarMenu)
        KX_UPDATE(cmd::kToolBarMeasure, OnUpdateControlBarMenu)
        KX_UPDATE(cmd::kToolBarConstruct, OnUpdateControlBarMenu) KX_UPDATE(cmd::kToolBarRun, OnUpdateControlBarMenu)
        KX_UPDATE(cmd::kToolBarEdit, OnUpdateControlBarMenu) KX_UPDATE(cmd::kToolBarUnused, OnUpdateControlBarMenu)
        KX_UPDATE(cmd::kToolBarGraphics, OnUpdateControlBarMenu)
        // Single commands.
        KX_UPDATE(cmd::kProbeHead, OnUpdateStylusRack) KX_UPDATE(cmd::kRackBayStatus, OnUpdateRackBayStatus)
        KX_UPDATE(cmd::kVordelFormTolerance, OnUpdateVordelFormTolerance) KX_UPDATE(cmd::kAmbrit, OnUpdateAmbrit)
        KX_UPDATE(cmd::kCindral, OnUpdateCindral) KX_UPDATE(cmd::kAutoDirection, OnUpdateAutoDirection)
        KX_UPDATE(cmd::kAutoIpGeneration, OnUpdateAutoIpGeneration)
        KX_UPDATE(cmd::kRealTimeSpcSetup, OnUpdateRealTimeSpcSetup)
        KX_UPDATE(cmd::kRealTimeSpcStart, OnUpdateRealTimeSpcSetup)
        AFX_MSGMAP_ENTRY{}};
    // The empty entry that closes the table is needed because KX_UPDATE and the ON_ macros bring
    // their own separators. The span stops one short of it, so the search never sees it.
    static const AFX_MSGMAP kMap = {&CFrameWnd::GetThisMessageMap,
                                    std::span<const AFX_MSGMAP_ENTRY>(kEntries, std::size(kEntries) - 1)};
    return &kMap;
}

#undef KX_UPDATE

// Looks first in the message maps, then in the command areas. The first area that owns the id
// settles the answer and later areas are not asked. If the measure area owns an id but reports it
// disabled, the result is false; any other owner gives true whatever it reports, because its
// enabled state is not this method's question.
bool CMainFrame::HasCommandHandler(UINT id) const
{
    // Only CN_COMMAND entries are sought. Matching update entries as well would make every id
    // listed with KX_UPDATE count as handled, and nothing would be greyed for want of a handler.
    if (FindMessageEntry(WM_COMMAND, CN_COMMAND, id))
        return true;
    // Each area handles the ids it owns; the measure commands also say whether they can
    // carry the command out now (the scan set-ups without their area stay greyed).
    bool enabled = false;
    for (const ICommandArea* area : m_commandAreas)
        if (area->OnUpdateCommand(id, enabled))
            return area != &m_measure || enabled;
    return false;
}

// Common end of most update rules: the item is enabled only if the rule holds and something
// handles the id. A rule that calls ui->Enable directly bypasses the handler test, so new rules
// should normally end here.
void CMainFrame::EnableHandled(CCmdUI* ui, bool rule) const
{
    ui->Enable(rule && HasCommandHandler(ui->m_nID));
}

// The run state is read from the engine's context at each call rather than cached. m_run is used
// without a test, so it must be set before the first update pass.
void CMainFrame::OnUpdateNotRunning(CCmdUI* ui)
{
    EnableHandled(ui, !m_run->engine.Context().IsRunning());
}

// The measure area decides per id, so one method serves point keys, unit toggles and comments
// although their conditions may differ.
void CMainFrame::OnUpdateProbeCommand(CCmdUI* ui)
{
    EnableHandled(ui, m_measure.CanRunProbeCommand(ui->m_nID));
}

// On a machine that does not drive its axes the rule stays false for every id. Otherwise
// kPauseContinue is the reverse of the rest: during a run it is available and kHomeSystem is not,
// and with no run it is the other way round.
void CMainFrame::OnUpdateDccCommand(CCmdUI* ui)
{
    bool rule = false;
    if (m_machine->Motion().IsDccMachine()) {
        const bool running = m_run->engine.Context().IsRunning();
        rule = ui->m_nID == cmd::kPauseContinue ? running : !running;
    }
    EnableHandled(ui, rule);
}

// All three conditions must hold: a feature list to edit, no run in progress that works on the
// program, and no edit lock.
void CMainFrame::OnUpdateFeatureEdit(CCmdUI* ui)
{
    EnableHandled(ui, HasFeatureList(*this) && !m_run->engine.Context().IsRunning() && !EditLocked());
}

// Sets the check mark and the enabled state separately. The mark comes from whichever object holds
// the state, so a command that changes it need not update the menu; the next pass reads the new
// value.
void CMainFrame::OnUpdateToggleCheck(CCmdUI* ui)
{
    bool checked = false;
    bool enabled = HasCommandHandler(ui->m_nID);
    switch (ui->m_nID) {
    case cmd::kToggleBeep: checked = g_globalData.Motion().BeeperOn(); break;
    case cmd::kShowHits: checked = g_globalData.Display().HitsShown(); break;
    case cmd::kOnScreenDro: checked = g_droOn; break;
    case cmd::kBrakeX: checked = m_machineCommands.m_brakeX; break;
    case cmd::kBrakeY: checked = m_machineCommands.m_brakeY; break;
    case cmd::kBrakeZ: checked = m_machineCommands.m_brakeZ; break;
    case cmd::kSingleStep: checked = m_machineCommands.m_singleStepMode; break;
    // The first feature of the program stands for the whole list. With no program, an empty list,
    // a head that is no ent_tp or one without attributes, the item is unchecked. The emptiness
    // test must come before GetHead.
    case cmd::kOotWhiskersOnly: {
        const auto* first = HasFeatureList(*this) && !m_store.Program()->m_featureList->IsEmpty()
                                ? dynamic_cast<const ent_tp*>(m_store.Program()->m_featureList->GetHead())
                                : nullptr;
        checked = first && first->m_attributes &&
                  first->m_attributes->GetScalar(attr::kShowOutOfTolerance) > 0.0;
        break;
    }
    default: // the rendering modes and the CAD model belong to the graphics
        // m_parts can be null, and the item then shows unchecked. A new toggle whose state lives
        // outside the graphics needs its own case above, or its mark is asked of the graphics
        // manager.
        checked = m_parts && m_parts->graphics.manager.IsCommandChecked(ui->m_nID);
        break;
    }
    // Brakes and single step also need a machine that drives its axes. This narrows the handler
    // test made at the top and never enables an item that test turned down.
    if (ui->m_nID == cmd::kBrakeX || ui->m_nID == cmd::kBrakeY || ui->m_nID == cmd::kBrakeZ ||
        ui->m_nID == cmd::kSingleStep)
        enabled = enabled && m_machine->Motion().IsDccMachine();
    // The mark is set even when the item is greyed, so the user still sees the current state of a
    // command that cannot be used now.
    ui->SetCheck(checked ? 1 : 0);
    ui->Enable(enabled);
}

// Follows the tip type currently selected in the stylus database, so switching to another stylus
// changes these items at the next pass.
void CMainFrame::OnUpdateLaserCommand(CCmdUI* ui)
{
    EnableHandled(ui, g_stylusDb.GetCurrentTipType() == Stylus_tp::kLaser);
}

void CMainFrame::OnUpdateReQualify(CCmdUI* ui)
{
    EnableHandled(ui, m_measure.CanReQualify());
}

// The command id is also the id of the bar. The presence of the bar decides here instead of
// EnableHandled, since all these ids share OnToggleToolBar and always have a handler. Without a
// window or without that bar, the item is unchecked and greyed.
void CMainFrame::OnUpdateControlBarMenu(CCmdUI* ui)
{
    CControlBar* bar = m_hWnd ? GetControlBar(ui->m_nID) : nullptr;
    ui->SetCheck(bar && bar->IsWindowVisible() ? 1 : 0);
    ui->Enable(bar != nullptr);
}

void CMainFrame::OnUpdateStylusRack(CCmdUI* ui)
{
    EnableHandled(ui, g_optionFlags.IsBitSet(optionbit::kIndexingHead));
}

// Either of the two rack bits is enough; the command is greyed only when both are clear.
void CMainFrame::OnUpdateRackBayStatus(CCmdUI* ui)
{
    EnableHandled(ui, g_optionFlags.IsBitSet(optionbit::kFirstRackType) ||
                          g_optionFlags.IsBitSet(optionbit::kSecondRackType));
}

// The rule depends on one feature, the one the tolerance would apply to, so it has to be found
// before the command can be judged.
void CMainFrame::OnUpdateVordelFormTolerance(CCmdUI* ui)
{
    // HasFeatureList has to pass before the lookup below, which dereferences Program(). Leaving
    // early also spares the search during a run or under the edit lock.
    if (!HasFeatureList(*this) || m_run->engine.Context().IsRunning() || EditLocked()) {
        ui->Enable(FALSE);
        return;
    }
    // During an insertion the feature that counts is the one the insertion follows, not the one
    // found by GetNthFeature(-1, false). Either search may give null, which the next statement
    // tests first.
    const ent_tp* feature = m_store.IsInserting() ? m_store.Program()->FindByNumber(m_store.InsertAfterNumber())
                                                     : m_store.GetNthFeature(-1, false);
    // The feature must have been stored under the part coordinate system number that is current
    // now, and be of a kind that takes a form tolerance. A feature with number 2 while 3 is
    // current leaves the item greyed.
    EnableHandled(ui, feature && feature->m_pcsNumber == Pcs().Current() && TakesFormTolerance(*feature));
}

// m_ambrit may be null; the item is then greyed, in line with OnAmbrit, which does nothing in that
// case.
void CMainFrame::OnUpdateAmbrit(CCmdUI* ui)
{
    EnableHandled(ui, m_ambrit && m_ambrit->IsReady());
}

// The reverse of the OnUpdateDccCommand condition: this command is offered only on a machine that
// does not drive its axes, whether or not a run is active.
void CMainFrame::OnUpdateCindral(CCmdUI* ui)
{
    EnableHandled(ui, !m_machine->Motion().IsDccMachine());
}

// Enabled state and mark have different sources: the machine commands say whether the toggle is
// possible, the option bit says whether it is on. A greyed item can therefore still be checked.
void CMainFrame::OnUpdateAutoDirection(CCmdUI* ui)
{
    EnableHandled(ui, m_machineCommands.CanToggleAutoDirection());
    ui->SetCheck(g_optionFlags.IsBitSet(optionbit::kAutoDirection) ? 1 : 0);
}

void CMainFrame::OnUpdateAutoIpGeneration(CCmdUI* ui)
{
    EnableHandled(ui, g_optionFlags.IsBitSet(optionbit::kIpGeneration));
}

// With a constant rule, only the presence of a handler decides; a run or the edit lock does not
// grey these two items.
void CMainFrame::OnUpdateRealTimeSpcSetup(CCmdUI* ui)
{
    EnableHandled(ui, true);
}

// The base class goes first and handles the popup itself; the loop then treats only entries that
// open a submenu. Those have no command id of their own, so their state is borrowed from the first
// item inside.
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
        // A submenu that begins with a separator or with a further submenu gives no command to ask
        // about, so its entry keeps the state it has.
        if (first == 0 || first == kMenuItemMissing)
            continue;
        CQueryCmdUI query;
        query.m_nID = first;
        // Both parts are needed: a rule was found and it called Enable. A rule that only sets a
        // check mark leaves m_bEnableChanged unset, and the default value of query.enabled must
        // not pass for an answer.
        const bool answered = OnCmdMsg(first, CN_UPDATE_COMMAND_UI, &query, nullptr) && query.m_bEnableChanged;
        // Without an answer the presence of a handler decides, except that ids from 0xF000 up
        // count as enabled. For example, 0xF000 is enabled at once, while 0xEFFF goes through
        // HasCommandHandler.
        const bool enabled = answered ? query.enabled : (first >= 0xF000 || HasCommandHandler(first));
        // Addressed by position, because the entry of a submenu has no command id to find it by.
        popup->EnableMenuItem(static_cast<UINT>(i), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    }
}

// Returns TRUE even when there is no bar to toggle, which tells ON_COMMAND_EX that the command is
// dealt with and stops further routing.
BOOL CMainFrame::OnToggleToolBar(UINT id)
{
    if (CControlBar* bar = m_hWnd ? GetControlBar(id) : nullptr) {
        // Visibility is read from the bar itself, the same source OnUpdateControlBarMenu uses for
        // the check mark. The layout follows the change, so that it works with the new set of
        // visible bars.
        ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
        LayoutChildren();
    }
    return TRUE;
}

// The toggle comes first, so the measure bar's images are refreshed after the state has changed.
// Without a window there are no images to refresh, but the toggle still takes place.
void CMainFrame::OnAutoDirectionCommand()
{
    m_machineCommands.OnAutoDirection();
    if (m_hWnd)
        UpdateToolBarImages(cmd::kToolBarMeasure);
}

// Passes on the program name without its extension. Only the text from the last dot on is cut, so
// "part.a.prg" becomes "part.a" and a name without a dot stays whole.
void CMainFrame::OnAmbrit()
{
    if (!m_ambrit)
        return;
    // With an empty title path the file name is not asked for, and an empty program name is set,
    // which replaces the one from an earlier call.
    const std::string name = m_files->m_titlePath.empty() ? std::string() : m_files->GetProgramFileName();
    const size_t dot = name.rfind('.');
    m_ambrit->SetProgramName(dot == std::string::npos ? name : name.substr(0, dot));
}
