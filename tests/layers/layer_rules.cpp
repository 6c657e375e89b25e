/*
 * Turns the texts of the layer rules, the build's links, the exceptions, the sources and nm
 * listings into plain structures and checks these against each other. Parsing comes first and does
 * not stop at a malformed line; for rules and exceptions such a line is kept as an error, which
 * CheckLayers reports as a violation. CheckLayers runs one Checker, whose steps share the
 * violations found and the exceptions used, so its Finish must come last. CheckSymbols works apart
 * from it, on the symbols that the archives define and need.
 */
#include "layer_rules.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>

namespace layers {

namespace {

std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Splits a semicolon list and drops empty items, so "a;;b" gives a and b, and an empty text gives
// nothing.
std::vector<std::string> SplitList(std::string_view text)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(';', start), text.size());
        if (end > start)
            items.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// Without a '#', find gives npos and substr keeps the whole line.
std::string StripComment(std::string_view line)
{
    return std::string(line.substr(0, line.find('#')));
}

// Calls fn with line numbers from 1. Empty lines are passed too, which keeps the numbers right for
// messages: "a\n\nb" gives 1 "a", 2 "" and 3 "b". A newline at the very end adds no further line.
// The views point into text.
template <typename Fn> void ForEachLine(std::string_view text, Fn fn)
{
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        fn(++number, text.substr(start, end - start));
        start = end + 1;
    }
}

std::string FirstComponent(std::string_view path)
{
    return std::string(path.substr(0, path.find('/')));
}

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// "$<LINK_ONLY:kx_x>" is a private link of a static library: linked, but not passed on.
bool IsLinkOnly(std::string_view item) { return item.rfind("$<LINK_ONLY:", 0) == 0; }

std::string Unwrap(std::string_view item)
{
    // The prefix has 12 characters and the closing bracket is one more, hence 13:
    // "$<LINK_ONLY:kx_x>" has 17, which leaves the 4 of "kx_x".
    if (IsLinkOnly(item) && item.back() == '>')
        return std::string(item.substr(12, item.size() - 13));
    return std::string(item);
}

} // namespace

// Returns null for an unknown name. The pointer leads into areas, so it must not outlive the
// rules.
const AreaRule* LayerRules::Find(std::string_view area) const
{
    const auto it = areas.find(std::string(area));
    return it == areas.end() ? nullptr : &it->second;
}

// Reads lines such as "net 2 target=kx_a,kx_b : base". A line with an error is recorded with its
// number and left out, while the lines after it are still read, so one run shows all such errors.
LayerRules ParseLayerRules(std::string_view text)
{
    LayerRules rules;
    ForEachLine(text, [&](int number, std::string_view raw) {
        const std::string line = StripComment(raw);
        const size_t colon = line.find(':');
        // Without a colon the head is the whole line, so blank and comment lines are passed over
        // before a missing colon is reported.
        const std::vector<std::string> head = Words(std::string_view(line).substr(0, colon));
        if (head.empty())
            return;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (colon == std::string::npos || head.size() < 2 || head.size() > 3) {
            rules.errors.push_back(where + "expected \"area level [target=name] : areas\"");
            return;
        }
        AreaRule rule;
        rule.name = head[0];
        try {
            size_t used = 0;
            // stoi stops at the first character that is no digit, so "2x" gives 2 with used at 1.
            // Comparing used with the word's length of 2 rejects it. Words without a number or out
            // of range make stoi throw, and the same handler reports them.
            rule.level = std::stoi(head[1], &used);
            if (used != head[1].size() || rule.level < 0)
                throw std::invalid_argument(head[1]);
        } catch (const std::exception&) {
            rules.errors.push_back(where + "level \"" + head[1] + "\" is not a number of 0 or more");
            return;
        }
        if (head.size() == 3) {
            std::string list = head[2];
            // Commas become semicolons so that SplitList can be used. Substr(7) skips "target=",
            // and targets stays empty both for another word and for a list without names, so one
            // test below covers both.
            std::replace(list.begin(), list.end(), ',', ';');
            if (list.rfind("target=", 0) == 0)
                rule.targets = SplitList(std::string_view(list).substr(7));
            if (rule.targets.empty()) {
                rules.errors.push_back(where + "expected target=<name>[,<name>...], found \"" + head[2] + "\"");
                return;
            }
        } else {
            rule.targets = {"kx_" + rule.name};
        }
        for (const std::string& area : Words(std::string_view(line).substr(colon + 1)))
            rule.mayLink.insert(area);
        // The first entry for an area stays in force; a second one is reported and dropped.
        if (rules.areas.count(rule.name))
            rules.errors.push_back(where + "area " + rule.name + " listed twice");
        else
            rules.areas.emplace(rule.name, std::move(rule));
    });
    return rules;
}

