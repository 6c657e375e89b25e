/*
 * Builds the main window's bars, child windows and machine controls inside CMainFrameParts and
 * puts pointers to many of them on the frame, where the command handlers find them. Later steps
 * lean on earlier ones: the graphics host is given the status bar, the simulator is tracked by the
 * graphic window, and the areas use the laser that the machine step may have equipped. The
 * callbacks set here capture the frame and its parts by reference, so both must live as long as
 * anything can still call back. Events flow through these callbacks from the controller, rack and
 * results list to the run engine and the other areas.
 */
#include "shell/mainframe_creation.h"

#include "devices/simulated_laser.h"
#include "devices/simulated_machine.h"
#include "machine/laser/laser_commands.h"
#include "machine/machine_link.h"
#include "machine/motion_service.h"
#include "machine/probing/stylus_prompt.h"
#include "machine/rack/scr200_moves.h"
#include "model/command_ids.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "platform/profile.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/accelerator.h"
#include "results/results_view.h"
#include "shell/external_program_commands.h"
#include "shell/mainframe.h"
#include "shell/mainframe_parts.h"
#include "shell/probes_link.h"
#include "shell/program_files.h"
#include "shell/runtime_settings.h"
#include "shell/simulated_probe_hardware.h"
#include "controls/window_placement.h"

#include <algorithm>

namespace {

constexpr const char* kCreationSettings = "SYSTEM SETTINGS";
constexpr UINT kDeviceClockId = 0xFFF0;
// Goes only into the trace text when no controller can be made. No window is created with it here,
// so its equality with kStatusWinId causes no clash.
constexpr UINT kControllerChildId = 6;
constexpr UINT kStatusWinId = 6;

// The order fixes the pane indexes used below: the separator is pane 0, 236 is pane 1 and 737 is
// pane 2. Inserting an entry before these shifts the indexes that SetPaneInfo and SetPaneText must
// use.
const UINT kIndicators[] = {ID_SEPARATOR, 236, 737, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// The run engine: its messages, its replayers, the controller's path codes, the DCC
// error's resume, the positions and taught points it follows.
void ConnectRunEngine(CMainFrame& frame, CMainFrameParts& parts)
{
    frame.m_run->Create(&frame);
    RegisterRunReplayers(frame, parts, frame.m_run->engine.Replayers());
    frame.m_run->host.m_statistics = &parts.statistics.output;
    frame.AddCommandArea(frame.m_run->engine);
    // The init-capture binds to the engine object itself and not to m_run, so replacing m_run
    // later would leave this callback, and the others below that are made the same way, with a
    // dangling reference.
    parts.sink.m_pathCodeHandler = [&engine = frame.m_run->engine](int code) { engine.OnPathCode(code); };
    frame.m_machine->Rack().m_abortRun = [&engine = frame.m_run->engine] { engine.AbortRun(); };
    // The stage choice counts only when the prompt is answered with OK. Any other answer becomes
    // kCancel, whatever the stage flag holds by then.
    frame.m_machine->Rack().m_askNewTipWithStage = [&text = parts.dialogs.programText.commands](const std::string& prompt) {
        bool stage = false;
        if (text.AskWithStage(prompt, stage) != IDOK)
            return CScr200Moves::NewTipAnswer::kCancel;
        return stage ? CScr200Moves::NewTipAnswer::kStage : CScr200Moves::NewTipAnswer::kOk;
    };
    frame.m_machine->SetResumeRunPath([&engine = frame.m_run->engine](int feature, int step) {
        engine.ResumePathAt(feature, step);
    });
    // One listener serves two followers: the engine hears each position first, then the motion
    // points. Both get the same four values.
    frame.m_machine->SetPositionListener([&engine = frame.m_run->engine, &motionPoints = parts.editing.motionPoints](
                                             double x, double y, double z, double r) {
        engine.OnPosition(x, y, z, r);
        motionPoints.OnPosition(x, y, z, r);
    });
    frame.m_machine->SetTeachPoint([&motionPoints = parts.editing.motionPoints](double x, double y, double z, double r,
                                                                               short code) {
        return motionPoints.TeachPoint(x, y, z, r, code);
    });
    frame.m_resultsView->m_onPcsOneInRun = [&engine = frame.m_run->engine] { engine.OnPcsOneEstablished(); };
}

// What the results list asks of the areas: profiles, circle paths, comments and the CAD
// model's replay.
void ConnectResultsView(CMainFrame& frame, CMainFrameParts& parts)
{
    ResultsView& results = *frame.m_resultsView;
    // Only the circular profile command is told apart, and it needs just the feature's number.
    // Every other command opens the general profile on the whole record, and the result of that is
    // dropped.
    results.m_openProfile = [&profiles = parts.profiles.commands](ent_tp& record, unsigned command) {
        if (command == cmd::kCircularProfile)
            profiles.ShowCircularProfile(record.m_featureNumber);
        else
            (void)profiles.OpenProfile(record);
    };
    results.m_editCirclePath = [&paths = parts.paths](ent_tp& circle) {
        return paths.EditCircleMeasurement(circle);
    };
    results.m_editComment = [&text = parts.dialogs.programText.commands](std::string& comment, unsigned prompt) {
        return text.EditText(comment, prompt);
    };
    results.m_cadReplay.readCadModel = [&cad = parts.cad.commands](ent_tp& step) {
        return cad.ReplayImportStep(step);
    };
    results.m_cadReplay.transformCadModel = [&cad = parts.cad.commands](int subId) {
        (void)cad.OnTransformCadModel(static_cast<unsigned>(subId), false);
    };
    results.m_cadReplay.replayCadAlignment = [&cad = parts.cad.commands](ent_tp& record) {
        cad.ReplayCadAlignment(record);
    };
}

} // namespace

bool CreateFrameStatusBar(CMainFrame& frame, CMainFrameParts& parts)
{
    // The indicators are set only once the bar's window exists, because || stops at the first
    // failure. Either failure is traced with the same message.
    if (!parts.statusBar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM)
        || !parts.statusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)))) {
        DebugTrace("Failed to create status bar\n");
        return false;
    }
    parts.statusBar.SetPaneInfo(1, 51, SBPS_POPOUT, 150);
    parts.statusBar.SetPaneInfo(2, 737, SBPS_POPOUT, 175);
    // The pane's string is a count pattern: show it filled in until the first pick.
    parts.statusBar.SetPaneText(2, Format(LoadString(737).c_str(), 0));
    return true;
}

