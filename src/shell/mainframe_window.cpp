// The main frame's window: its command map, its creation (the steps in mainframe_creation),
// closing, the destruction side and the layout of the client area.
#include "shell/mainframe.h"

#include "machine/laser/laser_commands.h"
#include "machine/machine_link.h"
#include "machine/motion_service.h"
#include "machine/probing/stylus_prompt.h"
#include "model/command_ids.h"
#include "model/comp_table.h"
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
#include "shell/mainframe_creation.h"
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
constexpr UINT_PTR kLaserTimer = 5;

// Held by m_parts as a plain function pointer. Deleting the parts needs their complete type, which
// mainframe_parts.h gives here; the code that merely holds the pointer can do without it.
void DeleteParts(CMainFrameParts* parts)
{
    delete parts;
}

} // namespace

// The frame's map, written out rather than through BEGIN_MESSAGE_MAP: the header defines
// GetMessageMap inline (see there).
const AFX_MSGMAP* CMainFrame::GetThisMessageMap()
{
    using ThisClass = CMainFrame;
    // Built on the first call and shared by later ones. The empty entry that closes the list is
    // left out of the span in kMap by the size minus one, so a lookup does not meet it.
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
            // The bars are laid out first, then the children; the invalidation comes last so that
            // the repaint shows the final places.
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
            // The results view takes the new selection before the graphics hear of it. The parts
            // are missing before OnCreate and after OnDestroy, and then the results view alone is
            // told.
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
    // Other codes, such as a list's selection change, are no business of the areas. False leaves
    // result untouched and lets the normal routing go on.
    if (code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI)
        return false;
    bool enabled = false;
    // An update rule of the frame's map stays in force for an area's id; it asks
    // HasCommandHandler, which counts the areas.
    const bool mapRule = code == CN_UPDATE_COMMAND_UI && frame.FindMessageEntry(WM_COMMAND, CN_UPDATE_COMMAND_UI, id);
    // The areas are asked in list order. OnUpdateCommand does two things: it says whether the id
    // is the area's, and it fills enabled. That is why it is called for a command as well as for
    // an update query.
    for (ICommandArea* area : frame.CommandAreas()) {
        if (!area->OnUpdateCommand(id, enabled))
            continue;
        // mapRule can be true for an update query alone, so a command is not stopped here.
        // Returning false hands the query to the map's rule, which the area's own enabled state
        // would otherwise override.
        if (mapRule)
            return false;
        // An area that only shares the rule of an id lets a later area carry it out.
        if (code == CN_COMMAND && !info && enabled && !area->OnCommand(id))
            continue;
        // Reached when the area ran the command, when the caller only asked who handles it, or
        // when the area has the id disabled. In the last case a command counts as handled although
        // nothing ran.
        result = TRUE;
        // With info set this is a lookup: the frame is named as the target and no command is
        // carried out, which is also why OnCommand is skipped above.
        if (info)
            info->pTarget = &frame;
        else if (code == CN_UPDATE_COMMAND_UI) {
            auto* ui = static_cast<CCmdUI*>(extra);
            ui->Enable(enabled);
            // An area may supply a changing caption; without one the item keeps the text it has.
            if (std::string text; area->GetCommandText(id, text))
                ui->SetText(text);
        }
        return true;
    }
    return false;
}

// Installs the static hooks and registers the resources and bars before LoadFrame, because
// creating the window sends WM_CREATE, and OnCreate is reached through the map set here. Moving
// LoadFrame up would create the frame without its handlers.
BOOL CMainFrame::CreateMainWindow()
{
    s_messageMap = &CMainFrame::GetThisMessageMap;
    s_commandRouter = &RouteAreaCommand;
    s_barContextMenu = [](CMainFrame& frame, const MSG* msg) { frame.m_screen->ShowBarContextMenu(msg); };
    RegisterMainFrameResources();
    RegisterMainFrameBars();
    return LoadFrame(FrameResource::kMainMenu, WS_OVERLAPPEDWINDOW);
}

// Builds the frame in dependent steps, each using what earlier ones put into the parts. Returning
// -1 at any step makes Windows abandon the window, so LoadFrame fails and CreateMainWindow returns
// FALSE.
int CMainFrame::OnCreate(LPCREATESTRUCT)
{
    RegisterMainFrameResources();
    RegisterMainFrameBars();
    // The parts come first because each creation step below receives them. From here until
    // OnDestroy resets it, m_parts also serves as the test for whether the frame is built.
    m_parts = std::unique_ptr<CMainFrameParts, void (*)(CMainFrameParts*)>(new CMainFrameParts(*this), &DeleteParts);
    CMainFrameParts& parts = *m_parts;
    if (!CreateFrameStatusBar(*this, parts))
        return -1;
    CreateFrameChildWindows(*this, parts);
    if (!CreateMachineControls(*this, parts))
        return -1;
    IndexHeadOnce(m_machine->Motion());
    SetStartupKeyToggles();
    if (!CreateFrameControlBars(*this, parts))
        return -1;
    g_headStatusC = parts.head.GetStatusC();
    g_headStatusE = parts.head.GetStatusE();
    g_headStatusM = parts.head.GetStatusM();
    CreateFrameAreas(*this, parts);
    m_files->RefreshRecentFileMenu();
    // Sizes that arrived during creation may have been ignored, since LayoutChildren returns while
    // the parts or the status window are missing. This call gives the finished children their
    // first places.
    LayoutChildren();
    return 0;
}

