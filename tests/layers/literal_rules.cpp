/*
 * Finds bare numbers used as bits, commands, subtypes, step ids and other ids in C++ source texts,
 * and compares their count per file and kind with an allowance. ScanLiterals blanks comments and
 * strings first and then runs one pass per form of use over that text, with regexes where the form
 * is simple and hand-written scans where operands or scopes matter. Blanking keeps every offset
 * and line break, so a place in the blanked code is the same place in the source. CheckLiterals
 * needs two rounds over the files: the named command ids of all of them must be known before
 * constants that repeat such a value can be found.
 */
#include "literal_rules.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace literals {
namespace {

// The group is non-capturing, so patterns built around it keep their own group numbers 1 and 2.
// Hex comes first among the alternatives; otherwise the 0 of 0x1F would be taken as a number by
// itself. No sign is included: patterns that accept a minus add it in front.
const char* const kNumber = R"((?:0[xX][0-9a-fA-F]+|[0-9]+)[uUlL]*)";

bool IsIdentifierChar(char c)
{
    // The cast is required, as isalnum is undefined for negative values and a char of a non-ASCII
    // text may be negative.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Counts the line breaks before the offset, so the first line is 1. Each call walks from the start
// of the text; the scans call it once a finding is certain, not for every candidate.
int LineAt(std::string_view text, size_t offset)
{
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        line += text[i] == '\n';
    return line;
}

std::string Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

// The offset just past the bracket that closes the one at `open`, or npos.
size_t Closing(std::string_view text, size_t open, char o, char c)
{
    // `open` must be the offset of the opening bracket itself, which raises the depth to 1. For
    // "(a(b))" and open 0 the depth runs 1, 2, 1, 0 and the result is 6. Just the one pair of
    // brackets is counted, so brackets inside strings or comments must have been blanked before.
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == o)
            ++depth;
        else if (text[i] == c && --depth == 0)
            return i + 1;
    }
    return std::string_view::npos;
}

// Works on single lines, so a use broken over two lines is not found here. Bits and message-map
// entries are reported for any number, 0 included, while the command and subtype comparisons leave
// out 0 and -1.
void ScanLines(std::string_view text, std::vector<Literal>& out)
{
    // The number must be the whole first argument: after it only a comma or the closing bracket
    // may follow, so `SetBit(3 + n, x)` does not match.
    static const std::regex bit(std::string(R"(\b(?:IsBitSet|SetBit|ClearBit|FilterBit)\s*\(\s*)") + kNumber +
                                R"(\s*[,)])");
    // The group takes the arguments up to the next round bracket, so an entry with a call among
    // its arguments is read as far as that call.
    static const std::regex map(R"(\bON_[A-Z0-9_]+\s*\(([^()]*))");
    static const std::regex number(std::string("^-?") + kNumber + "$");
    // Two alternatives, the number to the right of the operator in group 1 or to its left in group
    // 2. The one that did not match leaves its group empty, which is how the value is picked
    // below.
    static const std::regex command(std::string(R"(\b\w*[cC]ommand(?:\s*\(\s*\))?\s*[!=]=\s*(-?)") + kNumber +
                                    R"()\b|\b()" + kNumber + R"()\s*[!=]=\s*\w*[cC]ommand\b)");
    static const std::regex subtype(std::string(R"(\b\w*[sS]ubtype\s*[!=]=\s*(-?)") + kNumber +
                                    R"()\b|\b()" + kNumber + R"()\s*[!=]=\s*\w*[sS]ubtype\b)");
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        for (std::sregex_iterator it(line.begin(), line.end(), bit), end; it != end; ++it)
            out.push_back({n, Kind::BitRead, it->str()});
        for (std::sregex_iterator it(line.begin(), line.end(), map), end; it != end; ++it) {
            std::stringstream args(it->str(1));
            for (std::string arg; std::getline(args, arg, ',');)
                if (std::regex_match(Trim(arg), number)) {
                    // The match stops before the closing bracket, so it is put back for the
                    // report: ON_COMMAND(10014, OnScan) is shown in full. The break after it gives
                    // one finding per entry, however many of its arguments are numbers.
                    out.push_back({n, Kind::MessageMap, Trim(it->str()) + ")"});
                    break;
                }
        }
        for (const auto& [comparison, kind] :
             {std::pair{&command, Kind::CommandComparison}, std::pair{&subtype, Kind::SubtypeComparison},
})
            for (std::sregex_iterator it(line.begin(), line.end(), *comparison), end; it != end; ++it) {
                const std::string value = it->str(1).empty() ? it->str(2) : it->str(1);
                if (value != "0" && value != "-1")
                    out.push_back({n, kind, it->str()});
            }
    }
}

struct Switch {
    size_t begin = 0, end = 0; ///< the body, braces included
    std::string subject;       ///< the bracketed subject
};

// Lists each switch that has a bracketed subject and a braced body, nested ones as entries of
// their own, because the search goes on right behind the word and not behind the body. A switch
// whose brackets do not close is left out.
std::vector<Switch> Switches(std::string_view text)
{
    std::vector<Switch> switches;
    for (size_t at = text.find("switch"); at != std::string_view::npos; at = text.find("switch", at + 6)) {
        // Both neighbours are tested, so a name such as `switches` or `m_switch` is not taken for
        // the keyword.
        if ((at > 0 && IsIdentifierChar(text[at - 1])) ||
            (at + 6 < text.size() && IsIdentifierChar(text[at + 6])))
            continue;
        const size_t open = text.find_first_not_of(" \t\r\n", at + 6);
        if (open == std::string_view::npos || text[open] != '(')
            continue;
        const size_t close = Closing(text, open, '(', ')');
        if (close == std::string_view::npos)
            continue;
        const size_t brace = text.find_first_not_of(" \t\r\n", close);
        if (brace == std::string_view::npos || text[brace] != '{')
            continue;
        const size_t end = Closing(text, brace, '{', '}');
        if (end == std::string_view::npos)
            continue;
        switches.push_back({brace, end, std::string(text.substr(open, close - open))});
    }
    return switches;
}

