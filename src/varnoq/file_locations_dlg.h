// "File Locations Setup" (dialog 137): Varnoq's five folders (its system folder, the
// databases, the ASCII export and the real-time SPC data of each measuring program) and
// the measuring program it works with. Shown folders are checked first; the missing ones
// are offered for creation in one question.
#pragma once
#include "platform/ui/dialog.h"

#include <string>

class CFileLocationsDlg : public CDialog {
    DECLARE_DYNAMIC(CFileLocationsDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 137;
    static constexpr int kFolders = 5;
    static constexpr UINT kSystem = 1008;   ///< edits 1008 to 1012: system, databases, ASCII, Pordan, Kalvex
    static constexpr UINT kPordan = 1011;
    static constexpr UINT kKalvex = 1012;
    static constexpr UINT kBrowse[kFolders] = {1080, 1081, 1082, 1083, 1088};
    static constexpr UINT kPordanLabel = 1050;
    static constexpr UINT kKalvexLabel = 1052;
    static constexpr UINT kInterface = 1084; ///< radios 1084 Pordan, 1085 Kalvex, 1086 no interface
    static constexpr UINT kPrompt = 1002;
    static constexpr UINT kReset = 1087;

    explicit CFileLocationsDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Stores the folders and the interface as shown, without a further check; a profile
    /// that cannot be written is reported and the dialog stays open.
    void OnOK() override;
    /// Asks before throwing away changes.
    void OnCancel() override;

    /// The profile's "File Locations" keys of the folders, in the order of the edits.
    static const char* const kKeys[kFolders];
    /// The folder each key holds when the profile has none.
    [[nodiscard]] static std::string DefaultFolder(int row);

private:
    void OnBrowse(UINT id);
    void OnInterfaceClicked(UINT id);
    void OnFolderFocus(UINT id);
    void OnFolderEdited(UINT id);
    void OnResetDefaults();
    /// Enables the row of the chosen interface and shows its prompt.
    void EnableRows();

    std::string m_folders[kFolders];
    int m_interface = 2;
    bool m_changed = false;
    bool m_filling = false;
};
