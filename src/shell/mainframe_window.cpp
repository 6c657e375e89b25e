// The main frame's window: its command map, the ordered creation of its bars, child
// windows and controls, closing, the destruction side and the layout of the client area.
#include "shell/mainframe.h"

#include "devices/simulated_laser.h"
#include "devices/simulated_machine.h"
#include "machine/laser/laser_commands.h"
#include "machine/machine_link.h"
#include "machine/motion_service.h"
#include "machine/rack/scr200_moves.h"
#include "machine/probing/stylus_prompt.h"
#include "shell/simulated_probe_hardware.h"
#include "model/command_ids.h"
#include "model/comp_table.h"
#include "model/feature_lookup.h"
#include "model/feature_store.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/pmac_array.h"
#include "model/record_list.h"
#include "model/step_replayers.h"
#include "platform/profile.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/accelerator.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "results/results_view.h"
#include "shell/dro.h"
#include "shell/external_program_commands.h"
#include "shell/graphic_win.h"
#include "shell/kalvex_app.h"
#include "shell/mainframe_area_entries.h"
#include "shell/mainframe_bars.h"
#include "shell/mainframe_resources.h"
#include "shell/mainframe_parts.h"
#include "shell/probes_link.h"
#include "shell/program_files.h"
#include "shell/readouts.h"
#include "shell/runtime_settings.h"
#include "shell/screen_commands.h"
#include "shell/screen_saver.h"
#include "controls/window_placement.h"
#include "machine/hit_observer.h"

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";
constexpr const char* kBarState = "Default Menu Settings";
constexpr UINT kDeviceClockId = 0xFFF0;
constexpr UINT kControllerChildId = 6;
constexpr UINT kStatusWinId = 6;
constexpr UINT_PTR kLaserTimer = 5;

void DeleteParts(CMainFrameParts* parts)
{
    delete parts;
}

const UINT kIndicators[] = {ID_SEPARATOR, 236, 737, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

} // namespace

// The frame's map, written out rather than through BEGIN_MESSAGE_MAP: the header defines
// GetMessageMap inline (see there).
const AFX_MSGMAP* CMainFrame::GetThisMessageMap()
{
    using ThisClass = CMainFrame;
    static const AFX_MSGMAP_ENTRY kEntries[] = {
        ON_WM_CREATE()
        ON_WM_CLOSE()
        ON_WM_DESTROY()
        ON_WM_SIZE()
        ON_WM_TIMER()
        ON_WM_ERASEBKGND()
        ::afxmap::Entry(kRetireDroMessage, 0, 0, 0, [](CCmdTarget* t, CMsgCall&) {
            static_cast<CMainFrame*>(t)->m_readouts->FreeRetiredDro();
            return true;
        }),
        ::afxmap::Entry(kRelayoutMessage, 0, 0, 0, [](CCmdTarget* t, CMsgCall&) {
            auto* frame = static_cast<CMainFrame*>(t);
            frame->RecalcLayout();
            frame->LayoutChildren();
            frame->Invalidate(TRUE);
            return true;
        }),
        ON_COMMAND(cmd::kAppExit, OnClose)
        // The results list's selection; its commands are the results view's (an area).
        ::afxmap::Entry(WM_COMMAND, LBN_SELCHANGE, 7, 7, [](CCmdTarget* t, CMsgCall&) {
            auto* frame = static_cast<CMainFrame*>(t);
            frame->m_resultsView->OnResultListSelChange();
            if (frame->m_parts)
                frame->m_parts->graphics.manager.OnResultSelectionChanged();
            return true;
        }),
        // The File menu's rules; its commands are the program files' (an area).
        AreaUpdate<&CMainFrame::m_files, &ProgramFiles::OnUpdateFileSave>(cmd::kFileSave, cmd::kFileSave),
        AreaUpdate<&CMainFrame::m_files, &ProgramFiles::OnUpdateFileSave>(cmd::kFileSaveAs, cmd::kFileSaveAs),
        AreaUpdate<&CMainFrame::m_files, &ProgramFiles::OnUpdateFileSave>(cmd::kFilePrint, cmd::kFilePrint),
        AreaUpdate<&CMainFrame::m_files, &ProgramFiles::OnUpdateLoadLastProgram>(cmd::kLoadLastProgram, cmd::kLoadLastProgram),
        AreaUpdate<&CMainFrame::m_files, &ProgramFiles::OnUpdateRecentFile>(cmd::kRecentFileFirst, cmd::kRecentFileLast),
        ON_UPDATE_COMMAND_UI(cmd::kOnScreenDro, OnUpdateToggleOnScreenDro)
        AFX_MSGMAP_ENTRY{}};
    // Below these entries: the shell commands and the shared rules (mainframe_command_map.cpp).
    static const AFX_MSGMAP kMap = {&CMainFrame::GetCommandMap,
                                    std::span<const AFX_MSGMAP_ENTRY>(kEntries, std::size(kEntries) - 1)};
    return &kMap;
}

