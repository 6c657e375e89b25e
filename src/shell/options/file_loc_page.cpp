/*
 * Builds and runs an options page of nine folder boxes, each with a browse button, driven by one
 * constant table. Opening the page or pressing the reset button gathers a text per row and sends
 * it through CheckRows, which fills the shown folder, its usable flag and the text last checked.
 * Leaving the page checks again only the rows whose text differs from that last text, then writes
 * the usable rows to the profile in one batch. The three member arrays and the table share one
 * index, so their order must agree.
 */
#include "shell/options/file_loc_page.h"

#include "controls/folder_check.h"
#include "model/global_data.h"
#include "platform/default_folders.h"
#include "platform/local_path.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/message_map.h"

#include <vector>

namespace {

// Each folder's edit and browse button; the browse buttons' ids lie from the system
// folder's to the Varnoq program folder's.
constexpr UINT kSystemFolder = 5399;
constexpr UINT kSystemBrowse = 5405;
constexpr UINT kInspectionFolder = 5400;
constexpr UINT kInspectionBrowse = 5406;
constexpr UINT kSpcFolder = 5401;
constexpr UINT kSpcBrowse = 5407;
constexpr UINT kVarnoqDataFolder = 5413;
constexpr UINT kVarnoqDataBrowse = 5414;
constexpr UINT kCadImportFolder = 5403;
constexpr UINT kCadImportBrowse = 5409;
constexpr UINT kCadExportFolder = 5404;
constexpr UINT kCadExportBrowse = 5410;
constexpr UINT kLibraryFolder = 5411;
constexpr UINT kLibraryBrowse = 5412;
constexpr UINT kAmbritFolder = 5415;
constexpr UINT kAmbritBrowse = 5416;
constexpr UINT kVarnoqProgramFolder = 2039;
constexpr UINT kVarnoqProgramBrowse = 5418;

// What the program does with a row's folder: only a folder it reads is checked and
// offered for creation; its own system files live in its data folder, which the row shows.
enum class Use { kRead, kNotRead, kProgramData };

// key names the profile entry the folder is read from and written to. Button ids must differ
// between rows, since OnBrowse finds its row by the button alone.
struct FolderRow {
    const char* label;
    UINT edit;
    UINT button;
    const char* key;
    UINT defaultText; // 0: the folder Kalvex is installed in, where its companion Varnoq is
    UINT tip;         // 0: none
    Use use;
};
// A row's place here is its index in m_folders, m_checked and m_usable. Adding one also means
// raising kRows and giving its edit box an ON_EN_CHANGE entry; too few initialisers would compile
// and leave null labels and zero ids.
const FolderRow kFolderRows[FileLocPage::kRows] = {
    {"Kalvex System :", kSystemFolder, kSystemBrowse, "Default System Dir", 5, 5399, Use::kProgramData},
    {"Inspection Files :", kInspectionFolder, kInspectionBrowse, "Default Inspection Dir", 6, 5400, Use::kRead},
    {"SPC Data :", kSpcFolder, kSpcBrowse, "Default SPC Dir", 7, 5401, Use::kRead},
    {"Varnoq Data :", kVarnoqDataFolder, kVarnoqDataBrowse, "Default Varnoq Dir", 350, 5413, Use::kRead},
    {"CAD Import :", kCadImportFolder, kCadImportBrowse, "Default CAD Import Dir", 9, 5403, Use::kRead},
    {"CAD Export :", kCadExportFolder, kCadExportBrowse, "Default CAD Export Dir", 10, 5404, Use::kRead},
    {"Library :", kLibraryFolder, kLibraryBrowse, "Default Library Dir", 11, 5411, Use::kRead},
    {"Ambrit :", kAmbritFolder, kAmbritBrowse, "Default Ambrit Dir", 621, 5415, Use::kNotRead},
    {"Varnoq Program :", kVarnoqProgramFolder, kVarnoqProgramBrowse, "Default Varnoq Prog Dir", 0, 0, Use::kRead},
};
constexpr UINT kReset = 3;
constexpr UINT kBrowseTip = 283;

// A folder as this system names it, ending in '/': "c:\\My Documents\\..." under the home folder.
std::string LocalFolder(const std::string& text)
{
    std::string folder = ToLocalPath(text);
    // An empty text stays empty, which CheckRows relies on to mark an unread folder unusable;
    // back() on an empty string would also be undefined.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string RowDefault(const FolderRow& row)
{
    // Tested first: the system row also carries text 5 as its default, which is not used here.
    if (row.use == Use::kProgramData)
        return ProgramDataFolder();
    if (row.defaultText == 0) {
        std::string folder = GetProgramFolder();
        return folder.ends_with('/') ? folder : folder + "/";
    }
    return DefaultFolderText(row.defaultText);
}

const CDialogTemplateRegistration kFileLocPageTemplate(FileLocPage::IDD, [] {
    using namespace dlg;
    Item grid = Grid(3, {});
    for (const FolderRow& r : kFolderRows) {
        grid.children.push_back(Label(r.label));
        // The system row shows the program's own data folder, so its box is read-only and its
        // button disabled.
        const bool fixed = r.use == Use::kProgramData;
        grid.children.push_back(fixed ? Edit(r.edit).Width(320).Stretch().ReadOnly() : Edit(r.edit).Width(320).Stretch());
        grid.children.push_back(fixed ? Push(r.button, "...").Width(30).Disabled() : Push(r.button, "...").Width(30));
    }
    return CDialogTemplate(FileLocPage::IDD, "File Locations",
                           Column{grid, Row{Stretch(), Push(kReset, "Reset Defaults")}, Stretch()}, WS_CHILD);
});

} // namespace

// The browse range, 5405 to 5418, also spans edit ids such as 5411, so OnBrowse compares against
// the button column; a new browse id outside the range would get no handler.
BEGIN_MESSAGE_MAP(FileLocPage, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, kSystemBrowse, kVarnoqProgramBrowse, OnBrowse)
    ON_BN_CLICKED(kReset, OnResetDefaults)
    ON_EN_CHANGE(kSystemFolder, OnFolderChanged)
    ON_EN_CHANGE(kInspectionFolder, OnFolderChanged)
    ON_EN_CHANGE(kSpcFolder, OnFolderChanged)
    ON_EN_CHANGE(kVarnoqDataFolder, OnFolderChanged)
    ON_EN_CHANGE(kCadImportFolder, OnFolderChanged)
    ON_EN_CHANGE(kCadExportFolder, OnFolderChanged)
    ON_EN_CHANGE(kLibraryFolder, OnFolderChanged)
    ON_EN_CHANGE(kAmbritFolder, OnFolderChanged)
    ON_EN_CHANGE(kVarnoqProgramFolder, OnFolderChanged)
END_MESSAGE_MAP()

BOOL FileLocPage::OnInitDialog()
{
    OptionsPage::OnInitDialog();
    std::vector<std::pair<UINT, UINT>> tips;
    for (const FolderRow& r : kFolderRows)
        if (r.tip) {
            tips.emplace_back(r.edit, r.tip);
            tips.emplace_back(r.button, kBrowseTip);
        }
    CreateToolTips(tips);
    return TRUE;
}

void FileLocPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < kRows; ++i)
        DDX_Text(pDX, static_cast<int>(kFolderRows[i].edit), m_folders[i]);
}

