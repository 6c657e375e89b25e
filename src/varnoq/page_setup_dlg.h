// "Page Setup": the paper, its orientation and the margins (inches) of printed chart pages.
// Margins that leave the page too little room are refused with a message and the dialog
// stays open.
#pragma once
#include "platform/ui/dialog.h"
#include "platform/ui/pdf_dc.h"
#include "varnoq/chart_page.h"

#include <string>

/// Checks margin texts (inches) for a page of `width` x `height` inches: each a number
/// from 0 up, and at least 2 inches of width and height left between them. Returns the
/// refusal message, empty when `margins` (thousandths of an inch) were set.
[[nodiscard]] std::string CheckPageMargins(const std::string texts[4], double width, double height,
                                           PageMargins& margins);

class CPageSetupDlg : public CDialog {
    DECLARE_DYNAMIC(CPageSetupDlg)

public:
    static constexpr UINT IDD = 10103;
    static constexpr UINT kLeft = 1001; ///< left, top, right, bottom
    static constexpr UINT kMessage = 1005;
    static constexpr UINT kPaper = 1006;    ///< Letter, Legal, A4
    static constexpr UINT kPortrait = 1007; ///< Portrait, then Landscape

    explicit CPageSetupDlg(const PageMargins& margins, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    PageMargins m_margins;
    PaperSize m_paper = PaperSize::Letter;
    bool m_landscape = false;

private:
    std::string m_texts[4];
    int m_paperIndex = 0;
    int m_orientation = 0;
};