// The area objects' commands: each area says which ids are its own, whether each is
// enabled now, and carries them out. Ids with a rule of the frame's map keep that rule (it
// asks the areas whether the command can run now); ids an area shares only the update
// rule of go on to the map for their command.
static bool RouteAreaCommand(CMainFrame& frame, UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info,
                             BOOL& result)
{
    if (code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI)
        return false;
    bool enabled = false;
    // An update rule of the frame's map stays in force for an area's id; it asks
    // HasCommandHandler, which counts the areas.
    const bool mapRule = code == CN_UPDATE_COMMAND_UI && frame.FindMessageEntry(WM_COMMAND, CN_UPDATE_COMMAND_UI, id);
    for (ICommandArea* area : frame.CommandAreas()) {
        if (!area->OnUpdateCommand(id, enabled))
            continue;
        if (mapRule)
            return false;
        // An area that only shares the rule of an id lets a later area carry it out.
        if (code == CN_COMMAND && !info && enabled && !area->OnCommand(id))
            continue;
        result = TRUE;
        if (info)
            info->pTarget = &frame;
        else if (code == CN_UPDATE_COMMAND_UI) {
            auto* ui = static_cast<CCmdUI*>(extra);
            ui->Enable(enabled);
            if (std::string text; area->GetCommandText(id, text))
                ui->SetText(text);
        }
        return true;
    }
    return false;
}

BOOL CMainFrame::CreateMainWindow()
{
    s_messageMap = &CMainFrame::GetThisMessageMap;
    s_commandRouter = &RouteAreaCommand;
    s_barContextMenu = [](CMainFrame& frame, const MSG* msg) { frame.m_screen->ShowBarContextMenu(msg); };
    RegisterMainFrameResources();
    RegisterMainFrameBars();
    return LoadFrame(FrameResource::kMainMenu, WS_OVERLAPPEDWINDOW);
}

