// The "Confirm UOM" dialog (906): before a vector-point file is read the operator confirms
// inch or metric values; a choice other than the program's unit switches the unit.
#pragma once
#include "platform/ui/dialog.h"

class CMainFrame;

class CUOMConfirmation : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kTemplate = 906;

    explicit CUOMConfirmation(CMainFrame& frame, CWnd* parent = nullptr);

    /// The choice starts as the program's unit (the metric bit of the format word).
    BOOL OnInitDialog() override;
    /// Takes the choice; when it differs from the program's unit, the unit is switched
    /// (which records the unit step in the program).
    void OnOK() override;
    void OnInch();
    void OnMetric();

    /// 0 inch, 1 metric; -1 before the dialog opens.
    int m_unit = -1;

private:
    CMainFrame& m_frame;
};
