/*
 * Turns the text of a vector-point file into header values and blocks of entries, or into one
 * error message. Run walks the text line by line, upper-cases each line and sorts it into START,
 * STOP, a tag line, a point line or a line to pass over; TagLine handles the tags. Between lines
 * the parser remembers the open block, and entries are stored only while there is one. The first
 * failure ends the walk, and the half-built file is then not handed out. Numbers are checked in
 * the same way inside and outside blocks.
 */
#include "vectorpoints/vector_point_file.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kEntryLimit = 32767.0; // the value-entry dialog's range

std::string Upper(std::string_view s)
{
    std::string out(s);
    // The cast to unsigned char is required: toupper on a negative char is undefined, and bytes
    // above 127 may be negative.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string_view TrimEnd(std::string_view s)
{
    // The carriage return of a CRLF line counts as a space here, so "START\r" still compares equal
    // to "START".
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string_view TrimStart(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    return s;
}

bool IsNumberStart(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool IsSeparator(char c)
{
    return c == ',' || c == ';' || std::isspace(static_cast<unsigned char>(c));
}

// Splits at runs of separators, so "10.0;  20.0 ;5.0" gives three tokens and no empty ones. The
// tokens are views into s, which must outlive them.
std::vector<std::string_view> Tokens(std::string_view s)
{
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSeparator(s[i]))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && !IsSeparator(s[i]))
            ++i;
        if (i > start)
            tokens.push_back(s.substr(start, i - start));
    }
    return tokens;
}

std::string Shown(std::string_view token)
{
    constexpr std::size_t kShown = 24;
    // Caps what an error message quotes, since a token can be as long as its line.
    return token.size() > kShown ? std::string(token.substr(0, kShown)) + "..." : std::string(token);
}

// Good for one Run: the members hold the state of a single file, and a successful Run moves m_file
// out.
class Parser {
public:
    VpParseResult Run(std::string_view text);

private:
    bool Fail(int line, std::string why);
    bool Numbers(int line, std::string_view rest, std::size_t count, const char* what, double* out);
    bool InRange(int line, char tag, double value);
    bool TagLine(int line, char tag, std::string_view rest);

    VectorPointFile m_file;
    // The open block, null outside START and STOP. It points into m_file.blocks, so it must be set
    // again after each emplace_back, which may move the blocks.
    VpBlock* m_block = nullptr;
    // Set once the open block has taken an "N:" name; later "N:" lines of that block are ignored.
    bool m_named = false;
    VpParseResult m_result;
};

// Records the error and returns false, so a caller can report and leave in one statement.
bool Parser::Fail(int line, std::string why)
{
    m_result.errorLine = line;
    m_result.error = "line " + std::to_string(line) + ": " + why;
    return false;
}

// Reads exactly count numbers into out, which must have room for them. The count is checked first,
// so a line with too few or too many fields is refused before out is touched.
bool Parser::Numbers(int line, std::string_view rest, std::size_t count, const char* what, double* out)
{
    const std::vector<std::string_view> tokens = Tokens(rest);
    if (tokens.size() != count)
        return Fail(line, std::string(what) + " needs " + std::to_string(count) + " numbers, the line has " +
                              std::to_string(tokens.size()) + " fields");
    for (std::size_t i = 0; i < count; ++i) {
        if (!ParseVpNumber(tokens[i], out[i]))
            return Fail(line, "\"" + Shown(tokens[i]) + "\" is not a number");
        if (std::abs(out[i]) > kEntryLimit)
            return Fail(line, "\"" + Shown(tokens[i]) + "\" lies outside -32767 to 32767");
    }
    return true;
}

bool Parser::InRange(int line, char tag, double value)
{
    const VpRange r = VpTagRange(tag);
    if (value >= r.low && value <= r.high)
        return true;
    char text[160];
    std::snprintf(text, sizeof text, "the %c: value %g lies outside %g to %g", tag, value, r.low, r.high);
    return Fail(line, text);
}

