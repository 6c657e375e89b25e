/*
 * Edits the path links of a database's headers through a two-level tree, with headers as roots and
 * their links below. FillTree stores list positions in the item data, and SelectedHeader turns the
 * selection back into a header and a link number. The handlers change the database objects at
 * once, without waiting for OK, then set m_changed and refill the tree so that the stored
 * positions match again. In help mode HelpInstead takes the place of a button's action and posts a
 * message that opens the help viewer.
 */
#include "varnoq/auto_update_dlg.h"

#include "platform/ui/app.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "statsout/varnoq_paths.h"
#include "varnoq/auto_update.h"
#include "varnoq/help_viewer_dlg.h"
#include "varnoq/varnoq_dialog_templates.h"
#include "varnoq/varnoq_strings.h"

namespace {

// The header number counts from 1 here, while a root item stores its plain index from 0. A header
// must have fewer than 65536 links, or the link number would run into the header part.
constexpr DWORD_PTR kLinkBase = 0x10000; // link items: kLinkBase * header number + link number

// Help topics of the buttons and the tree in help mode.
enum HelpTopic { kExpandTopic = 0, kCollapseTopic, kAddTopic, kNextTopic, kRemoveTopic, kQuickInsertTopic,
                 // The viewer receives these values as they stand, so the order matters.
                 // kQuickInsertTopic has no button in this dialog but holds number 5, which keeps
                 // kClearTopic at 6 and kTreeTopic at 8.
                 kClearTopic, kRebuildTopic, kTreeTopic, kOkTopic = 11 };

const CDialogTemplateRegistration kAutoUpdateDlgTemplate(VarnoqDialogTemplates(), CAutoUpdateDlg::IDD, [] {
    using namespace dlg;
    using D = CAutoUpdateDlg;
    // The blank after \xA9 also ends the escape; a hex digit such as the A of "Auto" directly
    // behind it would be read as part of the character code.
    return CDialogTemplate(D::IDD, "Varnoq\xA9 Auto Update - Data Path Links", Column{
        Row{Label("Characteristic Name:"), Static(D::kName).Width(260)},
        Row{Tree(D::kTree).Size(420, 260),
            Column{Push(D::kAddFile, "Add File"), Push(D::kNextFile, "Next File"), Push(D::kRemoveFile, "Remove File"),
                   Push(D::kClearPaths, "Clear Paths"), Push(D::kExpandAll, "Expand All"),
                   Push(D::kCollapseAll, "Collapse All"), Push(D::kRebuild, "ReBuild"), Stretch()}},
        Row{Check(D::kNewestOnly, "Append only newest data"), Stretch(), Check(D::kHelp, "Help")},
        Static(D::kMessage).Width(420),
        Row{Stretch(), DefPush(IDOK, "OK")},
    });
});

} // namespace

BEGIN_MESSAGE_MAP(CAutoUpdateDlg, CDialog)
    ON_BN_CLICKED(CAutoUpdateDlg::kAddFile, OnAddFile)
    ON_BN_CLICKED(CAutoUpdateDlg::kNextFile, OnNextFile)
    ON_BN_CLICKED(CAutoUpdateDlg::kRemoveFile, OnRemoveFile)
    ON_BN_CLICKED(CAutoUpdateDlg::kClearPaths, OnClearPaths)
    ON_BN_CLICKED(CAutoUpdateDlg::kExpandAll, OnExpandAll)
    ON_BN_CLICKED(CAutoUpdateDlg::kCollapseAll, OnCollapseAll)
    ON_BN_CLICKED(CAutoUpdateDlg::kRebuild, OnRebuild)
    ON_NOTIFY(TVN_SELCHANGED, CAutoUpdateDlg::kTree, OnSelChanged)
    ON_NOTIFY(NM_CLICK, CAutoUpdateDlg::kTree, OnTreeClick)
    ON_BN_CLICKED(CAutoUpdateDlg::kHelp, OnHelpCheck)
    ON_MESSAGE(CAutoUpdateDlg::kShowHelpMessage, OnShowHelp)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CAutoUpdateDlg, CDialog)

CAutoUpdateDlg::CAutoUpdateDlg(CVarnoqDb& db, CWnd* parent) : CDialog(IDD, parent), m_db(db)
{
    UseTemplateSet(VarnoqDialogTemplates());
}

BOOL CAutoUpdateDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // m_tree must be attached to the dialog's control before FillTree can insert items through it.
    m_tree.SubclassDlgItem(kTree, this);
    FillTree();
    return TRUE;
}

