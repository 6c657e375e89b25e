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

struct FolderRow {
    const char* label;
    UINT edit;
    UINT button;
    const char* key;
    UINT defaultText; // 0: the folder Kalvex is installed in, where its companion Varnoq is
    UINT tip;         // 0: none
};
const FolderRow kFolderRows[FileLocPage::kRows] = {
    {"Kalvex System :", kSystemFolder, kSystemBrowse, "Default System Dir", 5, 5399},
    {"Inspection Files :", kInspectionFolder, kInspectionBrowse, "Default Inspection Dir", 6, 5400},
    {"SPC Data :", kSpcFolder, kSpcBrowse, "Default SPC Dir", 7, 5401},
    {"Varnoq Data :", kVarnoqDataFolder, kVarnoqDataBrowse, "Default Varnoq Dir", 350, 5413},
    {"CAD Import :", kCadImportFolder, kCadImportBrowse, "Default CAD Import Dir", 9, 5403},
    {"CAD Export :", kCadExportFolder, kCadExportBrowse, "Default CAD Export Dir", 10, 5404},
    {"Library :", kLibraryFolder, kLibraryBrowse, "Default Library Dir", 11, 5411},
    {"Ambrit :", kAmbritFolder, kAmbritBrowse, "Default Ambrit Dir", 621, 5415},
    {"Varnoq Program :", kVarnoqProgramFolder, kVarnoqProgramBrowse, "Default Varnoq Prog Dir", 0, 0},
};
constexpr UINT kReset = 3;
constexpr UINT kBrowseTip = 283;

std::string RowDefault(const FolderRow& row)
{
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
        grid.children.push_back(Edit(r.edit).Width(320).Stretch());
        grid.children.push_back(Push(r.button, "...").Width(30));
    }
    return CDialogTemplate(FileLocPage::IDD, "File Locations",
                           Column{grid, Row{Stretch(), Push(kReset, "Reset Defaults")}, Stretch()}, WS_CHILD);
});

} // namespace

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

void FileLocPage::CheckRows(const std::vector<int>& rows, const std::vector<std::string>& texts)
{
    // One question for every missing folder of the rows, not one per row.
    const std::vector<FolderCheck> checks = CheckFolders(texts);
    for (size_t i = 0; i < rows.size() && i < checks.size(); ++i) {
        const int row = rows[i];
        // A folder that is not usable keeps its text, so the setting shown is the one kept.
        m_folders[row] = checks[i].usable ? checks[i].folder : texts[i];
        m_checked[row] = m_folders[row];
        m_usable[row] = checks[i].usable;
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
    CheckRows(changed, texts);
    CProfileWriteBatch batch;
    for (int i = 0; i < kRows; ++i)
        if (m_usable[i])
            (void)WriteProfileString(kSystemSettings, kFolderRows[i].key, m_folders[i]);
    m_ctx.Note(batch.Commit());
    g_inspectionDir = GetProfileString(kSystemSettings, "Default Inspection Dir", LoadString(6));
    return TRUE;
}

void FileLocPage::OnBrowse(UINT buttonId)
{
    for (int i = 0; i < kRows; ++i) {
        if (kFolderRows[i].button != buttonId)
            continue;
        UpdateData(TRUE);
        CFolderDialog dialog("Select a Starting Directory", ToLocalPath(m_folders[i]), this);
        if (dialog.DoModal() != IDOK || dialog.GetFolderPath().empty())
            return;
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
    CheckRows(rows, texts);
    CProfileWriteBatch batch;
    for (int i = 0; i < kRows; ++i)
        if (m_usable[i])
            (void)WriteProfileString(kSystemSettings, kFolderRows[i].key, m_folders[i]);
    m_ctx.Note(batch.Commit());
    ShowControls();
}
