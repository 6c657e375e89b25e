/*
 * Collects a one-character prefix and a serial number, moving the operator from one field to the
 * other. Each prefix change is looked up in the prefix list and sets m_prefixValid and
 * m_savedDescription, which the number handler and OnOK rely on later. OnOK reads both fields
 * again and is the only path here that closes with IDOK.
 */
#include "editing/serial_number_dlg.h"

#include "editing/file_prefix_list.h"
#include "platform/string_table.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

constexpr unsigned kInvalidEntry = 1481;

// The OK button is hidden but remains the default button, so Enter still reaches OnOK.
const CDialogTemplateRegistration kSerialNumberDlgTemplate(CSerialNumberDlg::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CSerialNumberDlg::IDD, "Serial Number", Column{
        Label("Enter the Serial Number\nfor this inspection").Center(),
        Row{Edit(CSerialNumberDlg::kPrefix, ES_AUTOHSCROLL | ES_UPPERCASE).Width(50),
            Edit(CSerialNumberDlg::kNumber).Width(200)},
        Static(CSerialNumberDlg::kDescription).Size(380, 34),
        Row{Label("Remaining:"), Static(CSerialNumberDlg::kRemaining, "8").Size(90, 34), Stretch(),
            DefPush(IDOK, "OK").Hidden(), Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CSerialNumberDlg, CDialogDefault)

BEGIN_MESSAGE_MAP(CSerialNumberDlg, CDialogDefault)
    ON_EN_CHANGE(CSerialNumberDlg::kPrefix, OnChangePrefix)
    ON_EN_CHANGE(CSerialNumberDlg::kNumber, OnChangeNumber)
END_MESSAGE_MAP()

CSerialNumberDlg::CSerialNumberDlg(CWnd* parent) : CDialogDefault(IDD, parent) {}

BOOL CSerialNumberDlg::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    m_prefixEdit.SubclassDlgItem(kPrefix, this);
    m_numberEdit.SubclassDlgItem(kNumber, this);
    m_font.CreatePointFont(180, "Arial");
    for (UINT id : {kPrefix, kNumber, kDescription, kRemaining})
        GetDlgItem(id)->SetFont(&m_font);
    // One character makes the prefix complete, so OnChangePrefix can judge it on each change.
    m_prefixEdit.LimitText(1);
    m_numberEdit.LimitText(kSerialDigits);
    m_prefix.clear();
    m_number.clear();
    m_prefixValid = false;
    m_prefixEdit.SetFocus();
    return FALSE; // the focus is set
}

void CSerialNumberDlg::OnChangePrefix()
{
    m_prefix = GetDlgItemText(kPrefix);
    if (m_prefix.empty()) {
        m_prefixValid = false; // an emptied prefix is no longer the one that was checked
        return;
    }
    // The list is read again at every change, so an entry added meanwhile is found without
    // reopening the dialog.
    const std::vector<FilePrefixEntry> entries = ReadFilePrefixes();
    const int found = FindFilePrefix(entries, m_prefix);
    m_prefixValid = found >= 0;
    if (m_prefixValid) {
        m_savedDescription = entries[static_cast<std::size_t>(found)].description;
        SetDlgItemText(kDescription, m_savedDescription);
        m_numberEdit.SetFocus();
        // Selecting the whole number lets the next keystroke replace it.
        m_numberEdit.SetSel(0, -1);
    } else {
        SetDlgItemText(kDescription, LoadString(kInvalidEntry));
        m_prefixEdit.SetFocus();
        m_prefixEdit.SetSel(0, -1);
    }
}

void CSerialNumberDlg::OnChangeNumber()
{
    m_number = GetDlgItemText(kNumber);
    SetDlgItemText(kRemaining, RemainingDigitsText(m_number));
    // Replaces the invalid-entry text that OnOK may have left with the prefix's description.
    SetDlgItemText(kDescription, m_savedDescription);
}

void CSerialNumberDlg::OnOK()
{
    m_prefix = GetDlgItemText(kPrefix);
    m_number = GetDlgItemText(kNumber);
    // An incomplete entry is ignored without a message and the dialog stays open; only a number of
    // full length is checked for digits.
    if (!m_prefixValid || m_prefix.empty() || m_number.size() != static_cast<std::size_t>(kSerialDigits))
        return;
    if (IsSerialDigits(m_number)) {
        EndDialog(IDOK);
        return;
    }
    SetDlgItemText(kDescription, LoadString(kInvalidEntry));
    m_numberEdit.SetFocus();
    m_numberEdit.SetSel(0, -1);
}
