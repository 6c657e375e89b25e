// "RPS-150 Configuration" (dialog 829): the scanner's orientation, exposure, smoothing
// filter and the raster step, with the count of valid points the exposure gives, an
// automatic exposure search and the window centred on the surface.
#pragma once
#include "controls/dialog_default.h"

class LaserCommands;

class CLDUConfig : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 829;
    static constexpr UINT kPlusX = 5021, kMinusX = 5035, kPlusZ = 5036, kMinusZ = 5037;
    static constexpr UINT kExposure = 5022;
    static constexpr UINT kFilter = 5023;
    static constexpr UINT kRasterStep = 5024;
    static constexpr UINT kStatus = 5147;
    static constexpr UINT kProgress = 5747;
    static constexpr UINT kValidCount = 5665;
    static constexpr UINT kCentreFocus = 1000;
    static constexpr UINT kAutoExposure = 1001;

    explicit CLDUConfig(LaserCommands& laser, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    /// Out-of-range exposure (message 551 on the status line) or a raster step that is not
    /// a positive number keeps the dialog open; otherwise the settings are kept and sent.
    void OnOK() override;
    /// Each change of the exposure is sent (0 when out of range) and counted again.
    void OnExposureUpdate();
    void OnExposureFocus();
    void OnExposureBlur();
    void OnCentreFocus();
    /// Tries exposures from 0.000001 to 0.0166 a thousandth apart and keeps the first with
    /// the most points, plus 0.002.
    void OnAutoExposure();
    /// One read: the valid points shown, or -1 after the failure message.
    int CountValidPoints();

    double m_autoExposure = 0.0; ///< the last automatic result

private:
    void SetProgress(int position);

    LaserCommands& m_laser;
};
