// "Print Report": where the report goes (a PDF file) and which pages. Validates on OK and
// stays open with a message for a missing folder or a bad page range.
#pragma once
#include "platform/ui/dialog.h"
#include "results/report/report_settings.h"

#include <string>

class CReportPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CReportPrintDialog)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 9901;
    static constexpr UINT kPath = 1001;
    static constexpr UINT kBrowse = 1002;
    static constexpr UINT kAllPages = 1003;
    static constexpr UINT kSomePages = 1004;
    static constexpr UINT kFromPage = 1005;
    static constexpr UINT kToPage = 1006;

    CReportPrintDialog(std::string path, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnBrowse();

    std::string m_path;    ///< the PDF file to write
    int m_pageChoice = 0;  ///< 0 all pages, 1 the range
    int m_fromPage = 1;
    int m_toPage = 1;
    /// The chosen range (all pages unless the range was chosen).
    [[nodiscard]] ReportPageRange GetRange() const;
};
