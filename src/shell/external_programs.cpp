/*
 * Works out which executable and arguments a command stands for, without starting anything.
 * ExternalProgramFor reads the configured paths, which count only when absolute, and lets
 * FirstExecutable choose where there are several places to look. Since FirstExecutable falls back
 * to its first candidate, the caller still has a path to name when the start fails, and
 * StartFailureAdvice adds what to mend.
 */
#include "shell/external_programs.h"

#include "platform/local_path.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "statsout/varnoq_db.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kSystem[] = "SYSTEM SETTINGS";
constexpr char kStatisticsProgram[] = "varnoq";
constexpr char kGageStudyProgram[] = "quarrin";
// Calculators tried in order when none is configured; scripts/setup installs the first.
const std::vector<std::string> kSystemCalculators = {"/usr/bin/speedcrunch", "/usr/bin/gnome-calculator",
                                                    "/usr/bin/galculator", "/usr/bin/kcalc", "/usr/bin/xcalc"};

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

std::string FirstExecutable(const std::vector<std::string>& candidates)
{
    for (const std::string& candidate : candidates) {
        struct stat info {};
        // A folder can pass the X_OK test because its execute bit means search permission, so the
        // regular file test is needed as well.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return candidates.empty() ? std::string() : candidates.front();
}

std::string StartFailureAdvice(unsigned commandId)
{
    if (commandId != ExternalCommand::kStatistics)
        return {};
    return Format("Varnoq is looked for in the \"Varnoq Program\" folder of System Options > File Locations, "
                  "then beside Kalvex in %s. Set that folder to the one that holds the program \"%s\".",
                  WithSlash(GetProgramFolder()).c_str(), kStatisticsProgram);
}

// Splits at either kind of slash and cuts at the last dot: "/parts/a.b.PDX" gives "a.b", and a
// name without a dot is kept whole.
std::string ProgramBaseName(const std::string& programPath)
{
    const size_t slash = programPath.find_last_of("/\\");
    std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        name.resize(dot);
    return name;
}

SExternalProgram ExternalProgramFor(unsigned commandId, const std::string& programPath)
{
    SExternalProgram program;
    switch (commandId) {
    case ExternalCommand::kStatistics: {
        // The configured folder when Varnoq is there; else the one installed beside Kalvex.
        // When neither holds it, the configured one, whose failed start names it.
        const std::string installed = WithSlash(GetProgramFolder()) + kStatisticsProgram;
        const std::string folder = ToLocalPath(GetProfileString(kSystem, "Default Varnoq Prog Dir"));
        // A relative or absent setting makes both candidates the installed path, so the choice
        // below cannot pick up a file relative to the working folder.
        const std::string configured = IsAbsolute(folder) ? WithSlash(folder) + kStatisticsProgram : installed;
        program.executable = FirstExecutable({configured, installed});
        // An empty database path adds no argument, rather than passing an empty one.
        if (const std::string data = StatisticsDatabasePath(programPath); !data.empty())
            program.arguments.push_back(data);
        break;
    }
    case ExternalCommand::kGageStudy:
        program.executable = WithSlash(GetProgramFolder()) + kGageStudyProgram;
        break;
    case ExternalCommand::kCalculator: {
        const std::string configured = GetProfileString(kSystem, "Calculator Program");
        // An absolute setting is taken without checking that it exists, so a wrong one shows up as
        // a failed start instead of being silently replaced by another calculator.
        program.executable = IsAbsolute(configured) ? configured : FirstExecutable(kSystemCalculators);
        break;
    }
    default:
        // The executable stays empty, which OnRunExternalProgram takes to mean that the command is
        // not one of its own.
        break;
    }
    return program;
}
