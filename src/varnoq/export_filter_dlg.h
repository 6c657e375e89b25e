// "SPC Export Filter" (dialog 134): which fields an ASCII export writes, kept in the
// profile. Subgroup lines and "Only Actuals" write values alone, so they clear the rest.
#pragma once
#include "platform/ui/dialog.h"

class CExportFilterDlg : public CDialog {
    DECLARE_DYNAMIC(CExportFilterDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 134;
    static constexpr UINT kFeatureId = 1015;
    static constexpr UINT kDate = 1062;
    static constexpr UINT kOperator = 1063;
    static constexpr UINT kSerial = 1064;
    static constexpr UINT kFixtures = 1065;
    static constexpr UINT kSubgroups = 1066;
    static constexpr UINT kCodes = 1067;
    static constexpr UINT kActuals = 1068;

    explicit CExportFilterDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Writes the eight keys as 0/1.
    void OnOK() override;

    int m_featureId = 1, m_date = 1, m_operator = 1, m_serial = 1, m_fixtures = 1, m_codes = 1;
    int m_subgroups = 0, m_actuals = 0;

private:
    void UpdateDependents();
};
