/*
 * Edits a working copy of the stored prefix list and writes it back on OK. OnInitDialog attaches
 * the controls and loads the sorted rows; typing a prefix or clicking a row chooses between adding
 * and changing, and the Append, Update and Delete handlers alter m_rows and refill the list
 * control from it. Row numbers in the control are indexes into m_rows, so the two must be rebuilt
 * together. Which buttons are visible is also the record of whether an entry is being edited, and
 * OnCancel depends on it.
 */
#include "editing/file_prefix.h"

#include "model/option_bits.h"
#include "model/global_data.h"
#include "platform/string_table.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

#include <algorithm>

namespace {

constexpr unsigned kTypeColumn = 1464;
constexpr unsigned kVariationColumn = 1465;
constexpr unsigned kLoseChanges = 1469;

const CDialogTemplateRegistration kFilePrefixTemplate(CFilePrefix::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CFilePrefix::IDD, "Haxter\xA9 ~ File Prefix Builder", Column{
        ListView(CFilePrefix::kList, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS).Size(380, 200),
        Group("Letter Designator and Description", Column{
            Row{Label("File Prefix ->").Width(90), Edit(CFilePrefix::kPrefix, ES_AUTOHSCROLL | ES_UPPERCASE).Width(40),
                Stretch()},
            Row{Label("Description ->").Width(90), Edit(CFilePrefix::kDescription).Stretch()},
        }),
        Row{Push(CFilePrefix::kAppend, "&Append"), Push(CFilePrefix::kDelete, "&Delete"),
            Push(CFilePrefix::kUpdate, "&Update"), Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

// Orders by prefix alone, so rows with equal prefixes count as equivalent and the stable sorts
// keep their order. The comparison is by character code: Z comes before a.
bool ByPrefix(const FilePrefixEntry& a, const FilePrefixEntry& b)
{
    return a.prefix < b.prefix;
}

} // namespace

IMPLEMENT_DYNAMIC(CFilePrefix, CDialogDefault)

BEGIN_MESSAGE_MAP(CFilePrefix, CDialogDefault)
    ON_EN_CHANGE(CFilePrefix::kPrefix, OnChangePrefix)
    ON_NOTIFY(NM_CLICK, CFilePrefix::kList, OnClickList)
    ON_BN_CLICKED(CFilePrefix::kAppend, OnAppend)
    ON_BN_CLICKED(CFilePrefix::kDelete, OnDelete)
    ON_BN_CLICKED(CFilePrefix::kUpdate, OnUpdate)
END_MESSAGE_MAP()

CFilePrefix::CFilePrefix(CWnd* parent) : CDialogDefault(IDD, parent) {}

BOOL CFilePrefix::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    m_toolTips.AddTool(GetDlgItem(kList), "The list of assigned File Prefix with descriptions.");
    m_toolTips.AddTool(GetDlgItem(kPrefix), "Enter a unique letter to be used as the serial number prefix.");
    m_toolTips.AddTool(GetDlgItem(kDescription),
                       "Enter the Description for the operation that is defined by the Prefix Letter.");
    // The members work on their controls only after this attachment; the calls below and FillList
    // need m_list to have its window.
    m_list.SubclassDlgItem(kList, this);
    m_prefixEdit.SubclassDlgItem(kPrefix, this);
    m_descriptionEdit.SubclassDlgItem(kDescription, this);
    // The serial-number prompt takes one letter, so a longer prefix could never be used.
    m_prefixEdit.LimitText(1);
    m_list.InsertColumn(0, LoadString(kTypeColumn), LVCFMT_LEFT, 40);
    m_list.InsertColumn(1, LoadString(kVariationColumn), LVCFMT_LEFT, 325);
    // The columns must exist by now, because FillList writes the description into column 1.
    LoadPrefixes();
    m_prefixEdit.SetFocus();
    return FALSE; // the focus is set
}

void CFilePrefix::LoadPrefixes()
{
    m_rows.clear();
    for (const FilePrefixEntry& e : ReadFilePrefixes())
        m_rows.push_back(e);
    // The stored order need not be sorted, yet the binary search in SetRow relies on sorted rows.
    std::stable_sort(m_rows.begin(), m_rows.end(), ByPrefix);
    m_selected = -1;
    m_modified = false;
    FillList();
}

void CFilePrefix::FillList()
{
    // Without a window only m_rows is kept up to date, so LoadPrefixes and SetRow also work before
    // the dialog is shown.
    if (!m_list.GetSafeHwnd())
        return;
    m_list.DeleteAllItems();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const int row = m_list.InsertItem(static_cast<int>(i), m_rows[i].prefix);
        m_list.SetItemText(row, 1, m_rows[i].description);
    }
}

void CFilePrefix::SelectRow(int row)
{
    m_selected = row;
    // Passing -1 matches no item, so each row loses its selection and focus marks.
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        m_list.SetItemState(i, i == row ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 0)
        m_list.EnsureVisible(row, FALSE);
}

void CFilePrefix::SetRow(int index, const std::string& prefix, const std::string& description)
{
    FilePrefixEntry entry{prefix, description};
    if (index < 0 || index >= static_cast<int>(m_rows.size())) {
        // Goes after any equal prefix: with rows C and M, a new F lands at index 1, giving C, F,
        // M.
        m_rows.insert(std::upper_bound(m_rows.begin(), m_rows.end(), entry, ByPrefix), entry);
    } else {
        m_rows[static_cast<std::size_t>(index)] = entry;
        // A changed prefix can move the row, so its old index may now name another entry; OnUpdate
        // drops the selection afterwards for that reason.
        std::stable_sort(m_rows.begin(), m_rows.end(), ByPrefix);
    }
    FillList();
}

void CFilePrefix::ShowButtons(bool append, bool update, bool ok)
{
    GetDlgItem(kAppend)->ShowWindow(append ? SW_SHOW : SW_HIDE);
    GetDlgItem(kUpdate)->ShowWindow(update ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDOK)->ShowWindow(ok ? SW_SHOW : SW_HIDE);
}

bool CFilePrefix::IsEditingEntry()
{
    // All three buttons are shown together when no entry is in progress, so one hidden button is
    // enough to tell.
    return !GetDlgItem(kAppend)->IsWindowVisible() || !GetDlgItem(kUpdate)->IsWindowVisible()
           || !GetDlgItem(IDOK)->IsWindowVisible();
}

void CFilePrefix::EndEntry()
{
    SetDlgItemText(kPrefix, std::string());
    SetDlgItemText(kDescription, std::string());
    ShowButtons(true, true, true);
    m_prefixEdit.SetFocus();
}

void CFilePrefix::OnChangePrefix()
{
    const std::string prefix = GetDlgItemText(kPrefix);
    if (prefix.empty()) {
        ShowButtons(true, true, true);
        SetDlgItemText(kDescription, std::string());
        return;
    }
    const int found = FindFilePrefix(m_rows, prefix);
    if (found >= 0) {
        SetDlgItemText(kDescription, m_rows[static_cast<std::size_t>(found)].description);
        SelectRow(found);
    }
    // A new prefix leaves Append and OK visible; a listed one leaves just Update of the three, so
    // Append is not offered for a duplicate.
    ShowButtons(found < 0, found >= 0, found < 0);
    m_descriptionEdit.SetFocus();
    m_descriptionEdit.SetSel(0, -1);
}

void CFilePrefix::OnClickList(NMHDR*, LRESULT* result)
{
    if (result)
        *result = 0;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // A second click on the same row keeps whatever has been typed since the first.
    if (row == m_selected)
        return;
    m_selected = row;
    if (row < 0) {
        SetDlgItemText(kPrefix, std::string());
        SetDlgItemText(kDescription, std::string());
        m_prefixEdit.SetFocus();
        ShowButtons(true, true, true);
        return;
    }
    SetDlgItemText(kPrefix, m_rows[static_cast<std::size_t>(row)].prefix);
    SetDlgItemText(kDescription, m_rows[static_cast<std::size_t>(row)].description);
    m_descriptionEdit.SetFocus();
    m_descriptionEdit.SetSel(0, -1);
    ShowButtons(false, true, false);
}

void CFilePrefix::OnUpdate()
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_rows.size()))
        return;
    const std::string prefix = GetDlgItemText(kPrefix);
    if (prefix.empty())
        return; // a row without a letter could never be typed at the prompt
    SetRow(m_selected, prefix, GetDlgItemText(kDescription));
    m_modified = true;
    SelectRow(-1);
    EndEntry();
}

