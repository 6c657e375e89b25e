// Starting other programs: an executable named by its absolute path, its arguments as a
// list handed over as they are (never through a shell), detached from this program. And
// the installation's own folders, where the program's companions are looked for.
#pragma once
#include <string>
#include <vector>

/// Starts the program and does not wait for it. False, with the reason in error, when the
/// path is not absolute, names no executable file, or the start fails.
[[nodiscard]] bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments,
                                        std::string& error);

/// The folder of the running executable, without a trailing slash: where the program's
/// companions are installed.
[[nodiscard]] std::string GetProgramFolder();
/// Points GetProgramFolder at an absolute folder (tests, an installation of their own);
/// empty goes back to the folder of the executable.
void SetProgramFolder(const std::string& folder);
/// The folder the installation's libraries are loaded from: the program folder, unless
/// set otherwise.
[[nodiscard]] std::string GetLibraryFolder();
/// Points GetLibraryFolder at an absolute folder (tests); empty goes back to the program folder.
void SetLibraryFolder(const std::string& folder);