// The cases of the switches whose subject matches `subjectNames` that belong to that switch
// itself (a case of a switch nested in it belongs to the nested one): offset -> label.
std::vector<std::pair<size_t, std::string>> CasesOf(std::string_view text, const std::vector<Switch>& switches,
                                                    const std::regex& subjectNames, const std::regex& caseLabel)
{
    std::vector<std::pair<size_t, std::string>> cases;
    for (const Switch& body : switches) {
        if (!std::regex_search(body.subject, subjectNames))
            continue;
        // The regex runs on a copy of the body, so its positions count from the opening brace;
        // body.begin is added to get back to offsets in the whole text.
        const std::string inner(text.substr(body.begin, body.end - body.begin));
        for (std::sregex_iterator it(inner.begin(), inner.end(), caseLabel), end; it != end; ++it) {
            const size_t offset = body.begin + static_cast<size_t>(it->position());
            bool nested = false;
            // A case inside a deeper switch is dropped here and picked up when that switch has its
            // own turn, provided its subject matches too. So no case is listed twice, and a `case
            // 3:` over some unrelated value inside a switch over a command is not counted as a
            // command.
            for (const Switch& other : switches)
                nested = nested || (other.begin > body.begin && other.end < body.end && offset > other.begin &&
                                    offset < other.end);
            if (!nested)
                cases.emplace_back(offset, it->str());
        }
    }
    return cases;
}

void ScanSwitches(std::string_view text, const std::vector<Switch>& switches, std::vector<Literal>& out)
{
    // Searched for anywhere in the subject, so `(row.step)`, `(ToInt(id))` and `(GetCommand())`
    // all qualify.
    static const std::regex subjectNames(
        R"(subId|SubId|StepId|[sS]tep\b|\bToInt\s*\(|[cC]haracteristic|[cC]ommand|[sS]ubtype)");
    static const std::regex caseLabel(std::string(R"(\bcase\s+-?)") + kNumber + R"(\s*:(?!:))");
    // Labels of 0 and -1 are reported as well, since IsNone is not asked here.
    for (const auto& [offset, label] : CasesOf(text, switches, subjectNames, caseLabel))
        out.push_back({LineAt(text, offset), Kind::SwitchCase, label});
}

// 0 and -1 stand for "no id", so the comparison scans pass them over. The spelling is compared,
// not the value.
bool IsNone(std::string_view value)
{
    return value == "0" || value == "-1";
}

size_t SkipSpaces(std::string_view text, size_t i)
{
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

// One past the last non-space before `i`.
size_t SkipSpacesBack(std::string_view text, size_t i)
{
    while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1])))
        --i;
    return i;
}

// The start and the end of the text count as word boundaries. `id` is refused inside `grid`, where
// an r stands before it. `at` must not lie beyond the end of the text, as substr throws there.
bool IsWordAt(std::string_view text, size_t at, std::string_view word)
{
    return text.substr(at, word.size()) == word && (at == 0 || !IsIdentifierChar(text[at - 1])) &&
           (at + word.size() >= text.size() || !IsIdentifierChar(text[at + word.size()]));
}

// The end of the whole number (with a minus, a hex prefix, a suffix) that starts at `i`, or
// npos: a float, a digit separator or an identifier is no whole number.
size_t NumberEnd(std::string_view text, size_t i)
{
    // The minus belongs to the number only when a digit follows at once: "-5" ends at 2, "- 5"
    // gives npos. A subtraction written without blanks looks the same from here, so the caller
    // decides where a number may start.
    size_t k = i < text.size() && text[i] == '-' ? i + 1 : i;
    if (k >= text.size() || !std::isdigit(static_cast<unsigned char>(text[k])))
        return std::string_view::npos;
    if (text[k] == '0' && k + 1 < text.size() && (text[k + 1] == 'x' || text[k + 1] == 'X')) {
        k += 2;
        while (k < text.size() && std::isxdigit(static_cast<unsigned char>(text[k])))
            ++k;
    } else {
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])))
            ++k;
    }
    while (k < text.size() && (text[k] == 'u' || text[k] == 'U' || text[k] == 'l' || text[k] == 'L'))
        ++k;
    // Checked after the suffix, so 301u is whole, while 1.5, 1'000 and 12ab give npos instead of
    // the end of their first digits. Without this, the 1 of 1.5 would pass as an id.
    if (k < text.size() && (IsIdentifierChar(text[k]) || text[k] == '.' || text[k] == '\''))
        return std::string_view::npos;
    return k;
}

// Base 0 lets stoull read the prefix, so 0x339 and 825 give the same value and a hex spelling
// finds the same command name. A leading 0 means octal, as in C++: 010 is 8.
long long NumberValue(std::string_view text)
{
    std::string digits(text);
    while (!digits.empty() && std::strchr("uUlL", digits.back()))
        digits.pop_back();
    try {
        return static_cast<long long>(std::stoull(digits, nullptr, 0));
    } catch (const std::exception&) {
        return -1; // beyond any command id
    }
}

// A sub-id, a step id, an id or a command, by name or by the call that gives it: `subId`,
// `m_nSubId`, `LibraryStepId`, `id`, `nID`, `Command`, `commandId`.
const char* const kIdName = R"((?:\w*[sS]ub_?[iI]d|\w*[sS]tep_?[iI]d|\w*[cC]ommand(?:_?I[dD])?|\w*[cC]md_?I[dD]|)"
                            R"((?:m_)?n?ID|(?:m_)?id))";

// The same test as kIdName, without a regex: it runs for every name ordered against a number.
bool IsIdName(std::string_view name)
{
    // Short names must match in full. Tested by their ending, `grid` or `valid` would pass as ids.
    if (name == "id" || name == "m_id" || name == "ID" || name == "nID" || name == "m_ID" || name == "m_nID" ||
        name == "ToInt") // a step's number
        return true;
    std::string_view stem = name;
    bool id = false;
    // The underscore forms come first: `sub_id` has to lose "_id" to leave "sub", since cutting
    // just "id" would leave "sub_", which ends in none of the words below.
    for (std::string_view suffix : {"_id", "_Id", "_ID", "id", "Id", "ID"})
        if (stem.ends_with(suffix)) {
            stem.remove_suffix(suffix.size());
            id = true;
            break;
        }
    auto endsIn = [&](std::string_view word) { // its first letter in either case
        if (stem.size() < word.size())
            return false;
        const std::string_view tail = stem.substr(stem.size() - word.size());
        return std::tolower(static_cast<unsigned char>(tail[0])) == word[0] && tail.substr(1) == word.substr(1);
    };
    // "command" is enough by itself, while "sub", "step" and "cmd" need the id suffix.
    // LibraryStepId is cut to "LibraryStep" and passes, `step` alone does not, and `grid` is cut
    // to "gr" and fails.
    return endsIn("command") || (id && (endsIn("sub") || endsIn("step") || endsIn("cmd")));
}

