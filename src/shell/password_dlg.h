// "Password Validation" (dialog 905): compares a typed password with the lock a caller
// holds and, the first time, sets it. The lock is the stored form (password_lock.h), so
// no caller handles the password itself.
#pragma once
#include "platform/ui/edit.h"
#include "controls/dialog_default.h"

#include <string>

class CPasswordDlg : public CDialogDefault {
    DECLARE_DYNAMIC(CPasswordDlg)

public:
    static constexpr UINT IDD = 905;
    static constexpr UINT kPasswordEdit = 5022;
    /// Contexts that set the password on first use: the Fast Start tools, System Administration.
    static constexpr int kFastStartContext = 168;
    static constexpr int kSystemAdminContext = 40039;

    /// All texts empty, result false.
    explicit CPasswordDlg(CWnd* parent = nullptr);
    /// Wipes the typed text.
    ~CPasswordDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    /// First use (context 168 or 40039 and an unset lock): with "SYSTEM SETTINGS"/"APC" set
    /// the password may not be set (message 1467, result false); otherwise message 1472 and
    /// the lock becomes the hashed typed text. Then the result says whether the typed text
    /// is the password, and an older clear-text lock that matched is stored hashed. A text
    /// longer than the lock field holds is refused and the dialog stays open; otherwise it
    /// always closes with IDOK.
    void OnOK() override;

    BOOL m_result = FALSE;
    int m_context = 0;
    /// The lock: set by the caller, read back after the dialog (first use sets it).
    std::string m_expected;

private:
    CEdit m_passwordEdit;
    std::string m_typed;
};