// Handles rows[i] together with texts[i]. With rows 0, 1, 7, 2 the first pass collects the texts
// of rows 1 and 2, and the second gives checks[0] to row 1 and checks[1] to row 2. Both passes
// must pick rows by the same test, or results land on the wrong rows.
void FileLocPage::CheckRows(const std::vector<int>& rows, const std::vector<std::string>& texts)
{
    // One question for every missing folder the program reads, not one per row.
    std::vector<std::string> read;
    for (size_t i = 0; i < rows.size() && i < texts.size(); ++i)
        if (kFolderRows[rows[i]].use == Use::kRead)
            read.push_back(texts[i]);
    const std::vector<FolderCheck> checks = CheckFolders(read);
    std::size_t next = 0;
    for (size_t i = 0; i < rows.size() && i < texts.size(); ++i) {
        const int row = rows[i];
        switch (kFolderRows[row].use) {
        case Use::kRead: {
            // A result list shorter than expected yields an empty FolderCheck rather than a read
            // past its end.
            const FolderCheck check = next < checks.size() ? checks[next] : FolderCheck{};
            ++next;
            // A folder that is not usable shows where it would be, and is not stored.
            m_folders[row] = check.usable ? check.folder : LocalFolder(texts[i]);
            m_usable[row] = check.usable;
            break;
        }
        case Use::kNotRead:
            m_folders[row] = LocalFolder(texts[i]);
            m_usable[row] = !m_folders[row].empty();
            break;
        case Use::kProgramData:
            m_folders[row] = ProgramDataFolder();
            m_usable[row] = false; // nothing to store: the program's own folder
            break;
        }
        // Remembered even when not usable, so leaving the page does not ask about the same folder
        // again unless its text changes.
        m_checked[row] = m_folders[row];
    }
}