// The end of the block the offset is in: where a local name goes out of scope.
size_t BlockEnd(std::string_view text, size_t offset)
{
    // Depth counts the blocks opened after the offset, so the first closing brace met at depth 0
    // ends the block the offset lies in. At file level there is no such brace, and the scope runs
    // to the end of the text.
    int depth = 0;
    for (size_t i = offset; i < text.size(); ++i) {
        if (text[i] == '{')
            ++depth;
        else if (text[i] == '}' && depth-- == 0)
            return i;
    }
    return text.size();
}

// The scopes of the locals of one name that hold an id: `const int id = f.m_geometry.step.subId;`
// holds a sub-id from its declaration to the end of its block.
std::vector<std::pair<size_t, size_t>> IdHolderScopes(std::string_view code, const std::string& name,
                                                      const std::regex& holdsId)
{
    // Matched against the single word before the name, so `const int` and `unsigned int` are both
    // recognised by their `int`. References and pointers do not qualify: the character before the
    // name is then & or * and no type word is found.
    static const std::regex type(R"(auto|int|unsigned|UINT|short|long|std::u?int(?:8|16|32|64)_t)");
    std::vector<std::pair<size_t, size_t>> scopes;
    for (size_t at = code.find(name); at != std::string_view::npos; at = code.find(name, at + 1)) {
        if (!IsWordAt(code, at, name))
            continue;
        const size_t typeEnd = SkipSpacesBack(code, at);
        size_t typeBegin = typeEnd;
        while (typeBegin > 0 && (IsIdentifierChar(code[typeBegin - 1]) || code[typeBegin - 1] == ':'))
            --typeBegin;
        // The name must be followed by a single '='. This keeps out comparisons, parameters and
        // declarations without a value; a plain assignment falls out because no type word stands
        // before it.
        const size_t equals = SkipSpaces(code, at + name.size());
        if (typeBegin == typeEnd || typeEnd == at ||
            !std::regex_match(std::string(code.substr(typeBegin, typeEnd - typeBegin)), type) ||
            equals + 1 >= code.size() || code[equals] != '=' || code[equals + 1] == '=')
            continue;
        // An opening or closing brace before the semicolon ends the search too, so an initializer
        // with a lambda or a braced list is not taken for a plain id expression.
        const size_t stop = code.find_first_of(";{}", equals);
        if (stop == std::string_view::npos || code[stop] != ';' ||
            !std::regex_match(std::string(code.substr(equals + 1, stop - equals - 1)), holdsId))
            continue;
        // The scope starts at the semicolon, so uses before the declaration or inside its own
        // initializer do not count. Two functions that each declare the same name give two
        // separate scopes.
        scopes.emplace_back(stop, BlockEnd(code, stop));
    }
    return scopes;
}

// An identifier, then perhaps the brackets of its call: where it starts and ends, the name.
struct Operand {
    size_t begin = std::string_view::npos, end = 0;
    std::string name;
};

// Reads backwards from the operator at `end`. Just the last name is taken: for `f.step.subId >
// 301` the operand is `subId`, which is the value compared. A begin of npos means there is no
// usable operand.
Operand OperandBefore(std::string_view code, size_t end)
{
    Operand o;
    size_t nameEnd = SkipSpacesBack(code, end);
    if (nameEnd > 0 && code[nameEnd - 1] == ')') {
        int depth = 0;
        size_t k = nameEnd;
        while (k > 0) {
            --k;
            // Runs backwards, so a closing bracket raises the depth and an opening one lowers it.
            // The first character seen is the closing bracket, so the depth reaches 0 at its
            // partner, and the name of the call stands before that.
            depth += (code[k] == ')') - (code[k] == '(');
            if (depth == 0)
                break;
        }
        // A call whose arguments hold brackets themselves is refused. `ToInt(row.id)` gives the
        // name ToInt, `ToInt(f(x))` gives nothing.
        if (depth != 0 || code.substr(k + 1, nameEnd - k - 2).find_first_of("()") != std::string_view::npos)
            return o;
        nameEnd = SkipSpacesBack(code, k);
    }
    size_t begin = nameEnd;
    while (begin > 0 && IsIdentifierChar(code[begin - 1]))
        --begin;
    if (begin == nameEnd || std::isdigit(static_cast<unsigned char>(code[begin])))
        return o;
    return {begin, end, std::string(code.substr(begin, nameEnd - begin))};
}

// The counterpart for the right side; `begin` must already be past the spaces. With a call, `end`
// moves behind its closing bracket while `name` stays the bare name, and callers compare the two
// to tell a call from a plain name.
Operand OperandAfter(std::string_view code, size_t begin)
{
    Operand o;
    size_t end = begin;
    while (end < code.size() && IsIdentifierChar(code[end]))
        ++end;
    if (end == begin || std::isdigit(static_cast<unsigned char>(code[begin])))
        return o;
    o = {begin, end, std::string(code.substr(begin, end - begin))};
    size_t next = SkipSpaces(code, end);
    if (next < code.size() && code[next] == '(') {
        const size_t close = Closing(code, next, '(', ')');
        if (close == std::string_view::npos || code.substr(next + 1, close - next - 2).find_first_of("()") !=
                                                    std::string_view::npos)
            return {};
        o.end = close;
        next = SkipSpaces(code, close);
    }
    // A member, an element or a template of the name is some other value.
    if (next < code.size() && (code[next] == '.' || code[next] == '[' || code[next] == '<' ||
                               (code[next] == '-' && next + 1 < code.size() && code[next + 1] == '>')))
        return {};
    return o;
}

