#include "literal_rules.h"

#include <cctype>
#include <regex>
#include <set>
#include <sstream>

namespace literals {
namespace {

const char* const kNumber = R"((?:0[xX][0-9a-fA-F]+|[0-9]+)[uUlL]*)";

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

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
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == o)
            ++depth;
        else if (text[i] == c && --depth == 0)
            return i + 1;
    }
    return std::string_view::npos;
}

void ScanLines(std::string_view text, std::vector<Literal>& out)
{
    static const std::regex bit(std::string(R"(\b(?:IsBitSet|SetBit|ClearBit|FilterBit)\s*\(\s*)") + kNumber +
                                R"(\s*[,)])");
    static const std::regex map(R"(\bON_[A-Z0-9_]+\s*\(([^()]*))");
    static const std::regex number(std::string("^-?") + kNumber + "$");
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
                    out.push_back({n, Kind::MessageMap, Trim(it->str()) + ")"});
                    break;
                }
        }
        for (const auto& [comparison, kind] :
             {std::pair{&command, Kind::CommandComparison}, std::pair{&subtype, Kind::SubtypeComparison}})
            for (std::sregex_iterator it(line.begin(), line.end(), *comparison), end; it != end; ++it) {
                const std::string value = it->str(1).empty() ? it->str(2) : it->str(1);
                if (value != "0" && value != "-1")
                    out.push_back({n, kind, it->str()});
            }
    }
}

void ScanSwitches(std::string_view text, std::vector<Literal>& out)
{
    static const std::regex subjectNames(R"(subId|SubId|StepId|[sS]tep\b|[cC]haracteristic|[cC]ommand|[sS]ubtype)");
    static const std::regex caseLabel(std::string(R"(\bcase\s+-?)") + kNumber + R"(\s*:(?!:))");
    struct Body {
        size_t begin = 0, end = 0;
        bool named = false;
    };
    std::vector<Body> bodies;
    for (size_t at = text.find("switch"); at != std::string_view::npos; at = text.find("switch", at + 6)) {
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
        const std::string subject(text.substr(open, close - open));
        bodies.push_back({brace, end, std::regex_search(subject, subjectNames)});
    }
    for (const Body& body : bodies) {
        if (!body.named)
            continue;
        const std::string inner(text.substr(body.begin, body.end - body.begin));
        for (std::sregex_iterator it(inner.begin(), inner.end(), caseLabel), end; it != end; ++it) {
            const size_t offset = body.begin + static_cast<size_t>(it->position());
            // A case of a switch nested in this one belongs to that switch.
            bool nested = false;
            for (const Body& other : bodies)
                nested = nested || (other.begin > body.begin && other.end < body.end && offset > other.begin &&
                                    offset < other.end);
            if (!nested)
                out.push_back({LineAt(text, offset), Kind::SwitchCase, it->str()});
        }
    }
}

} // namespace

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
    }
    return "?";
}

std::string BlankCommentsAndStrings(std::string_view text)
{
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
            const std::string close = ")" + std::string(text.substr(i + 1, paren - i - 1)) + "\"";
            const size_t end = text.find(close, paren);
            const size_t stop = end == std::string_view::npos ? text.size() : end + close.size();
            blank(i, stop);
            i = stop;
        } else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])) &&
                                                i + 1 < text.size() &&
                                                std::isxdigit(static_cast<unsigned char>(text[i + 1]))))) {
            size_t k = i + 1;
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

std::vector<Literal> ScanLiterals(std::string_view text)
{
    const std::string code = BlankCommentsAndStrings(text);
    std::vector<Literal> out;
    ScanLines(code, out);
    ScanSwitches(code, out);
    return out;
}

Allowance ParseAllowance(std::string_view text)
{
    Allowance a;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        const std::string code = Trim(line.substr(0, line.find('#')));
        if (code.empty())
            continue;
        std::istringstream words(code);
        std::string path, kind, rest;
        int count = 0;
        if (!(words >> path >> kind >> count) || (words >> rest) || count <= 0 ||
            (kind != "bit" && kind != "message-map" && kind != "command" && kind != "case" && kind != "subtype")) {
            a.errors.push_back("line " + std::to_string(n) +
                               ": expected \"<path> bit|message-map|command|case|subtype <count>\"");
            continue;
        }
        a.counts[{path, kind}] += count;
    }
    return a;
}

LiteralResult CheckLiterals(const std::map<std::string, std::string>& files, const Allowance& allowance)
{
    LiteralResult r;
    std::map<std::pair<std::string, std::string>, std::vector<Literal>> found;
    for (const auto& [path, text] : files)
        for (Literal& l : ScanLiterals(text)) {
            ++r.found[l.kind];
            found[{path, std::string(KindWord(l.kind))}].push_back(std::move(l));
        }
    for (const auto& [key, list] : found) {
        auto allowed = allowance.counts.find(key);
        const int limit = allowed == allowance.counts.end() ? 0 : allowed->second;
        if (static_cast<int>(list.size()) <= limit)
            continue;
        for (const Literal& l : list)
            r.violations.push_back(key.first + ":" + std::to_string(l.line) + ": bare number in a " + key.second +
                                   " (" + std::to_string(list.size()) + " in the file, " + std::to_string(limit) +
                                   " allowed): " + l.text);
    }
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