void CreateFrameChildWindows(CMainFrame& frame, CMainFrameParts& parts)
{
    // The windows start with empty rectangles, so they have no usable size until LayoutChildren
    // has run.
    parts.statusWin.Create(nullptr, "Status Window", WS_CHILD | WS_VISIBLE, CRect(), &frame, kStatusWinId);
    parts.statusWin.SetFrame(&frame);
    frame.m_statusWin = &parts.statusWin;
    parts.resultList.Create(&frame, CRect());
    frame.m_resultsView->AttachResultList(&parts.resultList);
    frame.AddCommandArea(*frame.m_resultsView);
    frame.AddCommandArea(frame.m_externalPrograms);
    parts.resultList.CreateFonts();
    parts.resultsWidth = StoredResultsWidth();
    // The dragged width is raised to at least 1 before the layout limits it, so a drag to -20 is
    // asked for as 1. The width the layout grants is stored, not the one dragged to, and must be
    // stored before LayoutChildren so that the new layout can use it.
    parts.resultsBorder.Create(&frame, [&frame, &parts](int listWidth) {
        // A drag past the limits stops at them.
        CRect area;
        frame.GetClientRect(&area);
        parts.resultsWidth = ComputeResultsPaneLayout(area.Width(), std::max(1, listWidth), false, false).listWidth;
        frame.LayoutChildren();
    });
    parts.graphicWin.Create(nullptr, "Graphic Window", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(), &frame,
                            CGraphicWin::kId);
    frame.m_graphicWin = &parts.graphicWin;
    parts.graphics.host.SetStatusBar(&parts.statusBar);
    parts.graphicWin.SetGraphics(&parts.graphics.manager);
    frame.AddCommandArea(parts.graphics.manager);
}