// Reads lines of the form target|direct links|usage links. From
// "kx_a|kx_b;$<LINK_ONLY:kx_c>|kx_b;$<LINK_ONLY:kx_c>" direct gets kx_b and kx_c, but usage only
// kx_b. Lines with fewer than two bars are skipped.
TargetLinks ParseTargetLinks(std::string_view text)
{
    TargetLinks links;
    ForEachLine(text, [&](int, std::string_view line) {
        const size_t bar1 = line.find('|');
        const size_t bar2 = bar1 == std::string_view::npos ? bar1 : line.find('|', bar1 + 1);
        if (bar2 == std::string_view::npos)
            return;
        const std::string target(line.substr(0, bar1));
        // The index operator makes an entry even when the list is empty, so a target that links
        // nothing can be told from one the build did not list.
        auto& direct = links.direct[target];
        for (const std::string& item : SplitList(line.substr(bar1 + 1, bar2 - bar1 - 1)))
            direct.push_back(Unwrap(item));
        auto& usage = links.usage[target];
        for (const std::string& item : SplitList(line.substr(bar2 + 1)))
            if (!IsLinkOnly(item))
                usage.push_back(item);
    });
    return links;
}

// Looks at the text alone and does not evaluate conditions, so an include inside an #if branch
// counts whichever branch is compiled.
std::vector<Include> ScanIncludes(std::string_view text)
{
    std::vector<Include> includes;
    ForEachLine(text, [&](int number, std::string_view line) {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string_view::npos || line[i] != '#')
            return;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string_view::npos || line.compare(i, 7, "include") != 0)
            return;
        // For "#include_next" the first character found here is the underscore, so such a line is
        // dropped by the test below.
        const size_t open = line.find_first_not_of(" \t", i + 7);
        if (open == std::string_view::npos || (line[open] != '"' && line[open] != '<'))
            return;  // a macro, resolved by the preprocessor only
        const bool angled = line[open] == '<';
        const size_t close = line.find(angled ? '>' : '"', open + 1);
        if (close != std::string_view::npos)
            includes.push_back({number, std::string(line.substr(open + 1, close - open - 1)), angled});
    });
    return includes;
}

namespace {

// "a/./b/../c.h" to "a/c.h"; a path that climbs above its start keeps its leading "../".
std::string Normalize(std::string_view path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        // ".." removes the last real part. With nothing left to remove, or only earlier ".."
        // parts, it is kept, so "a/../../b.h" becomes "../b.h".
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else
                parts.emplace_back(part);
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : "/") + part;
    return joined;
}

} // namespace

// Finds the path below src/ that an include means: first beside the including file, for quoted
// includes only, then from src/ itself. If neither is a known file, the last lines choose a likely
// path so the rules still apply. Empty means a header of no concern, such as <vector>.
std::string ResolveInclude(const std::string& from, const Include& include, const std::set<std::string>& known,
                           const std::set<std::string>& areas)
{
    const size_t slash = from.rfind('/');
    // From "net/a.cpp", the include "../base/x.h" becomes "net/../base/x.h" and then "base/x.h".
    const std::string beside = Normalize((slash == std::string::npos ? "" : from.substr(0, slash + 1)) + include.path);
    if (!include.angled && known.count(beside))
        return beside;
    const std::string rooted = Normalize(include.path);
    if (known.count(rooted))
        return rooted;
    // An angled header that is not a known file matters only if its first folder is an area:
    // <base/x.h> is kept when base is one, so it is still checked.
    if (include.angled)
        return rooted.find('/') != std::string::npos && areas.count(FirstComponent(rooted)) ? rooted : "";
    // A quoted file that is not there (yet): where the compiler would look first.
    if (include.path.rfind('.', 0) == 0 || include.path.find('/') == std::string::npos)
        return beside;
    // A path with a folder, such as "base/x.h", is read from src/ on, so a header that does not
    // exist is still held to the rules of the area it names.
    return rooted;
}

