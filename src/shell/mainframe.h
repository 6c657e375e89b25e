// The main frame: the hub of the program that owns the current part program and carries
// the run and measuring state. A plain object, as the framework's window objects are: its
// window exists only once it is created, so the logic on it runs without any window.
// Each area keeps its state and commands in an area object that reaches the frame through
// its host (src/shell/<area>_frame_host.cpp); the window side (bars, child windows,
// command map) lives in mainframe_window.cpp.
#pragma once
#include "platform/ui/frame_wnd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Bitflags;
class CComputeHooks;
class ExternalProgramCommands;
class FeatureComputations;
class FeatureStore;
class MachineCommands;
class MachineLink;
class MainObject;
class MeasureCommands;
class ProgramFiles;
class Readouts;
class ResultsView;
class RuntimeSettings;
class ScreenCommands;
class SessionCommands;
class CAmbrit;
class CFullDro;
class CGraphicWin;
class CJostrel;
class CMainFrameParts;
class CObList;
class CPivorel;
struct CRunLink;
struct CFrameServices;
class CResultWin;
class ICommandArea;
class IMainWindowService;
class IStatusLine;
class CStatusWin;
class CProfiler;
class Stylus_tp;
class ent_tp;

/// Undoes the program's features from its end back to and including the feature with
/// the number: each pass takes the last element and undoes it (undoLast) while its number
/// is at least that; the pass that undid the feature itself is the last. Ends early when
/// an undo fails or removes nothing. Returns how many were undone.
int UndoFeaturesBackTo(const MainObject* program, std::int32_t number, const std::function<bool()>& undoLast);

class CMainFrame;
/// The frame's computations, reaching the frame through the shell's host.
[[nodiscard]] std::unique_ptr<FeatureComputations> NewFrameComputations(CMainFrame& frame);
// The area objects over the shell's hosts (src/shell/<area>_frame_host.cpp).
[[nodiscard]] std::unique_ptr<ResultsView> NewResultsView(CMainFrame& frame);
[[nodiscard]] std::unique_ptr<MachineLink> NewMachineLink(CMainFrame& frame);
[[nodiscard]] std::unique_ptr<RuntimeSettings> NewRuntimeSettings(CMainFrame& frame);
[[nodiscard]] std::unique_ptr<Readouts> NewReadouts(CMainFrame& frame);
[[nodiscard]] std::unique_ptr<ProgramFiles> NewProgramFiles(CMainFrame& frame);
[[nodiscard]] std::unique_ptr<ScreenCommands> NewScreenCommands(CMainFrame& frame);
[[nodiscard]] std::unique_ptr<SessionCommands> NewSessionCommands(CMainFrame& frame);
/// The status line, the program document, the main window and the operator's dialogs over the frame.
[[nodiscard]] std::unique_ptr<CFrameServices, void (*)(CFrameServices*)> NewFrameServices(CMainFrame& frame);
[[nodiscard]] IStatusLine& StatusLineOf(CFrameServices& services);
[[nodiscard]] IMainWindowService& MainWindowOf(CFrameServices& services);
/// The run engine with its host, which keeps the run's state, and its message window.
[[nodiscard]] std::unique_ptr<CRunLink, void (*)(CRunLink*)> NewRunLink(CMainFrame& frame);

class CMainFrame : public CFrameWnd {
public:
    /// Makes the area objects, each over its host; the window side is reached only through
    /// the window.
    CMainFrame();
    /// Destroys the window (the destruction side of the frame runs then), then frees the
    /// run list; the store frees the program and the taught motion points.
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    /// The frame's command map (mainframe_window.cpp). The shell installs it when it makes
    /// the window, so that areas that only call the frame's methods need no shell.
    [[nodiscard]] const AFX_MSGMAP* GetMessageMap() const override
    {
        return s_messageMap ? s_messageMap() : CFrameWnd::GetMessageMap();
    }
    static const AFX_MSGMAP* GetThisMessageMap();
    static inline const AFX_MSGMAP* (*s_messageMap)() = nullptr;
    /// Commands the feature areas route by id (measuring, probing, scanning) go to their
    /// router first; the shell installs it with the map.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        BOOL result = FALSE;
        if (s_commandRouter && s_commandRouter(*this, nID, nCode, pExtra, pHandlerInfo, result))
            return result;
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    static inline bool (*s_commandRouter)(CMainFrame&, UINT, int, void*, AFX_CMDHANDLERINFO*, BOOL&) = nullptr;
    /// The area objects whose command ids the router offers first, in the order added.
    /// An area removes itself before it goes.
    void AddCommandArea(ICommandArea& area) { m_commandAreas.push_back(&area); }
    void RemoveCommandArea(ICommandArea& area) { std::erase(m_commandAreas, &area); }
    [[nodiscard]] const std::vector<ICommandArea*>& CommandAreas() const { return m_commandAreas; }

