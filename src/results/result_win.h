// The results list (control 7 of the main frame): the lines every feature of the program
// shows, each with its item data (feature number x 10000, a listing counter, or 0), the
// out-of-tolerance and print-selected sets, the result-line builder that writes into it,
// and its context menu and commands. The lines are kept here and shown in the list
// window while it exists, so the list works with or without its window.
#pragma once
#include "platform/ui/gdi_objects.h"
#include "platform/ui/list_box.h"
#include "results/result_line_builder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IMainWindowService;
class IMotionService;
class IRunProgress;
class IProgramDocument;
class IResultListHost;
class ent_tp;

class CResultWin : public CListBox {
    DECLARE_DYNAMIC(CResultWin)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kControlId = 7;

    CResultWin();
    ~CResultWin() override;
    CResultWin(const CResultWin&) = delete;
    CResultWin& operator=(const CResultWin&) = delete;

    /// The list window: child of parent, control 7, both scroll bars, multiple extended
    /// selection. The lines held so far show in it.
    BOOL Create(CWnd* parent, const CRect& rect);
    /// The display font ("SYSTEM SETTINGS"/"Dspl font size", tenths of a point, Courier
    /// New), the print fonts, pens and brushes of the printed report.
    void CreateFonts();
    /// The frame side this list asks, which the list owns, the program document it shows,
    /// the main window its commands drive, the motion service that says the machine's kind
    /// and the run (the services outlive the list); all null let them go.
    void SetHost(std::unique_ptr<IResultListHost> host, IProgramDocument* document, IMainWindowService* window,
                 IMotionService* motion, IRunProgress* run);
    [[nodiscard]] IResultListHost* GetHost() const { return m_host.get(); }

