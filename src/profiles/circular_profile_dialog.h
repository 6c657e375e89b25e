// "Circular Profile": the radial deviations of a circle's hits as a magnified polar plot
// and strip chart, with the size, position and roundness table, the radial statistics,
// printing and the circular-profile step (kind 930).
#pragma once
#include "controls/dialog_default.h"
#include "profiles/circular_analysis.h"
#include "profiles/circular_plot.h"

#include <string>

class IMainWindowService;
class IProgramDocument;
class IReportDevice;
class ent_tp;

/// Writes a circular-profile step for the feature with the options; reads them back.
void WriteCircularStep(ent_tp& step, const CircularPlotOptions& options, const ent_tp& feature);
[[nodiscard]] CircularPlotOptions ReadCircularStep(const ent_tp& step);
/// The five display options as the settings hold them ("Circle Profile", "Varnoq").
[[nodiscard]] CircularPlotOptions ReadCircularSettings();
void WriteCircularSettings(const CircularPlotOptions& options);

class CCircularProfileDialog : public CDialogDefault {
    DECLARE_DYNAMIC(CCircularProfileDialog)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 257;
    static constexpr UINT kFeatureText = 2570, kPlotArea = 2571, kLegendArea = 2572, kPrint = 2573;
    static constexpr UINT kPageSetup = 2574, kAttach = 2575, kCentered = 2576, kConnect = 2577, kTails = 2578;
    static constexpr UINT kEndPoints = 2579, kShowFit = 2580, kHeavy = 2581, kSuperEdit = 2582, kSpin = 2583;
    static constexpr UINT kRMax = 2584, kRBar = 2585, kRMin = 2586, kOot = 2587;
    static constexpr UINT kTableFirst = 2600; ///< 4 rows of label + 6 values: 2600 + 7 r + c

    CCircularProfileDialog(IProgramDocument& document, IMainWindowService& window, ent_tp* feature, CWnd* parent);
    ~CCircularProfileDialog() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnPaint();
    void OnDisplayOption();
    void OnHeavyLines();
    void OnSuperElevationChange();
    void OnSpinDelta(NMHDR* header, LRESULT* result);
    void OnPrint();
    /// The page margins of the printout, for this dialog's prints.
    void OnPageSetup();
    void OnAttachStep();

    /// The analysis; false when nothing can be plotted.
    bool Analyze();
    /// The first drawing's automatic super elevation and its maximum.
    void ChooseSuperElevation(int half);
    /// Prints the page; false with m_lastError when the device refused.
    bool PrintTo(IReportDevice& device);

    ent_tp* m_feature;
    CircularAnalysis m_analysis;
    CircularPlotOptions m_options;
    double m_maxSuperElevation = 1.0;
    bool m_firstDrawing = true;
    bool m_runStep = false;   ///< options and super elevation come from a step
    bool m_typedValue = false;
    bool m_spinUpdating = false;
    int m_outOfTolCount = 0;
    double m_margins[4] = {500, 500, 500, 500};
    std::string m_lastError;

private:
    void ShowRadialStats();
    void Redraw();
    void DrawArea(UINT id, bool legend);

    IProgramDocument& m_document;
    IMainWindowService& m_window;
};