    // The window (mainframe_window.cpp).
    /// Creates the window from resource 101 (menu, accelerators, title) with its bars and
    /// child windows; false when any of them fails.
    BOOL CreateMainWindow();
    /// Window creation: bars, child windows, controls, settings. 0, or -1 to fail.
    int OnCreate(LPCREATESTRUCT createStruct);
    /// Close box and File > Exit: asks to save a modified program (Cancel keeps the window),
    /// then frees the program, saves the bar state and the placement and destroys the window.
    void OnClose();
    /// The destruction side: settings saved, children freed.
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    /// Reloads the images of the feature bar (310, 881) or the construction bar (312).
    void UpdateToolBarImages(UINT barId);
    /// Docks the bar on the neighbour's side, just right of it.
    void DockControlBarLeftOf(CControlBar* bar, CControlBar* neighbour);
    /// Accelerator table 256 in place of the current one.
    void UseReducedAccelerators();
    /// Places the status window, the results list and the graphic window in the client area.
    void LayoutChildren();
    void OnUpdateToggleOnScreenDro(CCmdUI* ui);

    // Read-outs (readouts.cpp) and the status line (mainframe_readout.cpp).
    /// The frame's private message that frees a closed on-screen read-out.
    static constexpr UINT kRetireDroMessage = 0x0450;
    /// The frame's private message that lays its children out again once the bars shown or
    /// hidden have given or taken their room (the window system does that after the
    /// current message).
    static constexpr UINT kRelayoutMessage = 0x0451;
    /// The feature with the number in the current program; null without a program or list.
    [[nodiscard]] ent_tp* GetFeatureByNumber(std::int32_t number) const;

    // The status line and the menu.
    /// The operator prompt of the status line.
    void SetStatusText(const std::string& text);
    [[nodiscard]] const std::string& GetStatusText() const { return m_statusText; }
    /// Menu 101 and its accelerators back after a special mode; without a window there
    /// is nothing to restore.
    void RestoreMainMenu();

    /// The coordinate-system table back to its start (mainframe_pcs.cpp).
    void ResetCoordinateSystems();
    /// Shows the string-table text, or the ready text for id 0 or an empty text.
    void SetStatusTextId(unsigned id);

    // ---- Shell commands, screen layout and the command gate (mainframe_commands.cpp,
    // mainframe_screen.cpp, mainframe_admin.cpp) ----
    // The command map below the window's entries (mainframe_command_map.cpp): the shell
    // commands, the shared enable and check rules, the popup update pass.
    static const AFX_MSGMAP* GetCommandMap();
    /// A command handler for the id is in the frame's map.
    [[nodiscard]] bool HasCommandHandler(UINT id) const;
    /// The shared rules; each also greys a command that has no handler yet.
    void OnUpdateNotRunning(CCmdUI* ui);
    void OnUpdateProbeCommand(CCmdUI* ui);
    /// Only on a machine that drives its axes: pause/continue (798) while a run is active,
    /// the others while none is.
    void OnUpdateDccCommand(CCmdUI* ui);
    /// A program with features, no run, no edit lock.
    void OnUpdateFeatureEdit(CCmdUI* ui);
    /// Check marks of the beeper, hits, read-out, brakes, single step and whiskers; the
    /// brakes and single step are enabled on a machine that drives its axes only.
    void OnUpdateToggleCheck(CCmdUI* ui);
    void OnUpdateLaserCommand(CCmdUI* ui);
    void OnUpdateReQualify(CCmdUI* ui);
    /// Checked while the tool bar with the id is shown.
    void OnUpdateControlBarMenu(CCmdUI* ui);
    void OnUpdateStylusRack(CCmdUI* ui);
    void OnUpdateRackBayStatus(CCmdUI* ui);
    void OnUpdateVordelFormTolerance(CCmdUI* ui);
    void OnUpdateAmbrit(CCmdUI* ui);
    void OnUpdateCindral(CCmdUI* ui);
    void OnUpdateAutoDirection(CCmdUI* ui);
    void OnUpdateAutoIpGeneration(CCmdUI* ui);
    void OnUpdateRealTimeSpcSetup(CCmdUI* ui);
    /// The frame's update pass, then each submenu entry takes the state of its first item.
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    /// Shows or hides the tool bar with the id. True.
    BOOL OnToggleToolBar(UINT id);
    /// Command 40230 through the map: the switch, then the feature bar's images.
    void OnAutoDirectionCommand();
    /// Command 620: the program's name to the tracking control.
    void OnAmbrit();