// CheckFile looks up the exact pair of file and resolved header, so both must be written as paths
// from src/ on, not as the include line spells them.
Exceptions ParseExceptions(std::string_view text)
{
    Exceptions exceptions;
    ForEachLine(text, [&](int number, std::string_view raw) {
        const std::vector<std::string> words = Words(StripComment(raw));
        if (words.empty())
            return;
        if (words.size() == 3 && words[0] == "include")
            exceptions.includes.emplace(words[1], words[2]);
        else if (words.size() == 3 && words[0] == "link")
            exceptions.links.emplace(words[1], words[2]);
        else
            exceptions.errors.push_back("line " + std::to_string(number) +
                                        ": expected \"include <file> <header>\" or \"link <area> <area>\"");
    });
    return exceptions;
}

namespace {

// Keeps references to the rules, links and exceptions, which must outlive it; the files are read
// only for their paths. The checks append to m_result, so the order of calls is the order of the
// messages.
class Checker {
public:
    Checker(const LayerRules& rules, const TargetLinks& links, const Exceptions& exceptions,
            const std::vector<SourceFile>& files)
        : m_rules(rules), m_links(links), m_exceptions(exceptions)
    {
        for (const auto& [name, rule] : rules.areas) {
            m_areaNames.insert(name);
            for (const std::string& target : rule.targets)
                m_areaOfTarget[target] = name;
        }
        for (const SourceFile& file : files)
            m_known.insert(file.path);
    }

    // Checks the rules on their own, before any source is looked at: allowed links must name
    // other, existing areas of the same or a lower level, and must form no cycle.
    void CheckRules()
    {
        for (const auto& [name, rule] : m_rules.areas)
            for (const std::string& other : rule.mayLink) {
                // Equal levels pass, so areas of one level could still link in a circle; the
                // search below looks for that.
                const AreaRule* below = m_rules.Find(other);
                if (!below)
                    Violation("src/layers.txt: " + name + " may link " + other + ", which is no area");
                else if (other == name)
                    Violation("src/layers.txt: " + name + " lists itself");
                else if (below->level > rule.level)
                    Violation("src/layers.txt: " + name + " (level " + std::to_string(rule.level) + ") may link " +
                              other + " of the higher level " + std::to_string(below->level));
            }
        std::map<std::string, int> state;  // 1 on the path, 2 done
        std::vector<std::string> path;
        // A depth-first search that keeps the areas from its start to the current one in path. It
        // is a std::function because the lambda has to call itself.
        std::function<void(const std::string&)> visit = [&](const std::string& area) {
            state[area] = 1;
            path.push_back(area);
            for (const std::string& next : m_rules.areas.at(area).mayLink) {
                // Unknown names were reported above, and areas.at() would throw on them. Areas
                // already done are not walked again, so each is visited once.
                if (!m_rules.Find(next) || state[next] == 2)
                    continue;
                // An area still on the path closes a cycle, which starts at its place there: with
                // a, b, c on the path and b next, the message reads "b -> c -> b". An area that
                // lists itself shows up here too.
                if (state[next] == 1) {
                    std::string cycle;
                    for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                        cycle += *it + " -> ";
                    Violation("src/layers.txt: the areas link in a cycle: " + cycle + next);
                    continue;
                }
                visit(next);
            }
            path.pop_back();
            state[area] = 2;
        };
        for (const auto& entry : m_rules.areas)
            if (state[entry.first] == 0)
                visit(entry.first);
    }

    void CheckFolders(const std::vector<std::string>& folders)
    {
        for (const std::string& folder : folders)
            if (!m_rules.Find(folder))
                Violation("src/" + folder + ": not an area of src/layers.txt; add its level and links there");
    }

    // What a target links must be among its area's allowed edges.
    void CheckLinks()
    {
        for (const auto& [name, rule] : m_rules.areas) {
            for (const std::string& target : rule.targets)
                CheckTargetLinks(name, rule, target);
            // The test program is held to the same edges as the area's own targets: for net it is
            // "net_tests". If the build has no such target, the call does nothing.
            CheckTargetLinks(name, rule, name + "_tests");
        }
    }

