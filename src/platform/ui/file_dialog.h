// The common open and save dialogs. The filter is the framework's:
// "Inspection Files (*.pdx)|*.pdx|All Files (*.*)|*.*||".
#pragma once
#include "platform/ui/win_types.h"

#include <string>
#include <utility>
#include <vector>

class CWnd;

inline constexpr DWORD OFN_READONLY = 0x1;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
inline constexpr DWORD OFN_HIDEREADONLY = 0x4;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x8;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x2000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x8000;
inline constexpr DWORD OFN_EXPLORER = 0x80000;

class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;

    /// IDOK with the chosen file(s), or IDCANCEL.
    virtual int DoModal();

    [[nodiscard]] std::string GetPathName() const;
    /// The name with its extension, without the folder.
    [[nodiscard]] std::string GetFileName() const;
    [[nodiscard]] std::string GetFileExt() const;
    /// The name without folder and extension.
    [[nodiscard]] std::string GetFileTitle() const;
    [[nodiscard]] const std::vector<std::string>& GetPathNames() const { return m_paths; }

    /// What the drivers read to show the dialog.
    [[nodiscard]] BOOL IsOpenDialog() const { return m_bOpenFileDialog; }
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& Filters() const { return m_filters; }
    /// The folder the dialog opens in: the initial folder, or where it does not exist (yet)
    /// its nearest existing parent, so that a fresh profile's folders do not send the
    /// operator to wherever the program was started; empty when no initial folder is set.
    [[nodiscard]] std::string StartFolder() const;
    /// What a driver hands back: the chosen paths; the default extension is added to a
    /// name that has none.
    void SetResult(const std::vector<std::string>& paths);

    struct {
        DWORD Flags = 0;
        std::string lpstrInitialDir;
        std::string lpstrTitle;
        int nFilterIndex = 1;
    } m_ofn;
    std::string m_defaultExt;
    std::string m_fileName; // the name the dialog starts with
    CWnd* m_pParentWnd;

private:
    BOOL m_bOpenFileDialog;
    std::vector<std::pair<std::string, std::string>> m_filters; // description, patterns
    std::vector<std::string> m_paths;
};
