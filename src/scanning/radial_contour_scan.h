// "Radial Contour Scan" (dialog 2447): a circular area taught by touches around it, a
// serpentine grid inside it probed downwards, with exclusion zones and a clipping plane.
#pragma once
#include "scanning/scan_sub_class.h"

class CRadialContourScan : public CScanSubClass {
public:
    static constexpr UINT IDD = 2447;
    static constexpr int kCommand = 77;
    static constexpr UINT kExecute = 1000;
    static constexpr UINT kTeach = 1001;
    static constexpr UINT kBuildPath = 1002;
    static constexpr UINT kPause = 1003;
    static constexpr UINT kRestart = 1004;
    static constexpr UINT kComplete = 1005;
    static constexpr UINT kTeachCircle = 5781;
    static constexpr UINT kRemove = 5782;
    static constexpr UINT kTeachBox = 5783;
    static constexpr UINT kClipPlane = 5785;
    static constexpr UINT kCentreX = 5022;
    static constexpr UINT kCentreY = 5023;
    static constexpr UINT kCentreZ = 5024;
    static constexpr UINT kRadius = 5025;
    static constexpr UINT kGridText = 5026;

    explicit CRadialContourScan(ScanContext& context) : CScanSubClass(IDD, context, kCommand) {}

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnTeach();
    void OnBuildPath();
    int OnHitCaptured() override;
    void UpdateCentreFields();
    void UpdateRunTools();

protected:
    void TakeControls() override;
    bool ControlsAreNumbers() override;
    void ShowMembers() override;
};