    // Judges each include by the area of the resolved header: its level, whether a target of this
    // file links it, and whether the header is private. Only the first fault that applies is
    // reported.
    void CheckFile(const SourceFile& file)
    {
        const std::string area = FirstComponent(file.path);
        const AreaRule* rule = m_rules.Find(area);
        if (!rule)
            return;  // reported by CheckFolders
        // A test file belongs to the area's test program; any other file to the area's targets.
        std::vector<std::string> targets = rule->targets;
        if (EndsWith(file.path, "_test.cpp") && m_links.Has(area + "_tests"))
            targets = {area + "_tests"};
        std::set<std::string> reachable;
        // With several targets their areas are merged, so an include passes if at least one of
        // them links the other area.
        for (const std::string& target : targets)
            reachable.merge(Reachable(*rule, target));
        std::string targetNames;
        for (const std::string& target : targets)
            targetNames += (targetNames.empty() ? "" : " or ") + target;
        for (const Include& include : file.includes) {
            const std::string header = ResolveInclude(file.path, include, m_known, m_areaNames);
            const std::string written = include.angled ? "<" + include.path + ">" : include.path;
            const std::string named = written == header ? header : written + " (" + header + ")";
            const std::string where = "src/" + file.path + ":" + std::to_string(include.line) + ": includes ";
            // This must come before the area lookup: ".." is no area, so the include would be
            // skipped as a foreign header.
            if (header.rfind("../", 0) == 0) {
                Violation(where + written + ": a file outside src/");
                continue;
            }
            const std::string other = FirstComponent(header);
            const AreaRule* otherRule = m_rules.Find(other);
            // Headers of the same area are always allowed, private ones included. An empty result,
            // a folder that is no area and a file directly in src/ are passed over.
            if (other == area || !otherRule || header.find('/') == std::string::npos)
                continue;
            std::string fault;
            // The level comes first, so an upward include is a fault even when the build links
            // that area. A file of base at level 0 that includes "net/x.h" of level 2 gives "net
            // is level 2, above base (level 0)".
            if (otherRule->level > rule->level)
                fault = other + " is level " + std::to_string(otherRule->level) + ", above " + area + " (level " +
                        std::to_string(rule->level) + ")";
            else if (!reachable.count(other))
                fault = targetNames + " does not link " + other;
            else if (EndsWith(header, "_internal.h"))
                fault = "a header private to " + other;
            if (fault.empty())
                continue;
            // An exception excuses whichever fault was found. Noting its use keeps Finish from
            // listing it as no longer needed.
            if (m_exceptions.includes.count({file.path, header})) {
                m_usedIncludes.insert({file.path, header});
                continue;
            }
            Violation(where + named + ": " + fault);
        }
    }

    // Call once, after CheckLinks and CheckFile: until they have run, the exceptions they would
    // use look unused, and the result is moved out here.
    CheckResult Finish()
    {
        for (const auto& entry : m_exceptions.includes)
            if (!m_usedIncludes.count(entry))
                m_result.unusedExceptions.push_back("include " + entry.first + " " + entry.second);
        for (const auto& entry : m_exceptions.links)
            if (!m_usedLinks.count(entry))
                m_result.unusedExceptions.push_back("link " + entry.first + " " + entry.second);
        return std::move(m_result);
    }

    void Violation(std::string text) { m_result.violations.push_back(std::move(text)); }

private:
    void CheckTargetLinks(const std::string& name, const AreaRule& rule, const std::string& target)
    {
        const auto direct = m_links.direct.find(target);
        if (direct == m_links.direct.end())
            return;
        // Links that the target only passes on are checked along with those it uses itself; an
        // area found in both lists is reported once, through the set below.
        std::vector<std::string> all = direct->second;
        const auto usage = m_links.usage.find(target);
        if (usage != m_links.usage.end())
            all.insert(all.end(), usage->second.begin(), usage->second.end());
        std::set<std::string> reported;
        for (const std::string& linked : all) {
            const auto it = m_areaOfTarget.find(linked);
            // Libraries outside the areas, other targets of the same area and allowed edges need
            // no message.
            if (it == m_areaOfTarget.end() || it->second == name || rule.mayLink.count(it->second))
                continue;
            if (m_exceptions.links.count({name, it->second})) {
                m_usedLinks.insert({name, it->second});
                continue;
            }
            if (reported.insert(it->second).second)
                Violation(target + " links " + linked + ", but src/layers.txt does not let " + name + " link " +
                          it->second);
        }
    }

