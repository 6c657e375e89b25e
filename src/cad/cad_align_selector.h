// "CAD Align" (dialog 2404): check boxes for the origins a CAD Origin sets and the axis a
// CAD Align orients. Only the actions that fit the picked geometry are enabled; in
// single-axis mode at most one axis box is ticked.
#pragma once
#include "controls/dialog_default.h"

class CCadAlignSelector : public CDialogDefault {
    DECLARE_DYNAMIC(CCadAlignSelector)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 2404;
    /// Actions and their check boxes: origin X, Y, Z; align X, Y, Z.
    static constexpr int kOriginX = 1162;
    static constexpr int kOriginY = 1163;
    static constexpr int kOriginZ = 1164;
    static constexpr int kAlignX = 1198;
    static constexpr int kAlignY = 1199;
    static constexpr int kAlignZ = 1200;

    explicit CCadAlignSelector(CWnd* parent = nullptr);

    /// Enables (1) or disables (0) all six boxes; their ticks stay.
    void SetAllChecks(int value);
    /// Enables and ticks the action's box; another id does nothing.
    void SelectAction(int action);
    /// After OK: 1 when the action's box was ticked; 0 for any other id.
    [[nodiscard]] int IsActionSelected(int action) const;
    /// At most one axis box ticked at a time; true unticks the three axis boxes.
    void SetOriginOnly(bool flag);
    /// With exactly one axis box enabled, that one is ticked and the others cleared.
    void UpdateAxisChoice();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnAxisCheck(UINT id);

private:
    static int Slot(int action);
    BYTE m_singleAxis = 0;
    BYTE m_enabled[6] = {};
    int m_ticked[6] = {};
};
