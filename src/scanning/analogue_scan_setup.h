// The common base of the analogue scanning probe's set-up dialogs ("Setup 2D Scan",
// "Setup SP600 3D Scanning Parameters"): the "SP600" profile section both keep their values
// in, the display unit, the scan speed field, and the start of the running scan's command.
// A refused field takes the focus as in every scan set-up (touch_command.h).
#pragma once
#include "platform/ui/dialog.h"
#include "scanning/scan_context.h"

#include <string>

class CAnalogueScanSetup : public CDialog {
    DECLARE_DYNAMIC(CAnalogueScanSetup)

public:
    /// The profile section of the scanning probe's settings.
    static constexpr const char* kSection = "SP600";

protected:
    CAnalogueScanSetup(UINT templateId, ScanContext& context) : CDialog(templateId), m_ctx(context) {}

    /// True when lengths show in millimetres.
    [[nodiscard]] static bool Metric();
    /// The kept scan speed in the display unit, with 2 decimals (1 inch/s when none is kept).
    [[nodiscard]] static std::string SpeedText();
    /// Keeps the scan speed, inches per second.
    static void SaveSpeed(double speedInches);
    /// The scan runs as the current command, its points not counted in advance.
    void BeginScanCommand();

    ScanContext& m_ctx;
};
