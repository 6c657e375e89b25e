/*
 * Collects the report's destination and page range, and lets OK close the dialog only when the
 * input passes its checks. DoDataExchange moves values between controls and members, while
 * EnableDestination reads the radio buttons directly and so has to run after they are set. An
 * empty printer list forces the file route. After closing, GetRange, ToPrinter and GetPrinter turn
 * the members into the caller's answer.
 */
#include "results/report/report_print_dialog.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

#include <filesystem>

namespace {

const CDialogTemplateRegistration kReportPrintDialogTemplate(CReportPrintDialog::IDD, [] {
    using namespace dlg;
    using D = CReportPrintDialog;
    return CDialogTemplate(D::IDD, "Print Report", Column{
        Group("Print to", Column{
            Row{Radio(D::kToPrinter, "P&rinter").Group(), Combo(D::kPrinter).Width(240).Stretch(), Label("Copies"),
                Edit(D::kCopies).Width(40)},
            Row{Radio(D::kToFile, "PDF &file"), Edit(D::kPath).Width(320).Stretch(), Push(D::kBrowse, "&Browse...")},
            // Two lines: the no-printer note wraps at this width.
            Static(D::kNoPrinter).Width(420).Height(36),
        }),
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
    ON_BN_CLICKED(CReportPrintDialog::kToPrinter, OnDestination)
    ON_BN_CLICKED(CReportPrintDialog::kToFile, OnDestination)
END_MESSAGE_MAP()

CReportPrintDialog::CReportPrintDialog(std::string path, std::vector<std::string> printers, CWnd* parent)
    : CDialog(IDD, parent), m_path(std::move(path)), m_printers(std::move(printers))
{
    m_destination = m_printers.empty() ? 1 : 0;
}

BOOL CReportPrintDialog::OnInitDialog()
{
    // The names go in before the base call, whose data exchange selects m_printerIndex in the
    // list.
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kPrinter))) {
        for (const std::string& name : m_printers)
            combo->AddString(name);
    }
    CDialog::OnInitDialog();
    SetDlgItemText(kNoPrinter, m_printers.empty() ? kNoPrinterText : "");
    EnableDestination();
    return TRUE;
}

// CheckRadioButton clears the whole id range from kToPrinter to kToFile, so these two ids must
// stay adjacent. With no printers the list index is left alone, having no entry to match.
void CReportPrintDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The two destinations sit apart in their rows, so they are exchanged by hand.
    if (pDX->m_bSaveAndValidate)
        m_destination = IsDlgButtonChecked(kToFile) ? 1 : 0;
    else
        CheckRadioButton(kToPrinter, kToFile, m_destination == 1 ? kToFile : kToPrinter);
    if (!m_printers.empty())
        DDX_CBIndex(pDX, kPrinter, m_printerIndex);
    DDX_Text(pDX, kCopies, m_copies);
    DDX_Text(pDX, kPath, m_path);
    DDX_Radio(pDX, kAllPages, m_pageChoice);
    DDX_Text(pDX, kFromPage, m_fromPage);
    DDX_Text(pDX, kToPage, m_toPage);
}

void CReportPrintDialog::EnableDestination()
{
    const bool havePrinter = !m_printers.empty();
    // With no printer this is false whatever the button says, which leaves the file fields
    // enabled.
    const bool printer = havePrinter && IsDlgButtonChecked(kToPrinter);
    for (UINT id : {kToPrinter, kPrinter, kCopies})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(id == kToPrinter ? havePrinter : printer);
    for (UINT id : {kPath, kBrowse})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(!printer);
}

void CReportPrintDialog::OnDestination()
{
    EnableDestination();
}

std::string CReportPrintDialog::GetPrinter() const
{
    if (!ToPrinter() || m_printerIndex < 0 || m_printerIndex >= static_cast<int>(m_printers.size()))
        return {};
    return m_printers[static_cast<size_t>(m_printerIndex)];
}

void CReportPrintDialog::OnOK()
{
    // False means that a field couldn't be read, such as letters in a number; the dialog stays
    // open.
    if (!UpdateData(TRUE))
        return;
    // 2 to 2 passes; 3 to 2 and 0 to 4 don't. The upper end isn't compared with the report's
    // length, which is known only after layout; ReportRenderer::Print refuses a range that holds
    // none of its pages.
    if (m_pageChoice == 1 && (m_fromPage < 1 || m_toPage < m_fromPage)) {
        AfxMessageBox("Enter a page range from 1 upwards whose last page is not before its first.");
        return;
    }
    if (ToPrinter()) {
        if (m_copies < 1 || m_copies > 99) {
            AfxMessageBox("Enter from 1 to 99 copies.");
            return;
        }
        EndDialog(IDOK);
        return;
    }
    const std::filesystem::path path(m_path);
    std::error_code ec;
    // A path ending in a separator, such as "reports/", has a folder but no file name.
    if (m_path.empty() || path.filename().empty()) {
        AfxMessageBox("Enter the name of the PDF file to write.");
        return;
    }
    // A bare "out.pdf" has no parent path and goes to the current folder.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // With ec the query doesn't throw; a folder that can't be examined counts as missing.
    if (!std::filesystem::is_directory(folder, ec)) {
        AfxMessageBox("The folder \"" + folder.string() + "\" does not exist.");
        return;
    }
    // The agreement holds for that exact text: editing the path after browsing brings the question
    // back. No is the default button, and an answer other than Yes keeps the dialog open.
    if (m_path != m_replaceAgreed && std::filesystem::is_regular_file(path, ec) &&
        AfxMessageBox("The file \"" + m_path + "\" already exists.\nDo you want to replace it?",
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    EndDialog(IDOK);
}

void CReportPrintDialog::OnBrowse()
{
    // Takes in what was typed, so the file dialog starts from it and UpdateData(FALSE) below
    // doesn't put old values back into the other fields.
    UpdateData(TRUE);
    CFileDialog dialog(FALSE, "pdf", m_path.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() == IDOK) {
        m_path = dialog.GetPathName();
        m_replaceAgreed = m_path; // the file dialog asked before choosing an existing file
        UpdateData(FALSE);
    }
}

ReportPageRange CReportPrintDialog::GetRange() const
{
    return m_pageChoice == 1 ? ReportPageRange{m_fromPage, m_toPage} : ReportPageRange{};
}