    // ---- Lines ----
    /// Adds text as the last line with itemData and returns its index; from the twelfth
    /// line on, the line ten above it becomes the top line, so the last eleven stay in
    /// view. With suppress non-zero nothing is added and suppress is returned.
    int AddLine(const std::string& text, std::uint8_t suppress, int itemData);
    /// Removes every line; the top line goes back to 0.
    void RemoveAllLines();
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_lines.size()); }
    /// Empty text and item data 0 outside 0..count-1.
    [[nodiscard]] std::string GetText(int index) const;
    [[nodiscard]] int GetItemData(int index) const;
    [[nodiscard]] int GetTopIndex() const;
    /// Held within 0..count-1 (0 for an empty list).
    int SetTopIndex(int index);
    /// Redrawing off while a rebuild or a command changes many lines: the lines added
    /// meanwhile reach the list window in one pass when redrawing comes back on.
    void SetRedraw(BOOL redraw = TRUE);
    [[nodiscard]] bool IsRedrawOn() const { return m_redraw; }
    /// Selection of a line (index -1: every line).
    int SetSel(int index, BOOL select = TRUE);
    [[nodiscard]] std::vector<int> GetSelItems() const;

    // ---- Sets ----
    /// Out-of-tolerance set: feature numbers above 0 that showed an out-of-tolerance line
    /// in out-of-tolerance mode; each once.
    void AddOotFeature(int number);
    [[nodiscard]] bool IsOotFeature(int number) const;
    void ClearOotFeatures() { m_ootFeatures.clear(); }
    /// Print-selected set: unique ids of the features picked for printing.
    void SetPrintSelection(const std::vector<std::uint32_t>& ids) { m_printSelected = ids; }
    [[nodiscard]] bool IsSelectedForPrint(std::uint32_t id) const;
    /// Set while one print of the picked features runs: the rebuild shows only them.
    bool m_printSelectedMode = false;

    /// The builder that composes each feature's block of lines for this list.
    [[nodiscard]] ResultLineBuilder& GetBuilder() { return m_builder; }
    /// The main frame's five zone counters (total, levels 1 to 3, out of tolerance) that
    /// the builder counts into; null gives it counters of its own.
    void SetZoneCounters(int* counters) { m_builder.SetZoneCounters(counters); }

    // ---- Commands (result_win_commands.cpp) ----
    /// Rebuilds the list keeping its top line, then writes the recovery copy.
    void Refresh();
    /// A command changed the program: marks it changed (offered to be saved), then Refresh.
    void ProgramChanged();
    /// Applies a display or feature command to every picked feature, with the list's
    /// redrawing off meanwhile. Always true.
    BOOL OnResultCommand(UINT id);
    /// Right click: the context menu of the last picked feature; left double click with
    /// nothing picked: the report header. Nothing while a run is active.
    BOOL PreTranslateMessage(MSG* msg) override;
    /// The feature the last context menu was for, and its number.
    ent_tp* m_chosenFeature = nullptr;
    std::int32_t m_menuFeatureNumber = 0;

    // Command handlers of the context menu.
    void OnInch();
    void OnMetric();
    void OnCartesian();
    void OnPolar();
    void OnDecimalDegrees();
    void OnDegMinSec();
    void OnSwitchDiaRad();
    void OnSwitchPierceAxis();
    void OnRefreshAll();
    void OnTogglePrintException();
    void OnConvertToPlane();
    /// 750: the profile band of the picked vector points, and for one point its nominals,
    /// as tolerance items; the selection is cleared and the list rebuilt however it ends.
    void OnEditVpProfile();
    /// 452 on a feature line, 494 on a print-profile step: the profile viewer; 40057 on a
    /// circle: the circular profile; 495 closes the viewer.
    void OnOpenProfile(UINT id);
    void OnCloseProfile();
    /// 10072: the fit dialog chooses the kind; its convert command comes back to this list.
    void OnConvertToFeature();
    /// 752, 962 to 965: a new circle, cone, cylinder, line or sphere fitted through the
    /// chosen feature's hits; a feature without hits changes nothing.
    void OnConvertHits(UINT id);
    /// 747: the arc / full-circle switch of every pick, then the list and the graphics.
    void OnSwitchArcFullCircle();
    /// 345: the statistics program on this program's database, where the real-time
    /// tags' measurements are charted.
    void OnRealtimeSpc();
    /// Hands "Edit Tolerance" to the main window, whose tolerancing area edits the pick.
    void OnEditTolerance();
    /// 443: the circle path editor on the chosen circle; OK refreshes the list and the
    /// graphic window.
    void OnEditCircleMeasurement();
    /// 587: the number of features a fitted feature is fitted through.
    void OnEditFitFeature();
    /// 5406 to 5411: a measured single-axis point takes the direction +X, -X, +Y, -Y, +Z
    /// or -Z; its position is compensated again for the tip along that axis.
    void OnPointDirection(UINT id);
    /// 560 (as a 3-D point) and 10080: every picked feature recalled at the program's end.
    void OnRecallFeature(UINT id);
    /// 10118: the chosen feature deleted, or brought back.
    void OnToggleDeleted();
    /// 40019: the motion points of the chosen feature.
    void OnEditMotionPoints();
    /// 40181, 40182: the cone offset and cone diameter of the main window.
    void OnConeCommand(UINT id);
    /// 780: the averaging of the chosen feature over repeated runs.
    void OnFeatureAveraging();
    /// 10108: the text of a comment step.
    void OnEditComment();
    /// Prints the report of the picked features only (each unique id once): the list is
    /// rebuilt with only them, the main window prints, and the list comes back.
    void PrintSelectedItems();
    /// Prints the report of the out-of-tolerance features: the rebuild in out-of-tolerance
    /// mode refills the set the report reads; the mode is off again afterwards.
    void PrintOutOfToleranceReport();
    /// Commands another area of the main window carries out for the menu's feature
    /// (report offsets, feature name, feature tags): the menu feature number stays set
    /// while the main window handles them (IsMenuCommandActive).
    BOOL OnForwardCommand(UINT id);
    /// Has the main window carry out the command for that feature number.
    void ForwardCommand(UINT id, std::int32_t featureNumber);
    /// True while a command of this list's context menu is being carried out elsewhere.
    [[nodiscard]] bool IsMenuCommandActive() const { return m_menuCommandActive; }
    /// The feature number that command is for; 0 while none is being carried out.
    [[nodiscard]] std::int32_t GetContextFeatureNumber() const
    {
        return m_menuCommandActive ? m_contextFeatureNumber : 0;
    }
    /// Editing is locked (the program's edit lock or a run): the list refuses the
    /// commands that change the program or its reported values.
    [[nodiscard]] bool IsEditingLocked() const;
    /// The run's state (0 without a run service).
    /// A part program runs.
    [[nodiscard]] bool IsRunInProgress() const;
    /// Mouse move: with quick zooms asked for a re-layout (option bits 26 and 25), the
    /// main window re-arranges its child windows once and redraws the graphic window.
    void OnMouseMove(UINT flags, CPoint point);

    // Printed-report state read by the report.
    CPen m_framePen;
    CPen m_gridPen;
    CPen m_accentPen;
    CBrush m_barBrush;
    CBrush m_graphBrush;
    CFont m_displayFont;
    CFont m_printFont;
    CFont m_boldPrintFont;
    CFont m_smallPrintFont;
    /// Column layouts: pairs of fractions of the page width (first layout, second layout).
    static constexpr double kColumnLayouts[6][2] = {{0.28, 0.32}, {0.39, 0.45}, {0.55, 0.57},
                                                    {0.66, 0.69}, {0.82, 0.81}, {0.93, 0.93}};

private:
    struct Line {
        std::string text;
        int itemData;
        bool selected;
    };
    void FillWindow();
    /// Applies one command to one feature; false stops the command for the remaining picks.
    /// changed: the feature now differs (a cancelled entry changes nothing).
    bool ApplyResultCommand(UINT id, ent_tp& feature, bool& changed);
    /// Marks the program changed; nothing without one.
    void MarkProgramChanged();
    void ShowContextMenu(CPoint point);
    /// The number entry for a count from minimum up to 32767, preset to value; false
    /// when cancelled.
    bool AskWholeNumber(int minimum, unsigned messageId, unsigned promptId, double& value);

    std::vector<Line> m_lines;
    int m_topIndex = 0;
    bool m_redraw = true;
    bool m_windowStale = false; ///< the window lags m_lines until redrawing comes back on
    std::vector<int> m_ootFeatures;
    std::vector<std::uint32_t> m_printSelected;
    ResultLineBuilder m_builder;
    std::unique_ptr<IResultListHost> m_host;
    IProgramDocument* m_document = nullptr; ///< set with m_host
    IMainWindowService* m_window = nullptr; ///< set with m_host
    IMotionService* m_motion = nullptr;     ///< set with m_host
    IRunProgress* m_run = nullptr;          ///< set with m_host; none: no run
    bool m_menuCommandActive = false;
    std::int32_t m_contextFeatureNumber = 0; ///< while m_menuCommandActive
};