// Rebuilds the whole tree from the database. Deleting the items takes the selection with them, so
// the name is emptied and the buttons are set again at the end.
void CAutoUpdateDlg::FillTree()
{
    m_tree.DeleteAllItems();
    const CObList* headers = m_db.GetHeaders();
    DWORD_PTR k = 0;
    for (POSITION pos = headers ? headers->GetHeadPosition() : nullptr; pos; ++k) {
        const auto* header = static_cast<const CVarnoqObject*>(headers->GetNext(pos));
        HTREEITEM root = m_tree.InsertItem(header->GetName());
        m_tree.SetItemData(root, k);
        // Link 3 of the second header (k = 1) gets 0x10000 * 2 + 3 = 0x20003, and the remainder by
        // kLinkBase gives back 3.
        for (int n = 1; n <= header->GetPathCount(); ++n)
            m_tree.SetItemData(m_tree.InsertItem(header->GetPathLink(n)->m_path, root),
                               kLinkBase * (k + 1) + static_cast<DWORD_PTR>(n));
        // Refilling creates closed roots, so the state last chosen with Expand All or Collapse All
        // is applied again.
        if (m_expanded)
            m_tree.Expand(root, TVE_EXPAND);
    }
    SetDlgItemText(kName, "");
    UpdateButtons();
}

// Sets *link to 0 for a header item and to the link number, from 1, for a link item. The header of
// a link is found through the parent item's index, not from the link's own data. Without a
// selection the result is null and *link is 0.
CVarnoqObject* CAutoUpdateDlg::SelectedHeader(int* link) const
{
    *link = 0;
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item || !m_db.GetHeaders())
        return nullptr;
    HTREEITEM root = m_tree.GetParentItem(item);
    if (root)
        *link = static_cast<int>(m_tree.GetItemData(item) % kLinkBase);
    else
        root = item;
    POSITION pos = m_db.GetHeaders()->FindIndex(static_cast<int>(m_tree.GetItemData(root)));
    return pos ? static_cast<CVarnoqObject*>(m_db.GetHeaders()->GetAt(pos)) : nullptr;
}

// Add File gives the file to every header, so it is off while a single link is selected, and
// Remove File needs a selection. In help mode both stay on, because a disabled button sends no
// click and could not show its topic.
void CAutoUpdateDlg::UpdateButtons()
{
    int link = 0;
    CVarnoqObject* header = SelectedHeader(&link);
    GetDlgItem(kAddFile)->EnableWindow(m_helpMode || link == 0);
    GetDlgItem(kRemoveFile)->EnableWindow(m_helpMode || header != nullptr);
}

// The message is posted, not sent, so the calling handler returns before the modal viewer opens. A
// caller that gets true must leave its own work undone.
bool CAutoUpdateDlg::HelpInstead(int topic)
{
    if (!m_helpMode)
        return false;
    PostMessage(kShowHelpMessage, static_cast<WPARAM>(topic));
    return true;
}

void CAutoUpdateDlg::OnHelpCheck()
{
    // The flag has to be set before UpdateButtons runs, which reads it to enable the buttons or to
    // return them to the state that fits the selection.
    m_helpMode = IsDlgButtonChecked(static_cast<int>(kHelp)) != 0;
    SetWindowCursor(m_helpMode ? LoadStandardCursor(IDC_HELP) : nullptr);
    SetDlgItemText(kMessage, m_helpMode ? VarnoqString(217) : std::string());
    UpdateButtons();
}

LRESULT CAutoUpdateDlg::OnShowHelp(WPARAM topic, LPARAM)
{
    CHelpViewerDlg viewer(static_cast<int>(topic), this);
    if (!m_helpFolder.empty())
        viewer.m_folder = m_helpFolder;
    viewer.DoModal();
    return 0;
}

void CAutoUpdateDlg::OnTreeClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The result of 0 lets the tree carry on with its own click handling. Nothing else happens
    // here, so the return value is not needed.
    HelpInstead(kTreeTopic);
}

void CAutoUpdateDlg::OnOK()
{
    if (!HelpInstead(kOkTopic))
        CDialog::OnOK();
}

void CAutoUpdateDlg::OnSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    int link = 0;
    CVarnoqObject* header = SelectedHeader(&link);
    SetDlgItemText(kName, header ? header->GetName() : "");
    // The box supplies the setting for the next file to be added and does not show that of the
    // selected link. Clearing it keeps a tick from passing on to another item.
    CheckDlgButton(kNewestOnly, 0);
    UpdateButtons();
}

