// The main frame: the hub of the program that owns the current part program and carries
// the run and measuring state. A plain object, as the framework's window objects are: its
// window exists only once it is created, so the logic on it runs without any window.
// The methods of each area live in that area's mainframe_<area>.cpp; the window side
// (bars, child windows, command map) lives in the shell's mainframe_window.cpp.
#pragma once
#include "machine/compute/feature_computations.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "model/pmac_array.h"
#include "model/record_list.h"
#include "results/results_view.h"
#include "platform/ui/frame_wnd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Bitflags;
class CComputeHooks;
class CDccErrorDlg;
class CAmbrit;
class CDro;
class CFullDro;
class CGraphicWin;
class CJostrel;
class CMainFrameParts;
class CObList;
class CPivorel;
class CResultWin;
class ICommandArea;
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
// The area objects over the shell's hosts (src/shell/<area>_host.cpp).
[[nodiscard]] std::unique_ptr<ResultsView> NewResultsView(CMainFrame& frame);

class CMainFrame : public CFrameWnd, private IFeatureStoreHost {
public:
    // Inline, so that every area whose methods of the frame are tested can make one
    // without the shell: the window side is reached only through the window.
    CMainFrame() = default;
    /// Destroys the window (the destruction side of the frame runs then), then frees the
    /// run list; the store frees the program and the taught motion points.
    ~CMainFrame() override
    {
        if (m_hWnd)
            DestroyWindow();
        m_parts.reset();
        FreeRecordList(&m_runList, 'F');
    }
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
    /// The texts of the recent-file items (57616 to 57620) of the File menu.
    void RefreshRecentFileMenu();
    // Command routing of the File menu.
    void OnUpdateFileSave(CCmdUI* ui);
    void OnUpdateLoadLastProgram(CCmdUI* ui);
    void OnUpdateRecentFile(CCmdUI* ui);
    void OnUpdateToggleOnScreenDro(CCmdUI* ui);
    BOOL OnFileOpenCommand(UINT id);

    // Read-outs (mainframe_readout.cpp).
    /// Makes the on-screen DRO match `g_droOn`.
    void SyncDroWindow();
    /// Command 10141 (Ctrl+D): the on-screen DRO on or off; always off with the large
    /// read-out option.
    void OnToggleOnScreenDro();
    /// Commands 5219, 5220, 5658, 27: the zero toggles of the large read-out bar.
    void OnZeroDroX();
    void OnZeroDroY();
    void OnZeroDroZ();
    void OnZeroDroA();
    /// Frees a closed on-screen read-out (the frame's private message).
    LRESULT OnRetireDro(WPARAM, LPARAM);
    static constexpr UINT kRetireDroMessage = 0x0450;
    /// Refreshes the read-outs and the dial after a position report.
    void UpdateReadouts(double rotaryAngle);
    /// The feature with the number in the current program; null without a program or list.
    [[nodiscard]] ent_tp* GetFeatureByNumber(std::int32_t number) const;

    // Run-time settings from and to the application profile (mainframe_settings.cpp).
    /// "SYSTEM SETTINGS", the laser entries of "PROBE SYSTEM", the presets, and the
    /// interface-type rule for automatic direction sensing.
    void LoadSystemSettings();
    /// The stylus-rack state of "PROBE SYSTEM".
    void LoadProbeRackSettings();
    /// The axis scale factors of "COMP SETTINGS", then the non-linear table.
    void LoadCompSettings();
    /// "DCC Settings".
    void LoadDccSettings();
    /// Empties and refills the X, Y and Z compensation tables from "Lerror.DAT".
    void LoadNonLinearComp();
    /// The savers return false when the profile could not be written.
    [[nodiscard]] bool SaveSystemSettings();
    [[nodiscard]] bool SaveProbeSystemSettings();
    [[nodiscard]] bool SaveCompSettings();
    [[nodiscard]] bool SaveDccSettings();