// The clock comes first because the controller and the head are both created on it. A failure of
// the clock or the controller returns before any pointer is published, so m_jostrel keeps its
// former value, and the command handlers test it for null.
bool CreateMachineControls(CMainFrame& frame, CMainFrameParts& parts)
{
    // The controls run on the device clock, a hidden child of the frame.
    if (!parts.clock.Create(&frame, kDeviceClockId))
        return false;
    parts.displayStrip = GetProfileFlag(kCreationSettings, "Display Strip", 0) != 0;
    // 99 is the value used when the profile names no interface. OnAboutInterfaceController reads
    // the same key with the same default, so the two must be changed together.
    const int interfaceValue = GetProfileInt(kCreationSettings, "Interface", 99);
    if (!parts.controller.Create(interfaceValue, parts.clock, &parts.sink)) {
        DebugTrace(Format("no controller for interface %d (child %u)\n", interfaceValue, kControllerChildId));
        return false;
    }
    // The controller is reachable both through the frame and through the global g_jostrel. The two
    // must name the same object, as must m_pivorel and g_pivorel below.
    frame.m_jostrel = &parts.controller;
    parts.controller.ResetController();
    g_jostrel = frame.m_jostrel;
    parts.head.Create(parts.clock);
    frame.m_pivorel = &parts.head;
    g_pivorel = frame.m_pivorel;
    parts.arrowCursor = LoadStandardCursor(IDC_ARROW);
    parts.waitCursor = LoadStandardCursor(IDC_WAIT);

    // The settings are loaded before the simulator is brought into step below, since its
    // stylus-change rack appears only when the options enable one.
    frame.m_runtimeSettings->LoadDccSettings();
    frame.m_runtimeSettings->LoadCompSettings();
    frame.m_runtimeSettings->LoadProbeRackSettings();
    frame.m_runtimeSettings->LoadSystemSettings();
    // The simulator's stylus turns with the simulated head; a stylus-change rack enabled in
    // the options stands in its volume.
    SyncSimulatedProbeHardware(parts.controller, parts.head);
    // The graphic window shows the simulator's part and probe; the simulator carries a laser
    // line scanner of its own.
    if (auto* simulator = dynamic_cast<CSimulatedMachine*>(parts.controller.GetControl())) {
        // Reached only when the controller's control really is the simulator; the cast gives null
        // for any other kind. The scanner is handed over here, before CreateFrameAreas initialises
        // the scanner of the same laser object.
        parts.graphicWin.TrackMachine(simulator);
        parts.paths.Laser().SetScanner(std::make_unique<CSimulatedLaser>(*simulator));
    }

    // The tracking control is created and published in every case, so m_ambrit is set even when
    // tracking is off. Only a nonzero QX entry in the profile activates it.
    parts.tracking.Create();
    frame.m_ambrit = &parts.tracking;
    if (GetProfileFlag(kCreationSettings, "QX", 0))
        parts.tracking.Activate();
    return true;
}

// Nothing moves when the head's angles cannot be read. Otherwise a head at a = 30 goes to 37.5 and
// back to 30, while b is kept. The first reading is used for both moves, so the return aims at the
// starting angle and not at a new reading.
void IndexHeadOnce(IMotionService& motion)
{
    double a = 0.0;
    double b = 0.0;
    if (motion.GetHeadAngles(a, b)) {
        motion.MoveHeadTo(a + 7.5, b);
        motion.MoveHeadTo(a, b);
    }
}