int CMainFrame::OnCreate(LPCREATESTRUCT)
{
    RegisterMainFrameResources();
    RegisterMainFrameBars();
    m_parts = std::unique_ptr<CMainFrameParts, void (*)(CMainFrameParts*)>(new CMainFrameParts(*this), &DeleteParts);
    CMainFrameParts& parts = *m_parts;

    // The status bar: the message pane, the stylus and selection panes, the key indicators.
    if (!parts.statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM)
        || !parts.statusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)))) {
        DebugTrace("Failed to create status bar\n");
        return -1;
    }
    parts.statusBar.SetPaneInfo(1, 51, SBPS_POPOUT, 150);
    parts.statusBar.SetPaneInfo(2, 737, SBPS_POPOUT, 175);
    // The pane's string is a count pattern: show it filled in until the first pick.
    parts.statusBar.SetPaneText(2, Format(LoadString(737).c_str(), 0));

    // Child windows; the layout places them.
    parts.statusWin.Create(nullptr, "Status Window", WS_CHILD | WS_VISIBLE, CRect(), this, kStatusWinId);
    parts.statusWin.SetFrame(this);
    m_statusWin = &parts.statusWin;
    parts.resultList.Create(this, CRect());
    m_resultsView->AttachResultList(&parts.resultList);
    AddCommandArea(*m_resultsView);
    AddCommandArea(m_externalPrograms);
    parts.resultList.CreateFonts();
    parts.resultsWidth = StoredResultsWidth();
    parts.resultsBorder.Create(this, [this](int listWidth) {
        // A drag past the limits stops at them.
        CRect area;
        GetClientRect(&area);
        m_parts->resultsWidth = ComputeResultsPaneLayout(area.Width(), std::max(1, listWidth), false, false).listWidth;
        LayoutChildren();
    });
    parts.graphicWin.Create(nullptr, "Graphic Window", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(), this,
                            CGraphicWin::kId);
    m_graphicWin = &parts.graphicWin;
    parts.graphics.host.SetStatusBar(&parts.statusBar);
    parts.graphicWin.SetGraphics(&parts.graphics.manager);
    AddCommandArea(parts.graphics.manager);

    // The controls run on the device clock, a hidden child of the frame.
    if (!parts.clock.Create(this, kDeviceClockId))
        return -1;
    parts.displayStrip = GetProfileFlag(kSystem, "Display Strip", 0) != 0;
    const int interfaceValue = GetProfileInt(kSystem, "Interface", 99);
    if (!parts.controller.Create(interfaceValue, parts.clock, &parts.sink)) {
        DebugTrace(Format("no controller for interface %d (child %u)\n", interfaceValue, kControllerChildId));
        return -1;
    }
    m_jostrel = &parts.controller;
    parts.controller.ResetController();
    g_jostrel = m_jostrel;
    parts.head.Create(parts.clock);
    m_pivorel = &parts.head;
    g_pivorel = m_pivorel;
    parts.arrowCursor = LoadStandardCursor(IDC_ARROW);
    parts.waitCursor = LoadStandardCursor(IDC_WAIT);

    m_runtimeSettings->LoadDccSettings();
    m_runtimeSettings->LoadCompSettings();
    m_runtimeSettings->LoadProbeRackSettings();
    m_runtimeSettings->LoadSystemSettings();
    // The simulator's stylus turns with the simulated head; a stylus-change rack enabled in
    // the options stands in its volume.
    SyncSimulatedProbeHardware(parts.controller, parts.head);
    // The graphic window shows the simulator's part and probe; the simulator carries a laser
    // line scanner of its own.
    if (auto* simulator = dynamic_cast<CSimulatedMachine*>(parts.controller.GetControl())) {
        parts.graphicWin.TrackMachine(simulator);
        parts.paths.Laser().SetScanner(std::make_unique<CSimulatedLaser>(*simulator));
    }

    parts.tracking.Create();
    m_ambrit = &parts.tracking;
    if (GetProfileFlag(kSystem, "QX", 0))
        parts.tracking.Activate();

    // The head indexes once forth and back, so that it reports where it stands.
    IMotionService& motion = m_machine->Motion();
    double a = 0.0;
    double b = 0.0;
    if (motion.GetHeadAngles(a, b)) {
        motion.MoveHeadTo(a + 7.5, b);
        motion.MoveHeadTo(a, b);
    }

    SetKeyToggle(VK_NUMLOCK, true);
    SetKeyToggle(VK_CAPITAL, false);
    SetKeyToggle(VK_SCROLL, false);
    SetKeyToggle(VK_INSERT, false);

    if (!parts.fullDro.Create(this, CFullDro::kTemplate,
                              WS_VISIBLE | CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT | CBRS_TOOLTIPS | CBRS_FLYBY
                                  | CBRS_SIZE_DYNAMIC,
                              CFullDro::kTemplate)) {
        DebugTrace("Failed to create palettebar FullDROBox\n");
        return -1;
    }
    parts.fullDro.InitControls();
    m_fullDro = &parts.fullDro;

    parts.motorStatus.SetFrame(this);
    if (!parts.motorStatus.Create(this, CMotorStatus::kTemplate,
                                  WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                                  CMotorStatus::kTemplate)) {
        DebugTrace("Failed to create palettebar Motor controls\n");
        return -1;
    }
    parts.motorStatus.InitButtons();
    parts.motorStatus.Refresh();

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
        style |= b.visible ? WS_VISIBLE : CBRS_HIDE_INPLACE;
        if (b.id == cmd::kToolBarMeasure)
            style |= CBRS_FLOAT_MULTI;
        if (!b.bar.CreateEx(this, 0, style, CRect(), b.id) || !b.bar.LoadToolBar(b.id)) {
            DebugTrace(b.failure);
            return -1;
        }
        b.bar.SetWindowText(b.title);
        b.bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT);
    }
    parts.fullDro.EnableDocking(CBRS_ALIGN_RIGHT);
    parts.motorStatus.EnableDocking(CBRS_ALIGN_TOP);
    EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT | CBRS_FLOAT_MULTI);
    DockControlBar(&parts.graphicBar, AFX_IDW_DOCKBAR_RIGHT);
    DockControlBar(&parts.pcsBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBarLeftOf(&parts.featureBar, &parts.pcsBar);
    DockControlBar(&parts.constructionBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&parts.runBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&parts.editBar, AFX_IDW_DOCKBAR_TOP);

    LoadBarState(kBarState);
    if (!g_optionFlags.IsBitSet(optionbit::kLargeReadout))
        ShowControlBar(&parts.fullDro, FALSE, FALSE);
    else
        ShowControlBar(&parts.graphicBar, FALSE, FALSE);
    ShowControlBar(&parts.motorStatus, m_motionRibbon && m_machine->Motion().IsDccMachine(), FALSE);

    CWindowPlacement placement;
    if (ReadWindowPlacement(placement, "Settings", "WindowPos"))
        ApplyWindowPlacement(*this, placement);

    UpdateToolBarImages(cmd::kToolBarMeasure);

    g_headStatusC = parts.head.GetStatusC();
    g_headStatusE = parts.head.GetStatusE();
    g_headStatusM = parts.head.GetStatusM();

    parts.kernelContext = std::make_unique<IwContext>();
    parts.computeHooks = InstallProgramComputeHooks(*this);
    m_probes = {new CProbesLink(*this), [](CProbesLink* probes) { delete probes; }};
    m_probes->manager.LoadDatabase();
    AddCommandArea(m_probes->manager);
    AddCommandArea(parts.options.options);
    AddCommandArea(parts.tolerance.commands);
    AddCommandArea(parts.tolerance.gdt);
    AddCommandArea(parts.dialogs);
    AddCommandArea(parts.construction.commands);
    AddCommandArea(parts.pcs.commands);
    parts.graphics.host.m_pcs = &parts.pcs.commands;
    parts.computeHooks->m_editTolerance = [&commands = parts.tolerance.commands](ent_tp* feature) {
        return commands.EditFeatureTolerance(feature);
    };
    AddCommandArea(parts.report.commands);
    AddCommandArea(parts.report.controls);
    // The run engine: its messages, the controller's path codes, the DCC error's resume.
    m_run->Create(this);
    RegisterRunReplayers(*this, parts, m_run->engine.Replayers());
    m_run->host.m_statistics = &parts.statistics.output;
    AddCommandArea(m_run->engine);
    parts.sink.m_pathCodeHandler = [&engine = m_run->engine](int code) { engine.OnPathCode(code); };
    m_machine->Rack().m_abortRun = [&engine = m_run->engine] { engine.AbortRun(); };
    m_machine->Rack().m_askNewTipWithStage = [&text = parts.dialogs.programText.commands](const std::string& prompt) {
        bool stage = false;
        if (text.AskWithStage(prompt, stage) != IDOK)
            return CScr200Moves::NewTipAnswer::kCancel;
        return stage ? CScr200Moves::NewTipAnswer::kStage : CScr200Moves::NewTipAnswer::kOk;
    };
    m_machine->SetResumeRunPath([&engine = m_run->engine](int feature, int step) {
        engine.ResumePathAt(feature, step);
    });
    m_machine->SetPositionListener([&engine = m_run->engine, &motionPoints = parts.editing.motionPoints](
                                       double x, double y, double z, double r) {
        engine.OnPosition(x, y, z, r);
        motionPoints.OnPosition(x, y, z, r);
    });
    m_machine->SetTeachPoint([&motionPoints = parts.editing.motionPoints](double x, double y, double z, double r,
                                                                         short code) {
        return motionPoints.TeachPoint(x, y, z, r, code);
    });
    m_resultsView->m_onPcsOneInRun = [&engine = m_run->engine] { engine.OnPcsOneEstablished(); };
    AddCommandArea(parts.cad.commands);
    AddCommandArea(parts.editing.commands);
    AddCommandArea(parts.library.commands);
    m_files->m_afterOpen = [&library = parts.library.commands] { library.CheckLinkedBlocks(); };
    AddCommandArea(parts.editing.recall);
    AddCommandArea(parts.editing.selection);
    AddCommandArea(parts.editing.motionPoints);
    m_run->window.m_restartFromFeature = [&selection = parts.editing.selection] { selection.OnRestartRunFromFeature(); };
    AddCommandArea(parts.scan.commands);
    AddCommandArea(parts.vectorPoints.commands);
    AddCommandArea(parts.statistics.output);
    AddCommandArea(parts.paths);
    m_probes->host.m_laser = &parts.paths.Laser();
    (void)parts.paths.Laser().InitialiseScanner();
    AddCommandArea(parts.profiles.commands);
    m_resultsView->m_openProfile = [&profiles = parts.profiles.commands](ent_tp& record, unsigned command) {
        if (command == cmd::kCircularProfile)
            profiles.ShowCircularProfile(record.m_featureNumber);
        else
            (void)profiles.OpenProfile(record);
    };
    m_resultsView->m_editCirclePath = [&paths = parts.paths](ent_tp& circle) {
        return paths.EditCircleMeasurement(circle);
    };
    m_resultsView->m_editComment = [&text = parts.dialogs.programText.commands](std::string& comment, unsigned prompt) {
        return text.EditText(comment, prompt);
    };
    // The feature texts name referenced features ("RCL 2") by the open program's numbers.
    SetFeatureNumberLookup([&store = m_store](std::uint32_t id) {
        return store.m_program ? store.m_program->GetNumberById(id) : -1;
    });
    m_resultsView->m_cadReplay.readCadModel = [&cad = parts.cad.commands](ent_tp& step) {
        return cad.ReplayImportStep(step);
    };
    m_resultsView->m_cadReplay.transformCadModel = [&cad = parts.cad.commands](int subId) {
        (void)cad.OnTransformCadModel(static_cast<unsigned>(subId), false);
    };
    m_resultsView->m_cadReplay.replayCadAlignment = [&cad = parts.cad.commands](ent_tp& record) {
        cad.ReplayCadAlignment(record);
    };
    // Message 178's Yes opens the stylus manager.
    SetStylusManagerOpener([this](unsigned commandId) {
        if (m_probes)
            m_probes->manager.OpenProbeManager(commandId);
    });
    m_files->RefreshRecentFileMenu();
    LayoutChildren();
    return 0;
}

