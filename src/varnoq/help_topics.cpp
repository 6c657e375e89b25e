/*
 * Turns the help files into something the program can show. ParseHelpIndex reads a comma-separated
 * index into a table of files and a list of topics that point into it by number. ResolveHelpTopic
 * turns such a file name into a full path below the help folder, and RichTextToPlain reduces rich
 * text to plain characters. The functions share no state; each works on its arguments alone.
 */
#include "varnoq/help_topics.h"

#include "platform/process.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Returns the first field and moves line past its comma. "Array, 5\r" yields "Array", then "5".
// Quotes have no meaning, so a comma always separates.
std::string_view SplitCsvField(std::string_view& line)
{
    const std::size_t comma = line.find(',');
    std::string_view field = line.substr(0, comma);
    line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    while (!field.empty() && (field.back() == '\r' || field.back() == ' '))
        field.remove_suffix(1);
    return field;
}

int ToInt(std::string_view text)
{
    // atoi needs a terminated string, which a view does not promise. Text without a number gives
    // 0.
    return std::atoi(std::string(text).c_str());
}

} // namespace

std::string HelpFolder()
{
    return GetProgramFolder() + "/help";
}

HelpIndex ParseHelpIndex(std::string_view text)
{
    constexpr int kMaxTopics = 10000;
    HelpIndex index;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line == "\r")
            continue;
        const std::string_view first = SplitCsvField(line);
        // Sizes the file table, held to 0 to 10000, and has to come before the topics: a file name
        // arriving earlier finds no slot, and a second "Array" line empties the table.
        if (first == "Array") {
            const int n = ToInt(SplitCsvField(line));
            index.files.assign(static_cast<std::size_t>(n < 0 ? 0 : (n > kMaxTopics ? kMaxTopics : n)), {});
            continue;
        }
        const int number = ToInt(SplitCsvField(line));
        const std::string_view file = SplitCsvField(line);
        // A number outside the table drops the file name, yet the topic is still recorded, so
        // users of the index must check its number against files.size().
        if (number >= 0 && static_cast<std::size_t>(number) < index.files.size())
            index.files[static_cast<std::size_t>(number)] = std::string(file);
        index.topics.push_back({std::string(first), number});
    }
    return index;
}

std::string ResolveHelpTopic(const std::string& folder, const std::string& file)
{
    namespace fs = std::filesystem;
    // An absolute name would replace the base in the join below.
    if (file.empty() || file.front() == '/' || file.front() == '\\')
        return {};
    std::error_code error;
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error)
        return {};
    const fs::path full = fs::weakly_canonical(base / file, error);
    if (error)
        return {};
    // The slash keeps a sibling such as "/opt/help2" from matching "/opt/help". "../x.rtf"
    // resolves to "/opt/x.rtf" and gives an empty string.
    const std::string baseText = base.string() + "/";
    const std::string fullText = full.string();
    return fullText.compare(0, baseText.size(), baseText) == 0 ? fullText : std::string();
}

std::string RichTextToPlain(std::string_view rtf)
{
    std::string out;
    int depth = 0;
    // Holds the depth of the outermost skipped group, or -1. Groups nested in it leave it
    // unchanged; only its own closing brace ends the skipping.
    int skipDepth = -1; // inside a destination that holds no text
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            if (i + 2 < rtf.size() && rtf[i + 1] == '\\' && rtf[i + 2] == '*' && skipDepth < 0)
                skipDepth = depth;
            continue;
        }
        if (c == '}') {
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
            continue;
        }
        if (c == '\\' && i + 1 < rtf.size()) {
            const char next = rtf[i + 1];
            if (next == '\\' || next == '{' || next == '}') {
                if (skipDepth < 0)
                    out += next;
                ++i;
                continue;
            }
            // A hex escape gives one byte: \'e9 becomes 0xE9, with no character set conversion.
            if (next == '\'' && i + 3 < rtf.size()) {
                if (skipDepth < 0)
                    out += static_cast<char>(std::strtol(std::string(rtf.substr(i + 2, 2)).c_str(), nullptr, 16));
                i += 3;
                continue;
            }
            std::size_t j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                ++j;
            const std::string_view word = rtf.substr(i + 1, j - i - 1);
            // A control word takes its number and one space with it, so "\fs24 Text" leaves
            // "Text".
            while (j < rtf.size() && (rtf[j] == '-' || std::isdigit(static_cast<unsigned char>(rtf[j]))))
                ++j;
            if (j < rtf.size() && rtf[j] == ' ')
                ++j;
            if ((word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info") && skipDepth < 0)
                skipDepth = depth;
            if (skipDepth < 0 && (word == "par" || word == "line"))
                out += '\n';
            if (skipDepth < 0 && word == "tab")
                out += '\t';
            // The loop's own increment then lands on j.
            i = j - 1;
            continue;
        }
        // Raw line ends in the source are not text; breaks come from \par and \line.
        if (skipDepth >= 0 || c == '\r' || c == '\n')
            continue;
        out += c;
    }
    return out;
}
