// The dialog base of Varnoq's small windows that show their message line in blue and
// their note line in red on the button face.
#pragma once
#include "platform/ui/dialog.h"

class CBitmapDlg : public CDialog {
    DECLARE_DYNAMIC(CBitmapDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kBlueText = 1002;
    static constexpr UINT kRedText = 1010;
    static constexpr UINT kPlainText = 1077;

    CBitmapDlg(UINT templateId, CWnd* parent = nullptr);

    /// Static 1002 blue, 1010 red, 1077 its own colour, each on the button face; any other
    /// control the default.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
};