// The file dialog's filter does not stop the user from typing another name, so the path is checked
// with IsReadableLink, the same test that ExecuteAutoUpdate makes later. After a refusal, Yes
// opens the dialog again and any other answer gives up.
std::string CAutoUpdateDlg::ChooseLinkFile()
{
    for (;;) {
        CFileDialog dialog(TRUE, "VNQ", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Varnoq Db (*.VNQ)|*.VNQ|", this);
        if (dialog.DoModal() != IDOK || dialog.GetPathName().empty())
            return {};
        if (IsReadableLink(dialog.GetPathName()))
            return dialog.GetPathName();
        if (AfxMessageBox(VarnoqString(216), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return {};
    }
}

void CAutoUpdateDlg::OnAddFile()
{
    if (HelpInstead(kAddTopic))
        return;
    const std::string path = ChooseLinkFile();
    if (path.empty() || !m_db.GetHeaders())
        return;
    const int newest = IsDlgButtonChecked(kNewestOnly) ? 1 : 0;
    const CObList& headers = *m_db.GetHeaders();
    for (POSITION pos = headers.GetHeadPosition(); pos;)
        static_cast<CVarnoqObject*>(headers.GetNext(pos))->AddPathLink(path, newest);
    m_changed = true;
    FillTree();
}

// The selection decides where the file goes: a selected link is replaced in place, a selected
// header gets a further link, and with nothing selected every header gets one.
void CAutoUpdateDlg::OnNextFile()
{
    if (HelpInstead(kNextTopic))
        return;
    const std::string path = ChooseLinkFile();
    if (path.empty())
        return;
    const int newest = IsDlgButtonChecked(kNewestOnly) ? 1 : 0;
    int link = 0;
    CVarnoqObject* header = SelectedHeader(&link);
    if (header && link > 0) {
        CVarnoqPaths* changed = header->GetPathLink(link);
        changed->m_path = path;
        changed->m_newestOnly = newest;
        // The old file's stamp would make a later run pass over measurements in the new file that
        // are no newer than it.
        changed->m_lastTaken = COleDateTime(); // the new file is taken whole at the next update
    } else if (header) {
        header->AddPathLink(path, newest);
    } else if (m_db.GetHeaders()) {
        const CObList& headers = *m_db.GetHeaders();
        for (POSITION pos = headers.GetHeadPosition(); pos;)
            static_cast<CVarnoqObject*>(headers.GetNext(pos))->AddPathLink(path, newest);
    }
    m_changed = true;
    FillTree();
}

// Removes the selected link, or all links of the header when a header item is selected.
void CAutoUpdateDlg::OnRemoveFile()
{
    if (HelpInstead(kRemoveTopic))
        return;
    int link = 0;
    CVarnoqObject* header = SelectedHeader(&link);
    if (!header)
        return;
    if (link > 0)
        header->RemovePathLink(link);
    else
        header->RemoveAllPathLinks();
    m_changed = true;
    // Links are numbered from 1 without gaps, so removing link 2 of three turns the old link 3
    // into link 2. The numbers stored in the tree are then out of date.
    FillTree();
}

void CAutoUpdateDlg::OnClearPaths()
{
    if (HelpInstead(kClearTopic))
        return;
    if (AfxMessageBox(VarnoqString(215), MB_YESNO | MB_ICONEXCLAMATION) != IDYES || !m_db.GetHeaders())
        return;
    const CObList& headers = *m_db.GetHeaders();
    for (POSITION pos = headers.GetHeadPosition(); pos;)
        static_cast<CVarnoqObject*>(headers.GetNext(pos))->RemoveAllPathLinks();
    m_changed = true;
    FillTree();
}

void CAutoUpdateDlg::OnExpandAll()
{
    if (HelpInstead(kExpandTopic))
        return;
    // Kept so that the next FillTree opens the roots as well. Only roots need expanding, since
    // links have no children.
    m_expanded = true;
    for (HTREEITEM root = m_tree.GetRootItem(); root; root = m_tree.GetNextSiblingItem(root))
        m_tree.Expand(root, TVE_EXPAND);
}

void CAutoUpdateDlg::OnCollapseAll()
{
    if (HelpInstead(kCollapseTopic))
        return;
    m_expanded = false;
    for (HTREEITEM root = m_tree.GetRootItem(); root; root = m_tree.GetNextSiblingItem(root))
        m_tree.Expand(root, TVE_COLLAPSE);
}

// Reads the links from the database again and drops the selection. No link changes, so m_changed
// stays as it is.
void CAutoUpdateDlg::OnRebuild()
{
    if (HelpInstead(kRebuildTopic))
        return;
    FillTree();
}