// The spans of the for-loops' headers: a loop counter's bound is no id.
std::vector<std::pair<size_t, size_t>> ForHeaders(std::string_view code)
{
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t at = code.find("for"); at != std::string_view::npos; at = code.find("for", at + 3)) {
        const size_t open = SkipSpaces(code, at + 3);
        if (!IsWordAt(code, at, "for") || open >= code.size() || code[open] != '(')
            continue;
        const size_t close = Closing(code, open, '(', ')');
        // A header that does not close spans the rest of the text, so nothing in broken code
        // behind it is reported as an ordering.
        spans.emplace_back(open, close == std::string_view::npos ? code.size() : close);
    }
    return spans;
}

// `subId >= 301`, `754 <= id`, `a > 71` where `a` holds a sub-id: a sub-id, step id, id or
// command ordered against a bare number.
void ScanOrderings(const std::string& code, std::vector<Literal>& out)
{
    // Anchored at both ends: the initializer may have a cast, a path of members, the id name and
    // one call without inner brackets, and nothing else. `f.m_geometry.step.subId` holds an id,
    // `subId + 1` does not.
    static const std::regex holdsId(R"(^\s*(?:static_cast<[\w:\s]+>\s*\(\s*)?(?:\w+(?:\.|->))*)" +
                                    std::string(kIdName) + R"((?:\s*\(\s*[^()]*\))?\s*\)?\s*$)");
    // The scopes are worked out once per name and an empty list is kept as well, because every
    // name that is ordered against a number anywhere in the file passes through here.
    std::map<std::string, std::vector<std::pair<size_t, size_t>>> holders;
    auto isId = [&](const std::string& name, size_t at) {
        if (IsIdName(name))
            return true;
        auto it = holders.find(name);
        if (it == holders.end())
            it = holders.emplace(name, IdHolderScopes(code, name, holdsId)).first;
        for (const auto& [from, to] : it->second)
            if (at > from && at < to)
                return true;
        return false;
    };
    const auto loops = ForHeaders(code);
    auto inLoopHeader = [&](size_t at) {
        for (const auto& [open, close] : loops)
            if (at > open && at < close)
                return true;
        return false;
    };
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c != '<' && c != '>')
            continue;
        // Ends up one past the operator: the test for `<=>` below also moves it over the '=' of
        // `<=` and `>=`. The operand on the right is read from there.
        size_t after = i + 1;
        if (after < code.size() && (code[after] == '<' || code[after] == '>')) {
            i = after; // a shift
            continue;
        }
        if (i > 0 && (code[i - 1] == '-' || code[i - 1] == '<' || code[i - 1] == '>'))
            continue; // an arrow
        if (after < code.size() && code[after] == '=' && ++after < code.size() && code[after] == '>')
            continue; // a three-way comparison
        const size_t right = SkipSpaces(code, after);
        const size_t numberEnd = NumberEnd(code, right);
        size_t begin = std::string_view::npos, end = 0;
        if (inLoopHeader(i))
            continue;
        if (numberEnd != std::string_view::npos) {
            // The span includes a minus, so `id > -1` is passed over just as `id > 0` is.
            if (IsNone(std::string_view(code).substr(right, numberEnd - right)))
                continue;
            const Operand name = OperandBefore(code, i);
            if (name.begin != std::string_view::npos && isId(name.name, name.begin)) {
                begin = name.begin;
                end = numberEnd;
            }
        } else {
            // With the number on the left, the scan goes back over anything that could belong to a
            // number, hex letters and suffixes included. A name such as `face` is swallowed too,
            // but NumberEnd then refuses it because it starts with no digit.
            const size_t numberStop = SkipSpacesBack(code, i);
            size_t numberBegin = numberStop;
            while (numberBegin > 0 && (std::isxdigit(static_cast<unsigned char>(code[numberBegin - 1])) ||
                                       std::string_view("xXuUlL").find(code[numberBegin - 1]) !=
                                           std::string_view::npos))
                --numberBegin;
            const size_t before = SkipSpacesBack(code, numberBegin);
            // The number must open its operand. In `x + 301 < subId` a plus stands before it, so
            // the value compared is the sum and not 301; a minus keeps out negative numbers in the
            // same way.
            const bool operandStart =
                before == 0 || std::string_view("(&|!?=").find(code[before - 1]) != std::string_view::npos ||
                (before >= 6 && IsWordAt(code, before - 6, "return"));
            if (numberBegin == numberStop || NumberEnd(code, numberBegin) != numberStop ||
                (numberBegin > 0 && (IsIdentifierChar(code[numberBegin - 1]) || code[numberBegin - 1] == '.')) ||
                !operandStart || IsNone(std::string_view(code).substr(numberBegin, numberStop - numberBegin)))
                continue;
            const Operand name = OperandAfter(code, right);
            if (name.begin != std::string_view::npos && isId(name.name, name.begin)) {
                begin = numberBegin;
                end = name.end;
            }
        }
        if (begin == std::string_view::npos)
            continue;
        // Runs of blanks and line breaks shrink to one space, so a comparison spread over two
        // lines is reported on one.
        std::string text;
        for (char k : std::string_view(code).substr(begin, end - begin))
            if (!std::isspace(static_cast<unsigned char>(k)) || (!text.empty() && text.back() != ' '))
                text += std::isspace(static_cast<unsigned char>(k)) ? ' ' : k;
        out.push_back({LineAt(code, begin), Kind::IdRange, text});
        // Goes on right behind the operator and not behind the operand, so in `301 <= id && id <=
        // 400` the second comparison is found as well.
        i = after - 1;
    }
}

