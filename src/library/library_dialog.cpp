#include "library/library_dialog.h"

#include "library/library_book.h"
#include "library/library_commands.h"
#include "library/select_range_dialog.h"
#include "model/ent_tp.h"
#include "platform/string_table.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_driver.h"

namespace {

constexpr UINT kMoveToTabBase = 0x7000; // popup ids of the tabs an entry can move to

const CDialogTemplateRegistration kLibraryDialogTemplate(CLibraryDialog::IDD, [] {
    using namespace dlg;
    using D = CLibraryDialog;
    return CDialogTemplate(D::IDD, "Library", Column{
        Row{Label("Tab:"), Combo(D::kTabs).Stretch()},
        ListView(D::kEntries, LVS_REPORT | LVS_SHOWSELALWAYS).Size(340, 220),
        Group("Library", Row{Push(D::kView, "&View"), Push(D::kMove, "&Move"), Push(D::kExtract, "&Extract"),
                             Push(D::kDeleteEntry, "&Delete"), Push(D::kInsert, "&Insert")}),
        Group("Tab", Row{Push(D::kNewTab, "&New"), Push(D::kDeleteTab, "De&lete"), Push(D::kModifyTab, "M&odify")}),
        Row{Static(D::kTabPrompt).Hidden(), Edit(D::kTabName).Hidden().Stretch()},
        Row{DefPush(IDOK, "OK").Hidden(), Push(IDCANCEL, "Cancel").Hidden(), Stretch(), Push(D::kClose, "&Close")},
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CLibraryDialog, CDialogDefault)

BEGIN_MESSAGE_MAP(CLibraryDialog, CDialogDefault)
    ON_CBN_SELCHANGE(CLibraryDialog::kTabs, OnTabChange)
    ON_NOTIFY(NM_CLICK, CLibraryDialog::kEntries, OnClickEntries)
    ON_BN_CLICKED(CLibraryDialog::kView, OnView)
    ON_BN_CLICKED(CLibraryDialog::kMove, OnMove)
    ON_BN_CLICKED(CLibraryDialog::kExtract, OnExtract)
    ON_BN_CLICKED(CLibraryDialog::kDeleteEntry, OnDeleteEntry)
    ON_BN_CLICKED(CLibraryDialog::kInsert, OnInsert)
    ON_BN_CLICKED(CLibraryDialog::kNewTab, OnNewTab)
    ON_BN_CLICKED(CLibraryDialog::kDeleteTab, OnDeleteTab)
    ON_BN_CLICKED(CLibraryDialog::kModifyTab, OnModifyTab)
    ON_BN_CLICKED(CLibraryDialog::kClose, OnClose)
    ON_EN_KILLFOCUS(CLibraryDialog::kTabName, OnKillFocusTabName)
END_MESSAGE_MAP()

CLibraryDialog::CLibraryDialog(LibraryBook& book, LibraryCommands& commands, CWnd* parent)
    : CDialogDefault(IDD, parent), m_book(book), m_commands(commands)
{
}

BOOL CLibraryDialog::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    m_entries.SubclassDlgItem(kEntries, this);
    m_entries.InsertColumn(0, LoadString(59154), LVCFMT_LEFT, 230);
    m_entries.InsertColumn(1, LoadString(59155), LVCFMT_LEFT, 80);
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    if (m_book.IsReadOnly()) {
        // A library that failed to load cannot be saved over: offer nothing that Close
        // would have to throw away, and keep the reason in view.
        SetWindowText(GetWindowText() + " (read-only)");
        SetDlgItemText(kTabPrompt, m_book.LoadMessage());
        GetDlgItem(kTabPrompt)->ShowWindow(SW_SHOW);
    }
    FillTabs();
    if (!m_book.LoadMessage().empty())
        AfxMessageBox(m_book.LoadMessage(), MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

void CLibraryDialog::FillTabs()
{
    auto* tabs = static_cast<CComboBox*>(GetDlgItem(kTabs));
    tabs->ResetContent();
    for (const LibraryTab& tab : m_book.Tabs())
        tabs->AddString(tab.caption);
    m_tab = std::clamp(m_tab, 0, std::max(0, m_book.TabCount() - 1));
    tabs->SetCurSel(m_book.TabCount() > 0 ? m_tab : -1);
    FillEntries();
}

void CLibraryDialog::FillEntries()
{
    m_entries.DeleteAllItems();
    if (m_tab < m_book.TabCount())
        for (int i = 0; i < static_cast<int>(m_book.Tab(m_tab).entries.size()); ++i)
            m_entries.InsertItem(i, m_book.EntryName(m_tab, i));
    UpdateButtons();
}

void CLibraryDialog::UpdateButtons()
{
    const int selected = m_entries.GetSelectedCount();
    const BOOL editable = m_book.IsReadOnly() ? FALSE : TRUE;
    GetDlgItem(kDeleteEntry)->EnableWindow(editable && selected > 0 ? TRUE : FALSE);
    GetDlgItem(kInsert)->EnableWindow(selected == 1 ? TRUE : FALSE);
    for (UINT id : {kMove, kExtract, kNewTab, kDeleteTab, kModifyTab})
        GetDlgItem(static_cast<int>(id))->EnableWindow(editable);
}

void CLibraryDialog::SelectRows(const std::vector<int>& rows)
{
    for (int i = 0; i < m_entries.GetItemCount(); ++i)
        m_entries.SetItemState(i, 0, LVIS_SELECTED);
    for (int row : rows)
        m_entries.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    UpdateButtons();
}

std::vector<int> CLibraryDialog::SelectedRows() const
{
    std::vector<int> rows;
    for (int i = m_entries.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_entries.GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    return rows;
}

void CLibraryDialog::OnTabChange()
{
    const int sel = static_cast<CComboBox*>(GetDlgItem(kTabs))->GetCurSel();
    if (sel >= 0)
        m_tab = sel;
    FillEntries();
}

void CLibraryDialog::OnClickEntries(NMHDR*, LRESULT* result)
{
    UpdateButtons();
    if (result)
        *result = 0;
}

void CLibraryDialog::OnView()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    std::vector<const ent_tp*> records;
    for (const auto& r : m_book.Tab(m_tab).entries[static_cast<std::size_t>(rows[0])])
        records.push_back(r.get());
    CSelectRangeDialog view(false, records, this);
    if (view.DoModal() == IDOK && !m_book.IsReadOnly()) {
        m_book.RenameEntry(m_tab, rows[0], view.m_name);
        FillEntries();
    }
}

void CLibraryDialog::OnMove()
{
    if (m_book.IsReadOnly())
        return;
    // The stand-in for dragging entries onto another tab: the operator picks the tab.
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() || m_book.TabCount() < 2)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    for (int t = 0; t < m_book.TabCount(); ++t)
        if (t != m_tab)
            menu.AppendMenu(MF_STRING, kMoveToTabBase + static_cast<UINT>(t), m_book.Tab(t).caption);
    const UINT chosen = GetModalDriver().TrackPopupMenu(menu, CPoint(), this);
    if (chosen < kMoveToTabBase)
        return;
    const int to = static_cast<int>(chosen - kMoveToTabBase);
    if (m_book.MoveEntries(m_tab, rows, to)) {
        m_tab = to;
        FillTabs();
    }
}

void CLibraryDialog::OnExtract()
{
    if (m_book.IsReadOnly())
        return;
    if (m_commands.ExtractInto(m_book, m_tab, this))
        FillEntries();
}

void CLibraryDialog::OnDeleteEntry()
{
    if (m_book.IsReadOnly())
        return;
    m_book.DeleteEntries(m_tab, SelectedRows());
    FillEntries();
}

void CLibraryDialog::OnInsert()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.size() != 1)
        return;
    m_commands.InsertEntry(m_book.Tab(m_tab).entries[static_cast<std::size_t>(rows[0])], this);
}

void CLibraryDialog::OnNewTab()
{
    if (m_book.IsReadOnly())
        return;
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    SetDlgItemText(kTabName, "");
    SetDlgItemText(kTabPrompt, LoadString(59159));
    GetDlgItem(kTabPrompt)->ShowWindow(SW_SHOW);
    GetDlgItem(kTabName)->ShowWindow(SW_SHOW);
    GetDlgItem(kTabName)->SetFocus();
    m_newTab = true;
    m_renameTab = false;
}

void CLibraryDialog::OnModifyTab()
{
    if (m_book.IsReadOnly())
        return;
    if (m_tab >= m_book.TabCount())
        return;
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    SetDlgItemText(kTabName, m_book.Tab(m_tab).caption);
    SetDlgItemText(kTabPrompt, LoadString(59159));
    GetDlgItem(kTabPrompt)->ShowWindow(SW_SHOW);
    GetDlgItem(kTabName)->ShowWindow(SW_SHOW);
    GetDlgItem(kTabName)->SetFocus();
    m_renameTab = true;
    m_newTab = false;
}

void CLibraryDialog::EndTabNameEntry()
{
    GetDlgItem(kTabPrompt)->ShowWindow(SW_HIDE);
    GetDlgItem(kTabName)->ShowWindow(SW_HIDE);
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    m_newTab = m_renameTab = false;
}

void CLibraryDialog::OnOK()
{
    const std::string name = GetDlgItemText(kTabName);
    const bool adding = m_newTab, renaming = m_renameTab;
    EndTabNameEntry();
    if (adding && m_book.AddTab(name)) {
        m_tab = m_book.TabCount() - 1;
        FillTabs();
    } else if (renaming && m_book.RenameTab(m_tab, name)) {
        FillTabs();
    }
    UpdateButtons();
}

void CLibraryDialog::OnKillFocusTabName()
{
    // Enter moves the focus too: the typed name is applied by OnOK first.
    if (m_newTab || m_renameTab) {
        if (GetFocus() == GetDlgItem(IDOK))
            return;
        EndTabNameEntry();
    }
}

void CLibraryDialog::OnCancel()
{
    if (m_newTab || m_renameTab) {
        EndTabNameEntry();
        return;
    }
    CDialogDefault::OnCancel();
}

void CLibraryDialog::OnDeleteTab()
{
    if (m_book.IsReadOnly())
        return;
    if (m_book.TabCount() <= 1) {
        AfxMessageBox(1242u, MB_ICONEXCLAMATION);
        return;
    }
    if (!m_book.Tab(m_tab).entries.empty() && AfxMessageBox(59156u, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    m_book.DeleteTab(m_tab);
    m_tab = std::max(0, m_tab - 1);
    FillTabs();
}

void CLibraryDialog::OnClose()
{
    if (m_book.IsReadOnly()) {
        EndDialog(IDOK); // nothing could change: nothing to save
        return;
    }
    const std::string error = m_book.Save();
    if (!error.empty()) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        if (!m_book.IsReadOnly())
            return; // a failed write keeps the dialog open with the changes
    }
    EndDialog(IDOK);
}