    // Areas whose headers a target sees: its own links and, through them, what each passes on.
    std::set<std::string> Reachable(const AreaRule& rule, const std::string& target) const
    {
        std::set<std::string> areas;
        if (!m_links.Has(target)) {
            // No build information for this target: the allowed edges stand in for it.
            std::function<void(const AreaRule&)> walk = [&](const AreaRule& r) {
                // insert returns false in second for an area already met, so the walk ends even if
                // the rules contain a cycle.
                for (const std::string& next : r.mayLink)
                    if (const AreaRule* n = m_rules.Find(next); n && areas.insert(next).second)
                        walk(*n);
            };
            walk(rule);
            return areas;
        }
        std::set<std::string> seen;
        // The start uses the target's own links, private ones included; from there on only usage
        // is followed. If app links net and net links base privately, app reaches net but not
        // base.
        std::vector<std::string> pending = m_links.direct.at(target);
        if (const auto usage = m_links.usage.find(target); usage != m_links.usage.end())
            pending.insert(pending.end(), usage->second.begin(), usage->second.end());
        while (!pending.empty()) {
            const std::string next = pending.back();
            pending.pop_back();
            if (!seen.insert(next).second)
                continue;
            // Targets that belong to no area are still followed, because they may pass on a
            // library that does.
            if (const auto it = m_areaOfTarget.find(next); it != m_areaOfTarget.end())
                areas.insert(it->second);
            if (const auto usage = m_links.usage.find(next); usage != m_links.usage.end())
                pending.insert(pending.end(), usage->second.begin(), usage->second.end());
        }
        return areas;
    }

    const LayerRules& m_rules;
    const TargetLinks& m_links;
    const Exceptions& m_exceptions;
    std::map<std::string, std::string> m_areaOfTarget;
    std::set<std::string> m_areaNames;
    std::set<std::string> m_known;  // the files under src/
    std::set<std::pair<std::string, std::string>> m_usedIncludes;
    std::set<std::pair<std::string, std::string>> m_usedLinks;
    CheckResult m_result;
};

} // namespace

// Errors from parsing become violations, so a malformed line fails the check, yet the rules that
// could be read are still applied to everything else.
CheckResult CheckLayers(const LayerRules& rules, const TargetLinks& links, const std::vector<std::string>& folders,
                        const std::vector<SourceFile>& files, const Exceptions& exceptions)
{
    Checker checker(rules, links, exceptions, files);
    for (const std::string& error : rules.errors)
        checker.Violation("src/layers.txt: " + error);
    for (const std::string& error : exceptions.errors)
        checker.Violation("temporary exceptions: " + error);
    checker.CheckRules();
    checker.CheckFolders(folders);
    checker.CheckLinks();
    for (const SourceFile& file : files)
        checker.CheckFile(file);
    return checker.Finish();
}

// Treats the archive as one unit: a symbol is needed only if some member lacks it and no member
// has it, so calls between members of one library do not count.
LibrarySymbols ParseSymbols(std::string_view nmListing)
{
    LibrarySymbols symbols;
    std::set<std::string> undefined, weak;
    ForEachLine(nmListing, [&](int, std::string_view line) {
        const std::vector<std::string> words = Words(line);
        if (words.size() < 2 || words[1].size() != 1)
            return;  // an archive member's name
        const char type = words[1][0];
        // U, W and V are capitals too, so they must be tested before the range of defined types.
        // Weak and unique symbols, such as inline functions and template instances, can appear in
        // many libraries and so say nothing about who owns them.
        if (type == 'U')
            undefined.insert(words[0]);
        else if (type == 'W' || type == 'V' || type == 'w' || type == 'v' || type == 'u')
            weak.insert(words[0]);
        else if (type >= 'A' && type <= 'Z')
            symbols.defined.insert(words[0]);
    });
    // This waits until the whole listing is read, since the member that defines a name may come
    // after the one that uses it.
    for (const std::string& name : undefined)
        if (!symbols.defined.count(name) && !weak.count(name))
            symbols.needed.insert(name);
    return symbols;
}

