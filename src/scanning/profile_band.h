// "WhiskerPlot - Profile Band" (dialog 2412): the profile band of scanned data (band limits,
// whisker length, control tolerance, clipping) and six reporting switches, with the text
// file vector points are reported to. The caller hands the band in and reads it back after
// OK; the dialog keeps everything in section "TOLERANCE" of the profile.
#pragma once
#include "platform/ui/dialog.h"

#include <optional>
#include <string>

class IProgramDocument;

/// The percent field as it is shown: a fraction up to 1 (0.8) and a percentage above it
/// (85.7) both become whole percent ("80 %", "85 %").
[[nodiscard]] std::string ProfilePercentText(double value);
/// The number at the start of a percent field ("80 %", "80", "0.8"); nothing when the
/// text is not a number, with or without a trailing '%'.
[[nodiscard]] std::optional<double> ReadPercentField(const std::string& text);
/// The clipping filter in whole percent; nothing below the 500 % minimum.
[[nodiscard]] std::optional<double> AcceptedClippingPercent(double percent);

class CProfileBand : public CDialog {
    DECLARE_DYNAMIC(CProfileBand)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 2412;
    static constexpr UINT kUpper = 4121, kLower = 4122, kWhisker = 4123, kPercent = 4124, kClipping = 4125;
    static constexpr UINT kDisplayAnalysis = 4126, kShowWhiskers = 4127, kShowDisks = 4128;
    static constexpr UINT kReportVectorPoints = 4129, kUseClipping = 4130, kDisplayOnlyOot = 4131;
    static constexpr UINT kHelpLine = 4132;

    /// Everything 0 and off.
    explicit CProfileBand(CWnd* parent = nullptr);

    /// The band limits and whisker length in display units; call before DoModal.
    void SetBandValues(double upper, double lower, double whiskerLength);
    [[nodiscard]] double GetUpperBand() const { return upperBand; }
    [[nodiscard]] double GetLowerBand() const { return lowerBand; }
    [[nodiscard]] double GetWhiskerLength() const { return whiskerLength; }

    /// The values the dialog opens with: a band of 0 takes "Profile Band High" (times the
    /// unit factor) either way round, a whisker length of 0 "Whisker", a control tolerance
    /// of 0 "Ctrl Tol" (negative: 0.7) and a clipping below 5.0 the 500 % minimum. Leaves
    /// the control tolerance and clipping in percent.
    void PrepareValues();

    BOOL OnInitDialog() override;
    /// Refuses a clipping filter below 500 % or a field that is not a number (the field
    /// keeps the focus); otherwise takes the fields and writes the settings.
    void OnOK() override;

    /// Writes section "TOLERANCE": the bands (in inches) and whisker length, the
    /// control tolerance, clipping and the six switches. False when a write was refused.
    bool SaveSettings() const;

    // Control notifications.
    void OnUpperChanged();
    void OnPercentKillFocus();
    void OnClippingKillFocus();
    void OnDisplayAnalysis();
    void OnReportVectorPoints();
    void OnEditFocus(UINT id);

    double upperBand = 0.0;         ///< display units
    double lowerBand = 0.0;         ///< display units
    double whiskerLength = 0.0;     ///< percent
    double controlTolerance = 0.0;  ///< fraction (0.7 = 70 %)
    double clipping = 0.0;          ///< fraction (5.0 = 500 %)
    bool reportVectorPoints = false;
    bool showWhiskers = false;
    bool showDisks = false;
    bool useClipping = false;
    bool displayAnalysis = false;
    bool displayOnlyOot = false;
    /// The program whose first record keeps the report file name; null: none to keep it.
    IProgramDocument* m_document = nullptr;

private:
    void EnableDisplaySwitches();
    void TakeSwitches();
    /// Reformats the percent field; false when it is not a number.
    bool ReformatPercent();
    /// Checks the clipping field: below 500 % it is reset with a beep and keeps the focus.
    bool CheckClipping();
    void RefuseField(UINT id, const std::string& message);
    [[nodiscard]] std::string Caption(const std::string& name) const;
    bool m_loading = false;
    bool m_clippingRefused = false; ///< reset since the last OK: the next OK only shows it
};

/// Makes the attribute bag edit profile bands through this dialog (CDataArray::
/// EditProfileBand and the settings of all scanned clouds); the document names the report
/// file's program. Called once at start-up.
void InstallProfileBandEditor(IProgramDocument* document);
