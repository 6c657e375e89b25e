// The layer rules of src/: which area sits on which level and may link which, read from
// src/layers.txt, and the check of every include, every area link and every symbol one area
// library takes from another against them. Pure functions on texts, so the checker's own
// tests need no source tree and no build.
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

/// One include as written: `#include "path"` or, angled, `#include <path>`.
struct Include {
    int line = 0;
    std::string path;
    bool angled = false;

    bool operator==(const Include&) const = default;
};

/// The includes of one file under src/, path relative to src/ ("machine/probing/x.cpp").
struct SourceFile {
    std::string path;
    std::vector<Include> includes;
};

/// The includes of a source text with their line numbers, quoted and angled.
std::vector<Include> ScanIncludes(std::string_view text);

/// The file under src/ that an include of `from` names, as the compiler finds it: a quoted
/// path beside the including file first, then from src/; an angled path from src/ only.
/// `known` holds the files under src/. Empty for a header outside src/ (the library's,
/// the system's); "../" first when a quoted path climbs out of src/.
std::string ResolveInclude(const std::string& from, const Include& include, const std::set<std::string>& known,
                           const std::set<std::string>& areas);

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

/// The external symbols of one static library: what its objects define and what they
/// take from outside it.
struct LibrarySymbols {
    std::set<std::string> defined;  ///< strong definitions only: weak ones are inline copies
    std::set<std::string> needed;   ///< undefined in every object of the library
};

/// Reads the portable listing of `nm -P -g` of one archive.
LibrarySymbols ParseSymbols(std::string_view nmListing);

/// Checks which area library takes symbols from which: a library may use only libraries its
/// target links (directly or through what those link), and no libraries use each other's
/// symbols in a cycle, however they are linked. Keys of `libraries` are the area targets.
CheckResult CheckSymbols(const LayerRules& rules, const TargetLinks& links,
                         const std::map<std::string, LibrarySymbols>& libraries);

} // namespace layers