// A tag line: the tag's letter and the text after its colon.
bool Parser::TagLine(int line, char tag, std::string_view rest)
{
    VpHeader& h = m_file.header;
    switch (tag) {
    case 'U': {
        const std::string_view unit = TrimStart(rest);
        if (unit.empty() || !std::isalpha(static_cast<unsigned char>(unit.front())))
            return Fail(line, "the U: line names no unit");
        // The first U: line decides, and by its first letter alone: "U:MM" is metric, "U:IN" is
        // not. Later U: lines must still name a unit.
        if (!h.metric)
            h.metric = unit.front() == 'M';
        return true;
    }
    case 'N':
        if (m_block && !m_named) {
            m_block->name = std::string(TrimStart(rest));
            m_named = true;
        }
        return true;
    case 'M':
        if (m_block) {
            VpEntry e;
            e.kind = VpEntryKind::kMessage;
            e.line = line;
            // The text keeps blanks after the colon, unlike a name; it is copied because rest
            // views a line that lives for one pass of Run's loop.
            e.text = std::string(rest);
            m_block->entries.push_back(std::move(e));
        }
        return true;
    case 'I': {
        double xyz[3];
        // Checked before looking for a block, so a malformed I: line refuses the file even where
        // it would not be stored.
        if (!Numbers(line, rest, 3, "an I: line", xyz))
            return false;
        if (m_block) {
            VpEntry e;
            e.kind = VpEntryKind::kIntermediate;
            e.line = line;
            e.xyz = {xyz[0], xyz[1], xyz[2]};
            m_block->entries.push_back(e);
        }
        return true;
    }
    default:
        break;
    }
    // H, L, E, S, O: a value right after the colon; a blank there leaves it missing.
    if (rest.empty() || std::isspace(static_cast<unsigned char>(rest.front())))
        return true;
    const std::vector<std::string_view> tokens = Tokens(rest);
    if (tokens.size() != 1)
        return Fail(line, std::string("the ") + tag + ": line has more than one value");
    double value = 0.0;
    if (!ParseVpNumber(tokens.front(), value))
        return Fail(line, "\"" + Shown(tokens.front()) + "\" is not a number");
    if (!InRange(line, tag, value))
        return false;
    static constexpr std::array<std::pair<char, VpEntryKind>, 5> kKinds{{{'H', VpEntryKind::kUpper},
                                                                       {'L', VpEntryKind::kLower},
                                                                       {'E', VpEntryKind::kProbeDev},
                                                                       {'S', VpEntryKind::kStandOff},
                                                                       {'O', VpEntryKind::kOvertravel}}};
    // Run lets only the nine known tags in and four have returned above, so the last branch can
    // only be 'O'. A new value tag needs a branch here and a row in kKinds.
    std::optional<double>* slot = tag == 'H'   ? &h.upper
                                  : tag == 'L' ? &h.lower
                                  : tag == 'E' ? &h.probeDev
                                  : tag == 'S' ? &h.standOff
                                               : &h.overtravel;
    // The first value of a tag fills the header, even when it stands inside a block; later ones
    // reach the block's entries only.
    if (!*slot)
        *slot = value;
    if (m_block) {
        VpEntry e;
        for (const auto& [letter, kind] : kKinds)
            if (letter == tag)
                e.kind = kind;
        e.line = line;
        e.value = value;
        m_block->entries.push_back(e);
    }
    return true;
}

VpParseResult Parser::Run(std::string_view text)
{
    if (text.size() > kMaxVectorPointFileBytes) {
        // This refusal and the next concern the whole file, so they bypass Fail and errorLine
        // stays 0.
        m_result.error = "the file is larger than 8 MB";
        return m_result;
    }
    if (text.find('\0') != std::string_view::npos) {
        m_result.error = "the file holds binary data, not text";
        return m_result;
    }
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        const std::string_view raw = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // A last line without a newline is still read, and a final newline adds no empty line.
        pos = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNumber;
        const std::string line = Upper(TrimEnd(raw));
        if (line == "START") {
            m_file.blocks.emplace_back();
            m_block = &m_file.blocks.back();
            m_block->startLine = lineNumber;
            // The default name is the block's position, counted from 1 and including named blocks:
            // the third START gives "3" until an "N:" line replaces it.
            m_block->name = std::to_string(m_file.blocks.size());
            m_named = false;
            continue;
        }
        if (line == "STOP") {
            m_block = nullptr;
            continue;
        }
        if (line.size() >= 2 && line[1] == ':' && std::string_view("UNHLESOMI").find(line[0]) != std::string_view::npos) {
            if (!TagLine(lineNumber, line[0], std::string_view(line).substr(2)))
                return m_result;
            continue;
        }
        // Trailing blanks are gone but leading ones are not, so " 10 20 5 0 0 1" starts with a
        // blank and is passed over.
        if (line.empty() || !IsNumberStart(line.front()))
            continue; // a comment or a line of no rule
        double v[6];
        if (!Numbers(lineNumber, line, 6, "a point line", v))
            return m_result;
        const Vec3 ijk{v[3], v[4], v[5]};
        // A zero vector gives no direction. The length is not otherwise checked or normalised.
        if (!(Norm(ijk) > 0.0)) {
            Fail(lineNumber, "the point's IJK is zero");
            return m_result;
        }
        if (m_block) {
            VpEntry e;
            e.kind = VpEntryKind::kPoint;
            e.line = lineNumber;
            e.xyz = {v[0], v[1], v[2]};
            e.ijk = ijk;
            m_block->entries.push_back(e);
        }
    }
    m_result.file = std::move(m_file);
    return m_result;
}

} // namespace

int VpBlock::PointCount() const
{
    int n = 0;
    for (const VpEntry& e : entries)
        n += e.kind == VpEntryKind::kPoint ? 1 : 0;
    return n;
}

// Leaves value untouched on failure, so a caller's default survives.
bool ParseVpNumber(std::string_view token, double& value)
{
    if (token.empty() || !IsNumberStart(token.front()))
        return false;
    // from_chars accepts a leading minus but no plus, so the plus is removed first.
    if (token.front() == '+') {
        token.remove_prefix(1);
        // One sign at most: "+-5" is no number, not -5.
        if (token.empty() || token.front() == '+' || token.front() == '-')
            return false;
    }
    double parsed = 0.0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), parsed);
    // Parsing must reach the end of the token: "1.5E" stops after 1.5 and is refused. "1e400"
    // fails through ec, and "-inf", which passes the first-character test, fails through isfinite.
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

VpRange VpTagRange(char tag)
{
    switch (tag) {
    case 'E':
    case 'S':
    case 'O': return {0.0, kEntryLimit};
    default: return {-kEntryLimit, kEntryLimit};
    }
}

VpParseResult ParseVectorPointFile(std::string_view text)
{
    return Parser().Run(text);
}