namespace {

std::string Demangled(const std::string& name)
{
    int status = 0;
    // __cxa_demangle allocates the text with malloc, so it must be released with free. For a name
    // that is not mangled, such as a C function, the status is not 0 and the name is returned as
    // it stands.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && text ? std::string(text.get()) : name;
}

struct SymbolEdge {
    int count = 0;
    std::string example;  ///< the first symbol in name order
};

} // namespace

// Takes only the target names from the rules; levels and allowed edges play no part. It reports
// symbols taken from a library that is not linked, cycles of symbol use, and libraries that belong
// to no area.
CheckResult CheckSymbols(const LayerRules& rules, const TargetLinks& links,
                         const std::map<std::string, LibrarySymbols>& libraries)
{
    CheckResult result;
    std::map<std::string, std::vector<std::string>> definers;
    for (const auto& [target, symbols] : libraries)
        for (const std::string& name : symbols.defined)
            definers[name].push_back(target);
    std::map<std::string, std::map<std::string, SymbolEdge>> uses;  // user -> library -> symbols taken
    for (const auto& [target, symbols] : libraries)
        for (const std::string& name : symbols.needed)
            if (const auto it = definers.find(name); it != definers.end())
                for (const std::string& library : it->second) {
                    SymbolEdge& edge = uses[target][library];
                    if (edge.count++ == 0)
                        edge.example = name;
                }
    const auto describe = [&](const std::string& user, const std::string& library) {
        // at() throws if there is no such edge, so call this only for a pair found in uses.
        const SymbolEdge& edge = uses.at(user).at(library);
        return user + " uses " + std::to_string(edge.count) + " symbol" + (edge.count == 1 ? "" : "s") + " of " +
               library + " (" + Demangled(edge.example) + ")";
    };

    // A symbol of a library the user does not link resolves only by the luck of the link order.
    for (const auto& [user, used] : uses) {
        std::set<std::string> linked;
        std::vector<std::string> pending;
        if (const auto it = links.direct.find(user); it != links.direct.end())
            pending = it->second;
        // Follows direct links all the way down, private ones included, unlike Reachable: a static
        // library's private links still take part in the final link, though their headers are not
        // passed on.
        while (!pending.empty()) {
            const std::string next = pending.back();
            pending.pop_back();
            if (!linked.insert(next).second)
                continue;
            if (const auto it = links.direct.find(next); it != links.direct.end())
                pending.insert(pending.end(), it->second.begin(), it->second.end());
        }
        for (const auto& entry : used)
            if (!linked.count(entry.first))
                result.violations.push_back(describe(user, entry.first) + " but does not link it");
    }

    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    // The same search as in CheckRules, but over the symbols really taken instead of the edges
    // allowed. No library has an edge to itself, since ParseSymbols leaves out names it defines.
    std::function<void(const std::string&)> visit = [&](const std::string& library) {
        state[library] = 1;
        path.push_back(library);
        if (const auto it = uses.find(library); it != uses.end())
            for (const auto& entry : it->second) {
                const std::string& next = entry.first;
                if (state[next] == 2)
                    continue;
                if (state[next] == 1) {
                    std::string cycle;
                    for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at) {
                        // Each library on the cycle is paired with the one after it, and the last
                        // with next: for b, c and next b, the message tells what b uses of c, then
                        // what c uses of b.
                        const std::string& to = at + 1 == path.end() ? next : *(at + 1);
                        cycle += (cycle.empty() ? "" : "; ") + describe(*at, to);
                    }
                    result.violations.push_back("the libraries use each other's symbols in a cycle: " + cycle);
                    continue;
                }
                visit(next);
            }
        path.pop_back();
        state[library] = 2;
    };
    for (const auto& entry : libraries)
        if (state[entry.first] == 0)
            visit(entry.first);

    // Every archive handed in must be named as a target by some area, so a new library cannot go
    // without a place in the rules.
    for (const auto& entry : libraries) {
        const bool isArea = std::any_of(rules.areas.begin(), rules.areas.end(), [&](const auto& area) {
            const auto& targets = area.second.targets;
            return std::find(targets.begin(), targets.end(), entry.first) != targets.end();
        });
        if (!isArea)
            result.violations.push_back(entry.first + ": not a target of an area of src/layers.txt");
    }
    return result;
}

} // namespace layers
