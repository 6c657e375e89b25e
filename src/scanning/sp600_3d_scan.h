// "Setup SP600 3D Scanning Parameters" (dialog 2454): a scan of the analogue scanning probe
// between two positions taught on the part, the end position first, then the start. OK
// sends the positions, the tip and the speed to the controller and starts the scan; its
// points come back as hits under command 825, which close into the scanned feature. With
// the laser tip active the two positions, taken with the IP key, are the laser raster's
// corners.
#pragma once
#include "model/vec3.h"
#include "scanning/analogue_scan_setup.h"

#include <string>

/// Where the controller drives the active tip to reach a captured position: a capture is
/// a hit, moved to the master tip and, while the rotary work system is active, turned back
/// by the table angle; both are undone for tip `tip` and the table at `tableAngle` degrees.
/// Inches, machine axes.
[[nodiscard]] Vec3 ControllerScanPosition(Vec3 captured, int tip, double tableAngle);

class CSP600_3DScanning : public CAnalogueScanSetup {
    DECLARE_DYNAMIC(CSP600_3DScanning)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 2454;
    static constexpr UINT kPrompt = 5147, kStopCaptured = 5048, kStartCaptured = 5049, kSpeed = 5022;
    static constexpr UINT kStartSetup = 1000;
    /// Commands of the two captures.
    static constexpr int kCaptureStart = 1009, kCaptureEnd = 1010;
    /// The tags that mark the positions for the controller.
    static constexpr double kStartTag = -997.0, kEndTag = -998.0;

    explicit CSP600_3DScanning(ScanContext& context) : CAnalogueScanSetup(IDD, context) {}

    BOOL OnInitDialog() override;
    /// Checks the speed and the machine; then sends the positions (held from an earlier
    /// capture when none was taken now), the tip and speed codes, and starts the scan.
    /// With a laser tip active the positions are the laser raster's corners: OK keeps them
    /// and starts nothing.
    void OnOK() override;
    /// Cancel sends and writes nothing; a capture under way ends.
    void OnCancel() override;
    /// "Start Setup": captures the end position, then the start position.
    void OnStartSetup();
    /// A click on a capture box: the boxes show what was captured, so it keeps its state.
    void OnCaptureBox() { ShowCaptures(); }
    /// A capture touch (command 1010 the end, 1009 the start), machine coordinates.
    void OnCaptured(int command, const double point[3]);

    /// The positions the scan runs between, as captured (hit coordinates, inches).
    Vec3 m_start;
    Vec3 m_end;
    bool m_stopCaptured = false;
    bool m_startCaptured = false;

private:
    void ShowCaptures();
    /// A capture under way ends: its command, count and status line.
    void EndCapture();
};
