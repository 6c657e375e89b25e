/*
 * Shows finished page bitmaps one at a time, scaled into a child control. The page buttons go
 * through ShowPage, which clamps the index, updates the label and buttons and invalidates; OnPaint
 * then draws the page at m_current. Printing is left to the caller, which learns of it from
 * m_printAsked once the dialog has closed.
 */
#include "results/report/report_preview_dialog.h"

#include "platform/text.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

const CDialogTemplateRegistration kReportPreviewDialogTemplate(CReportPreviewDialog::IDD, [] {
    using namespace dlg;
    using D = CReportPreviewDialog;
    return CDialogTemplate(D::IDD, "Print Preview", Column{
        Row{Push(D::kPrevious, "< &Previous"), Push(D::kNext, "&Next >"), Static(D::kPageText).Width(120),
            Stretch(), Push(D::kPrint, "P&rint..."), Push(IDCANCEL, "&Close")},
        Custom(D::kPage, D::kShownWidth, D::kShownHeight),
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CReportPreviewDialog, CDialog)

BEGIN_MESSAGE_MAP(CReportPreviewDialog, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(CReportPreviewDialog::kPrevious, OnPrevious)
    ON_BN_CLICKED(CReportPreviewDialog::kNext, OnNext)
    ON_BN_CLICKED(CReportPreviewDialog::kPrint, OnPrintClicked)
END_MESSAGE_MAP()

CReportPreviewDialog::CReportPreviewDialog(std::vector<std::unique_ptr<CBitmap>> pages, CWnd* parent)
    : CDialog(IDD, parent), m_pages(std::move(pages))
{
}

BOOL CReportPreviewDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowPage(0);
    return TRUE;
}

void CReportPreviewDialog::ShowPage(int index)
{
    const int count = GetPageCount();
    // Out-of-range indexes settle on the nearest page: with 3 pages, 3 becomes 2 and -1 becomes 0.
    // An empty list gives 0 as well, which is no valid index, so OnPaint tests for it.
    m_current = count == 0 ? 0 : std::max(0, std::min(index, count - 1));
    if (CWnd* text = GetDlgItem(kPageText))
        text->SetWindowText(Format("Page %d of %d", count == 0 ? 0 : m_current + 1, count));
    if (CWnd* previous = GetDlgItem(kPrevious))
        previous->EnableWindow(m_current > 0);
    if (CWnd* next = GetDlgItem(kNext))
        next->EnableWindow(m_current + 1 < count);
    if (CWnd* page = GetDlgItem(kPage))
        page->Invalidate();
    // The picture is drawn by the dialog's OnPaint, not by the control, so the dialog is
    // invalidated as well.
    Invalidate();
}

void CReportPreviewDialog::OnPaint()
{
    CPaintDC paint(this);
    CWnd* area = GetDlgItem(kPage);
    if (!area || m_pages.empty())
        return;
    // The control's own pending paint has to happen now, or it would later cover the picture.
    area->UpdateWindow();
    CBitmap& page = *m_pages[static_cast<size_t>(m_current)];
    const CSize size = page.GetBitmapDimension();
    CDC source;
    source.CreateCompatibleDC(nullptr);
    source.SelectObject(&page);
    CRect client;
    area->GetClientRect(&client);
    CClientDC dc(area);
    // A page of 816 x 1056 shown at 510 x 660 shrinks to 0.625 both ways, so its proportions hold.
    dc.StretchBlt(0, 0, client.Width(), client.Height(), &source, 0, 0, size.cx, size.cy);
    // The bitmap stays in m_pages after source is gone, so it is deselected first.
    source.SelectObject(static_cast<CBitmap*>(nullptr));
}

void CReportPreviewDialog::OnPrevious()
{
    ShowPage(m_current - 1);
}

void CReportPreviewDialog::OnNext()
{
    ShowPage(m_current + 1);
}

void CReportPreviewDialog::OnPrintClicked()
{
    m_printAsked = true;
    EndDialog(IDOK);
}
