/*
 * Registers the dialog's layout under its IDD and moves four margins between the edit fields and
 * members held in inches. OK reads the fields, checks each margin and then the room left on the
 * page, and closes only if all pass. Saving is a separate step: OnOK does not write the profile,
 * so the caller has to call Store after the dialog was accepted.
 */
#include "results/report/report_page_setup_dialog.h"

#include "platform/profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

#include <cmath>

namespace {

const CDialogTemplateRegistration kReportPageSetupDialogTemplate(CReportPageSetupDialog::IDD, [] {
    using namespace dlg;
    using D = CReportPageSetupDialog;
    return CDialogTemplate(D::IDD, "Page Setup", Column{
        Group("Margins (inches)", Column{
            Row{Label("&Left:"), Edit(D::kLeft).Width(70), Label("&Right:"), Edit(D::kRight).Width(70)},
            Row{Label("&Top:"), Edit(D::kTop).Width(70), Label("&Bottom:"), Edit(D::kBottom).Width(70)},
        }),
        Label("The report is printed on letter paper (8.5 x 11 in)."),
        OkCancel(),
    });
});

constexpr double kPaperWidth = 8.5, kPaperHeight = 11.0;
// The report needs at least this much of the page between the margins: its header block,
// column headings and a few lines.
constexpr double kMinWidth = 4.0, kMinHeight = 5.0;

// Rounds to the nearest unit instead of truncating: 0.0625 in is 62.5 thousandths and is stored as
// 63.
int Thousandths(double inches)
{
    return static_cast<int>(std::lround(inches * 1000.0));
}

} // namespace

IMPLEMENT_DYNAMIC(CReportPageSetupDialog, CDialog)

CReportPageSetupDialog::CReportPageSetupDialog(const ReportSettings& s, CWnd* parent)
    : CDialog(IDD, parent), m_left(s.marginLeft / 1000.0), m_top(s.marginTop / 1000.0),
      m_right(s.marginRight / 1000.0), m_bottom(s.marginBottom / 1000.0)
{
}

// Serves both directions: pDX decides whether members fill the fields or the fields are read back.
void CReportPageSetupDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kLeft, m_left);
    DDX_Text(pDX, kTop, m_top);
    DDX_Text(pDX, kRight, m_right);
    DDX_Text(pDX, kBottom, m_bottom);
}

void CReportPageSetupDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    for (double m : {m_left, m_top, m_right, m_bottom}) {
        // Written as a negated range so that a NaN, which fails every comparison, is refused too.
        if (!(m >= 0.0 && m <= 3.0)) {
            AfxMessageBox("Enter margins from 0 to 3 inches.");
            return;
        }
    }
    // Left and right of 2.5 in each pass the check above but leave 3.5 in, under the minimum
    // width. Top and bottom at 3 in each leave exactly 5 in, which is accepted.
    if (kPaperWidth - m_left - m_right < kMinWidth || kPaperHeight - m_top - m_bottom < kMinHeight) {
        AfxMessageBox("These margins leave too little of the page for the report.");
        return;
    }
    EndDialog(IDOK);
}

// Writes the members without checking them, so call it only after OnOK has accepted the values.
void CReportPageSetupDialog::Store() const
{
    WriteProfileInt(ReportSettings::kPageSection, "Margin Left", Thousandths(m_left));
    WriteProfileInt(ReportSettings::kPageSection, "Margin Top", Thousandths(m_top));
    WriteProfileInt(ReportSettings::kPageSection, "Margin Right", Thousandths(m_right));
    WriteProfileInt(ReportSettings::kPageSection, "Margin Bottom", Thousandths(m_bottom));
}
