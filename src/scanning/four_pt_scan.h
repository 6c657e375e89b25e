// "4 Point Boundary Scan" (dialog 2449): four corners taught on the part, a serpentine
// grid inside them probed downwards, with exclusion zones and a clipping plane.
#pragma once
#include "scanning/scan_sub_class.h"

class C4PtScan : public CScanSubClass {
public:
    static constexpr UINT IDD = 2449;
    static constexpr int kCommand = 566;
    static constexpr UINT kTeach = 1000;
    static constexpr UINT kBuildPath = 1001;
    static constexpr UINT kExecute = 1002;
    static constexpr UINT kTeachCircle = 1003;
    static constexpr UINT kRemove = 1004;
    static constexpr UINT kPause = 1005;
    static constexpr UINT kTeachBox = 5785;
    static constexpr UINT kClipPlane = 5783;
    static constexpr UINT kRestart = 5781;
    static constexpr UINT kComplete = 5782;
    static constexpr UINT kCorner1 = 5021;
    static constexpr UINT kCorner2 = 5698;
    static constexpr UINT kCorner3 = 5025;
    static constexpr UINT kCorner4 = 5026;
    static constexpr UINT kCornerX = 5022;
    static constexpr UINT kCornerY = 5023;
    static constexpr UINT kGridText = 2040;

    explicit C4PtScan(ScanContext& context) : CScanSubClass(IDD, context, kCommand) {}

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnTeach();
    void OnBuildPath();
    int OnHitCaptured() override;
    void ShowCorner();
    /// Checks the radio of the corner choice and shows that corner.
    void ShowCornerChoice();
    /// Constant clearance hides Pause, (Re)Start and Complete.
    void UpdateRunTools();

    int m_cornerChoice = 0;

protected:
    void TakeControls() override;
    bool ControlsAreNumbers() override;
    void ShowMembers() override;
};
