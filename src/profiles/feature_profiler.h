// "Feature Profile": the points of one feature (bound) or of the measurement in progress
// (live) as a two-dimensional plot along a chosen axis, their deviations against an upper
// and a lower profile limit, the highest and lowest point, the planar profile of a plane,
// printing on one page and the print-profile step.
#pragma once
#include "controls/dialog_default.h"
#include "machine/hit_observer.h"
#include "profiles/planar_profile.h"
#include "profiles/profile_data.h"
#include "profiles/profile_plot.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IMainWindowService;
class IMeasuredCommand;
class IProfileHost;
class IProgramDocument;
class IRunProgress;
class IStatusLine;
class IReportDevice;
class ent_tp;

/// Settings a print-profile step carries.
struct PrintStepSettings {
    int tailLength[3] = {10, 10, 10};
    double upperLimit = 0.001;
    double lowerLimit = -0.001;
    bool showOrder = false;
    int upperView = 0;
    int lowerView = -1; ///< -1: one view (1-Up)
};

class CFeatureProfiler : public CDialogDefault, public CProfiler {
    DECLARE_DYNAMIC(CFeatureProfiler)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 819;
    static constexpr UINT kPlotArea = 8190, kLegendArea = 8191;
    static constexpr UINT kUpperEdit = 8192, kLowerEdit = 8193;
    static constexpr UINT kViewNormal = 8194, kViewX = 8195, kViewY = 8196, kViewZ = 8197;
    static constexpr UINT kTailSlider = 8198, kTailLabel = 8199, kSymbolSlider = 8200;
    static constexpr UINT kTails = 8201, kShowOrder = 8202, kAttach = 8203, kMenuButton = 8204;
    static constexpr UINT kRowLabel1 = 8210, kRowValue1 = 8216; ///< six rows: label 8210 + r, value 8216 + r
    // Menu 820.
    static constexpr UINT kMenu = 820;
    static constexpr UINT kPrint = 57607, kPageSetup = 40042, kOneUp = 466, kTwoUp = 467;
    static constexpr UINT kUpperViewFirst = 485, kLowerViewFirst = 489;
    static constexpr UINT kColourHighest = 456, kColourLowest = 457, kColourInProfile = 458;
    static constexpr UINT kColourExceedsHigh = 459, kColourExceedsLow = 460, kResetColours = 5432;
    static constexpr UINT kHeavyLines = 648, kSetNominal = 40242, kClearNominal = 40243;
    static constexpr UINT kProfileEvaluator = 8779;

    /// Bound viewer when feature is not null, else the live viewer, which shows the hits of
    /// the command being measured (none without `measured`).
    CFeatureProfiler(IProfileHost& host, const IMeasuredCommand* measured, IProgramDocument& document,
                     IMainWindowService& window, IStatusLine& status, IRunProgress& run, ent_tp* feature,
                     CWnd* parent);
    ~CFeatureProfiler() override;

    /// Creates the window modeless; hidden.
    bool CreateWindowed(CWnd* parent);

    BOOL OnInitDialog() override;
    /// Keeps the window's place in "Settings"/"ProfilerPos" for the next viewer.
    void OnDestroy();
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnHitsChanged(std::span<const hit_tp> hits) override;
    void UpdateProfile(bool keepData) override;
    /// Whether the focus is in this window: the operator works in it.
    [[nodiscard]] bool HoldsTheKeys() const;

    void BuildProfileData();
    void OnViewChanged();
    void OnPaint();
    void OnHScroll(UINT code, UINT pos, CWnd* bar);
    void OnCheckBoxes();
    void OnUpperChanged();
    void OnLowerChanged();
    void OnMenuButton();
    void OnMenuCommand(UINT id);
    /// The page margins of the printout; kept with the settings when the viewer closes.
    void OnPageSetup();
    /// "Profile Evaluator": the whiskers of the program's 3-D points in the 3-D view.
    void OnProfileEvaluator();
    void OnSetNominalPosition();
    void OnClearNominalPosition();
    void UpdateAttachButton();
    void OnAttachPrintStep();
    /// Prints one page: during a run to the default device without asking. False when
    /// nothing was printed (cancelled or failed: then the operator is told why).
    bool OnFilePrint();
    /// Prints the page onto the device; the view state is restored however it ends.
    bool PrintTo(IReportDevice& device);
    /// Takes the settings of a print-profile step.
    void ApplyStep(const PrintStepSettings& step, double unitFactor);
    /// Takes a profile tolerance band as the limits (inches), their texts in the viewer's units.
    void SetLimits(double upper, double lower);
    [[nodiscard]] PrintStepSettings StepSettings() const;

    /// What the plot draws now.
    [[nodiscard]] ProfilePlotView MakeView() const;
    /// The "Feature Properties" texts: labels and values of the six rows.
    [[nodiscard]] std::string RowLabel(int row) const { return m_rowLabel[row]; }
    [[nodiscard]] std::string RowValue(int row) const { return m_rowValue[row]; }
    /// The nine rows of the printed table.
    [[nodiscard]] std::vector<ProfileTableRow> PrintTableRows() const;

    // State (lengths in inches).
    ent_tp* m_boundFeature = nullptr;
    bool m_bound = false;
    bool m_attachAllowed = false;
    bool m_printMode = false;
    bool m_printing = false;
    bool m_secondView = false;
    std::vector<hit_tp> m_hitCopies;
    ProfileData m_data;
    bool m_hasData = false;
    std::vector<unsigned char> m_selected;
    PlanarProfile m_planarResult;
    bool m_planar = false;
    double m_flatness = 0.0;
    int m_deviationAxis = 2;
    char m_viewCode = '2';
    int m_mainView = 0;
    int m_printViewCopy = 0;
    int m_plotWidth = 0, m_plotHeight = 0;
    int m_printPlotWidth = 0, m_printPlotHeight = 0;
    double m_zoom = 1.0;
    double m_tailScale = 1.0;
    double m_upperLimit = 0.001, m_lowerLimit = -0.001;
    double m_unitFactor = 1.0;
    bool m_nominalSet = false;
    double m_nominalValue = 0.0;
    Vec3 m_knownIjk;
    int m_tailLength[3] = {10, 10, 10};
    int m_currentTailLength = 1;
    int m_symbolSize = 3;
    bool m_showOrder = false, m_showTails = false;
    int m_penWidth = 1;
    int m_layout = 0;
    int m_upperView = 0, m_lowerView = 2;
    double m_margins[4] = {500, 500, 500, 500}; ///< top, bottom, left, right; thousandths of an inch
    ProfileColours m_colours;
    int m_selectedNumber = -1, m_selectedCount = 0;
    std::string m_upperText, m_lowerText, m_nominalText, m_scaleBarText;
    std::string m_lastError;
    /// Run once as the viewer goes (the live one stops following the session).
    std::function<void()> m_onDestroy;

private:
    void ReadSettings();
    void WriteSettings() const;
    void PushTexts();
    void ComputeTailScale();
    [[nodiscard]] int Precision() const;
    void DrawArea(UINT id, bool legend);

    IProfileHost& m_host;
    const IMeasuredCommand* m_measured;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IStatusLine& m_status;
    IRunProgress& m_run;
    std::string m_rowLabel[6];
    std::string m_rowValue[6];
    bool m_windowCreated = false;
    bool m_openedInRun = false; ///< centred on its owner by a run: its place is not kept
};
