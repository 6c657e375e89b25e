/*
 * Keeps what the file, folder and colour dialogs were asked for and what was chosen in them, and
 * leaves showing them to the modal driver. Each DoModal hands its own object to the driver and
 * turns the outcome into IDOK or IDCANCEL. For files, SetResult stores the chosen paths with the
 * default extension added, and the name getters derive from the first of them, so they return
 * empty strings until something is chosen.
 */
#include "platform/ui/color_dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/folder_dialog.h"

#include "platform/ui/message_box.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/win_constants.h"

#include <filesystem>

namespace {

// Turns "Parts|*.PDX|All|*.*||" into (Parts, *.PDX) and (All, *.*). The doubled bar at the end
// leaves one empty part without a partner, which the pairing loop drops; a null filter gives no
// pairs.
std::vector<std::pair<std::string, std::string>> ParseFilter(const char* filter)
{
    std::vector<std::pair<std::string, std::string>> out;
    if (!filter)
        return out;
    std::vector<std::string> parts;
    std::string current;
    for (const char* c = filter; *c; ++c) {
        if (*c == '|') {
            parts.push_back(current);
            current.clear();
        } else {
            current += *c;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].empty())
            out.emplace_back(parts[i], parts[i + 1]);
    return out;
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : m_defaultExt(defaultExt ? defaultExt : ""), m_fileName(fileName ? fileName : ""), m_pParentWnd(parent),
      m_bOpenFileDialog(openFileDialog), m_filters(ParseFilter(filter))
{
    m_ofn.Flags = flags;
}

int CFileDialog::DoModal()
{
    for (;;) {
        // A choice from an earlier round must not pass for the result of this one.
        m_paths.clear();
        if (!GetModalDriver().RunFileDialog(*this) || m_paths.empty())
            return IDCANCEL;
        // Asked here, after the default extension is added, so that "part" finds "part.PDX";
        // No goes back to the dialog, as the system dialog does.
        if (m_bOpenFileDialog || !(m_ofn.Flags & OFN_OVERWRITEPROMPT) || !std::filesystem::exists(m_paths.front()))
            return IDOK;
        const std::string question = GetFileName() + " already exists.\nDo you want to replace it?\n" + GetPathName();
        if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES)
            return IDOK;
    }
}

void CFileDialog::SetResult(const std::vector<std::string>& paths)
{
    m_paths.clear();
    for (std::string path : paths) {
        const std::string name = BaseName(path);
        // A name with a dot anywhere keeps its form: with the default "PDX", "part.v2" stays as it
        // is. A path that ends in a slash has no name to extend.
        if (!m_defaultExt.empty() && !name.empty() && name.find('.') == std::string::npos)
            path += "." + m_defaultExt;
        m_paths.push_back(path);
    }
}

std::string CFileDialog::StartFolder() const
{
    if (m_ofn.lpstrInitialDir.empty())
        return {};
    std::error_code error;
    std::filesystem::path folder(m_ofn.lpstrInitialDir);
    // Climbs to the nearest folder that exists; the error_code overload gives false instead of
    // throwing for a path it cannot read. A root is its own parent, which ends the climb.
    while (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        const std::filesystem::path parent = folder.parent_path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return folder.string();
}

std::string CFileDialog::GetPathName() const
{
    return m_paths.empty() ? std::string() : m_paths.front();
}

std::string CFileDialog::GetFileName() const
{
    return BaseName(GetPathName());
}

std::string CFileDialog::GetFileExt() const
{
    const std::string name = GetFileName();
    const size_t dot = name.rfind('.');
    // "a.tar.gz" gives "gz" here and "a.tar" as its title; a name without a dot has no extension
    // and is all title.
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const
{
    const std::string name = GetFileName();
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

CFolderDialog::CFolderDialog(const std::string& title, const std::string& initialFolder, CWnd* parent)
    : m_title(title), m_initialFolder(initialFolder), m_pParentWnd(parent)
{
}

int CFolderDialog::DoModal()
{
    m_folder.clear();
    // Accepted without a folder counts as cancelled.
    return GetModalDriver().RunFolderDialog(*this) && !m_folder.empty() ? IDOK : IDCANCEL;
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
    : m_color(initial), m_flags(flags), m_pParentWnd(parent)
{
}

int CColorDialog::DoModal()
{
    return GetModalDriver().RunColorDialog(*this) ? IDOK : IDCANCEL;
}