// A sub-id or step id, the call that gives one (`LibraryStepId(r)`, `ToInt(row.id)`), or a
// local that holds one, tested for equality with a number on either side, over line breaks
// too; and a step made from a bare number (`StepId{301}`, `static_cast<StepId>(301)`)
// compared or used as a case.
void ScanStepComparisons(const std::string& code, std::vector<Literal>& out)
{
    // Accepts a name ending in a sub or step id, with or without a call, and ToInt with its
    // brackets. The plain `id` and the command names of IsIdName are absent, so these do not count
    // as steps here.
    static const std::string stepName =
        R"((?:\b\w*(?:[sS]ub|[sS]tep)_?[iI]d\b|\bToInt\s*\([^()]*\))(?:\s*\([^()]*\))?)";
    static const std::string number = std::string("(-?") + kNumber + ")";
    static const std::regex equality(stepName + R"(\s*[!=]=\s*)" + number + R"(\b|\b)" + number +
                                     R"(\s*[!=]=\s*)" + stepName);
    static const std::string made = std::string(R"((?:\bStepId\s*[{(]|\bstatic_cast\s*<\s*StepId\s*>\s*\()\s*)") +
                                    number + R"(\s*[)}])";
    // The match starts at the operator or at `case` when the number follows it: `id ==
    // StepId{301}` is reported as "== StepId{301}". A StepId made from a number but neither
    // compared nor used as a case does not match.
    static const std::regex madeCompared(R"((?:[!=]=|<=?|>=?|\bcase)\s*)" + made + "|" + made +
                                         R"(\s*(?:[!=]=|<|>))");
    static const std::regex holdsStep(
        R"(^\s*(?:static_cast<[\w:\s]+>\s*\(\s*)?(?:\w+(?:\.|->))*(?:\w*(?:[sS]ub|[sS]tep)_?[iI]d|ToInt))"
        R"((?:\s*\(\s*[^()]*\))?\s*\)?\s*$)");
    // Three searches below can hit the same place, the line loop even twice through its joined
    // lines. The offset is the key and add() keeps the first entry, so each place counts once.
    std::map<size_t, Literal> found; // in the order of the text
    const auto add = [&](size_t at, const std::string& text, const std::string& value) {
        if (IsNone(value))
            return;
        std::string flat;
        for (char k : text)
            if (!std::isspace(static_cast<unsigned char>(k)) || (!flat.empty() && flat.back() != ' '))
                flat += std::isspace(static_cast<unsigned char>(k)) ? ' ' : k;
        if (!found.count(at))
            found.emplace(at, Literal{LineAt(code, at), Kind::StepComparison, flat});
    };
    // Line by line (a whole-text search is slow), a line that ends or starts with the
    // comparison joined to the next or the one before.
    for (size_t begin = 0; begin < code.size();) {
        size_t stop = code.find('\n', begin);
        stop = stop == std::string::npos ? code.size() : stop;
        const std::string_view line(code.data() + begin, stop - begin);
        const size_t last = SkipSpacesBack(code, stop);
        // `last` may lie before `begin` when the line is blank, and this bound keeps the two
        // characters read inside the line itself.
        if (last >= begin + 2 && (code.substr(last - 2, 2) == "==" || code.substr(last - 2, 2) == "!=") &&
            stop < code.size()) {
            const size_t next = code.find('\n', stop + 1);
            stop = next == std::string::npos ? code.size() : next;
        } else if (stop < code.size()) {
            // SkipSpaces runs over blank lines too, so an operator that opens the next line with
            // any text is joined, whatever gap lies between.
            const size_t next = SkipSpaces(code, stop + 1);
            if (code.compare(next, 2, "==") == 0 || code.compare(next, 2, "!=") == 0) {
                const size_t after = code.find('\n', next);
                stop = after == std::string::npos ? code.size() : after;
            }
        }
        // The last condition is true when a line was joined. Lines without an equality operator
        // skip the regex, which is what makes the line-wise search cheap.
        const bool compares = line.find("==") != std::string_view::npos || line.find("!=") != std::string_view::npos ||
                              stop != begin + line.size();
        const std::string text = code.substr(begin, stop - begin);
        if (compares)
            for (std::sregex_iterator it(text.begin(), text.end(), equality), end; it != end; ++it)
                add(begin + static_cast<size_t>(it->position()), it->str(),
                    it->str(1).empty() ? it->str(2) : it->str(1));
        if (line.find("StepId") != std::string_view::npos)
            for (std::sregex_iterator it(text.begin(), text.end(), madeCompared), end; it != end; ++it)
                add(begin + static_cast<size_t>(it->position()), it->str(),
                    it->str(1).empty() ? it->str(2) : it->str(1));
        // Advances by the line itself and not by the joined text, so the second line of a pair is
        // still examined as a start of its own.
        begin = begin + line.size() + 1;
    }
    // `step == 199` where `const int step = LibraryStepId(record);` holds a step.
    std::map<std::string, std::vector<std::pair<size_t, size_t>>> holders;
    for (size_t at = code.find_first_of("=!"); at != std::string::npos; at = code.find_first_of("=!", at + 2)) {
        // Finds the first character of == or !=. A '=' that follows another operator character is
        // skipped, as it is no start of a comparison.
        if (at + 1 >= code.size() || code[at + 1] != '=' || (at > 0 && std::strchr("=!<>", code[at - 1])))
            continue;
        const size_t right = SkipSpaces(code, at + 2);
        const size_t rightEnd = NumberEnd(code, right);
        const size_t leftStop = SkipSpacesBack(code, at);
        size_t leftBegin = leftStop;
        while (leftBegin > 0 && IsIdentifierChar(code[leftBegin - 1]))
            --leftBegin;
        std::string name, value;
        size_t begin = 0, stop = 0;
        // The name must stand alone: in `row.step == 199` or `row->step == 199` the value is a
        // member, and a local that happens to be called `step` says nothing about it.
        if (rightEnd != std::string::npos && leftBegin < leftStop &&
            !std::isdigit(static_cast<unsigned char>(code[leftBegin])) &&
            (leftBegin == 0 || (code[leftBegin - 1] != '.' && code[leftBegin - 1] != '>'))) {
            name = code.substr(leftBegin, leftStop - leftBegin);
            value = code.substr(right, rightEnd - right);
            begin = leftBegin;
            stop = rightEnd;
        } else if (leftBegin < leftStop && NumberEnd(code, leftBegin) == leftStop) {
            const Operand operand = OperandAfter(code, right);
            // An end beyond the name means a call. Only locals are looked up in this pass, and
            // calls are left to the equality regex above.
            if (operand.begin == std::string::npos || operand.end != operand.begin + operand.name.size())
                continue;
            name = operand.name;
            value = code.substr(leftBegin, leftStop - leftBegin);
            begin = leftBegin;
            stop = operand.end;
        } else {
            continue;
        }
        auto it = holders.find(name);
        if (it == holders.end())
            it = holders.emplace(name, IdHolderScopes(code, name, holdsStep)).first;
        // The comparison must lie inside a scope in which the name holds a step. With `const int
        // step = LibraryStepId(record);` in one function, `step == 199` is reported there but not
        // in another function where `step` is a counter.
        for (const auto& [from, to] : it->second)
            if (begin > from && begin < to && !found.count(begin)) {
                add(begin, code.substr(begin, stop - begin), value);
                break;
            }
    }
    for (auto& [at, literal] : found)
        out.push_back(std::move(literal));
}

