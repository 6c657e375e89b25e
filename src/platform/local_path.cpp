/*
 * Maps drive-letter folder texts to paths under $HOME and picks the folder for the program's own
 * files, both by way of HomeFolder.
 */
#include "platform/local_path.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    std::string folder = home && *home ? home : "/";
    // Stopping at one character turns a HOME of "//" into "/" and not into an empty text.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string ToLocalPath(std::string_view systemPath)
{
    std::string path(systemPath);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const bool hasDrive = path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    if (!hasDrive)
        return path;
    std::string rest = path.substr(2);
    while (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    const std::string home = HomeFolder();
    // The root already ends in a slash; a second would give "//x".
    return home == "/" ? "/" + rest : home + "/" + rest;
}

std::string ProgramDataFolder()
{
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const fs::path base = xdg && *xdg == '/' ? fs::path(xdg) : fs::path(HomeFolder()) / ".local" / "share";
    const fs::path folder = base / "Kalvex";
    std::error_code ec;
    // With ec a failure throws nothing, and the path is returned regardless.
    fs::create_directories(folder, ec);
    return folder.string() + "/";
}
