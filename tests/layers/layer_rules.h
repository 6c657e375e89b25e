// The layer rules of src/: which area sits on which level and may link which, read from
// src/layers.txt, and the check of every quoted include and every area link against them.
// Pure functions on texts, so the checker's own tests need no source tree.
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

struct AreaRule {
    std::string name;                 ///< folder under src/
    int level = 0;                    ///< 0 lowest
    std::vector<std::string> targets; ///< CMake targets built from it; kx_<name> unless named
    std::set<std::string> mayLink;    ///< areas this one may link (and so include)
};

struct LayerRules {
    std::map<std::string, AreaRule> areas;
    std::vector<std::string> errors;  ///< "line 4: ..." for lines that could not be read

    const AreaRule* Find(std::string_view area) const;
};

/// Reads "name level [target=<t>[,<t>...]] : area area ..." lines; '#' starts a comment.
LayerRules ParseLayerRules(std::string_view text);

/// Link lists of the CMake targets, as the build writes them: per line
/// "target|direct links|usage links", lists separated by ';'. Direct links are what the
/// target links itself; usage links are what it passes on to whoever links it.
struct TargetLinks {
    std::map<std::string, std::vector<std::string>> direct;
    std::map<std::string, std::vector<std::string>> usage;

    bool Has(const std::string& target) const { return direct.count(target) > 0; }
};

TargetLinks ParseTargetLinks(std::string_view text);

/// Quoted includes of one file under src/, path relative to src/ ("machine/probing/x.cpp").
struct SourceFile {
    std::string path;
    std::vector<std::pair<int, std::string>> includes;  ///< line number, included path
};

/// The quoted includes of a source text with their line numbers.
std::vector<std::pair<int, std::string>> ScanIncludes(std::string_view text);

/// Known, temporary breaks of the rules: "include <file> <header>" and "link <area> <area>".
/// Each entry silences exactly one include or one link; the list is meant to shrink to none.
struct Exceptions {
    std::set<std::pair<std::string, std::string>> includes;
    std::set<std::pair<std::string, std::string>> links;
    std::vector<std::string> errors;
};

Exceptions ParseExceptions(std::string_view text);

struct CheckResult {
    std::vector<std::string> violations;  ///< each a line naming the file or area and the rule
    std::vector<std::string> unusedExceptions;
};

/// Checks the rules themselves (levels, cycles), every area target's links and every include
/// of `files`. `folders` are the top folders of src/; each must have a rule.
CheckResult CheckLayers(const LayerRules& rules, const TargetLinks& links, const std::vector<std::string>& folders,
                        const std::vector<SourceFile>& files, const Exceptions& exceptions);

} // namespace layers
