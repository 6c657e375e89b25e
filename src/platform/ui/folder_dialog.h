// The folder browser.
#pragma once
#include "platform/ui/win_types.h"

#include <string>

class CWnd;

class CFolderDialog {
public:
    explicit CFolderDialog(const std::string& title, const std::string& initialFolder = {}, CWnd* parent = nullptr);
    /// IDOK with the chosen folder, or IDCANCEL.
    int DoModal();
    [[nodiscard]] const std::string& GetFolderPath() const { return m_folder; }

    std::string m_title;
    std::string m_initialFolder;
    std::string m_folder;
    CWnd* m_pParentWnd;
};
