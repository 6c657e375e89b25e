/*
 * Turns the embedded text data into a map from id to Windows-1252 text and answers lookups from
 * it. The first LoadString or HasString call parses the whole table through Table(); later calls
 * share that map, which stays unchanged. A line that is no entry is reported on stderr and
 * skipped, so the rest still loads.
 */
#include "platform/string_table.h"

#include "platform/text.h"

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <string_view>
#include <unordered_map>

extern const unsigned char kStringTableData[];
extern const std::size_t kStringTableDataSize;

namespace {

// Lines are `<id> "<text>"` with C escapes; '#' starts a comment line. The file is UTF-8.
std::unordered_map<unsigned, std::string> ParseTable(std::string_view data)
{
    std::unordered_map<unsigned, std::string> table;
    size_t pos = 0;
    int lineNo = 0;
    while (pos < data.size()) {
        size_t end = data.find('\n', pos);
        if (end == std::string_view::npos)
            end = data.size();
        std::string_view line = data.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        size_t i = line.find_first_not_of(" \t\r");
        if (i == std::string_view::npos || line[i] == '#')
            continue;
        unsigned id = 0;
        bool haveDigit = false;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
            id = id * 10 + static_cast<unsigned>(line[i] - '0');
            haveDigit = true;
            ++i;
        }
        i = line.find('"', i);
        // The last quote on the line closes the text, so quotes inside need no escape and a
        // trailing carriage return is ignored. A lone quote is found by both searches, which makes
        // close equal to i and the line no entry.
        const size_t close = line.rfind('"');
        if (!haveDigit || i == std::string_view::npos || close <= i) {
            std::fprintf(stderr, "strings.txt line %d: not an entry\n", lineNo);
            continue;
        }
        // Escapes are ASCII, so the UTF-8 body converts to Windows-1252 first; a \x escape
        // then names a Windows-1252 byte directly.
        const std::string body = Utf8ToCp1252(line.substr(i + 1, close - i - 1));
        std::string text;
        for (size_t k = 0; k < body.size(); ++k) {
            char c = body[k];
            // A backslash at the very end has nothing to escape and is kept.
            if (c == '\\' && k + 1 < body.size()) {
                const char e = body[++k];
                switch (e) {
                case 'n': c = '\n'; break;
                case 't': c = '\t'; break;
                case 'r': c = '\r'; break;
                case 'x': {
                    // Takes up to two hex digits: \x41 gives the letter A, \x9g gives byte 9 and
                    // then g, and no digits give a zero byte. OR with 0x20 folds capitals, so F
                    // and f both give 15.
                    unsigned v = 0;
                    for (int digits = 0; digits < 2 && k + 1 < body.size()
                         && std::isxdigit(static_cast<unsigned char>(body[k + 1])); ++digits) {
                        const char h = body[++k];
                        v = v * 16 + static_cast<unsigned>(h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
                    }
                    c = static_cast<char>(v);
                    break;
                }
                // Any other character stands for itself, which covers an escaped quote or
                // backslash.
                default: c = e; break;
                }
            }
            text += c;
        }
        // A repeated id keeps the text of its last line.
        table[id] = std::move(text);
    }
    return table;
}

const std::unordered_map<unsigned, std::string>& Table()
{
    // A function-local static is built once, even when several threads make the first call.
    static const auto table = ParseTable(
        std::string_view(reinterpret_cast<const char*>(kStringTableData), kStringTableDataSize));
    return table;
}

} // namespace

std::string LoadString(unsigned id)
{
    const auto& table = Table();
    auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
}

bool HasString(unsigned id)
{
    return Table().count(id) != 0;
}
