// "Setup 2D Scan" (dialog 901): a planar scan of the analogue scanning probe in one of four
// approach directions, stepped along +Z. Its settings go to the controller as coded numbers
// (analogue_scan_codes.h), checked before anything is sent.
#pragma once
#include "scanning/analogue_scan_codes.h"
#include "scanning/analogue_scan_setup.h"

#include <vector>

class CSP600_2DScan : public CAnalogueScanSetup {
public:
    static constexpr UINT IDD = 901;
    static constexpr UINT kPlusX = 1002;
    static constexpr UINT kPlusY = 1005;
    static constexpr UINT kMinusX = 1003;
    static constexpr UINT kMinusY = 1000;
    static constexpr UINT kApproachText = 5147;
    static constexpr UINT kProbeDiameter = 5022;
    static constexpr UINT kSpeed = 5023;
    static constexpr UINT kStep = 5024;
    static constexpr UINT kCount = 5025;
    static constexpr UINT kPitch1 = 5021;
    static constexpr UINT kPitch2 = 5035;
    static constexpr UINT kPitch4 = 5036;

    explicit CSP600_2DScan(ScanContext& context) : CAnalogueScanSetup(IDD, context) {}

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    /// Checks every field; on success stores the values, sends the codes and closes. A
    /// refused field is selected, its message shown, and nothing is sent or stored.
    void OnOK() override;
    void UpdateApproachText();
    /// After OK: the start of the scan (code 10 + approach) when one was set up to start.
    void SendStartCode();

    int m_approach = 1; ///< 0 +X, 1 +Y, 2 -X, 3 -Y
    /// What OK sent: the diameter (mm) and the codes, kept with the scan for a run.
    double m_sentDiameterMm = 0.0;
    std::vector<short> m_sentCodes;
    int m_pitchIndex = 0;
    bool m_startScan = false;
    // The field texts while the dialog has no window.
    std::string m_probeDiameterText;
    std::string m_speedText;
    std::string m_stepText;
    std::string m_countText;

private:
    void TakeControls();
};
