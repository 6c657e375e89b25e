// The layer test: checks every include under src/ and every area link of the build against
// src/layers.txt. Fails with one line per broken rule.
#include "layer_rules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    if (argc != 5) {
        std::cerr << "usage: layer_check <layers.txt> <temporary exceptions> <target links> <src folder>\n";
        return 2;
    }
    std::string rulesText, exceptionsText, linksText;
    for (auto [path, text] : {std::pair{argv[1], &rulesText}, {argv[2], &exceptionsText}, {argv[3], &linksText}})
        if (!ReadFile(path, *text)) {
            std::cerr << "layer_check: cannot read " << path << "\n";
            return 2;
        }
    const fs::path src = argv[4];
    std::vector<std::string> folders;
    std::vector<layers::SourceFile> files;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(src, ec))
        if (entry.is_directory())
            folders.push_back(entry.path().filename().string());
    for (auto it = fs::recursive_directory_iterator(src, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& path = it->path();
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
