/*
 * Lets the operator set five folders and the interface choice, which are kept in one profile
 * section. A folder is known by its row number, which indexes the labels, keys, defaults, edits
 * and browse buttons alike, so these tables have to keep the same order. OnInitDialog fills the
 * members from the profile, the handlers change the controls and set m_changed, and OnOK writes
 * everything in one batch. EnableRows follows each change of the interface and also moves the
 * focus and sets the prompt.
 */
#include "varnoq/file_locations_dlg.h"

#include "controls/folder_check.h"
#include "platform/local_path.h"
#include "platform/profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "varnoq/varnoq_dialog_templates.h"
#include "varnoq/varnoq_profile.h"
#include "varnoq/varnoq_strings.h"

#include <vector>

namespace {

constexpr char kSection[] = "File Locations";
// Also the index of the third radio button: 0 is Pordan, 1 is Kalvex, 2 is none.
constexpr int kNoInterface = 2;
// The prompts of the first three edits; the last two show their interface's.
constexpr unsigned kFocusPrompts[3] = {190, 191, 192};
// The defaults of the last four folders; the system folder's is Varnoq's data folder.
constexpr unsigned kDefaultTexts[CFileLocationsDlg::kFolders] = {0, 195, 196, 197, 222};

const CDialogTemplateRegistration kFileLocationsDlgTemplate(VarnoqDialogTemplates(), CFileLocationsDlg::IDD, [] {
    using namespace dlg;
    using D = CFileLocationsDlg;
    const char* const labels[D::kFolders] = {"Varnoq System :", "Database Files :", "ASCII Export :",
                                             "Pordan SPC Data :", "Kalvex SPC Data :"};
    // A zero makes a plain label. The last two need ids because EnableRows greys them together
    // with their edit and button.
    const UINT labelIds[D::kFolders] = {0, 0, 0, D::kPordanLabel, D::kKalvexLabel};
    Item grid = Grid(3, {});
    for (int i = 0; i < D::kFolders; ++i) {
        grid.children.push_back(labelIds[i] ? Static(labelIds[i], labels[i]) : Label(labels[i]));
        // The edits have consecutive ids from kSystem on; the message ranges and the row
        // arithmetic in OnFolderFocus depend on it.
        grid.children.push_back(Edit(D::kSystem + i).Width(340).Stretch());
        grid.children.push_back(Push(D::kBrowse[i], "<<").Width(30));
    }
    return CDialogTemplate(D::IDD, "Varnoq\xA9  File Locations Setup", Column{
        grid,
        Group("Choose Configuration :", Row{Radio(D::kInterface, "Pordan").Group(), Radio(D::kInterface + 1, "Kalvex"),
                                            Radio(D::kInterface + 2, "No CMM Interface"), Stretch()}),
        Static(D::kPrompt).Width(420),
        Row{Push(D::kReset, "&Reset to Defaults"), Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

// In row order. A changed name would leave the folder stored under the old one unread.
const char* const CFileLocationsDlg::kKeys[kFolders] = {"Default System Dir", "Default SPC Dir", "Default ASCII Dir",
                                                        "Default Pordan Dir", "Default Kalvex Dir"};

// The first four browse buttons form one id range and the fifth is mapped by itself; OnBrowse
// finds the row from the id in both cases.
BEGIN_MESSAGE_MAP(CFileLocationsDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CFileLocationsDlg::kBrowse[0], CFileLocationsDlg::kBrowse[3], OnBrowse)
    ON_CONTROL_RANGE(BN_CLICKED, CFileLocationsDlg::kBrowse[4], CFileLocationsDlg::kBrowse[4], OnBrowse)
    ON_CONTROL_RANGE(BN_CLICKED, CFileLocationsDlg::kInterface, CFileLocationsDlg::kInterface + 2, OnInterfaceClicked)
    ON_CONTROL_RANGE(EN_SETFOCUS, CFileLocationsDlg::kSystem, CFileLocationsDlg::kKalvex, OnFolderFocus)
    ON_CONTROL_RANGE(EN_CHANGE, CFileLocationsDlg::kSystem, CFileLocationsDlg::kKalvex, OnFolderEdited)
    ON_BN_CLICKED(CFileLocationsDlg::kReset, OnResetDefaults)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CFileLocationsDlg, CDialog)

CFileLocationsDlg::CFileLocationsDlg(CWnd* parent) : CDialog(IDD, parent)
{
    UseTemplateSet(VarnoqDialogTemplates());
}

std::string CFileLocationsDlg::DefaultFolder(int row)
{
    // Row 0 and any row outside the table give the system folder, so the table's first entry is
    // not used.
    if (row <= 0 || row >= kFolders)
        return DefaultSystemFolder();
    return VarnoqString(kDefaultTexts[row]);
}

BOOL CFileLocationsDlg::OnInitDialog()
{
    std::vector<std::string> texts;
    // A missing entry shows its default, which is then checked like a stored folder.
    for (int i = 0; i < kFolders; ++i)
        texts.push_back(GetProfileString(kSection, kKeys[i], DefaultFolder(i)));
    // One question for all the missing folders. A folder that is not made keeps its text,
    // so that OK stores the setting it had rather than a folder above it.
    const std::vector<FolderCheck> checks = CheckFolders(texts);
    for (int i = 0; i < kFolders; ++i)
        m_folders[i] = checks[i].usable ? checks[i].folder : texts[i];
    m_interface = GetProfileInt(kSection, "Interface", kNoInterface);
    // A stored value outside 0 to 2, such as 5 or -1, has no radio button and is taken as no
    // interface.
    if (m_interface < 0 || m_interface > kNoInterface)
        m_interface = kNoInterface;
    // Filling the edits sends the same change message as typing; the flag keeps OnFolderEdited
    // from counting it as the operator's edit.
    m_filling = true;
    CDialog::OnInitDialog();
    m_filling = false;
    EnableRows();
    // Cleared last, so that Cancel without any edit closes without a question.
    m_changed = false;
    return FALSE; // the focus is set
}

void CFileLocationsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kFolders; ++i)
        DDX_Text(pDX, static_cast<int>(kSystem) + i, m_folders[i]);
    // Passes the position in the radio group, counted from its first button, so 0 to 2 match
    // m_interface directly.
    DDX_Radio(pDX, static_cast<int>(kInterface), m_interface);
}

void CFileLocationsDlg::EnableRows()
{
    const struct {
        UINT label, edit, button;
        int interface;
    } rows[] = {{kPordanLabel, kPordan, kBrowse[3], 0}, {kKalvexLabel, kKalvex, kBrowse[4], 1}};
    // At most one of the two rows is enabled: 0 opens Pordan's, 1 opens Kalvex's and 2 greys both.
    // The first three folders stay editable whatever the choice.
    for (const auto& row : rows)
        for (UINT id : {row.label, row.edit, row.button})
            if (CWnd* item = GetDlgItem(static_cast<int>(id)))
                item->EnableWindow(m_interface == row.interface);
    // The focus goes where the choice leads: the interface's folder, all of it selected,
    // or the choice itself when there is no interface (an edit would show its own prompt).
    if (m_interface == 0 || m_interface == 1) {
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(m_interface == 0 ? kPordan : kKalvex)))) {
            GotoDlgCtrl(edit);
            edit->SetSel(0, -1);
        }
    } else if (CWnd* choice = GetDlgItem(static_cast<int>(kInterface) + kNoInterface)) {
        GotoDlgCtrl(choice);
    }
    // Set after the focus has moved, because an edit that gets the focus sets a prompt through
    // OnFolderFocus.
    SetDlgItemText(kPrompt, VarnoqString(m_interface == 0 ? 198 : m_interface == 1 ? 199 : 200));
}

