// "Print Preview": the report's pages as they will print, one at a time, with page
// buttons and a Print button that closes the preview and prints.
#pragma once
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"

#include <memory>
#include <vector>

class CReportPreviewDialog : public CDialog {
    DECLARE_DYNAMIC(CReportPreviewDialog)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 9902;
    static constexpr UINT kPage = 1001;
    static constexpr UINT kPrevious = 1002;
    static constexpr UINT kNext = 1003;
    static constexpr UINT kPrint = 1004;
    static constexpr UINT kPageText = 1005;
    /// The shown page, scaled from the page pictures small enough for a laptop screen.
    static constexpr int kShownWidth = 510;
    static constexpr int kShownHeight = 660;

    CReportPreviewDialog(std::vector<std::unique_ptr<CBitmap>> pages, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnPaint();
    void OnPrevious();
    void OnNext();
    void OnPrintClicked();

    [[nodiscard]] int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    /// The page on show, from 0.
    int m_current = 0;
    /// Print was pressed: the caller prints after the preview closed.
    bool m_printAsked = false;

private:
    void ShowPage(int index);

    std::vector<std::unique_ptr<CBitmap>> m_pages;
};
