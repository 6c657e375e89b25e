// "File Locations": the nine default folders of the system, shown as local folders. The
// folders the program reads are checked first: the missing ones are offered for creation in
// one question, and a folder that cannot be created or written is reported and not stored.
// The system row shows the program's own data folder and asks nothing.
#pragma once
#include "shell/options/options_page.h"

#include <string>
#include <vector>

class FileLocPage : public OptionsPage {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4026;
    static constexpr int kRows = 9;
    explicit FileLocPage(OptionsContext& context) : OptionsPage(IDD, context) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    void OnBrowse(UINT buttonId);
    /// The default folders, checked; those that pass are stored at once.
    void OnResetDefaults();
    void OnFolderChanged() { MarkModified(); }

    std::string m_folders[kRows];

private:
    void CheckRows(const std::vector<int>& rows, const std::vector<std::string>& texts);

    std::string m_checked[kRows]; ///< the row's text as last checked
    bool m_usable[kRows] = {};
};
