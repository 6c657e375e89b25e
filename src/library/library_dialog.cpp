/*
 * Runs the Library dialog on a LibraryBook in memory. The handlers change the book and then refill
 * the controls from it: FillTabs calls FillEntries, which calls UpdateButtons. The file is written
 * only when Close calls Save, so Cancel drops the changes. Extracting and inserting are passed on
 * to LibraryCommands. A drag starts in OnBeginDrag, which sets m_dragFrom; the drop target on the
 * tabs checks that field and hands the rows to DropRowsOnTab. A read-only book refuses the
 * commands that would change it.
 */
#include "library/library_dialog.h"

#include "library/library_book.h"
#include "library/library_commands.h"
#include "library/select_range_dialog.h"
#include "model/ent_tp.h"
#include "platform/string_table.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/ole_drag_drop.h"
#include "platform/ui/tab_ctrl.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kMoveToTabBase = 0x7000; // popup ids of the tabs an entry can move to

const CDialogTemplateRegistration kLibraryDialogTemplate(CLibraryDialog::IDD, [] {
    using namespace dlg;
    using D = CLibraryDialog;
    // OK and Cancel are hidden but present: OK is the default button, so Enter reaches OnOK and
    // applies a typed tab name. Close is an ordinary button with its own handler, so Enter in the
    // name box does not close the dialog.
    return CDialogTemplate(D::IDD, "Library", Column{
        Tabs(D::kTabs),
        ListView(D::kEntries, LVS_REPORT | LVS_SHOWSELALWAYS).Size(340, 220),
        Group("Library", Row{Push(D::kView, "&View"), Push(D::kMove, "&Move"), Push(D::kExtract, "&Extract"),
                             Push(D::kDeleteEntry, "&Delete"), Push(D::kInsert, "&Insert")}),
        Group("Tab", Row{Push(D::kNewTab, "&New"), Push(D::kDeleteTab, "De&lete"), Push(D::kModifyTab, "M&odify")}),
        Row{Static(D::kTabPrompt).Hidden(), Edit(D::kTabName).Hidden().Stretch()},
        Row{DefPush(IDOK, "OK").Hidden(), Push(IDCANCEL, "Cancel").Hidden(), Stretch(), Push(D::kClose, "&Close")},
    });
});

} // namespace

