// "DCC Settings" (dialog 267): traverse and probing speed, overtravel, stand-off, blending
// and the joystick back-off of a DCC machine, shown in display units. Reset Defaults
// fills the dialog with the defaults; only OK changes the settings.
#pragma once
#include "platform/ui/dialog.h"

class CDccSettingsDlg : public CDialog {
public:
    static constexpr UINT IDD = 267;
    static constexpr UINT kTraverseSpeed = 2039;
    static constexpr UINT kProbingSpeed = 2040;
    static constexpr UINT kOverTravel = 2041;
    static constexpr UINT kStandOff = 2042;
    static constexpr UINT kBackOff = 2043;
    static constexpr UINT kBackOffLabel = 2044;
    static constexpr UINT kBlending = 5048;
    static constexpr UINT kBackOffButton = 1000;
    static constexpr UINT kResetDefaults = 5432;
    /// The fine back-off a press of BackOff switches to, inches.
    static constexpr double kFineBackOff = 0.02;

    explicit CDccSettingsDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    /// The members from the globals ("Back Off" from the profile), times the unit factor.
    void LoadFromGlobals(double unitFactor);
    /// Interface types 10, 11, 12, 17 and 35 have a joystick back-off.
    [[nodiscard]] static bool HasBackOff(int interfaceType);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    /// Switches the back-off between the normal value and the fine 0.02 in.
    void OnBackOff();
    /// The defaults into the dialog; the settings change only with OK.
    void OnResetDefaults();

    // Display units (the unit factor times inches, inches per second).
    double m_traverseSpeed = 0.0;
    double m_probingSpeed = 0.0;
    double m_overTravel = 0.0;
    double m_standOff = 0.0;
    double m_backOff = 0.0;
    int m_blending = 0;
    int m_interfaceType = 0;
    double m_unitFactor = 1.0;

private:
    void UpdateBackOffButton();
};

class CJostrel;
class FeatureStore;

/// Command 186: runs the dialog; OK stores the values in the globals and the profile, gives
/// the controller the back-off and appends the new motion attributes to the taught path.
/// True on OK.
bool RunDccSettings(CWnd* parent, CJostrel* controller, FeatureStore& store);