    /// A right click on a control bar shows its context menu (through the hook the shell
    /// installs with the window); then the frame's own handling.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (s_barContextMenu)
            s_barContextMenu(*this, pMsg);
        return CFrameWnd::PreTranslateMessage(pMsg);
    }
    static inline void (*s_barContextMenu)(CMainFrame&, const MSG*) = nullptr;
    void OnPaint();

    /// The ten report offsets of one feature into another; nothing when either is null.
    static void CopyReportOffsets(ent_tp* target, const ent_tp* source);
    /// True, with message 1306, when the action repeats the previous one.
    bool RefuseRepeatedAction(int previous, int next);
    /// Command 40276: a plane at a typed distance from the one picked plane (during a run:
    /// from the stored base and distance).
    void OnConstructOffsetPlane();
private:
    void EnableHandled(CCmdUI* ui, bool rule) const;
    /// Posts to the frame window; nothing without one.
    void PostFrameMessage(unsigned message, std::uintptr_t wParam = 0);

public:
    // ---- end of shell commands ----

    CJostrel* m_jostrel = nullptr;      ///< the controller control; none before creation
    CPivorel* m_pivorel = nullptr;      ///< the probe-head control; none before creation
    CAmbrit* m_ambrit = nullptr;        ///< the tracking control; none before creation
    CStatusWin* m_statusWin = nullptr;  ///< the status strip, while the window exists
    CGraphicWin* m_graphicWin = nullptr; ///< the graphic window, while the window exists
    CFullDro* m_fullDro = nullptr;      ///< the large read-out bar, while the window exists
    int m_crossHatch = 0;
    bool m_motionRibbon = false;        ///< the motor controls are shown

    /// The shared services the areas take; made first, as every area made below uses them.
    std::unique_ptr<CFrameServices, void (*)(CFrameServices*)> m_services;
    // The area objects live on the heap, so that this header needs only their names (the
    // frame's includers take in what they use); the references keep the areas that the
    // frame once held by value reachable as members. Made in this order (mainframe.cpp).
    std::unique_ptr<FeatureStore> m_storeObject;
    FeatureStore& m_store;              ///< the program, its numbering and insertion point
    /// Controller events, hits, completion; its measuring session and motion service are
    /// handed to the areas made after it.
    std::unique_ptr<MachineLink> m_machine;
    std::unique_ptr<FeatureComputations> m_computations; ///< hits into features
    CComputeHooks* m_computeHooks = nullptr; ///< what the computations report to; none: silent
    std::unique_ptr<struct CProbesLink, void (*)(CProbesLink*)> m_probes{nullptr, nullptr}; ///< the probes area, while the window exists
    std::vector<std::uint32_t> m_selectedIds; ///< unique ids of the features a fit goes through
    CProfiler* m_profiler = nullptr;    ///< the live feature profiler, or none

    // The area objects, each with its host over this frame.
    std::unique_ptr<ResultsView> m_resultsView;         ///< the results list and its commands
    std::unique_ptr<MeasureCommands> m_measureObject;
    MeasureCommands& m_measure;                         ///< the measure, probe and scan commands
    std::unique_ptr<MachineCommands> m_machineCommandsObject;
    MachineCommands& m_machineCommands;                 ///< motors, brakes, homing, re-qualification
    std::unique_ptr<RuntimeSettings> m_runtimeSettings; ///< settings from and to the profile
    std::unique_ptr<Readouts> m_readouts;               ///< the on-screen and large read-outs
    std::unique_ptr<ProgramFiles> m_files;              ///< the inspection file commands
    std::unique_ptr<ScreenCommands> m_screen;           ///< views, jump, bars' menus, stylus pane
    std::unique_ptr<SessionCommands> m_session;         ///< report header, administration
    std::unique_ptr<CRunLink, void (*)(CRunLink*)> m_run; ///< the run, its state and its engine
    std::unique_ptr<ExternalProgramCommands> m_externalProgramsObject;
    ExternalProgramCommands& m_externalPrograms;        ///< programs beside this one

private:
    friend class CFrameProgramFilesHost;
    friend class CFrameScreenCommandsHost;

    std::string m_statusText;
    /// The measure, machine, read-out and file commands live as long as the frame, so they
    /// are routed from the start.
    std::vector<ICommandArea*> m_commandAreas;
    /// What only the window has: bars, child windows, controls and the device clock. The
    /// shell frees them through the deleter it sets.
    std::unique_ptr<CMainFrameParts, void (*)(CMainFrameParts*)> m_parts{nullptr, nullptr};
};