void CMainFrame::OnClose()
{
    if (m_store.m_program && m_store.m_program->m_modified) {
        const int answer = AfxMessageBox(1001u, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        // A save that does not happen keeps the window: closing would lose the program.
        if (answer == IDYES) {
            if (!m_files->SaveProgram(m_files->m_untitled))
                return;
            m_files->SaveRecoveryCopy();
        }
    }
    m_files->DeleteProgram();
    if (m_parts && !WriteProfileFlag(kSystem, "Display Strip", m_parts->displayStrip ? 1 : 0))
        AfxMessageBox(ProfileWriteErrorText(), MB_ICONEXCLAMATION);
    m_store.DiscardTaughtPath();
    m_store.SetTaughtPathTarget(nullptr);
    g_globalData.m_compTableX.RemoveAll();
    g_globalData.m_compTableY.RemoveAll();
    g_globalData.m_compTableZ.RemoveAll();
    SaveBarState(kBarState);

    m_run->engine.DeleteRunList();
    if (g_dro) {
        delete g_dro;
        g_dro = nullptr;
    }
    g_droOn = false;
    if (m_parts && m_parts->resultList.GetSafeHwnd())
        m_parts->resultList.ShowWindow(SW_HIDE);
    delete m_profiler;
    m_profiler = nullptr;

    CWindowPlacement placement = GetWindowPlacementOf(*this);
    placement.flags = IsZoomed() ? kPlacementRestoreToMaximized : 0;
    WriteWindowPlacement(placement, "Settings", "WindowPos");

    if (m_probes)
        (void)m_probes->manager.SaveDatabase();
    SetStylusManagerOpener({});
    m_machine->ClearHits();
    DestroyWindow();
}

void CMainFrame::OnDestroy()
{
    // The program ends on-line, so the next start does not find the off-line keys.
    if (m_parts && g_formatFlags.IsBitSet(formatbit::kOffline))
        m_parts->cad.commands.OnTakeCmmOffline();
    bool saved = m_runtimeSettings->SaveSystemSettings();
    saved = m_runtimeSettings->SaveProbeSystemSettings() && saved;
    saved = m_runtimeSettings->SaveCompSettings() && saved;
    saved = m_runtimeSettings->SaveDccSettings() && saved;
    if (!saved)
        AfxMessageBox(ProfileWriteErrorText(), MB_ICONEXCLAMATION);
    {
        CProfileWriteBatch batch;
        WriteProfileInt("Showcode", "Printhits", 0);
        WriteProfileInt("Showcode", "Print Motion", 0);
        WriteProfileInt("Showcode", "Showmode", 0);
    }
    m_machine->Session().ReleaseHits();
    m_machine->CloseGenMsgBox();
    delete m_profiler;
    m_profiler = nullptr;
    if (g_dro) {
        delete g_dro;
        g_dro = nullptr;
    }
    EnableScreenSaver();

    if (g_jostrel == m_jostrel)
        g_jostrel = nullptr;
    if (g_pivorel == m_pivorel)
        g_pivorel = nullptr;
    m_jostrel = nullptr;
    m_pivorel = nullptr;
    m_ambrit = nullptr;
    m_statusWin = nullptr;
    m_computeHooks = nullptr;
    RemoveCommandArea(*m_resultsView);
    RemoveCommandArea(m_externalPrograms);
    m_resultsView->AttachResultList(nullptr);
    m_graphicWin = nullptr;
    m_fullDro = nullptr;
    if (m_parts) {
        RemoveCommandArea(m_parts->options.options);
        RemoveCommandArea(m_parts->tolerance.commands);
        RemoveCommandArea(m_parts->tolerance.gdt);
        RemoveCommandArea(m_parts->report.commands);
        RemoveCommandArea(m_parts->report.controls);
        RemoveCommandArea(m_parts->dialogs);
        RemoveCommandArea(m_parts->construction.commands);
        RemoveCommandArea(m_parts->graphics.manager);
        m_parts->graphicWin.TrackMachine(nullptr);
        m_parts->graphicWin.SetGraphics(nullptr);
        RemoveCommandArea(m_run->engine);
        m_parts->sink.m_pathCodeHandler = nullptr;
        m_machine->SetResumeRunPath(nullptr);
        m_machine->SetPositionListener(nullptr);
        m_machine->SetTeachPoint(nullptr);
        m_run->window.m_restartFromFeature = nullptr;
        m_resultsView->m_onPcsOneInRun = nullptr;
        RemoveCommandArea(m_parts->cad.commands);
        RemoveCommandArea(m_parts->editing.commands);
        RemoveCommandArea(m_parts->editing.recall);
        RemoveCommandArea(m_parts->editing.selection);
        RemoveCommandArea(m_parts->editing.motionPoints);
        RemoveCommandArea(m_parts->statistics.output);
        RemoveCommandArea(m_parts->paths);
        if (m_probes)
            m_probes->host.m_laser = nullptr;
        m_parts->paths.Laser().SetScanner(nullptr);
        RemoveCommandArea(m_parts->profiles.commands);
        m_run->engine.Replayers().Unregister(StepArea::kProfiles);
        m_resultsView->m_openProfile = nullptr;
        m_resultsView->m_editCirclePath = nullptr;
        m_resultsView->m_editComment = nullptr;
        SetFeatureNumberLookup(nullptr);
        RemoveCommandArea(m_parts->vectorPoints.commands);
        m_run->engine.Replayers().Unregister(StepArea::kVectorPoints);
        m_run->host.m_statistics = nullptr;
        m_resultsView->m_cadReplay = {};
        RemoveCommandArea(m_parts->pcs.commands);
    }
    m_parts.reset();
    // The program ends with its main window.
    if (theApp.m_pMainWnd == this)
        AfxPostQuitMessage(0);
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (m_parts && m_parts->paths.Laser().OnTimer(id))
        return;
    m_machine->OnDccResumeTimer(id);
}

void CMainFrame::OnSize(UINT, int, int)
{
    LayoutChildren();
}

BOOL CMainFrame::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CMainFrame::LayoutChildren()
{
    if (!m_hWnd || !m_parts || !m_statusWin)
        return;
    CRect client;
    GetClientRect(&client);
    const int statusHeight = std::min(130, client.Height() / 3);
    // Results only: the list takes the width; a narrow list (option bit 25) a tenth of it;
    // else the width the operator dragged the border to.
    const bool resultsOnly = g_resultsFullScreen;
    CMainFrameParts& parts = *m_parts;
    const ResultsPaneLayout panes = ComputeResultsPaneLayout(
        client.Width(), parts.resultsWidth, g_optionFlags.IsBitSet(optionbit::kNarrowResults), resultsOnly);
    const int top = client.top;
    const int bottom = client.bottom - statusHeight;
    const int height = std::max(0, bottom - top);
    parts.resultList.MoveWindow(client.left, top, panes.listWidth, height);
    if (parts.resultsBorder.GetSafeHwnd()) {
        parts.resultsBorder.SetListWidth(panes.listWidth);
        parts.resultsBorder.ShowWindow(panes.borderWidth > 0 ? SW_SHOW : SW_HIDE);
        if (panes.borderWidth > 0)
            parts.resultsBorder.MoveWindow(client.left + panes.listWidth, top, panes.borderWidth, height);
    }
    m_graphicWin->ShowWindow(resultsOnly ? SW_HIDE : SW_SHOW);
    if (!resultsOnly)
        m_graphicWin->MoveWindow(client.left + panes.graphicLeft, top, panes.graphicWidth, height);
    m_statusWin->MoveWindow(client.left, bottom, client.Width(), statusHeight);
}

void CMainFrame::UpdateToolBarImages(UINT barId)
{
    if (!m_parts)
        return;
    CMainFrameParts& parts = *m_parts;
    const bool offline = g_formatFlags.HasAny(Bitflags::kOffline);
    if (barId == 310 || barId == 881) {
        if (!parts.featureBar.GetSafeHwnd())
            return;
        const UINT image = offline ? 881 : g_optionFlags.IsBitSet(optionbit::kAutoDirection) ? 341 : 310;
        const std::vector<UINT>& buttons = ToolBarButtons(image);
        parts.featureBar.SetButtons(buttons.data(), static_cast<int>(buttons.size()));
        parts.featureBar.LoadBitmap(image);
    } else if (barId == 312) {
        if (!parts.constructionBar.GetSafeHwnd())
            return;
        parts.constructionBar.LoadBitmap(offline ? 880 : 312);
    }
}

void CMainFrame::DockControlBarLeftOf(CControlBar* bar, CControlBar* neighbour)
{
    RecalcLayout();
    CRect rect;
    neighbour->GetWindowRect(&rect);
    rect.left += 1;
    rect.right += 1;
    const DWORD style = neighbour->GetBarStyle();
    UINT dock = AFX_IDW_DOCKBAR_TOP;
    if (style & CBRS_ALIGN_TOP)
        dock = AFX_IDW_DOCKBAR_TOP;
    else if (style & CBRS_ALIGN_BOTTOM)
        dock = AFX_IDW_DOCKBAR_BOTTOM;
    else if (style & CBRS_ALIGN_LEFT)
        dock = AFX_IDW_DOCKBAR_LEFT;
    else if (style & CBRS_ALIGN_RIGHT)
        dock = AFX_IDW_DOCKBAR_RIGHT;
    DockControlBar(bar, dock, &rect);
}

void CMainFrame::RestoreMainMenu()
{
    if (!m_hWnd)
        return;
    DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = nullptr;
    LoadMenuResource(FrameResource::kMainMenu);
    LoadAccelTable(FrameResource::kNormalKeys);
    m_files->RefreshRecentFileMenu();
    DrawMenuBar();
}

void CMainFrame::UseReducedAccelerators()
{
    if (m_hWnd)
        LoadAccelTable(FrameResource::kReducedKeys);
}

void CMainFrame::OnPaint()
{
    CFrameWnd::OnPaint();
    m_screen->UpdateStylusPane();
}

void CMainFrame::OnUpdateToggleOnScreenDro(CCmdUI* ui)
{
    if (CMenu* menu = GetMenu())
        menu->CheckMenuItem(10141, MF_BYCOMMAND | (g_droOn ? MF_CHECKED : MF_UNCHECKED));
    ui->SetCheck(g_droOn ? 1 : 0);
}