    // The feature list (mainframe_features.cpp).
    /// Throws away the hits collected for the feature being measured.
    void ClearHits();
    /// The operator prompt of the status line.
    void SetStatusText(const std::string& text) override;
    [[nodiscard]] const std::string& GetStatusText() const { return m_statusText; }
    /// Menu 101 and its accelerators back after a special mode; without a window there
    /// is nothing to restore.
    void RestoreMainMenu() override;

    // Inspection files (mainframe_file.cpp).
    /// Reads the file into the current program, replacing it, and sets the coordinate-system
    /// table from it. A file that cannot be read or is damaged is reported and changes
    /// nothing. True when the program was replaced.
    bool LoadProgram(const std::string& path, bool scanSteps);
    /// Writes the program to the program path (asking for the path first when told to, or
    /// when there is none), through a temporary file, so a failed save keeps the old file.
    /// False when cancelled or failed (the failure is reported).
    bool SaveProgram(bool askForName);
    /// The common file dialog for a file kind ('G' inspection files, 'A' ASCII import,
    /// 'S', 'T', 'C' SPC files, 'I' IGES); true with the chosen path in `path`.
    bool PromptFileName(bool open, std::string& path, char fileKind);
    /// Starts an empty program (57600 File New, 10001 start-up or failed load). False when
    /// the operator kept the program, and for a program started in full; true when the new
    /// program ended without a feature list.
    bool NewProgram(unsigned commandId);
    /// Writes "RECOVER.TMP" in the inspection folder unless option bit 31 is set.
    void SaveRecoveryCopy();
    /// Sets the title from the title path and the automatic-cycle mode.
    void UpdateTitle();
    /// Recounts the features and takes the header texts after a load; with takeFlags also
    /// the format word of the last measurable feature.
    void ScanProgramSteps(bool takeFlags);
    /// Writes the header texts into the program's header steps, then the recovery copy.
    void StoreReportHeader();
    /// File name with extension of the title path; empty when there is none.
    [[nodiscard]] std::string GetProgramFileName() const;
    /// The inspection folder followed by "RECOVER.TMP".
    [[nodiscard]] std::string GetRecoveryPath() const;
    /// The window title as last set.
    [[nodiscard]] const std::string& GetTitle() const { return m_title; }

    // File commands.
    /// 57601 and 5084 ask for a file, 57616 to 57620 open a recent file, 2204 opens the
    /// program path. Always true (the command was handled).
    bool OnFileOpen(unsigned commandId);
    void OnFileNew();
    void OnFileSave();
    void OnFileSaveAs();
    void OnLoadLastProgram();
    /// Load Last is enabled while no run is active.
    [[nodiscard]] bool CanLoadLastProgram() const;
    void OnRecoverPart();
    void OnStartSession();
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

