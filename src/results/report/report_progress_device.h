// A report device that reports the job's stage to a progress window and lets the
// operator stop the job: the window is asked between pages, and a stop drops the
// document on the device underneath so nothing half-printed is left.
#pragma once
#include "results/report/report_device.h"

#include <string>

/// The progress window as the job sees it.
class IPrintProgress {
public:
    virtual ~IPrintProgress() = default;
    /// The job's stage ("Starting Document...", the page number, "Finished Printing...").
    virtual void SetStage(const std::string& text) = 0;
    /// The operator asked to stop; also lets the window take the operator's clicks.
    [[nodiscard]] virtual bool IsCancelled() = 0;
};

class ReportProgressDevice : public IReportDevice {
public:
    ReportProgressDevice(IReportDevice& inner, IPrintProgress& progress) : m_inner(inner), m_progress(progress) {}

    [[nodiscard]] CDC& GetDC() override { return m_inner.GetDC(); }
    bool StartDoc(const std::string& title) override;
    bool StartPage() override;
    bool EndPage() override { return m_inner.EndPage(); }
    bool EndDoc() override;
    void AbortDoc() override { m_inner.AbortDoc(); }
    [[nodiscard]] std::string GetError() const override;
    /// The job ended because the operator stopped it.
    [[nodiscard]] bool WasCancelled() const { return m_cancelled; }

    /// The error text of a stopped job.
    static constexpr const char* kCancelledText = "Printing was cancelled.";

private:
    bool Cancelled();

    IReportDevice& m_inner;
    IPrintProgress& m_progress;
    int m_page = 0;
    bool m_cancelled = false;
};
