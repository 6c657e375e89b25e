// The report onto a system printer through the window layer's printer context: the job
// reaches the printer only when the document ends well; a dropped one prints nothing.
#pragma once
#include "results/report/report_device.h"

#include <memory>
#include <string>

class CPrinterDC;

class ReportPrinterDevice : public IReportDevice {
public:
    /// printToFile: the print system's "print to file" in place of the printer.
    ReportPrinterDevice(std::string printer, int copies, std::string printToFile = {});
    ~ReportPrinterDevice() override;

    [[nodiscard]] CDC& GetDC() override;
    bool StartDoc(const std::string& title) override;
    bool StartPage() override;
    bool EndPage() override { return true; }
    bool EndDoc() override;
    void AbortDoc() override;
    [[nodiscard]] std::string GetError() const override { return m_error; }

private:
    std::string m_printer;
    int m_copies;
    std::string m_printToFile;
    std::unique_ptr<CPrinterDC> m_dc;
    bool m_started = false;
    std::string m_error;
};