// The calls that take a command or a step code first, and how many arguments a call of that
// name has when it is the one that does (0: any).
struct IdCall {
    const char* name;
    int arguments;
};
// Names shared by unrelated functions need their argument count here. `Record(301, v, t)` has
// three arguments and is checked, while `Record(5)` is some other function and is not.
constexpr IdCall kIdCalls[] = {
    {"SetCommand", 0},     {"StartMeasure", 0}, {"PostCommand", 0}, {"CreateScanFeature", 0},
    {"AddProgramStep", 3}, // the program's step record: (step code, value, text)
    {"Record", 3},         // the run's step record, as above
};

// The top-level arguments of the call whose bracket opens at `open`.
std::vector<std::string> Arguments(std::string_view text, size_t open)
{
    // Splits at the commas outside inner brackets: "(1483, f(a, b))" gives "1483" and "f(a, b)".
    // The result is empty for "()" and for a bracket that does not close.
    std::vector<std::string> arguments;
    const size_t close = Closing(text, open, '(', ')');
    if (close == std::string_view::npos)
        return arguments;
    int depth = 0;
    size_t start = open + 1;
    for (size_t i = open + 1; i < close - 1; ++i) {
        const char c = text[i];
        depth += (c == '(' || c == '[' || c == '{') - (c == ')' || c == ']' || c == '}');
        if (c == ',' && depth == 0) {
            arguments.push_back(Trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    const std::string last = Trim(text.substr(start, close - 1 - start));
    // An empty last part is kept once a comma was seen, so the count equals the commas plus one,
    // and dropped for an empty pair of brackets, which has no argument at all.
    if (!last.empty() || !arguments.empty())
        arguments.push_back(last);
    return arguments;
}

bool IsNumber(std::string_view text)
{
    // The number must fill the whole text, so "1483" passes and "1483 + n" does not, as the number
    // ends before the text does.
    return !text.empty() && NumberEnd(text, 0) == text.size();
}

// `SetCommand(1483)` and the other calls given a bare command or step, `WM_COMMAND, 10014`.
void ScanArguments(const std::string& code, std::vector<Literal>& out)
{
    std::map<size_t, Literal> found; // in the order of the text
    for (const IdCall& call : kIdCalls)
        for (size_t at = code.find(call.name); at != std::string::npos; at = code.find(call.name, at + 1)) {
            const size_t open = SkipSpaces(code, at + std::strlen(call.name));
            if (!IsWordAt(code, at, call.name) || open >= code.size() || code[open] != '(')
                continue;
            const std::vector<std::string> arguments = Arguments(code, open);
            // A declaration such as `SetCommand(int id)` looks like a call up to this point and is
            // sorted out here, since its first argument is no number.
            if (arguments.empty() || (call.arguments != 0 && static_cast<int>(arguments.size()) != call.arguments) ||
                !IsNumber(arguments[0]) || IsNone(arguments[0]))
                continue;
            found[at] = {LineAt(code, at), Kind::IdArgument,
                         call.name + ("(" + arguments[0] + (arguments.size() > 1 ? ", ...)" : ")"))};
        }
    for (size_t at = code.find("WM_COMMAND"); at != std::string::npos; at = code.find("WM_COMMAND", at + 1)) {
        // 10 is the length of "WM_COMMAND". The comma has to follow at once, so a comparison with
        // the message or a case label of it is passed over.
        const size_t comma = SkipSpaces(code, at + 10);
        if (!IsWordAt(code, at, "WM_COMMAND") || comma >= code.size() || code[comma] != ',')
            continue;
        const size_t number = SkipSpaces(code, comma + 1);
        const size_t end = NumberEnd(code, number);
        if (end != std::string::npos && !IsNone(std::string_view(code).substr(number, end - number)))
            found[at] = {LineAt(code, at), Kind::IdArgument, "WM_COMMAND, " + code.substr(number, end - number)};
    }
    for (auto& [at, literal] : found)
        out.push_back(std::move(literal));
}

// The names a file uses as commands: compared with or given to a command, a subtype (a
// measured feature's command) or a construction code, a case of a switch over one, the
// command of a call or of a message-map entry. `kFirst + i` is some other id.
std::set<std::string> NamesUsedAsCommands(const std::string& code, const std::vector<Switch>& switches)
{
    static const std::string commandName =
        R"((?:\w*(?:[cC]ommand(?:_?I[dD])?|[sS]ubtype|[cC]onstructionCode)(?:\s*\(\s*\))?|\b(?:m_)?n?ID\b|\b(?:m_)?id\b))";
    static const std::string cast = R"((?:static_cast<[\w:\s]+>\s*\(\s*)?)";
    static const std::string compare = R"(\s*(?:[=!<>]=|<|>)\s*)";
    // Every pattern has exactly one capturing group, the name, because the loop below reads group
    // 1 whichever pattern matched; a new pattern must keep to that. The first one also looks ahead
    // for the end of the operand, so `command == kFirst + i` does not make kFirst a command. The
    // last two take both ends of a _RANGE entry.
    static const std::regex uses[] = {
        std::regex(commandName + R"(\s*(?:[=!<>]=|<|>|=(?!=))\s*)" + cast +
                   R"(\b([A-Za-z_]\w*)\b(?=(?:\s*\))*\s*(?:[;,&|?{}]|:(?!:)|$)))"),
        std::regex(R"((?:^|[(&|!?=,]|\breturn)\s*)" + cast + R"(\b([A-Za-z_]\w*)\b\s*\)?)" + compare + commandName),
        std::regex(R"(\b(?:SetCommand|StartMeasure|PostCommand|CreateScanFeature|Record|AddProgramStep)\s*\(\s*)" +
                   cast + R"(\b([A-Za-z_]\w*)\b\s*\)?\s*[,)])"),
        std::regex(R"(\bWM_COMMAND\s*,\s*)" + cast + R"(\b([A-Za-z_]\w*)\b)"),
        std::regex(R"(\bON_(?:COMMAND|UPDATE_COMMAND_UI)\w*\s*\(\s*([A-Za-z_]\w*)\b)"),
        std::regex(R"(\bON_(?:COMMAND|UPDATE_COMMAND_UI)_RANGE\s*\(\s*\w+\s*,\s*([A-Za-z_]\w*)\b)"),
    };
    // A cheap filter before the regexes: a line with none of these texts is not searched at all. A
    // pattern added above therefore needs a hint that occurs in each line it should match.
    static const char* const hints[] = {"ommand", "COMMAND", "ubtype", "onstructionCode", "ID", "id", "Record", "Step",
                                        "Measure", "ScanFeature"};
    std::set<std::string> names;
    std::istringstream lines{code};
    for (std::string line; std::getline(lines, line);) {
        bool hinted = false;
        for (const char* hint : hints)
            hinted = hinted || line.find(hint) != std::string::npos;
        if (!hinted)
            continue;
        for (const std::regex& use : uses)
            for (std::sregex_iterator it(line.begin(), line.end(), use), end; it != end; ++it)
                names.insert(it->str(1));
    }
    static const std::regex subjectNames(R"([cC]ommand|[sS]ubtype|[cC]onstructionCode|\bn?ID\b|\bid\b)");
    // The look-ahead refuses a double colon, so `case Kind::BitRead:` does not yield Kind as a
    // name.
    static const std::regex caseLabel(R"(\bcase\s+([A-Za-z_]\w*)\s*:(?!:))");
    static const std::regex caseName(R"(\bcase\s+(\w+))");
    for (const auto& [offset, label] : CasesOf(code, switches, subjectNames, caseLabel)) {
        std::smatch m;
        if (std::regex_search(label, m, caseName))
            names.insert(m.str(1));
    }
    return names;
}

// `constexpr int kScan = 825;` where 825 is a named command and the file uses kScan as one.
void ScanCommandConstants(const std::string& code, const CommandIds& commandIds, const std::vector<Switch>& switches,
                          std::vector<Literal>& out)
{
    // An empty table also switches this pass off on purpose: CheckLiterals passes one for files
    // that define the ids, whose own constants would otherwise be set against the very names they
    // give.
    if (commandIds.empty())
        return;
    static const std::regex constant(
        std::string(R"(^(?:constexpr|const)\s+(?:static\s+)?(?:unsigned(?:\s+int)?|int|UINT|short|long|)"
                    R"(std::u?int(?:8|16|32|64)_t|DWORD|WORD)\s+(\w+)\s*(?:=|\{)\s*()") +
        kNumber + R"()\s*[;},])");
    // Collecting the names runs several regexes over the file, so it waits until a constant has a
    // value that is a named command. Files without one do not pay for it.
    std::optional<std::set<std::string>> usedAsCommands; // worked out for the first named value
    for (size_t at = code.find("const"); at != std::string::npos; at = code.find("const", at + 5)) {
        if (at > 0 && IsIdentifierChar(code[at - 1]))
            continue;
        // The declaration must fit on one line. The terminator is kept in the copy, as the regex
        // asks for ';', '}' or ',' behind the number. Searching for "const" finds constexpr too.
        const size_t stop = code.find_first_of(";\n", at);
        const std::string declaration = code.substr(at, stop == std::string::npos ? std::string::npos : stop - at + 1);
        const size_t initial = declaration.find_first_of("={");
        const size_t digit = initial == std::string::npos ? initial : SkipSpaces(declaration, initial + 1);
        std::smatch m;
        // Quick test that a digit follows the first '=' or '{', before the regex is run. With
        // neither of them in the declaration `digit` is npos, which the size check catches.
        if (digit >= declaration.size() || !std::isdigit(static_cast<unsigned char>(declaration[digit])) ||
            !std::regex_search(declaration, m, constant))
            continue;
        const long long value = NumberValue(m.str(2));
        const auto named = commandIds.find(value);
        // Equal values are common by chance, so a match with a command id is not enough: the name
        // must also be used as a command further down. `const int kWidth = 825;` stays unreported
        // as long as it is used as a width.
        if (value == 0 || named == commandIds.end())
            continue;
        if (!usedAsCommands)
            usedAsCommands = NamesUsedAsCommands(code, switches);
        if (!usedAsCommands->count(m.str(1)))
            continue;
        out.push_back({LineAt(code, at), Kind::CommandConstant,
                       m.str(1) + " = " + m.str(2) + " (cmd::" + named->second + ")"});
    }
}

} // namespace

// The words are part of the format of the allowance text and key the counts, so changing one turns
// existing allowance lines into errors. A new kind needs a word here, or it is counted under "?".
std::string_view KindWord(Kind kind)
{
    switch (kind) {
    case Kind::BitRead:
        return "bit";
    case Kind::MessageMap:
        return "message-map";
    case Kind::CommandComparison:
        return "command";
    case Kind::SwitchCase:
        return "case";
    case Kind::SubtypeComparison:
        return "subtype";
    case Kind::IdRange:
        return "range";
    case Kind::StepComparison:
        return "step";
    case Kind::IdArgument:
        return "argument";
    case Kind::CommandConstant:
        return "constant";
    }
    return "?";
}

std::string BlankCommentsAndStrings(std::string_view text)
{
    // The copy keeps its length and its line breaks, which is what lets the scans report offsets
    // and lines of the source. Whichever of comment, string or character literal opens first is
    // consumed whole, so a // inside a string does not start a comment.
    std::string out(text);
    size_t i = 0;
    auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n')
                out[k] = ' ';
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            const size_t end = text.find('\n', i);
            const size_t stop = end == std::string_view::npos ? text.size() : end;
            blank(i, stop);
            i = stop;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            const size_t stop = end == std::string_view::npos ? text.size() : end + 2;
            blank(i, stop);
            i = stop;
        } else if (c == '"' && i > 0 && text[i - 1] == 'R' && (i < 2 || !IsIdentifierChar(text[i - 2]) ||
                                                               text[i - 2] == '8' || text[i - 2] == 'L' ||
                                                               text[i - 2] == 'u' || text[i - 2] == 'U')) {
            const size_t paren = text.find('(', i);
            if (paren == std::string_view::npos)
                break;
            // A raw string ends at its own delimiter, not at the next quote: for R"x(a "b" c)x"
            // the closing text is )x" and the inner quotes are blanked with the rest.
            const std::string close = ")" + std::string(text.substr(i + 1, paren - i - 1)) + "\"";
            const size_t end = text.find(close, paren);
            const size_t stop = end == std::string_view::npos ? text.size() : end + close.size();
            blank(i, stop);
            i = stop;
        } else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])) &&
                                                i + 1 < text.size() &&
                                                std::isxdigit(static_cast<unsigned char>(text[i + 1]))))) {
            size_t k = i + 1;
            // A backslash skips the character after it, so an escaped quote does not end the
            // literal. The line break ends it at the latest, so an unmatched quote blanks the rest
            // of its line and not the rest of the file. The condition above keeps the separator in
            // 1'000 from being read as a quote.
            while (k < text.size() && text[k] != c && text[k] != '\n')
                k += text[k] == '\\' ? 2 : 1;
            const size_t stop = std::min(k + 1, text.size());
            blank(i, stop);
            i = stop;
        } else {
            ++i;
        }
    }
    return out;
}

