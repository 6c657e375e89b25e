// "2 Point Linear Scan" (dialog 2450): two end points taught on the part, a row of points
// between them probed sideways in the chosen direction.
#pragma once
#include "scanning/scan_sub_class.h"

class C2PtScan : public CScanSubClass {
public:
    static constexpr UINT IDD = 2450;
    static constexpr int kCommand = 576;
    static constexpr UINT kExecute = 1000;
    static constexpr UINT kTeach = 1001;
    static constexpr UINT kBuildPath = 1002;
    static constexpr UINT kPause = 1003;
    static constexpr UINT kRestart = 1004;
    static constexpr UINT kComplete = 1005;
    static constexpr UINT kPoint1 = 5021;
    static constexpr UINT kPoint2 = 5698;
    static constexpr UINT kPointX = 5022;
    static constexpr UINT kPointY = 5023;
    static constexpr UINT kPointZ = 5024;
    static constexpr UINT kDirection = 5701;
    static constexpr UINT kGridText = 2040;

    explicit C2PtScan(ScanContext& context) : CScanSubClass(IDD, context, kCommand) {}

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClosed() override;

    void OnTeach();
    void OnBuildPath();
    int OnHitCaptured() override;
    void ShowEndPoint();

    int m_pointChoice = 0;
    int m_directionIndex = 0; ///< combo 5701: 0 +X, 1 -X, 2 +Y, 3 -Y

protected:
    void TakeControls() override;
    bool ControlsAreNumbers() override;
    void ShowMembers() override;

private:
    [[nodiscard]] LinearDirection SelectedDirection();
};