void CFilePrefix::OnAppend()
{
    const std::string prefix = GetDlgItemText(kPrefix);
    if (prefix.empty()) {
        m_prefixEdit.SetFocus();
        return;
    }
    SetRow(-1, prefix, GetDlgItemText(kDescription));
    m_modified = true;
    SelectRow(-1);
    EndEntry();
}

void CFilePrefix::OnDelete()
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_rows.size()))
        return;
    m_rows.erase(m_rows.begin() + m_selected);
    // Later rows have moved up by one, so the control is refilled before the selection is cleared.
    FillList();
    SelectRow(-1);
    m_modified = true;
    GetDlgItem(kAppend)->ShowWindow(SW_SHOW);
    GetDlgItem(IDOK)->ShowWindow(SW_SHOW);
    m_prefixEdit.SetFocus();
}

void CFilePrefix::OnOK()
{
    // On failure m_modified stays as it was, so a later Cancel still asks about unsaved changes.
    if (!WriteFilePrefixes(m_rows)) {
        AfxMessageBox("The prefix list could not be stored in the settings file.", MB_ICONEXCLAMATION);
        return;
    }
    m_modified = false;
    EndDialog(IDOK);
}

void CFilePrefix::OnCancel()
{
    // The first Cancel during an entry only clears it; a second reaches the question below, or
    // closes at once if the list was not changed.
    if (IsEditingEntry()) {
        EndEntry();
        return;
    }
    if (m_modified && AfxMessageBox(kLoseChanges, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    EndDialog(IDCANCEL);
}
