// "Batch Print" (dialog 148): the chart kinds of one feature that batch printing
// includes, and whether the choice goes to every feature.
#pragma once
#include "platform/ui/dialog.h"

#include <cstdint>
#include <string>

class CBatchPrintDlg : public CDialog {
    DECLARE_DYNAMIC(CBatchPrintDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 148;
    static constexpr UINT kFirstCheck = 1015; ///< 1015 to 1022, in the order of kChartBits
    static constexpr UINT kPrompt = 1002;
    static constexpr UINT kGroup = 1076;
    static constexpr UINT kNote = 1010;
    static constexpr UINT kApplyToAll = 1080;
    /// The header flag bit of each check box: Histogram, Moving Average, Moving Range, Raw
    /// Data, Range, X-Bar (R), X-Bar (Sigma), X-Bar and Range.
    static constexpr int kChartBits[8] = {2, 3, 4, 6, 5, 7, 8, 9};

    explicit CBatchPrintDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    /// The check boxes from a header's flag word, and back into one (other bits kept).
    void FromFlags(std::uint32_t flags);
    [[nodiscard]] std::uint32_t ToFlags(std::uint32_t flags) const;

    int m_checks[8] = {};
    std::string m_group;
    bool m_applyToAll = false;

private:
    void OnApplyToAll();
};
