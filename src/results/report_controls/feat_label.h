// "Feature Name" (372): the name (label) of one feature. OK with a name ends with OK;
// OK with the edit emptied ends like Cancel (the old name stays); Remove ends with OK and
// an empty name, which removes it.
#pragma once
#include "platform/ui/dialog.h"
#include "platform/ui/tool_tip_ctrl.h"

#include <string>

class CFeatLabel : public CDialog {
    DECLARE_DYNAMIC(CFeatLabel)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 372;
    static constexpr UINT kName = 5381;
    static constexpr UINT kNumber = 5233;
    static constexpr UINT kRemove = 5636;
    static constexpr int kMaxName = 75;

    explicit CFeatLabel(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnRemove();

    std::string m_name;   ///< stored as typed, blanks and all
    std::string m_number; ///< shown beside "Feature Number:"

private:
    CToolTipCtrl m_toolTip;
};