BOOL FileLocPage::OnSetActive()
{
    CPropertyPage::OnSetActive();
    std::vector<int> rows;
    std::vector<std::string> texts;
    for (int i = 0; i < kRows; ++i) {
        rows.push_back(i);
        texts.push_back(GetProfileString(kSystemSettings, kFolderRows[i].key, RowDefault(kFolderRows[i])));
    }
    CheckRows(rows, texts);
    ShowControls();
    return TRUE;
}

BOOL FileLocPage::OnKillActive()
{
    if (!TakeControls())
        return FALSE;
    StoreDefaultPage();
    // A folder typed or picked here is checked before it is kept.
    std::vector<int> changed;
    std::vector<std::string> texts;
    for (int i = 0; i < kRows; ++i)
        if (m_folders[i] != m_checked[i]) {
            changed.push_back(i);
            texts.push_back(m_folders[i]);
        }
    // Unchanged rows keep the m_usable flag from their last check and, if usable, are written
    // again below.
    CheckRows(changed, texts);
    CProfileWriteBatch batch;
    for (int i = 0; i < kRows; ++i)
        if (m_usable[i])
            (void)WriteProfileString(kSystemSettings, kFolderRows[i].key, m_folders[i]);
    m_ctx.Note(batch.Commit());
    // Read back from the profile instead of taken from m_folders: an unusable inspection folder
    // was not written, so the global keeps to the stored one, or to string 6 if there is none.
    g_inspectionDir = GetProfileString(kSystemSettings, "Default Inspection Dir", LoadString(6));
    return TRUE;
}

void FileLocPage::OnBrowse(UINT buttonId)
{
    for (int i = 0; i < kRows; ++i) {
        if (kFolderRows[i].button != buttonId)
            continue;
        // Fetches what has been typed in the boxes; without it ShowControls below would put the
        // older m_folders texts back over it.
        UpdateData(TRUE);
        CFolderDialog dialog("Select a Starting Directory", ToLocalPath(m_folders[i]), this);
        if (dialog.DoModal() != IDOK || dialog.GetFolderPath().empty())
            return;
        // The picked folder is not checked here: if it differs from m_checked, OnKillActive checks
        // it before storing.
        m_folders[i] = dialog.GetFolderPath();
        ShowControls();
        MarkModified();
        return;
    }
}

void FileLocPage::OnResetDefaults()
{
    std::vector<int> rows;
    std::vector<std::string> texts;
    for (int i = 0; i < kRows; ++i) {
        rows.push_back(i);
        texts.push_back(RowDefault(kFolderRows[i]));
    }
    // This also renews m_checked, so leaving the page afterwards asks nothing more about these
    // defaults.
    CheckRows(rows, texts);
    CProfileWriteBatch batch;
    for (int i = 0; i < kRows; ++i)
        if (m_usable[i])
            (void)WriteProfileString(kSystemSettings, kFolderRows[i].key, m_folders[i]);
    m_ctx.Note(batch.Commit());
    ShowControls();
}
