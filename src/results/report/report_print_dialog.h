// "Print Report": where the report goes (a printer with its copies, or a PDF file) and
// which pages. Without a printer the dialog says so and writes the PDF file. Validates on
// OK and stays open with a message for a missing folder or a bad page range.
#pragma once
#include "platform/ui/dialog.h"
#include "results/report/report_settings.h"

#include <string>
#include <vector>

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
    static constexpr UINT kToPrinter = 1007;
    static constexpr UINT kToFile = 1008;
    static constexpr UINT kPrinter = 1009;
    static constexpr UINT kCopies = 1010;
    static constexpr UINT kNoPrinter = 1011;

    /// The text shown where the print system offers no printer.
    static constexpr const char* kNoPrinterText =
        "No printer is set up on this computer: the report is written to a PDF file.";

    /// printers: the print system's printers, the default first (may be empty).
    CReportPrintDialog(std::string path, std::vector<std::string> printers, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnBrowse();
    void OnDestination();

    std::string m_path;    ///< the PDF file to write
    int m_destination = 0; ///< 0 the printer, 1 the PDF file
    int m_printerIndex = 0;
    int m_copies = 1;
    int m_pageChoice = 0;  ///< 0 all pages, 1 the range
    int m_fromPage = 1;
    int m_toPage = 1;
    /// The chosen range (all pages unless the range was chosen).
    [[nodiscard]] ReportPageRange GetRange() const;
    [[nodiscard]] bool ToPrinter() const { return m_destination == 0 && !m_printers.empty(); }
    /// The chosen printer; empty for the PDF file.
    [[nodiscard]] std::string GetPrinter() const;

private:
    void EnableDestination();

    std::vector<std::string> m_printers;
    /// The file the operator agreed to replace in the file dialog, not asked about again.
    std::string m_replaceAgreed;
};