bool CreateFrameControlBars(CMainFrame& frame, CMainFrameParts& parts)
{
    // The read-out is published on the frame only after its window and its controls exist, so a
    // failed creation leaves m_fullDro as it was.
    if (!parts.fullDro.Create(&frame, CFullDro::kTemplate,
                              WS_VISIBLE | CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT | CBRS_TOOLTIPS | CBRS_FLYBY
                                  | CBRS_SIZE_DYNAMIC,
                              CFullDro::kTemplate)) {
        DebugTrace("Failed to create palettebar FullDROBox\n");
        return false;
    }
    parts.fullDro.InitControls();
    frame.m_fullDro = &parts.fullDro;

    parts.motorStatus.SetFrame(&frame);
    if (!parts.motorStatus.Create(&frame, CMotorStatus::kTemplate,
                                  WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                                  CMotorStatus::kTemplate)) {
        DebugTrace("Failed to create palettebar Motor controls\n");
        return false;
    }
    parts.motorStatus.InitButtons();
    parts.motorStatus.Refresh();

    // The bar is held by reference, so the loop below works on the toolbars in the parts and not
    // on copies. The id serves twice, as the bar's window id and as the toolbar resource to load,
    // so the two must stay equal.
    struct Bar { CToolBar& bar; UINT id; bool visible; const char* failure; const char* title; };
    const Bar bars[] = {
        {parts.graphicBar, 879, true, "Failed to create palettebar Cad ToolBar\n", "Graphic Controls"},
        {parts.pcsBar, 308, true, "Failed to create palettebar PCSToolBar\n", "PCS Controls"},
        {parts.featureBar, 310, true, "Failed to create palettebar Trelmar\n", "Features"},
        {parts.constructionBar, 312, false, "Failed to create palettebar ConstructToolBar\n", "Constructions"},
        {parts.runBar, 314, false, "Failed to create palettebar AutoRunToolBar\n", "AutoRun Tools"},
        {parts.editBar, 316, false, "Failed to create palettebar EditToolBar\n", "Edit Tools"},
    };
    for (const Bar& b : bars) {
        DWORD style = WS_CHILD | CBRS_TOP | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
        // A bar that starts hidden is still created, docked and known to the frame, so its saved
        // state can be restored below.
        style |= b.visible ? WS_VISIBLE : CBRS_HIDE_INPLACE;
        if (b.id == cmd::kToolBarMeasure)
            style |= CBRS_FLOAT_MULTI;
        if (!b.bar.CreateEx(&frame, 0, style, CRect(), b.id) || !b.bar.LoadToolBar(b.id)) {
            DebugTrace(b.failure);
            return false;
        }
        b.bar.SetWindowText(b.title);
        b.bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT);
    }
    parts.fullDro.EnableDocking(CBRS_ALIGN_RIGHT);
    parts.motorStatus.EnableDocking(CBRS_ALIGN_TOP);
    // MFC makes the frame's dock bars in this call, and a bar can dock only at a side that both it
    // and the frame allow. It must therefore come before the first DockControlBar.
    frame.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT | CBRS_FLOAT_MULTI);
    frame.DockControlBar(&parts.graphicBar, AFX_IDW_DOCKBAR_RIGHT);
    frame.DockControlBar(&parts.pcsBar, AFX_IDW_DOCKBAR_TOP);
    // The PCS bar is docked first because the feature bar is placed relative to it.
    frame.DockControlBarLeftOf(&parts.featureBar, &parts.pcsBar);
    frame.DockControlBar(&parts.constructionBar, AFX_IDW_DOCKBAR_TOP);
    frame.DockControlBar(&parts.runBar, AFX_IDW_DOCKBAR_TOP);
    frame.DockControlBar(&parts.editBar, AFX_IDW_DOCKBAR_TOP);

    // The saved state is applied after all bars exist and are docked, because MFC finds them by
    // their ids. With nothing saved, the docking above stands as the default.
    frame.LoadBarState(kFrameBarState);
    // This follows LoadBarState so that the option wins over the saved visibility: either the
    // large read-out or the graphic bar is hidden. The other one is not forced open and keeps the
    // visibility it was restored with.
    if (!g_optionFlags.IsBitSet(optionbit::kLargeReadout))
        frame.ShowControlBar(&parts.fullDro, FALSE, FALSE);
    else
        frame.ShowControlBar(&parts.graphicBar, FALSE, FALSE);
    // The motor controls need both the ribbon setting and a DCC machine. This also overrides what
    // the saved state said about them.
    frame.ShowControlBar(&parts.motorStatus, frame.m_motionRibbon && frame.m_machine->Motion().IsDccMachine(), FALSE);

    CWindowPlacement placement;
    // Without a stored placement the window stays where it was created.
    if (ReadWindowPlacement(placement, "Settings", "WindowPos"))
        ApplyWindowPlacement(frame, placement);

    frame.UpdateToolBarImages(cmd::kToolBarMeasure);
    return true;
}

