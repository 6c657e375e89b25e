// "File Locations": the nine default folders of the system. Each shown folder is checked
// first: a missing one is offered for creation, and a folder that cannot be created or
// written is reported and not stored.
#pragma once
#include "shell/options/options_page.h"

#include <string>

/// The outcome of checking a folder text.
struct FolderCheck {
    std::string folder; ///< local path ending in '/': the whole path, or its deepest existing part
    bool usable = false; ///< the whole path exists (or was created) and can be written
};

/// Checks a folder text as the profile keeps it (a drive path goes under the home folder,
/// a relative one is taken from the home folder), part by part: a missing part is offered
/// for creation ("Failed to find ..."), a failed creation is reported ("Failed to created
/// directory ..."), and a folder that exists but cannot be written is reported. Never
/// changes the working folder.
[[nodiscard]] FolderCheck CheckFolder(const std::string& text);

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
    void CheckRow(int row, const std::string& text);

    std::string m_checked[kRows]; ///< the row's text as last checked
    bool m_usable[kRows] = {};
};
