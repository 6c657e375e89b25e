// "Report Filter" (834): which classes of features the results list and the graphic
// window show, one check box per bit 0-15 of the report filter word; bits 16-31 are kept.
#pragma once
#include "platform/ui/dialog.h"

#include <array>
#include <cstdint>

class CReportFilter : public CDialog {
    DECLARE_DYNAMIC(CReportFilter)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 834;
    static constexpr UINT kSelectAll = 79;
    static constexpr UINT kClearAll = 5518;
    /// The check box of each bit 0..15.
    static constexpr UINT kBox[16] = {5048, 5049, 5050, 5051, 5751, 5053, 5752, 5753,
                                      5754, 5755, 5756, 5757, 5758, 5759, 5760, 5761};

    explicit CReportFilter(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Writes the boxes into bits 0-15 of the filter word; the caller rebuilds the views.
    void OnOK() override;
    void OnSelectAll();
    void OnClearAll();

    /// The filter word with bits 0-15 taken from the boxes and bits 16-31 from word.
    [[nodiscard]] std::uint32_t Apply(std::uint32_t word) const;

    std::array<int, 16> m_bits{};
};