void CFileLocationsDlg::OnFolderFocus(UINT id)
{
    // The distance from the first edit is the row, 0 to 4. Rows 3 and 4 show the same prompts as
    // EnableRows does for their interface.
    const int row = static_cast<int>(id - kSystem);
    if (row < 3)
        SetDlgItemText(kPrompt, VarnoqString(kFocusPrompts[row]));
    else
        SetDlgItemText(kPrompt, VarnoqString(row == 3 ? 198 : 199));
}

void CFileLocationsDlg::OnFolderEdited(UINT)
{
    if (!m_filling)
        m_changed = true;
}

void CFileLocationsDlg::OnBrowse(UINT id)
{
    for (int i = 0; i < kFolders; ++i) {
        if (kBrowse[i] != id)
            continue;
        const int edit = static_cast<int>(kSystem) + i;
        const std::string shown = GetDlgItemText(edit);
        CFolderDialog dialog("Select a Starting Directory", ToLocalPath(shown), this);
        if (dialog.DoModal() != IDOK)
            return;
        // The browser gives the folder without a trailing separator.
        std::string folder = dialog.GetFolderPath();
        // Strips separators at the end but keeps the root: "/spc/data/" becomes "/spc/data", while
        // "/" stays.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        // Choosing the folder already shown is no change, so Cancel does not ask because of it.
        if (!folder.empty() && folder != shown) {
            SetDlgItemText(edit, folder);
            m_changed = true;
        }
        return;
    }
}

void CFileLocationsDlg::OnInterfaceClicked(UINT)
{
    // EnableRows decides by m_interface, so the clicked button has to be read into it first. This
    // also keeps folder texts typed so far in the members.
    UpdateData(TRUE);
    EnableRows();
    m_changed = true;
}

void CFileLocationsDlg::OnResetDefaults()
{
    UpdateData(TRUE);
    for (int i = 0; i < kFolders; ++i)
        m_folders[i] = DefaultFolder(i);
    m_interface = kNoInterface;
    // The defaults go to the controls only; the profile keeps its old values until OK, and Cancel
    // can still drop the reset.
    UpdateData(FALSE);
    EnableRows();
    m_changed = true;
}

void CFileLocationsDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The writes are collected and take effect with Commit, so its result alone decides whether
    // the dialog may close.
    CProfileWriteBatch batch;
    for (int i = 0; i < kFolders; ++i)
        (void)WriteProfileString(kSection, kKeys[i], m_folders[i]);
    (void)WriteProfileInt(kSection, "Interface", m_interface);
    if (!batch.Commit()) {
        AfxMessageBox("The file locations could not be written to " + GetProfilePath() +
                          ".\nThey are not kept for Varnoq's next start.",
                      MB_OK | MB_ICONEXCLAMATION);
        // The dialog stays open with the entries in place, so the operator can try OK again or
        // cancel.
        return;
    }
    EndDialog(IDOK);
}

void CFileLocationsDlg::OnCancel()
{
    // Any answer but Yes keeps the dialog open; without a change the question is skipped.
    if (m_changed && AfxMessageBox(VarnoqString(201), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EndDialog(IDCANCEL);
}
