// "About Varnoq" (dialog 100): the program's name and version and its notice.
#pragma once
#include "platform/ui/dialog.h"

class CAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CAboutDlg)

public:
    static constexpr UINT IDD = 100;
    static constexpr UINT kNotice = 1002;

    explicit CAboutDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
};
