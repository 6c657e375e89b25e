// The report onto page pictures for the preview window: each page a white bitmap at the
// screen's resolution, letter size.
#pragma once
#include "results/report/report_device.h"

#include <memory>
#include <vector>

class CBitmap;

class ReportPreviewDevice : public IReportDevice {
public:
    static constexpr int kDpi = 96;
    ReportPreviewDevice();
    ~ReportPreviewDevice() override;

    [[nodiscard]] CDC& GetDC() override;
    bool StartDoc(const std::string& title) override;
    bool StartPage() override;
    bool EndPage() override;
    bool EndDoc() override { return true; }
    void AbortDoc() override;

    /// The finished pages, in order; the caller may take them.
    std::vector<std::unique_ptr<CBitmap>> pages;

private:
    bool NewBitmap();

    std::unique_ptr<CDC> m_dc;
    std::unique_ptr<CBitmap> m_current;
    bool m_fresh = false; ///< the current bitmap is unused yet
};
