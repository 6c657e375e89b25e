// "System Admin Mode Settings" (dialog 240): the edit-tools lock and the password lock,
// which can be changed only after the part program's password was given.
#pragma once
#include "controls/dialog_default.h"

class CMainFrame;

class CSysAdminDlg : public CDialogDefault {
    DECLARE_DYNAMIC(CSysAdminDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 240;
    static constexpr UINT kEditToolsLock = 5048;
    static constexpr UINT kPasswordLock = 5049;
    static constexpr UINT kSlowMode = 5053;
    static constexpr UINT kPasswordButton = 5216;

    /// The frame whose program holds the password; the locks as "KDM" and "APC" hold them.
    explicit CSysAdminDlg(CMainFrame& frame, CWnd* parent = nullptr);

    /// The two lock boxes start disabled; tool tips 1047 and 1048.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Writes "KDM" and "APC" from the boxes and closes with IDOK.
    void OnOK() override;
    /// Locks the boxes again when they are open; otherwise asks the program's password
    /// (setting it the first time), unlocks them on success and keeps the new lock in the
    /// program and its recovery copy; a wrong password gets message 1467.
    void OnPassword();

    int m_editToolsLock = 0;
    int m_passwordLock = 0;
    /// Shown for its place in the dialog; not stored.
    int m_slowMode = 0;

private:
    CMainFrame& m_frame;
};
