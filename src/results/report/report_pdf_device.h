// The report onto a PDF file: letter pages through the window layer's PDF context. The
// file appears only when the document ends well; a failed or dropped one leaves nothing.
#pragma once
#include "results/report/report_device.h"

#include <memory>
#include <string>

class CPdfDC;

class ReportPdfDevice : public IReportDevice {
public:
    explicit ReportPdfDevice(std::string path);
    ~ReportPdfDevice() override;

    [[nodiscard]] CDC& GetDC() override;
    bool StartDoc(const std::string& title) override;
    bool StartPage() override;
    bool EndPage() override;
    bool EndDoc() override;
    void AbortDoc() override;
    [[nodiscard]] std::string GetError() const override { return m_error; }

private:
    std::string m_path;
    std::unique_ptr<CPdfDC> m_dc;
    bool m_started = false; ///< the file is open (the first page exists)
    std::string m_error;
};