    // Screen commands (mainframe_screen.cpp).
    /// The view code a view command gives after the current one (a second Top shows the
    /// reversed top, Isometric turns through 7 to 10); -1 for other commands.
    [[nodiscard]] static int NextViewCode(unsigned commandId, int current);
    /// The standard views and the out-of-tolerance whiskers (967) of the first record.
    BOOL OnGraphicView(UINT commandId);
    /// 40223 asks for a feature number and scrolls the results list to its first line;
    /// 423, and 40223 during a run on a manual machine, restart the run from a feature.
    BOOL OnJumpToFeature(UINT commandId);
    /// 40234, 40235: the large read-out (and the on-screen one) between machine and part
    /// coordinates; "Full DRO in MCS" keeps the choice.
    void OnToggleFullDroMcs();
    /// The context menu of the tool bars: the large read-out's (744 with machine
    /// coordinates, else 745) in large read-out mode, else 321.
    [[nodiscard]] UINT ContextMenuForBars() const;
    /// A right click on a control bar shows its context menu (through the hook the shell
    /// installs with the window); then the frame's own handling.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (s_barContextMenu)
            s_barContextMenu(*this, pMsg);
        return CFrameWnd::PreTranslateMessage(pMsg);
    }
    static inline void (*s_barContextMenu)(CMainFrame&, const MSG*) = nullptr;
    /// The hook: shows the bars' context menu for a right-button press on a control bar.
    static void ShowBarContextMenu(CMainFrame& frame, const MSG* msg);
    /// The stylus pane's text: number and diameter of a ball tip, "No Stylus" without one.
    [[nodiscard]] std::string FormatActiveStylus() const;
    void UpdateStylusPane();
    void OnPaint();

    // Controller events of the shell (mainframe_controller_events.cpp).
    /// Event 3: a drive error. Halts the motion and shows the DCC error dialog with the
    /// feature and step of the tag; ignored while the dialog is open. True.
    bool OnJostrelError(short code, double tag);
    /// Event 4: pendant and controller buttons (8 accept, 10 abort, 11 take a point, 1051
    /// OK, 1052 abort the point). True.
    bool OnJostrelButton(short code);
    /// Continue of the DCC error dialog: closes it; after an unexpected probe trip during
    /// a run, the path goes on (polled from a timer) once the probe is clear.
    void CloseDccErrorDialog(int errorCode, int flag, int featureNumber, int hitIndex);
    /// The timer of that wait; false for another timer.
    bool OnDccResumeTimer(UINT_PTR id);
    void PollDccResume();
    using DccErrorDlgPtr = std::unique_ptr<CDccErrorDlg, void (*)(CDccErrorDlg*)>;
    DccErrorDlgPtr m_dccErrorDlg{nullptr, nullptr};       ///< the DCC error dialog, or none
    DccErrorDlgPtr m_closedDccErrorDlg{nullptr, nullptr}; ///< closed, freed at the next error
    bool m_dccResumePending = false;    ///< waiting for the probe to be clear
    int m_dccResumeFeature = 0;         ///< feature and hit the interrupted path goes on from
    int m_dccResumeHit = 0;
    int m_dccResumedAt = -1;            ///< hit the last resumed path went on from; -1 none
    /// Command 10012, and a new program with 0: the report header dialog. False when it
    /// ended without Accept; otherwise the texts are stored in the program and the results
    /// list is rebuilt.
    bool OnReportHeader(unsigned commandId);
    /// Command 40039: the System Administration dialog.
    void OnSystemAdministration();
    /// Commands 1186 (statistics program), 841 (Gage R&R program) and 842 (calculator):
    /// starts the program (external_programs.h); a failed start is reported. True.
    bool OnRunExternalProgram(unsigned commandId);
    /// Command 812: the settings library's dialog.
    void OnAutoQualificationSetup();
    /// Loads the library from the installation's library folder, which runs its
    /// initialisation; calls its entry "DLLFunc1" (0, 0) and keeps it loaded when it has
    /// one, else unloads it. A failed load is reported.
    void RunSetupLibrary(const std::string& fileName);

    // Run support (mainframe_commands.cpp).
    /// The user messages of a run: a path is done, the next step.
    static constexpr unsigned kPathDoneMessage = 0x401;
    static constexpr unsigned kNextStepMessage = 0x403;
    /// Finishes the current feature's measurement.
    static constexpr unsigned kCompleteFeatureCommand = 293;
    /// After every finished feature or step: measures again when asked, goes on with the
    /// single steps, waits while the Target dialog or a pause holds the run, else marks
    /// the step finished and, during a run, asks for the next one.
    void AdvanceAfterFeature();
    /// Command 798: pause and continue a run.
    void OnPauseContinue();
    /// The ten report offsets of one feature into another; nothing when either is null.
    static void CopyReportOffsets(ent_tp* target, const ent_tp* source);
    /// True, with message 1306, when the action repeats the previous one.
    bool RefuseRepeatedAction(int previous, int next);
    /// Command 40276: a plane at a typed distance from the one picked plane (during a run:
    /// from the stored base and distance).
    void OnConstructOffsetPlane();
    /// At the end of a run, with tracking on ("QX") and a program file: the run's times,
    /// header texts, counters and program name to the tracking control.
    void ReportRunToAmbrit();
    std::int64_t m_runStartTime = 0;    ///< the run's start and end, seconds since 1970
    std::int64_t m_runEndTime = 0;

    // Machine commands (mainframe_machine_commands.cpp).
    void OnMotorsOnOff();
    /// Asks before homing; with the motors off, message 59211 and nothing else.
    void OnStartHoming();
    void OnSingleStep();
    /// 854, 855, 856 toggle the X, Y, Z brake; 909 engages and 910 releases all. True.
    bool OnBrakes(unsigned commandId);
    void OnInterfaceConfiguration();
    void OnAboutInterfaceController();
    /// Command 40230 toggles automatic direction (option bit 17) when it is available
    /// (bit 29); returns the new state.
    bool OnAutoDirection();
    /// Automatic direction can be switched on this controller.
    [[nodiscard]] bool CanToggleAutoDirection() const;
    /// Command 40192: re-qualification of the active ball tip on the reference sphere.
    void OnReQualify();
    /// Command 278: the re-qualification's hits are in.
    void OnFinishReQualify();

    bool m_brakeX = false;              ///< the X, Y and Z brakes are engaged
    bool m_brakeY = false;
    bool m_brakeZ = false;
    bool m_singleStepMode = false;      ///< the controller moves one step at a time
    int m_singleStepsLeft = 0;          ///< single steps of the run still to go
    bool m_stepFinished = false;        ///< the run's current step is finished
    bool m_targetDialogOpen = false;    ///< the run's Target dialog waits for the operator

