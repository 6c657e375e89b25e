// The programs the main frame starts: the statistics program (F12), the Gage R&R program
// and the calculator, each a fixed executable (in the installation's program folder, or
// a configured absolute path) with its arguments as a list; and the settings library.
#pragma once
#include <string>
#include <vector>

/// File name of the settings library in the installation's library folder.
inline constexpr char kSetupLibraryFile[] = "libbrevolt.so";

/// Commands that start a program.
namespace ExternalCommand {
inline constexpr unsigned kStatistics = 1186;
inline constexpr unsigned kGageStudy = 841;
inline constexpr unsigned kCalculator = 842;
} // namespace ExternalCommand

struct SExternalProgram {
    std::string executable; ///< absolute path
    std::vector<std::string> arguments;
};

/// What the command starts for the part program at programPath (empty when untitled):
/// 1186 the statistics program of "SYSTEM SETTINGS"/"Default Varnoq Prog Dir" (an absolute
/// folder holding it, else the program folder when that holds it, else the configured
/// folder, so that the failed start names it) with the statistics database of the program, the
/// folder "Default Varnoq Dir" and the program's name with ".VNQ", as one argument; 841
/// the Gage R&R program of the program folder; 842 the calculator of "SYSTEM SETTINGS"/
/// "Calculator Program" (an absolute path), else the first installed of SpeedCrunch and the
/// usual desktop calculators (SpeedCrunch when none is). Empty for other commands.
[[nodiscard]] SExternalProgram ExternalProgramFor(unsigned commandId, const std::string& programPath);

/// The first of the candidates (absolute paths) that is an executable file; the first
/// candidate when none is, empty for an empty list.
[[nodiscard]] std::string FirstExecutable(const std::vector<std::string>& candidates);

/// What the operator can do when the command's program could not be started: for the
/// statistics program, which folders it is looked for in and which setting to mend; empty
/// for the others.
[[nodiscard]] std::string StartFailureAdvice(unsigned commandId);

/// The program's file name without folder and extension.
[[nodiscard]] std::string ProgramBaseName(const std::string& programPath);
