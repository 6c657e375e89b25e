// "Database Append Options" (dialog 140): combine or duplicate headers of equal name, and
// when combining, take only newer measurements or all. Kept in "Settings".
#pragma once
#include "platform/ui/dialog.h"

class CAppendOptionsDlg : public CDialog {
    DECLARE_DYNAMIC(CAppendOptionsDlg)

public:
    static constexpr UINT IDD = 140;
    static constexpr UINT kCombine = 1084;
    static constexpr UINT kDuplicate = 1085;
    static constexpr UINT kOnlyNewer = 1086;
    static constexpr UINT kAllData = 1088;

    /// Loads "Settings"/"Append Opt2" (header control) and "Append Opt1" (date control).
    explicit CAppendOptionsDlg(CWnd* parent = nullptr);
    /// Writes both values back, after OK or Cancel.
    ~CAppendOptionsDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;

    int m_headerControl = -1; ///< 0 combine, 1 duplicate
    int m_dateControl = -1;   ///< 0 only newer data, 1 all data
};
