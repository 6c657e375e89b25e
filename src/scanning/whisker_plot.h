// "Profile Evaluator" (dialog 878): how the 3-D view draws the whiskers of a profile
// evaluation: whisker length, plus and minus tolerance and an optional fixed probe offset.
// "Perform Fit" hands them to the view and rebuilds its profile display; "Clear All"
// removes it. The values are kept in section "Profile Eval" of the profile.
#pragma once
#include "platform/ui/dialog.h"

#include <string>

/// What the 3-D view draws the profile whiskers with.
struct WhiskerSettings {
    double whiskerLength = 100.0; ///< percent of the deviation
    double plusTolerance = 0.002; ///< inches
    double minusTolerance = -0.002;
    double probeOffset = 0.0;     ///< inches; replaces the tip radius when manual
    bool manualOffset = false;
};

/// The 3-D view's profile display as the evaluator drives it.
class IWhiskerDisplay {
public:
    virtual ~IWhiskerDisplay() = default;
    /// Takes the settings and draws the profile whiskers of the program's 3-D points anew.
    virtual void RebuildProfileList(const WhiskerSettings& settings) = 0;
    /// Removes the profile whiskers.
    virtual void ClearProfileList() = 0;
};

class CWhiskerPlot : public CDialog {
    DECLARE_DYNAMIC(CWhiskerPlot)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 878;
    static constexpr UINT kWhisker = 8781, kPlus = 8782, kMinus = 8783, kOffset = 8784;
    static constexpr UINT kManualOffset = 8785, kCreateVectorPoints = 8786, kHelpLine = 8787;
    static constexpr UINT kPerformFit = 1001, kClearAll = 1002;

    CWhiskerPlot(IWhiskerDisplay& display, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    /// Refuses a field that is not a number (it keeps the focus); otherwise writes the
    /// settings and closes.
    void OnOK() override;

    /// The fields as settings for the view (lengths in inches); false with the refused
    /// field selected when one is not a number.
    bool ReadSettings(WhiskerSettings& settings);
    void OnPerformFit();
    void OnClearAll();
    void OnManualOffset();
    void OnEditFocus(UINT id);
    void OnEditKillFocus(UINT id);

    int precision = 4;       ///< decimals of the tolerance and offset texts
    double unitFactor = 1.0; ///< display units per inch
    bool manualProbeOffset = false;
    bool createVectorPoints = false;

private:
    IWhiskerDisplay& m_display;
};