void CreateFrameAreas(CMainFrame& frame, CMainFrameParts& parts)
{
    parts.kernelContext = std::make_unique<IwContext>();
    // The hooks are installed early because the tolerance link below writes into them through
    // parts.computeHooks.
    parts.computeHooks = InstallProgramComputeHooks(frame);
    // The deleter is made here, where CProbesLink is a complete type, so code that destroys the
    // pointer elsewhere does not need the full definition.
    frame.m_probes = {new CProbesLink(frame), [](CProbesLink* probes) { delete probes; }};
    frame.m_probes->manager.LoadDatabase();
    frame.AddCommandArea(frame.m_probes->manager);
    frame.AddCommandArea(parts.options.options);
    frame.AddCommandArea(parts.tolerance.commands);
    frame.AddCommandArea(parts.tolerance.gdt);
    frame.AddCommandArea(parts.dialogs);
    frame.AddCommandArea(parts.construction.commands);
    frame.AddCommandArea(parts.pcs.commands);
    parts.graphics.host.m_pcs = &parts.pcs.commands;
    // Gives the computations a way to open the tolerance editor for a feature; the editor's answer
    // is passed back unchanged.
    parts.computeHooks->m_editTolerance = [&commands = parts.tolerance.commands](ent_tp* feature) {
        return commands.EditFeatureTolerance(feature);
    };
    frame.AddCommandArea(parts.report.commands);
    frame.AddCommandArea(parts.report.controls);
    // The call stands here because it also registers the run engine as a command area. Moving it
    // would change the engine's place in the routing order, between the report controls and the
    // CAD commands.
    ConnectRunEngine(frame, parts);
    frame.AddCommandArea(parts.cad.commands);
    frame.AddCommandArea(parts.editing.commands);
    frame.AddCommandArea(parts.library.commands);
    frame.m_files->m_afterOpen = [&library = parts.library.commands] { library.CheckLinkedBlocks(); };
    frame.AddCommandArea(parts.editing.recall);
    frame.AddCommandArea(parts.editing.selection);
    frame.AddCommandArea(parts.editing.motionPoints);
    frame.m_run->window.m_restartFromFeature = [&selection = parts.editing.selection] {
        selection.OnRestartRunFromFeature();
    };
    frame.AddCommandArea(parts.scan.commands);
    frame.AddCommandArea(parts.vectorPoints.commands);
    frame.AddCommandArea(parts.statistics.output);
    frame.AddCommandArea(parts.paths);
    // The probes host shares the one laser object owned by the paths part, with any simulated
    // scanner it was given. The result of initialising the scanner is dropped, so the creation
    // carries on when that fails.
    frame.m_probes->host.m_laser = &parts.paths.Laser();
    (void)parts.paths.Laser().InitialiseScanner();
    frame.AddCommandArea(parts.profiles.commands);
    ConnectResultsView(frame, parts);
    // Message 178's Yes opens the stylus manager.
    SetStylusManagerOpener([&frame](unsigned commandId) {
        // The link is tested at each call and not once at creation, so a request that comes while
        // there is no probes link does nothing.
        if (frame.m_probes)
            frame.m_probes->manager.OpenProbeManager(commandId);
    });
}

void SetStartupKeyToggles()
{
    SetKeyToggle(VK_NUMLOCK, true);
    SetKeyToggle(VK_CAPITAL, false);
    SetKeyToggle(VK_SCROLL, false);
    SetKeyToggle(VK_INSERT, false);
}
