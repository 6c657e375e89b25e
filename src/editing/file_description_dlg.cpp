/*
 * Asks for a file's description and a yes/no choice about serial numbers; the constructor proposes
 * a text, and the members hold the answers once DoModal has returned IDOK.
 */
#include "editing/file_description_dlg.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"

namespace {

const CDialogTemplateRegistration kFileDescriptionDlgTemplate(CFileDescriptionDlg::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CFileDescriptionDlg::IDD, "File Description", Column{
        Label("Enter Description for this file:"),
        EditBox(CFileDescriptionDlg::kDescription, 3).Width(300),
        Check(CFileDescriptionDlg::kSerialNumber, "Requires &Serial Number"),
        OkCancel(),
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CFileDescriptionDlg, CDialogDefault)

CFileDescriptionDlg::CFileDescriptionDlg(const std::string& path, CWnd* parent) : CDialogDefault(IDD, parent)
{
    // Either slash counts as a separator: C:\parts\arm.txt and parts/arm.txt both give arm.txt.
    const std::size_t slash = path.find_last_of("/\\");
    m_description = slash == std::string::npos ? path : path.substr(slash + 1);
}

void CFileDescriptionDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kDescription, m_description);
    DDX_Check(pDX, kSerialNumber, m_serialNumber);
}

void CFileDescriptionDlg::OnOK()
{
    // The controls must be copied into the members first, or the test below would look at the old
    // description.
    if (!UpdateData(TRUE))
        return;
    if (m_description.empty()) {
        GetDlgItem(kDescription)->SetFocus();
        return;
    }
    EndDialog(IDOK);
}
