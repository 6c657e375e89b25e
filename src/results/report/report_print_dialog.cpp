#include "results/report/report_print_dialog.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

#include <filesystem>

namespace {

const CDialogTemplateRegistration kTemplate(CReportPrintDialog::IDD, [] {
    using namespace dlg;
    using D = CReportPrintDialog;
    return CDialogTemplate(D::IDD, "Print Report", Column{
        Group("PDF file", Row{Edit(D::kPath).Width(320).Stretch(), Push(D::kBrowse, "&Browse...")}),
        Group("Pages", Column{
            Radio(D::kAllPages, "&All").Group(),
            Row{Radio(D::kSomePages, "&Pages from"), Edit(D::kFromPage).Width(50), Label("to"),
                Edit(D::kToPage).Width(50), Stretch()},
        }),
        OkCancel(),
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CReportPrintDialog, CDialog)

BEGIN_MESSAGE_MAP(CReportPrintDialog, CDialog)
    ON_BN_CLICKED(CReportPrintDialog::kBrowse, OnBrowse)
END_MESSAGE_MAP()

CReportPrintDialog::CReportPrintDialog(std::string path, CWnd* parent) : CDialog(IDD, parent), m_path(std::move(path))
{
}

void CReportPrintDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kPath, m_path);
    DDX_Radio(pDX, kAllPages, m_pageChoice);
    DDX_Text(pDX, kFromPage, m_fromPage);
    DDX_Text(pDX, kToPage, m_toPage);
}

void CReportPrintDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const std::filesystem::path path(m_path);
    std::error_code ec;
    if (m_path.empty() || path.filename().empty()) {
        AfxMessageBox("Enter the name of the PDF file to write.");
        return;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec)) {
        AfxMessageBox("The folder \"" + folder.string() + "\" does not exist.");
        return;
    }
    if (m_pageChoice == 1 && (m_fromPage < 1 || m_toPage < m_fromPage)) {
        AfxMessageBox("Enter a page range from 1 upwards whose last page is not before its first.");
        return;
    }
    EndDialog(IDOK);
}

void CReportPrintDialog::OnBrowse()
{
    UpdateData(TRUE);
    CFileDialog dialog(FALSE, "pdf", m_path.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() == IDOK) {
        m_path = dialog.GetPathName();
        UpdateData(FALSE);
    }
}

ReportPageRange CReportPrintDialog::GetRange() const
{
    return m_pageChoice == 1 ? ReportPageRange{m_fromPage, m_toPage} : ReportPageRange{};
}
