// The "Fit features" dialog: which kind of feature to fit through the last features. A
// kind button closes it; the caller runs the fit (or, in return mode, its own command).
#pragma once
#include "platform/ui/dialog.h"
#include "platform/ui/tool_tip_ctrl.h"

class CFitDialog : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 165;
    explicit CFitDialog(CWnd* parent = nullptr);

    /// Non-zero: the buttons return the results window's convert commands.
    void SetFeatureKind(int value) { m_returnMode = value != 0; m_callerValue = value; }
    [[nodiscard]] int GetFeatureKind() const { return static_cast<int>(m_resultCommand); }

    BOOL OnInitDialog() override;

    bool m_returnMode = false;
    int m_callerValue = 0;
    /// The chosen Construct command, or the convert command in return mode; 0 until chosen.
    unsigned m_resultCommand = 0;

private:
    void OnKind(UINT id);
    CToolTipCtrl m_toolTips;
};
