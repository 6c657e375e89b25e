// File > Page Setup: the printed report's four page margins, typed in inches and kept
// in the profile in thousandths of an inch. Margins that leave no room for the report
// keep the dialog open with a message.
#pragma once
#include "platform/ui/dialog.h"
#include "results/report/report_settings.h"

class CReportPageSetupDialog : public CDialog {
    DECLARE_DYNAMIC(CReportPageSetupDialog)

public:
    static constexpr UINT IDD = 9903;
    static constexpr UINT kLeft = 1001;
    static constexpr UINT kTop = 1002;
    static constexpr UINT kRight = 1003;
    static constexpr UINT kBottom = 1004;

    CReportPageSetupDialog(const ReportSettings& settings, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    /// Writes the margins to the profile, where every later print reads them.
    void Store() const;

    double m_left, m_top, m_right, m_bottom; ///< inches
};
