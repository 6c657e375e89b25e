// The layer test: checks every include under src/ and every area link of the build against
// src/layers.txt, or (--symbols) which area library takes symbols from which, or (--literals)
// the bare numbers where a name belongs. Fails with one line per broken rule. The build runs
// all three, so a broken rule fails the build.
#include "layer_rules.h"
#include "literal_rules.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Binary mode keeps the bytes unchanged. If the file cannot be opened, text stays as it was; an
// empty file gives an empty text and true.
bool ReadFile(const std::filesystem::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// The output of a command started without a shell's word splitting: each word is quoted.
bool ReadCommand(const std::vector<std::string>& words, std::string& text)
{
    std::string command;
    for (const std::string& word : words) {
        command += " '";
        // A single quote cannot be escaped inside single quotes, so the quoting is closed, an
        // escaped quote added and the quoting opened again: it's becomes 'it'\''s'.
        for (char c : word)
            command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "'";
    }
    // popen runs the command through sh and pipes back its standard output only, so error messages
    // of the command still go to this program's own error stream.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[1 << 16];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    // pclose waits for the command and returns its status, so a command that fails after printing
    // part of its output still counts as a failure.
    return pclose(pipe) == 0;
}

// Runs nm once per archive and checks the parsed listings together. The exit status is 2 when an
// input cannot be read, 1 for broken rules and 0 for none.
int CheckSymbols(int argc, char** argv)
{
    if (argc < 5) {
        std::cerr << "usage: layer_check --symbols <layers.txt> <target links> <nm> <target>=<archive>...\n";
        return 2;
    }
    std::string rulesText, linksText;
    for (auto [path, text] : {std::pair{argv[2], &rulesText}, {argv[3], &linksText}})
        if (!ReadFile(path, *text)) {
            std::cerr << "layer_check: cannot read " << path << "\n";
            return 2;
        }
    std::map<std::string, layers::LibrarySymbols> libraries;
    for (int i = 5; i < argc; ++i) {
        const std::string entry = argv[i];
        // The first equals sign divides the entry, so the archive path may hold more of them but
        // the target name may not.
        const size_t equals = entry.find('=');
        std::string listing;
        // ParseSymbols needs the -P format, which puts the name first and the type letter second;
        // -g limits the listing to external symbols. The npos test must come first, since npos + 1
        // wraps to 0 and would pass the whole entry as a path.
        if (equals == std::string::npos || !ReadCommand({argv[4], "-P", "-g", entry.substr(equals + 1)}, listing)) {
            std::cerr << "layer_check: cannot list the symbols of " << entry << "\n";
            return 2;
        }
        libraries[entry.substr(0, equals)] = layers::ParseSymbols(listing);
    }
    const layers::CheckResult result =
        layers::CheckSymbols(layers::ParseLayerRules(rulesText), layers::ParseTargetLinks(linksText), libraries);
    for (const std::string& violation : result.violations)
        std::cout << violation << "\n";
    std::cout << libraries.size() << " libraries checked, " << result.violations.size() << " broken rules\n";
    return result.violations.empty() ? 0 : 1;
}

// Every program source under src/ (tests excepted) against the allowance of bare numbers.
int CheckLiterals(int argc, char** argv)
{
    namespace fs = std::filesystem;
    if (argc != 4) {
        std::cerr << "usage: layer_check --literals <allowance> <src folder>\n";
        return 2;
    }
    std::string allowanceText;
    if (!ReadFile(argv[2], allowanceText)) {
        std::cerr << "layer_check: cannot read " << argv[2] << "\n";
        return 2;
    }
    const literals::Allowance allowance = literals::ParseAllowance(allowanceText);
    // Malformed allowance lines do not stop the check: they are printed here, and the exit status
    // below becomes 1 even if no number breaks the allowance.
    for (const std::string& error : allowance.errors)
        std::cout << argv[2] << ": " << error << "\n";
    const fs::path src = argv[3];
    std::map<std::string, std::string> files;
    std::error_code ec;
    // With ec given, a folder that cannot be listed ends the loop instead of throwing. The test of
    // ec after the loop tells such a broken walk from a complete one.
    for (auto it = fs::recursive_directory_iterator(src, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (!it->is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp") ||
            name.ends_with("_test.cpp"))
            continue;
        // The key is the path below src with forward slashes, such as "net/a.cpp", so it does not
        // depend on where src lies or on the platform's separator.
        if (!ReadFile(path, files[path.lexically_relative(src).generic_string()])) {
            std::cerr << "layer_check: cannot read " << path << "\n";
            return 2;
        }
    }
    if (ec) {
        std::cerr << "layer_check: cannot list " << src << ": " << ec.message() << "\n";
        return 2;
    }
    const literals::LiteralResult result = literals::CheckLiterals(files, allowance);
    // These entries are advice only and leave the exit status alone.
    for (const std::string& entry : result.lowerable)
        std::cout << "note: lower or delete in " << argv[2] << ": " << entry << "\n";
    for (const std::string& violation : result.violations)
        std::cout << violation << "\n";
    std::cout << files.size() << " files checked; bare numbers found:";
    for (literals::Kind kind : literals::kKinds) {
        // A kind without an entry in found is printed as 0, so the summary names the same kinds on
        // each run.
        auto it = result.found.find(kind);
        std::cout << " " << literals::KindWord(kind) << " " << (it == result.found.end() ? 0 : it->second);
    }
    std::cout << "; " << result.violations.size() << " beyond the allowance\n";
    return result.violations.empty() && allowance.errors.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    if (argc > 1 && std::string(argv[1]) == "--symbols")
        return CheckSymbols(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--literals")
        return CheckLiterals(argc, argv);
    if (argc != 5) {
        std::cerr << "usage: layer_check <layers.txt> <temporary exceptions> <target links> <src folder>\n"
                     "       layer_check --symbols <layers.txt> <target links> <nm> <target>=<archive>...\n"
                     "       layer_check --literals <allowance> <src folder>\n";
        return 2;
    }
    std::string rulesText, exceptionsText, linksText;
    // Each path is paired with a pointer to the string it fills, so one loop reads the three files
    // and stops at the first that fails.
    for (auto [path, text] : {std::pair{argv[1], &rulesText}, {argv[2], &exceptionsText}, {argv[3], &linksText}})
        if (!ReadFile(path, *text)) {
            std::cerr << "layer_check: cannot read " << path << "\n";
            return 2;
        }
    const fs::path src = argv[4];
    std::vector<std::string> folders;
    std::vector<layers::SourceFile> files;
    std::error_code ec;
    // Only the folders directly under src are wanted, as each must be an area. If src cannot be
    // opened this loop does nothing, and the walk below reports the error.
    for (const fs::directory_entry& entry : fs::directory_iterator(src, ec))
        if (entry.is_directory())
            folders.push_back(entry.path().filename().string());
    for (auto it = fs::recursive_directory_iterator(src, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& path = it->path();
        // Unlike --literals, this mode keeps the test files, because their includes are held to
        // the links of the area's test program.
        if (!it->is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp"))
            continue;
        std::string text;
        if (!ReadFile(path, text)) {
            std::cerr << "layer_check: cannot read " << path << "\n";
            return 2;
        }
        files.push_back({path.lexically_relative(src).generic_string(), layers::ScanIncludes(text)});
    }
    if (ec) {
        std::cerr << "layer_check: cannot list " << src << ": " << ec.message() << "\n";
        return 2;
    }
    // A directory walk has no fixed order; sorting by path keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });

    const layers::CheckResult result =
        layers::CheckLayers(layers::ParseLayerRules(rulesText), layers::ParseTargetLinks(linksText), folders, files,
                            layers::ParseExceptions(exceptionsText));
    for (const std::string& entry : result.unusedExceptions)
        std::cout << "note: no longer needed, delete from " << argv[2] << ": " << entry << "\n";
    for (const std::string& violation : result.violations)
        std::cout << violation << "\n";
    std::cout << files.size() << " files checked, " << result.violations.size() << " broken rules\n";
    return result.violations.empty() ? 0 : 1;
}
