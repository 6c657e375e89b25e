/*
 * Turns the text of a polyline file into complete polylines and a list of line errors, without
 * touching files or program state. ParsePolylines walks the lines once and tracks whether it is
 * inside a block and whether that block is already spoilt; lines inside a sound block go to
 * ParsePointLine. That function splits a line into tokens first and converts them afterwards, so a
 * point is handed out only when the whole line is good.
 */
#include "shell/import/polyline_parser.h"

#include "platform/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The characters that may part two numbers besides blanks.
bool IsSeparator(char c)
{
    return c == ',' || c == ';' || c == '/';
}

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// plain char can give for bytes above 127.
std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A whole token as a finite double; "1.5x" or "1..5" are refused, never cut short.
bool ReadNumber(const std::string& token, double& value)
{
    if (token.empty())
        return false;
    const char first = token.front();
    // Words such as "nan" or "inf" stop here, before the number parser sees them.
    if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '+' || first == '-' || first == '.'))
        return false;
    // A '.' decimal point whatever the process's locale.
    return ParseWholeNumber(token, value);
}

} // namespace

bool ParsePointLine(std::string_view line, Vec3& point, std::string& error)
{
    line = TrimRight(line);
    if (line.empty()) {
        error = "empty point line";
        return false;
    }
    if (IsBlank(line.front())) {
        error = "the point line begins with a blank";
        return false;
    }
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t end = i;
        while (end < line.size() && !IsBlank(line[end]) && !IsSeparator(line[end]))
            ++end;
        // The token is empty when a separator stands where a number should: in "1,,3" the loop
        // below takes the first comma and leaves the second one here. A line that begins with a
        // separator ends here too.
        if (end == i) {
            error = "two separators without a number between them";
            return false;
        }
        tokens.emplace_back(line.substr(i, end - i));
        // One separator and any blanks around it part two numbers; one may end the line.
        bool separated = false;
        while (end < line.size() && (IsBlank(line[end]) || (IsSeparator(line[end]) && !separated))) {
            separated = separated || IsSeparator(line[end]);
            ++end;
        }
        i = end;
    }
    // A point with its direction has six numbers; the point is the first three.
    if (tokens.size() < 3) {
        error = "expected 3 numbers, found " + std::to_string(tokens.size());
        return false;
    }
    double v[3] = {};
    // Numbers after the third are converted as well, though not kept, so a malformed direction
    // refuses the line.
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        double value = 0.0;
        if (!ReadNumber(tokens[k], value)) {
            error = "\"" + tokens[k] + "\" is not a number";
            return false;
        }
        if (k < 3)
            v[k] = value;
    }
    point = {v[0], v[1], v[2]};
    return true;
}

PolylineFile ParsePolylines(std::string_view text, std::string_view keyword)
{
    const std::string start = Upper(keyword);
    const std::string finish = start + "_END";
    PolylineFile file;
    bool inside = false;
    bool broken = false;
    ParsedPolyline current;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        // The last line may lack its newline; pos then passes the end of the text and the loop
        // stops.
        if (eol == std::string_view::npos)
            eol = text.size();
        const std::string_view raw = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        // Only the right end is trimmed, which takes off the '\r' of CRLF files. A keyword after a
        // leading blank is therefore not recognised.
        const std::string line = Upper(TrimRight(raw));
        if (line == start) {
            ++file.counted;
            // A block already marked broken has its error; the test keeps it to one error for each
            // polyline left out.
            if (inside && !broken)
                file.errors.push_back({current.line, "polyline without its end line (a new one begins at line " +
                                                         std::to_string(lineNo) + ")"});
            inside = true;
            broken = false;
            // Drops the points of an unfinished block and gives current a fresh state after it was
            // moved from.
            current = ParsedPolyline{lineNo, {}};
            continue;
        }
        if (!inside)
            continue;
        if (line == finish) {
            if (!broken)
                file.polylines.push_back(std::move(current));
            inside = false;
            continue;
        }
        if (broken)
            continue;
        Vec3 point;
        std::string error;
        // Takes the raw line, not the upper-case copy, so that an error quotes the token as the
        // file spells it.
        if (!ParsePointLine(raw, point, error)) {
            file.errors.push_back({lineNo, error});
            broken = true;
            continue;
        }
        current.points.push_back(point);
    }
    if (inside && !broken)
        file.errors.push_back({current.line, "polyline without its end line"});
    return file;
}
