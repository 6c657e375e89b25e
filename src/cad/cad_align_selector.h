// "CAD Align" (dialog 2404): check boxes for the axes a CAD Align or Origin applies. Only
// the offered actions are enabled; the Align boxes may be made exclusive.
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

    /// Offers an action, its box checked or not.
    void Offer(int action, bool checked);
    /// Checking one Align box clears the others.
    void SetAlignExclusive(bool exclusive) { m_alignExclusive = exclusive; }
    /// After OK: the action's box was checked.
    [[nodiscard]] bool IsActionSelected(int action) const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAlignClicked(UINT id);

private:
    static int Slot(int action);
    bool m_offered[6] = {};
    bool m_checked[6] = {};
    bool m_alignExclusive = false;
};
