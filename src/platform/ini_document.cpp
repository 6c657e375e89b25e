/*
 * Splits INI text into sections of lines, answers look-ups on them and writes them back. Parse
 * stores the raw text of a line and, for an entry, the trimmed key and decoded value beside it.
 * Serialize writes raw and never looks at value, so code that changes a value must rebuild raw
 * too, as SetEntries does. NamesEqual and FoldName share Trim and FoldCase, which keeps look-ups
 * by scan and by hash in step. The section list starts with one headerless section for the lines
 * before the first header; Parse and SectionForWrite call back() on the list and rely on it being
 * there.
 */
#include "platform/ini_document.h"

#include <algorithm>
#include <unordered_map>

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

static std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Windows-1252 upper case: ASCII, the Latin-1 letters and the four pairs at 0x8A..0x9F.
static unsigned char FoldCase(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    // Lower and upper case lie 32 apart here, as 0xE9 and 0xC9. 0xF7 is the division sign, and
    // folding it would make it equal to the multiplication sign 0xD7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    // These pairs are not 32 apart: 0x9A to 0x8A is 16, and 0xFF minus 32 would hit 0xDF, a
    // different letter.
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

bool CIniDocument::NamesEqual(std::string_view a, std::string_view b)
{
    a = Trim(a);
    b = Trim(b);
    // Folding maps one byte to one byte, so names of different trimmed length can't be equal.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string CIniDocument::FoldName(std::string_view name)
{
    name = Trim(name);
    std::string out(name.size(), '\0');
    std::transform(name.begin(), name.end(), out.begin(),
                   [](char c) { return static_cast<char>(FoldCase(static_cast<unsigned char>(c))); });
    return out;
}

// Tells whether Parse would give back something other than the value if it were written plain:
// Parse trims outer blanks, DecodeValue strips enclosing quotes, and a line feed would split the
// line.
static bool NeedsQuotes(std::string_view value)
{
    if (value.empty())
        return false;
    if (IsBlank(value.front()) || IsBlank(value.back()))
        return true;
    // A lone quote mark can stay plain, because DecodeValue leaves texts shorter than two
    // characters as they are.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return true;
    // The cast matters where char is signed: a byte such as 0xB0 would be negative there and pass
    // for a control character.
    return std::any_of(value.begin(), value.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Backslashes are doubled in the quoted form only; a plain c:\data is written as it is, and
// DecodeValue touches no escapes outside quotes.
static std::string EncodeValue(std::string_view value)
{
    if (!NeedsQuotes(value))
        return std::string(value);
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                // Two digits are written even for small codes, as DecodeValue reads exactly two:
                // 0x1F gives \x1F and 0x01 gives \x01.
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A quoted value loses its quotes; the escapes EncodeValue writes are undone, any other
// backslash stays as it is, so a hand-written "c:\data" keeps its backslash.
static std::string DecodeValue(std::string_view text)
{
    // A text with a quote mark at one end only is taken literally, mark included.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return std::string(text);
    text = text.substr(1, text.size() - 2);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept, so "c:\data\" in quotes
        // reads as c:\data\.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[i + 1];
        switch (next) {
        case '\\': out += '\\'; ++i; break;
        case '"': out += '"'; ++i; break;
        case 'n': out += '\n'; ++i; break;
        case 'r': out += '\r'; ++i; break;
        case 't': out += '\t'; ++i; break;
        case 'x':
            // All four characters must be there before the two digits are read. For \x41 the
            // result is 4 * 16 + 1 = 65; i moves by 3 here and by 1 in the loop. Otherwise the
            // backslash alone is kept and the x follows as an ordinary character.
            if (i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 && HexDigit(text[i + 3]) >= 0) {
                out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
                i += 3;
            } else {
                out += '\\';
            }
            break;
        default: out += '\\'; break;
        }
    }
    return out;
}

CIniDocument CIniDocument::Parse(std::string_view text)
{
    CIniDocument doc;
    // An editor's UTF-8 mark would hide the first section's name; a file joined from two
    // marked ones carries it twice, and a mark left behind would be eaten by the next read.
    while (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    while (!text.empty()) {
        // The last line may lack a line end: substr with npos takes the rest, and the text is then
        // emptied to end the loop. A final LF adds no extra empty line.
        const size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);

        const std::string_view line = Trim(raw);
        if (line.size() >= 2 && line.front() == '[') {
            // Without a closing bracket the line falls through and can still be an entry: "[=[!"
            // has the key "[" and the value "[!".
            const size_t close = line.find(']');
            if (close != std::string_view::npos) {
                doc.m_sections.push_back(Section{std::string(Trim(line.substr(1, close - 1))), true, {}});
                continue;
            }
        }
        Line entry;
        // The untrimmed text is kept, so indentation survives a rewrite as long as the entry isn't
        // changed.
        entry.raw = std::string(raw);
        const size_t eq = line.find('=');
        // The first '=' splits the line, so a value may hold more of them. As the line is trimmed,
        // eq > 0 also means that the key is not blank.
        if (!line.empty() && line.front() != ';' && eq != std::string_view::npos && eq > 0) {
            entry.isEntry = true;
            entry.key = std::string(Trim(line.substr(0, eq)));
            entry.value = DecodeValue(Trim(line.substr(eq + 1)));
        }
        doc.m_sections.back().lines.push_back(std::move(entry));
    }
    return doc;
}

// Headers are rebuilt from the stored name. The last line gets a line end too, even when the
// parsed text had none.
std::string CIniDocument::Serialize() const
{
    std::string out;
    for (const Section& section : m_sections) {
        if (section.hasHeader)
            out += "[" + section.name + "]\n";
        for (const Line& line : section.lines) {
            out += line.raw;
            // Parse takes one CR before the LF as the line end; a CR that belongs to the
            // line itself keeps one written after it, so a rewrite does not eat it.
            out += !line.raw.empty() && line.raw.back() == '\r' ? "\r\n" : "\n";
        }
    }
    return out;
}

// The first match in file order wins, and the headerless section is never returned. The pointer
// holds only until a section is added or removed.
CIniDocument::Section* CIniDocument::FindSection(std::string_view name)
{
    for (Section& section : m_sections) {
        if (section.hasHeader && NamesEqual(section.name, name))
            return &section;
    }
    return nullptr;
}

const CIniDocument::Section* CIniDocument::FindSection(std::string_view name) const
{
    // The cast is for sharing the search, which changes nothing; the result becomes const again on
    // return.
    return const_cast<CIniDocument*>(this)->FindSection(name);
}

// Only the first section of the name is searched: a key that stands just in a second one of the
// same name is not found.
std::optional<std::string> CIniDocument::Get(std::string_view section, std::string_view key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return std::nullopt;
    for (const Line& line : s->lines) {
        if (line.isEntry && NamesEqual(line.key, key))
            return line.value;
    }
    return std::nullopt;
}

static bool ValidSectionName(std::string_view name)
{
    return !Trim(name).empty() && name.find_first_of("]\r\n") == std::string_view::npos;
}

// A name is refused when Parse would read it differently: with key "[k" and value "a]" the line
// would come back as a header, and a leading ';' makes a comment.
static bool ValidKeyName(std::string_view name)
{
    name = Trim(name);
    return !name.empty() && name.front() != '[' && name.front() != ';' &&
           name.find_first_of("=\r\n") == std::string_view::npos;
}

CIniDocument::Section& CIniDocument::SectionForWrite(std::string_view section)
{
    if (Section* s = FindSection(section))
        return *s;
    // A blank line between sections, as people lay the file out by hand.
    Section& last = m_sections.back();
    // The headerless section of a new document is empty and gets no blank line, so the file starts
    // with its header. A blank line already at the end is not doubled.
    if (!last.lines.empty() || last.hasHeader) {
        if (last.lines.empty() || !Trim(last.lines.back().raw).empty())
            last.lines.push_back(Line{});
    }
    // push_back may move the sections, so the reference named last must not be used after this.
    m_sections.push_back(Section{std::string(Trim(section)), true, {}});
    return m_sections.back();
}

bool CIniDocument::Set(std::string_view section, std::string_view key, std::string_view value)
{
    const std::pair<std::string, std::string> entry{std::string(key), std::string(value)};
    return SetEntries(section, {&entry, 1});
}

bool CIniDocument::SetEntries(std::string_view section, std::span<const std::pair<std::string, std::string>> entries)
{
    if (!ValidSectionName(section))
        return false;
    // All names are checked before SectionForWrite, which may already add a section; this is what
    // leaves the document unchanged on a refusal.
    for (const auto& [key, value] : entries)
        if (!ValidKeyName(key))
            return false;
    if (entries.empty())
        return true;
    Section& s = SectionForWrite(section);
    // Where each key is now: the first entry of it, as Set finds it; index past the
    // section's lines for the new ones.
    std::unordered_map<std::string, size_t> where;
    where.reserve(s.lines.size() + entries.size());
    // emplace keeps the index already stored, so of duplicate keys the first one is updated.
    for (size_t i = 0; i < s.lines.size(); ++i)
        if (s.lines[i].isEntry)
            where.emplace(FoldName(s.lines[i].key), i);
    std::vector<Line> added;
    added.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        // With 5 lines in the section and 2 keys already added, a new key gets index 7, which is
        // added[2]. This works because s.lines keeps its size until the loop is over. A key given
        // twice finds its own earlier entry, and the later value wins.
        const auto [it, isNew] = where.emplace(FoldName(key), s.lines.size() + added.size());
        if (isNew) {
            Line line;
            line.isEntry = true;
            line.key = std::string(Trim(key));
            added.push_back(std::move(line));
        }
        Line& line = it->second < s.lines.size() ? s.lines[it->second] : added[it->second - s.lines.size()];
        line.value = value;
        // The key keeps its old spelling, but blanks around it and the '=' go: "  Beeper On = 1"
        // set to 2 becomes "Beeper On=2".
        line.raw = line.key + "=" + EncodeValue(value);
    }
    // New entries go before the blank lines that end the section.
    auto at = s.lines.end();
    while (at != s.lines.begin() && !std::prev(at)->isEntry && Trim(std::prev(at)->raw).empty())
        --at;
    s.lines.insert(at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    return true;
}

std::vector<std::pair<std::string, std::string>> CIniDocument::Entries(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> out;
    if (const Section* s = FindSection(section)) {
        for (const Line& line : s->lines)
            if (line.isEntry)
                out.emplace_back(line.key, line.value);
    }
    return out;
}

bool CIniDocument::Remove(std::string_view section, std::string_view key)
{
    // Every copy goes, in every section of the name: a duplicate left behind would be
    // found again by the next reader.
    bool removed = false;
    for (Section& s : m_sections) {
        if (!s.hasHeader || !NamesEqual(s.name, section))
            continue;
        const auto end = std::remove_if(s.lines.begin(), s.lines.end(),
                                        [&](const Line& line) { return line.isEntry && NamesEqual(line.key, key); });
        // The comparison must come before erase, which makes the iterator end invalid.
        removed = removed || end != s.lines.end();
        s.lines.erase(end, s.lines.end());
    }
    return removed;
}

bool CIniDocument::RemoveSection(std::string_view section)
{
    const auto it = std::find_if(m_sections.begin(), m_sections.end(), [&](const Section& s) {
        // The hasHeader test keeps the headerless section in place, so the list never becomes
        // empty.
        return s.hasHeader && NamesEqual(s.name, section);
    });
    if (it == m_sections.end())
        return false;
    m_sections.erase(it);
    return true;
}
