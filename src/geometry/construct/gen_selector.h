// The "Select Math Function" dialog: Average, Min, Max and Spread with the formula and an
// explanation of the one selected; the caller reads the chosen command id after OK.
#pragma once
#include "platform/ui/dialog.h"

class CGenSelector : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 899;
    explicit CGenSelector(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnSelChange();
    void OnDoubleClick();
    /// Adds the command's text with the id as item data.
    void AddFunction(unsigned commandId);
    void FillList(int mode);

    int m_chosenId = 0;  ///< 0 = none
    int m_listMode = 0;
};