// Returns an empty table unless the text opens a namespace cmd, and CheckLiterals takes a
// non-empty one as the sign of a file that defines ids. Reading goes from that opening to the end
// of the text. Names must start with k and have a plain number as their value, as in `constexpr
// int kScan = 825;`.
CommandIds ParseCommandIds(std::string_view text)
{
    static const std::regex opening(R"(\bnamespace\s+cmd\s*\{)");
    static const std::regex id(std::string(R"(\bconstexpr\s+\w+\s+(k\w+)\s*=\s*()") + kNumber + R"()\s*;)");
    CommandIds ids;
    const std::string code = BlankCommentsAndStrings(text);
    std::smatch open;
    if (!std::regex_search(code, open, opening))
        return ids;
    for (std::sregex_iterator it(open[0].second, code.cend(), id), end; it != end; ++it) {
        ids.emplace(NumberValue(it->str(2)), it->str(1));
    }
    return ids;
}

// The switches are found once and shared by the two passes that need them. Findings come out pass
// by pass, not in line order; the passes must all get the blanked code, since their bracket
// counting relies on it.
std::vector<Literal> ScanLiterals(std::string_view text, const CommandIds& commandIds)
{
    const std::string code = BlankCommentsAndStrings(text);
    const std::vector<Switch> switches = Switches(code);
    std::vector<Literal> out;
    ScanLines(code, out);
    ScanStepComparisons(code, out);
    ScanSwitches(code, switches, out);
    ScanOrderings(code, out);
    ScanArguments(code, out);
    ScanCommandConstants(code, commandIds, switches, out);
    return out;
}

