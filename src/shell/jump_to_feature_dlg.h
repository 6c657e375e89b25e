// "Jump To Feature Number" (dialog 707): the operator types the number of the feature
// whose results the list should show at its top.
#pragma once
#include "platform/ui/edit.h"
#include "controls/dialog_default.h"

#include <string>

class CJumpToFeatureDlg : public CDialogDefault {
    DECLARE_DYNAMIC(CJumpToFeatureDlg)

public:
    static constexpr UINT IDD = 707;
    static constexpr UINT kNumber = 5233;
    static constexpr UINT kLowest = 5643;
    static constexpr UINT kHighest = 5644;

    /// The valid range is 1 to the highest feature number.
    explicit CJumpToFeatureDlg(int highest, CWnd* parent = nullptr);

    /// The range shown, the tool tip 33 on the number.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Reads the leading integer of the text (none reads 0) and closes only for a number
    /// in the range; otherwise the text is selected again and the dialog stays.
    void OnOK() override;

    std::string m_text;
    int m_number = 0;
    int m_lowest = 1;
    int m_highest = 1;

private:
    CEdit m_edit;
};