private:
    void EnableHandled(CCmdUI* ui, bool rule) const;
    /// Posts to the frame window; nothing without one.
    void PostFrameMessage(unsigned message, std::uintptr_t wParam = 0);

public:
    // ---- end of shell commands ----

    // ---- Machine link (machine/): controller events, the hit list, completion, simulated hits ----
    // Readings arrive in the controller's unit, machine coordinates; everything kept is
    // corrected and in inches (reading_correction.h).
    /// Event 1: a probe point (code 1 a hit, 2 the IP key, 98 stop the run, 99 finish the
    /// feature); direction i, j, k. False when the hit is refused (DCC error dialog
    /// waiting, probe disabled), else true.
    bool OnJostrelProbeHit(double x, double y, double z, double rotaryAngle, short code, double tag, double i,
                           double j, double k);
    /// Event 2: the machine position and rotary angle (degrees). Always true.
    bool OnJostrelPosition(double x, double y, double z, double rotaryAngle);
    /// Appends a hit (machine coordinates, inches) with its stylus id and direction or
    /// plane code to `g_hitList`, counts it and, with sound, plays the hit sound. While the
    /// number pad waits for a choice other than a direction or plane, the hit is dropped.
    void AddHit(std::int16_t id, char code, const double point[3], bool sound);
    /// A probe hit meets the number pad (shell/mainframe_number_pad.cpp): a direction or
    /// plane pad is ended (-2) and 0 returned; -1 while it waits for another choice; 0
    /// when no pad is up.
    int CancelNumberPadPick();
    /// Adds the unit direction to the direction sum and marks its dominant axis (in the
    /// current PCS) in `g_hitDirectionMask`; returns that axis (0 X, 1 Y, 2 Z).
    int AddHitDirection(double i, double j, double k);
    /// Keeps the point moved 0.002 in back against the direction as the offset hit, then
    /// marks the direction as AddHitDirection does, without adding it to the sum.
    int StoreOffsetHit(double x, double y, double z, double i, double j, double k);
    /// Keypad code of the dominant axis of the direction in the current PCS; reset also
    /// zeroes the direction sum.
    char DominantAxisCode(double i, double j, double k, bool reset);
    /// Prompt of the oval slot while hits are missing.
    void ShowOvalSlotPrompt();
    /// Command 293: completes the current measurement when its hits are in.
    void OnCompleteFeature();
    /// Command 40021 (F5): ends the measurement with the hits taken so far.
    void OnEndMeasurement();
    /// Command 10181 "Test": sends the next set of synthetic readings of the current command.
    void OnSimulateHits();
    /// Shows the self-closing message box with two string-table lines (id 0: empty), a
    /// beep and auto close as asked; a box already open is closed first.
    void ShowGenMsgBox(unsigned textId1, unsigned textId2, bool beep, bool autoClose);
    /// Closes the box when one is open.
    void CloseGenMsgBox();
    /// Command 10184: the non-linear compensation tables while they are in force, else
    /// the scale factors.
    void OnAxisCompensationSetup();
    /// Command 817 "Manual Test Points": typed readings as probe hits.
    void OnManualTestPoints();
    /// The controller has drive motors (interface types 4, 10, 11, 12, 17 and 35).
    [[nodiscard]] bool IsControllerMotorized() const;

    std::int16_t m_requiredHits = 0;    ///< hits that complete the current command
    int m_hitsToGo = -1;                ///< number beside the prompt; -1 shows none
    bool m_probeDisabled = false;       ///< Space: hits are refused, tracing stops
    bool m_dccErrorWaiting = false;     ///< the DCC error dialog waits for the operator: hits are refused
    double m_cadNominal[3] = {};        ///< nominal of a hit against the CAD model, PCS
    double m_rawPosition[3] = {};       ///< last position in inches, before compensation
    double m_currentPosition[3] = {};   ///< last position after compensation and tip offset
    double m_refPoint1[3] = {};         ///< reference points; 1 is also the last tracing point
    double m_refPoint2[3] = {};
    int m_refPointState = 0;            ///< 2 after point 1, 1 after point 2; tracing: hit limit
    double m_tracingSpacing = 0.0;      ///< least distance between two surface-tracing points
    // ---- end of the machine link ----

    // ---- Measure commands, probe commands and taking back hits (machine/) ----
    /// Starts the measurement of a feature (points to cones, digitized points,
    /// qualification and the program's direct steps): current command, required hits,
    /// the operator's choices, then completion. The same multi-hit key again during a
    /// measurement asks for one more hit. Always true (handled).
    bool OnMeasureFeature(unsigned commandId);
    /// The command belongs to the qualification class ('B', 'C', 'T', 'V', 'G'; 0 any).
    [[nodiscard]] static bool CanStartCommand(unsigned commandId, char commandClass);
    /// The probing commands are enabled unless the edit lock is on, a run is active, or an
    /// SP600 tip is active (the point key 5 excepted).
    [[nodiscard]] bool CanRunProbeCommand(unsigned commandId) const;
    /// "Number of Hits" from the minimum up to 32767; OK sets the required hits (true),
    /// Cancel ends the command and clears the hits (false).
    bool PromptNumberOfHits(std::int16_t minimum);
    /// The last hit into a point feature: 'M' measured, 'E' vector point.
    void CompletePointFeature(char mode);
    /// The hits of command 149 into a digitized point cloud with its bounding box.
    void CompleteDigitizedPoints();
    /// During a run the new feature keeps the stored program feature's settings.
    void CopyRunFeatureSettings(ent_tp* record);
    /// The point-type keys 1 to 9 (40009, 40011 to 40018) and 280: a point with a preset
    /// direction. False when the id is not one of them or the operator declined.
    bool OnMeasurePointType(unsigned commandId);
    /// Space: a point at the current position (laser tip, cross-hair qualification) or
    /// the probe switched off and on.
    void OnToggleProbeEnable();
    /// A point at the current position; 1 when taken, 0 when the probe was toggled.
    int TakePointAtPosition();
    void OnToggleBeep();
    /// File > Recover > Ref Sphere: after the operator's OK, five hits of the master tip on
    /// the reference sphere (completed by the probe-hit event).
    void OnRecoverRefSphere();
    /// The requalification tolerance zones of "PROBE SYSTEM", typed in display units.
    void OnReQualPositionZone();
    void OnReQualDiameterZone();
    /// The requalification commands are enabled while no run is active.
    [[nodiscard]] bool CanReQualify() const;
    /// F2: takes back the last hit of the feature and the motion points taught for it.
    void OnAbortDccPoint();
    /// Shift+F2: takes back the last intermediate point of the taught path, driving back
    /// to it on a DCC machine.
    void OnAbortDccIntermediatePoint();
    /// Four-point intersect (342), slot / web (436) and oval slot (441): the start, and the
    /// completion when the hits are in. Outside a run each completion starts its command
    /// again for the next feature of the kind.
    void OnFourPointIntersect();
    void CompleteFourPointIntersect();
    void OnSlotWeb();
    void CompleteSlotWeb();
    void OnOvalSlot();
    void CompleteOvalSlot();
    /// The hits of any scan into one scanned-points feature (PolyLine); with clip, hits
    /// below zLimit are dropped.
    ent_tp* CreateScanFeature(int command, bool clip = false, double zLimit = 0.0);
    /// Scan commands that need no scan set-up dialog.
    void OnContourAutoScan();
    void OnPerformSurfaceTracing();
    /// The circle CAD pick remembered when a circle command starts.
    int m_circleCadPick = 0;
    /// Routes a measure, probe or scan command to its handler; false for other ids.
    bool OnMeasureCommand(unsigned commandId);
    /// Whether the command is one of those and, if so, whether it is enabled now. The scan
    /// set-ups that need the scanning area stay greyed until it is built.
    [[nodiscard]] bool GetMeasureCommandState(unsigned commandId, bool& enabled) const;
    // ---- end of the measure commands ----

    CJostrel* m_jostrel = nullptr;      ///< the controller control; none before creation
    CPivorel* m_pivorel = nullptr;      ///< the probe-head control; none before creation
    CAmbrit* m_ambrit = nullptr;        ///< the tracking control; none before creation
    CStatusWin* m_statusWin = nullptr;  ///< the status strip, while the window exists
    CGraphicWin* m_graphicWin = nullptr; ///< the graphic window, while the window exists
    CFullDro* m_fullDro = nullptr;      ///< the large read-out bar, while the window exists
    int m_crossHatch = 0;
    bool m_reverseHitVector = false;
    bool m_mmController = false;        ///< the controller reports interface type 35
    int m_dccMachine = 0;               ///< the controller drives the axes
    bool m_motionRibbon = false;        ///< the motor controls are shown

    std::int16_t m_hitCount = 0;
    FeatureStore m_store{this};         ///< the program, its numbering and insertion point
    std::unique_ptr<FeatureComputations> m_computations{NewFrameComputations(*this)}; ///< hits into features
    std::int32_t m_currentCommand = 0;  ///< command id of the measurement in progress
    CComputeHooks* m_computeHooks = nullptr; ///< what the computations report to; none: silent
    std::unique_ptr<struct CProbesLink, void (*)(CProbesLink*)> m_probes{nullptr, nullptr}; ///< the probes area, while the window exists
    double m_offsetHit[3] = {};         ///< the last hit moved 0.002 back against its approach
    double m_directionSum[3] = {};      ///< sum of the approach directions of the feature's hits
    bool m_remeasureRequest = false;    ///< the run measures the current feature again
    std::vector<std::uint32_t> m_selectedIds; ///< unique ids of the features a fit goes through
    double m_approachVector[3] = {};    ///< of vector-point measuring, machine axes
    CProfiler* m_profiler = nullptr;    ///< the live feature profiler, or none
    std::string m_programPath;          ///< where Save writes
    std::string m_titlePath;            ///< the program as last opened or saved
    bool m_untitled = true;             ///< Save asks for a name
    bool m_loaded = false;              ///< the last load raised no error
    CObList* m_runList = nullptr;       ///< the copy of the program a run works on (owned)
    bool m_runPaused = false;
    bool m_waitingForOperator = false;
    double m_ipLatest[3] = {};          ///< the positions IP generation taught last
    double m_ipPrevious[3] = {};

    // The area objects, each with its host over this frame.
    std::unique_ptr<ResultsView> m_resultsView{NewResultsView(*this)}; ///< the results list and its commands

private:
    void DropTaughtPoints(bool appendToTarget);
    void RetireDro(CDro* dro);
    void DeleteRunList();
    void DeleteProgram();

    std::string m_statusText;
    std::string m_title;
    std::vector<ICommandArea*> m_commandAreas;
    /// What only the window has: bars, child windows, controls and the device clock. The
    /// shell frees them through the deleter it sets.
    std::unique_ptr<CMainFrameParts, void (*)(CMainFrameParts*)> m_parts{nullptr, nullptr};
};