// Writes the number of entries, then for each its name, a zero byte and its row, with all numbers
// as four bytes, lowest first. {"Pin", 3} alone becomes 1 0 0 0, P i n, 0, 3 0 0 0. The zero marks
// the end of a name, so a name must not contain one.
std::vector<std::uint8_t> PackLibraryDrag(const std::vector<std::pair<std::string, int>>& entries)
{
    std::vector<std::uint8_t> data;
    auto put32 = [&data](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    put32(static_cast<std::uint32_t>(entries.size()));
    for (const auto& [name, row] : entries) {
        data.insert(data.end(), name.begin(), name.end());
        data.push_back(0);
        put32(static_cast<std::uint32_t>(row));
    }
    return data;
}

// Reads back what PackLibraryDrag wrote, keeping the rows and skipping the names. On false, rows
// may be untouched or partly filled, so use it only after true.
bool UnpackLibraryDrag(const std::vector<std::uint8_t>& data, std::vector<int>& rows)
{
    std::size_t at = 0;
    auto get32 = [&](std::uint32_t& value) {
        // The position never passes the end of the data, so this unsigned subtraction cannot wrap
        // around.
        if (data.size() - at < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(data[at++]) << (8 * i);
        return true;
    };
    std::uint32_t count = 0;
    // An entry takes at least five bytes, so a count above the size of the data is false. This
    // refuses it before the loop starts.
    if (!get32(count) || count > data.size())
        return false;
    rows.clear();
    for (std::uint32_t n = 0; n < count; ++n) {
        const auto end = std::find(data.begin() + static_cast<std::ptrdiff_t>(at), data.end(), std::uint8_t{0});
        if (end == data.end())
            return false;
        at = static_cast<std::size_t>(end - data.begin()) + 1;
        std::uint32_t row = 0;
        // A larger value would turn negative as an int.
        if (!get32(row) || row > 0x7fffffff)
            return false;
        rows.push_back(static_cast<int>(row));
    }
    // Bytes left after the last entry mean that the block was not written by PackLibraryDrag.
    return at == data.size();
}

// The tab control as a drop target: a drag of entries over another tab selects it while
// it hovers there; a move dropped on it moves the entries; Ctrl (a copy) is refused.
class CLibraryTabDropTarget : public COleDropTarget {
public:
    explicit CLibraryTabDropTarget(CLibraryDialog& dialog) : m_dialog(dialog) {}

    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override
    {
        // The tab shown when the drag came in. It is selected again when the drag leaves, and it
        // is not offered as a target.
        m_entered = Tabs(window) ? Tabs(window)->GetCurSel() : -1;
        return OnDragOver(window, data, keyState, point);
    }
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override
    {
        CTabCtrl* tabs = Tabs(window);
        // m_dragFrom is set only while this dialog runs a drag of its own. Rows from elsewhere
        // would not match the entries of this book.
        if (!tabs || !data || !data->IsDataAvailable(CLibraryDialog::kDragFormat) || m_dialog.m_dragFrom < 0)
            return DROPEFFECT_NONE;
        const int over = tabs->HitTest(point);
        if (over < 0 || over == m_entered)
            return DROPEFFECT_NONE;
        // Setting the selection from code sends no TCN_SELCHANGE, so m_tab and the list stay on
        // the page the drag came from.
        tabs->SetCurSel(over);
        // Copy is reported as the effect, but OnDrop accepts a move only, so a drop with Ctrl held
        // changes nothing.
        return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    void OnDragLeave(CWnd* window) override
    {
        if (CTabCtrl* tabs = Tabs(window); tabs && m_entered >= 0)
            tabs->SetCurSel(m_entered);
    }
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override
    {
        // Puts the first tab back before anything is decided, so a refused drop leaves the dialog
        // as it was. An accepted one selects the new tab through FillTabs.
        OnDragLeave(window);
        CTabCtrl* tabs = Tabs(window);
        std::vector<int> rows;
        if (effect != DROPEFFECT_MOVE || !tabs || !data || !UnpackLibraryDrag(data->GetData(), rows))
            return FALSE;
        const int to = tabs->HitTest(point);
        return to >= 0 && m_dialog.DropRowsOnTab(rows, to) ? TRUE : FALSE;
    }

private:
    static CTabCtrl* Tabs(CWnd* window) { return dynamic_cast<CTabCtrl*>(window); }

    CLibraryDialog& m_dialog;
    int m_entered = -1;
};

IMPLEMENT_DYNAMIC(CLibraryDialog, CDialogDefault)

BEGIN_MESSAGE_MAP(CLibraryDialog, CDialogDefault)
    ON_NOTIFY(TCN_SELCHANGING, CLibraryDialog::kTabs, OnTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, CLibraryDialog::kTabs, OnTabChange)
    ON_NOTIFY(NM_CLICK, CLibraryDialog::kEntries, OnClickEntries)
    ON_NOTIFY(LVN_BEGINDRAG, CLibraryDialog::kEntries, OnBeginDrag)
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
    : CDialogDefault(IDD, parent), m_book(book), m_commands(commands),
      m_dropTarget(std::make_unique<CLibraryTabDropTarget>(*this))
{
}

// Defined here because CLibraryTabDropTarget is complete only in this file, and the owning pointer
// needs the full class to delete it.
CLibraryDialog::~CLibraryDialog() = default;

// The list is attached to m_entries before columns are added, and the tabs are filled before the
// load message appears, so the operator sees it over a finished dialog.
BOOL CLibraryDialog::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    m_entries.SubclassDlgItem(kEntries, this);
    if (!m_book.IsReadOnly())
        m_dropTarget->Register(GetDlgItem(kTabs));
    m_entries.InsertColumn(0, LoadString(59154), LVCFMT_LEFT, 230);
    m_entries.InsertColumn(1, LoadString(59155), LVCFMT_LEFT, 80);
    // OK is enabled only while a tab name is being typed, so at other times Enter does not trigger
    // it.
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

// Rebuilds the tabs from the book and brings m_tab into range first. With two tabs left, an m_tab
// of 2 becomes 1. With none, it becomes 0 and no tab is selected.
void CLibraryDialog::FillTabs()
{
    auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs));
    tabs->DeleteAllItems();
    for (const LibraryTab& tab : m_book.Tabs())
        tabs->InsertItem(tabs->GetItemCount(), tab.caption);
    m_tab = std::clamp(m_tab, 0, std::max(0, m_book.TabCount() - 1));
    tabs->SetCurSel(m_book.TabCount() > 0 ? m_tab : -1);
    FillEntries();
}

// Row i of the list is entry i of the book's tab. The other handlers use selected rows directly as
// entry indexes, so the list must be refilled after each change to the tab.
void CLibraryDialog::FillEntries()
{
    m_entries.DeleteAllItems();
    if (m_tab < m_book.TabCount())
        for (int i = 0; i < static_cast<int>(m_book.Tab(m_tab).entries.size()); ++i)
            m_entries.InsertItem(i, m_book.EntryName(m_tab, i));
    UpdateButtons();
}

// Delete needs a selection and a book that can be changed. Insert needs exactly one row but works
// on a read-only book too, since it changes the program and not the library.
void CLibraryDialog::UpdateButtons()
{
    const int selected = m_entries.GetSelectedCount();
    const BOOL editable = m_book.IsReadOnly() ? FALSE : TRUE;
    GetDlgItem(kDeleteEntry)->EnableWindow(editable && selected > 0 ? TRUE : FALSE);
    GetDlgItem(kInsert)->EnableWindow(selected == 1 ? TRUE : FALSE);
    for (UINT id : {kMove, kExtract, kNewTab, kDeleteTab, kModifyTab})
        GetDlgItem(static_cast<int>(id))->EnableWindow(editable);
}

// Clears the old selection first, so an empty list of rows selects nothing. The buttons are
// refreshed here as they depend on the number selected.
void CLibraryDialog::SelectRows(const std::vector<int>& rows)
{
    for (int i = 0; i < m_entries.GetItemCount(); ++i)
        m_entries.SetItemState(i, 0, LVIS_SELECTED);
    for (int row : rows)
        m_entries.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    UpdateButtons();
}

// Starting from -1 finds the first selected row, and a negative answer ends the search. The rows
// come out in ascending order.
std::vector<int> CLibraryDialog::SelectedRows() const
{
    std::vector<int> rows;
    for (int i = m_entries.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_entries.GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    return rows;
}

void CLibraryDialog::OnTabChanging(NMHDR*, LRESULT* result)
{
    SelectRows({}); // the page left keeps no selection
    // Zero lets the tab control go on with the change; another value would stop it.
    if (result)
        *result = 0;
}

void CLibraryDialog::OnTabChange(NMHDR*, LRESULT* result)
{
    const int sel = static_cast<CTabCtrl*>(GetDlgItem(kTabs))->GetCurSel();
    // Without a selected tab the old index is kept, so m_tab never becomes negative.
    if (sel >= 0)
        m_tab = sel;
    FillEntries();
    if (result)
        *result = 0;
}

void CLibraryDialog::OnBeginDrag(NMHDR*, LRESULT* result)
{
    if (result)
        *result = 0;
    const std::vector<int> rows = SelectedRows();
    // The last condition keeps a second drag from starting while one is still running.
    if (rows.empty() || m_book.IsReadOnly() || m_dragFrom >= 0)
        return;
    std::vector<std::pair<std::string, int>> entries;
    for (int row : rows)
        entries.emplace_back(m_book.EntryName(m_tab, row), row);
    COleDataSource source;
    source.CacheData(kDragFormat, PackLibraryDrag(entries));
    // Must be set before DoDragDrop, which returns only when the drag has ended: the drop target
    // checks it while the drag runs. Resetting it to -1 afterwards makes the tabs refuse drops
    // again.
    m_dragFrom = m_tab;
    // The drop moves the entries itself (DropRowsOnTab): nothing is left to do here.
    (void)source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    m_dragFrom = -1;
}

// Moves the dragged entries to tab to, which the caller has checked for being negative. Every row
// is checked against the source tab before the first one moves, so a bad row refuses the whole
// drop.
bool CLibraryDialog::DropRowsOnTab(const std::vector<int>& rows, int to)
{
    if (m_dragFrom < 0 || to == m_dragFrom || to >= m_book.TabCount())
        return false;
    for (int row : rows)
        if (row < 0 || row >= static_cast<int>(m_book.Tab(m_dragFrom).entries.size()))
            return false;
    if (!m_book.MoveEntries(m_dragFrom, rows, to))
        return false;
    // The tab dropped on becomes the current one, showing the entries sorted in.
    m_tab = to;
    FillTabs();
    return true;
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
    // The view borrows the book's records. The pointers stay good because the view is modal and
    // the book is changed only after it has closed.
    std::vector<const ent_tp*> records;
    for (const auto& r : m_book.Tab(m_tab).entries[static_cast<std::size_t>(rows[0])])
        records.push_back(r.get());
    CSelectRangeDialog view(false, records, nullptr, this);
    // The first selected entry is the one shown, and its name is all that is taken over from the
    // view.
    if (view.DoModal() == IDOK && !m_book.IsReadOnly()) {
        m_book.RenameEntry(m_tab, rows[0], view.m_name);
        FillEntries();
    }
}

void CLibraryDialog::OnMove()
{
    if (m_book.IsReadOnly())
        return;
    // Besides dragging onto a tab: the operator picks the tab from a menu (keyboard too).
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() || m_book.TabCount() < 2)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    // The current tab is left out, yet each id keeps the index of its tab. With three tabs and tab
    // 1 current, the ids are 0x7000 and 0x7002, so subtracting the base gives the right tab.
    for (int t = 0; t < m_book.TabCount(); ++t)
        if (t != m_tab)
            menu.AppendMenu(MF_STRING, kMoveToTabBase + static_cast<UINT>(t), m_book.Tab(t).caption);
    // The menu opens under the Move button, where the operator's eyes are.
    CRect button;
    GetDlgItem(kMove)->GetWindowRect(&button);
    const UINT chosen = GetModalDriver().TrackPopupMenu(menu, CPoint(button.left, button.bottom), this);
    // A menu closed without a choice returns 0, which is below the base.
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
    // OnOK reads these two flags to tell adding from renaming, so no more than one of them may be
    // set.
    m_newTab = true;
    m_renameTab = false;
}

// Opens the same name box as OnNewTab, but filled with the present caption and marked as a
// renaming.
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

// Enter applies the typed name. The name and both flags are copied first, because EndTabNameEntry
// clears the flags. The base class is not called, so the dialog stays open.
void CLibraryDialog::OnOK()
{
    const std::string name = GetDlgItemText(kTabName);
    const bool adding = m_newTab, renaming = m_renameTab;
    EndTabNameEntry();
    if (adding && m_book.AddTab(name)) {
        // A new tab is the last one in the book, and it is shown at once.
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
        // With the focus on OK the name is about to be applied, so the flags must survive for
        // OnOK. If the focus went anywhere else, the typed name is dropped.
        if (GetFocus() == GetDlgItem(IDOK))
            return;
        EndTabNameEntry();
    }
}

// The first Escape during a name entry ends just that entry. Otherwise the dialog closes without
// Save, and the changes in the book are not written.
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
    // The last tab cannot be deleted, so the book keeps one for entries to go into.
    if (m_book.TabCount() <= 1) {
        AfxMessageBox(1242u, MB_ICONEXCLAMATION);
        return;
    }
    if (!m_book.Tab(m_tab).entries.empty() && AfxMessageBox(59156u, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    m_book.DeleteTab(m_tab);
    // Shows the tab to the left of the deleted one: after tab 2 comes tab 1. After tab 0 the index
    // stays 0, which is then the former tab 1.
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
        // Save can fail and leave the book read-only. Another try would be of no use then, so the
        // dialog closes after the message.
        if (!m_book.IsReadOnly())
            return; // a failed write keeps the dialog open with the changes
    }
    EndDialog(IDOK);
}