// Handles both the close box and the Exit command. The early returns in the save question leave
// the window and program as they are; once DeleteProgram has run there is no way back.
void CMainFrame::OnClose()
{
    if (m_store.Program() && m_store.Program()->m_modified) {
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
    // A failed write is reported, but closing goes on: the program has been deleted by now.
    if (m_parts && !WriteProfileFlag(kSystem, "Display Strip", m_parts->displayStrip ? 1 : 0))
        AfxMessageBox(ProfileWriteErrorText(), MB_ICONEXCLAMATION);
    m_store.DiscardTaughtPath();
    m_store.SetTaughtPathTarget(nullptr);
    g_globalData.m_compTableX.RemoveAll();
    g_globalData.m_compTableY.RemoveAll();
    g_globalData.m_compTableZ.RemoveAll();
    SaveBarState(kFrameBarState);

    m_run->engine.DeleteRunList();
    // OnDestroy makes the same test, since a window can be destroyed without passing here. Setting
    // the pointer to null keeps the second pass from deleting the read-out again; m_profiler below
    // is handled the same way.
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
    // A window closed while maximized is marked to come back maximized, with its normal rectangle
    // kept. The placement has to be read before DestroyWindow, while there is still a window to
    // ask.
    placement.flags = IsZoomed() ? kPlacementRestoreToMaximized : 0;
    WriteWindowPlacement(placement, "Settings", "WindowPos");

    if (m_probes)
        (void)m_probes->manager.SaveDatabase();
    SetStylusManagerOpener({});
    m_machine->ClearHits();
    // WM_DESTROY is sent from inside this call, so OnDestroy has finished by the time it returns.
    DestroyWindow();
}

// Saves the settings while the parts still exist, then takes every reference to the parts out of
// the longer-lived objects (results view, machine link, run engine, probes), and destroys the
// parts last. A part newly wired into one of those objects in creation needs its release here,
// before the reset.
void CMainFrame::OnDestroy()
{
    // The program ends on-line, so the next start does not find the off-line keys.
    if (m_parts && g_formatFlags.IsBitSet(formatbit::kOffline))
        m_parts->cad.commands.OnTakeCmmOffline();
    bool saved = m_runtimeSettings->SaveSystemSettings();
    // The save stands left of && on purpose: each one runs even after an earlier failure, and one
    // message covers them together. With saved on the left, the first failure would skip the rest.
    saved = m_runtimeSettings->SaveProbeSystemSettings() && saved;
    saved = m_runtimeSettings->SaveCompSettings() && saved;
    saved = m_runtimeSettings->SaveDccSettings() && saved;
    if (!saved)
        AfxMessageBox(ProfileWriteErrorText(), MB_ICONEXCLAMATION);
    {
        // The braces end the batch right after the three writes, before the machine session is
        // taken down.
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

    // The global is cleared only if it still points to this frame's object, so one set by another
    // frame survives.
    if (g_jostrel == m_jostrel)
        g_jostrel = nullptr;
    if (g_pivorel == m_pivorel)
        g_pivorel = nullptr;
    m_jostrel = nullptr;
    m_pivorel = nullptr;
    m_ambrit = nullptr;
    m_statusWin = nullptr;
    m_computeHooks = nullptr;
    // The router walks the list of areas by pointer, so each area leaves the list before the
    // object behind it goes.
    RemoveCommandArea(*m_resultsView);
    RemoveCommandArea(m_externalPrograms);
    m_resultsView->AttachResultList(nullptr);
    m_graphicWin = nullptr;
    m_fullDro = nullptr;
    // Null when creation stopped before the parts were made; then there is nothing to unhook.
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
        // The engine outlives the parts, so the replayer registered for this step area has to go
        // before the profile commands do.
        m_run->engine.Replayers().Unregister(StepArea::kProfiles);
        m_resultsView->m_openProfile = nullptr;
        m_resultsView->m_editCirclePath = nullptr;
        m_resultsView->m_editComment = nullptr;
        RemoveCommandArea(m_parts->vectorPoints.commands);
        m_run->engine.Replayers().Unregister(StepArea::kVectorPoints);
        m_run->host.m_statistics = nullptr;
        m_resultsView->m_cadReplay = {};
        RemoveCommandArea(m_parts->pcs.commands);
    }
    // Last, because the lines above still use the parts to find what must be unhooked.
    m_parts.reset();
    // The program ends with its main window.
    if (theApp.m_pMainWnd == this)
        AfxPostQuitMessage(0);
}

// The laser path sees each timer first and returns true for one it takes. Other ids go on to the
// machine's DCC resume timer.
void CMainFrame::OnTimer(UINT_PTR id)
{
    if (m_parts && m_parts->paths.Laser().OnTimer(id))
        return;
    m_machine->OnDccResumeTimer(id);
}

// The size arguments are ignored: LayoutChildren reads the client area itself and copes with sizes
// that arrive before the children exist.
void CMainFrame::OnSize(UINT, int, int)
{
    LayoutChildren();
}

// TRUE tells Windows the background is already erased, so nothing is painted beneath the children
// and they do not flicker on a resize.
BOOL CMainFrame::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// Divides the client area: the status window across the bottom, and above it from left to right
// the results list, the border and the graphic window. Callers may use it at any time; without a
// window or children it does nothing.
void CMainFrame::LayoutChildren()
{
    if (!m_hWnd || !m_parts || !m_statusWin)
        return;
    CRect client;
    GetClientRect(&client);
    // At most 130 pixels, and at most a third of a low window: a client height of 600 gives 130,
    // one of 300 gives 100.
    const int statusHeight = std::min(130, client.Height() / 3);
    // Results only: the list takes the width; a narrow list (option bit 25) a tenth of it;
    // else the width the operator dragged the border to.
    const bool resultsOnly = g_globalData.Display().FullScreen();
    CMainFrameParts& parts = *m_parts;
    const ResultsPaneLayout panes = ComputeResultsPaneLayout(
        client.Width(), parts.resultsWidth, g_optionFlags.IsBitSet(optionbit::kNarrowResults), resultsOnly);
    const int top = client.top;
    const int bottom = client.bottom - statusHeight;
    // Keeps the upper panes from getting a negative height when the client area has shrunk to
    // nothing.
    const int height = std::max(0, bottom - top);
    parts.resultList.MoveWindow(client.left, top, panes.listWidth, height);
    if (parts.resultsBorder.GetSafeHwnd()) {
        parts.resultsBorder.SetListWidth(panes.listWidth);
        parts.resultsBorder.ShowWindow(panes.borderWidth > 0 ? SW_SHOW : SW_HIDE);
        // A border width of zero means this layout has no movable border; it is then hidden and
        // keeps its old place.
        if (panes.borderWidth > 0)
            parts.resultsBorder.MoveWindow(client.left + panes.listWidth, top, panes.borderWidth, height);
    }
    m_graphicWin->ShowWindow(resultsOnly ? SW_HIDE : SW_SHOW);
    if (!resultsOnly)
        m_graphicWin->MoveWindow(client.left + panes.graphicLeft, top, panes.graphicWidth, height);
    m_statusWin->MoveWindow(client.left, bottom, client.Width(), statusHeight);
}

// Bar ids 310 and 881 both mean the feature bar and 312 the construction bar; other ids are
// ignored. The image follows the current flags, not the id passed in.
void CMainFrame::UpdateToolBarImages(UINT barId)
{
    if (!m_parts)
        return;
    CMainFrameParts& parts = *m_parts;
    const bool offline = g_formatFlags.HasAny(Bitflags::kOffline);
    if (barId == 310 || barId == 881) {
        if (!parts.featureBar.GetSafeHwnd())
            return;
        // Off-line wins over automatic direction: with both set the bar shows 881. The button list
        // is replaced along with the bitmap, so pictures and commands stay matched.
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

// Docks bar in the same row or column as its neighbour. The layout is recalculated first, since
// the neighbour's rectangle may be out of date just after it was docked.
void CMainFrame::DockControlBarLeftOf(CControlBar* bar, CControlBar* neighbour)
{
    RecalcLayout();
    CRect rect;
    neighbour->GetWindowRect(&rect);
    // Moved by one pixel, the rectangle still overlaps the neighbour, so docking picks the same
    // row: 100 to 300 becomes 101 to 301.
    rect.left += 1;
    rect.right += 1;
    const DWORD style = neighbour->GetBarStyle();
    // The top dock bar also serves when the neighbour's style names no side.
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

// Puts back the full menu and its keys. The menu comes fresh from the resource, so the recent
// files have to be filled in again before the bar is drawn.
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
    // The tick is also set on the menu item directly, so the menu agrees with g_droOn even when ui
    // stands for another control, such as a button.
    if (CMenu* menu = GetMenu())
        menu->CheckMenuItem(10141, MF_BYCOMMAND | (g_droOn ? MF_CHECKED : MF_UNCHECKED));
    ui->SetCheck(g_droOn ? 1 : 0);
}