Allowance ParseAllowance(std::string_view text)
{
    Allowance a;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        // Everything from '#' on is dropped; without one, find gives npos and the whole line is
        // kept.
        const std::string code = Trim(line.substr(0, line.find('#')));
        if (code.empty())
            continue;
        std::istringstream words(code);
        std::string path, kind, rest;
        int count = 0;
        // Exactly three words with a positive count, for example "src/a.cpp case 3". A fourth word
        // makes the line an error, as does a count of 0, which is what a missing line means
        // anyway.
        const bool read = (words >> path >> kind >> count) && !(words >> rest) && count > 0;
        bool known = false;
        std::string kindWords;
        for (Kind k : kKinds) {
            known = known || kind == KindWord(k);
            kindWords += (kindWords.empty() ? "" : "|") + std::string(KindWord(k));
        }
        if (!read || !known) {
            a.errors.push_back("line " + std::to_string(n) + ": expected \"<path> " + kindWords + " <count>\"");
            continue;
        }
        // Two lines for the same path and kind add up instead of replacing each other.
        a.counts[{path, kind}] += count;
    }
    return a;
}

LiteralResult CheckLiterals(const std::map<std::string, std::string>& files, const Allowance& allowance)
{
    LiteralResult r;
    CommandIds commandIds;
    std::set<std::string> headers;
    // A first round over all files, because a constant in one file may repeat an id that is
    // defined in a file later in the map. The headers are remembered so that the second round can
    // leave out their own definitions.
    for (const auto& [path, text] : files) {
        CommandIds ids = ParseCommandIds(text);
        if (!ids.empty())
            headers.insert(path);
        commandIds.merge(ids);
    }
    std::map<std::pair<std::string, std::string>, std::vector<Literal>> found;
    for (const auto& [path, text] : files)
        for (Literal& l : ScanLiterals(text, headers.count(path) ? CommandIds{} : commandIds)) {
            // Counts every finding by kind, allowed ones included, so this total tells how many
            // are left and not how many are violations.
            ++r.found[l.kind];
            found[{path, std::string(KindWord(l.kind))}].push_back(std::move(l));
        }
    for (const auto& [key, list] : found) {
        auto allowed = allowance.counts.find(key);
        const int limit = allowed == allowance.counts.end() ? 0 : allowed->second;
        if (static_cast<int>(list.size()) <= limit)
            continue;
        // Once the limit is passed, all findings of that file and kind are listed, as the counts
        // cannot tell which one is new. With 3 found and 2 allowed there are three lines, each
        // saying "3 in the file, 2 allowed".
        for (const Literal& l : list)
            r.violations.push_back(key.first + ":" + std::to_string(l.line) + ": bare number in a " + key.second +
                                   " (" + std::to_string(list.size()) + " in the file, " + std::to_string(limit) +
                                   " allowed): " + l.text);
    }
    // The reverse check, over the allowance: an entry above the present count is offered for
    // lowering, as in "src/a.cpp case 3 -> 1". An entry for a file that is gone, or has no such
    // finding left, gives "-> 0".
    for (const auto& [key, limit] : allowance.counts) {
        auto it = found.find(key);
        const int count = it == found.end() ? 0 : static_cast<int>(it->second.size());
        if (count < limit)
            r.lowerable.push_back(key.first + " " + key.second + " " + std::to_string(limit) + " -> " +
                                  std::to_string(count));
    }
    return r;
}

} // namespace literals
