// An INI document held in memory: sections of "key=value" entries, names compared
// without regard to case (as the registry compares them), values kept byte for byte.
// Lines it does not understand (comments, blank lines) survive a rewrite unchanged.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CIniDocument {
public:
    /// Parses INI text; never fails: lines that are neither a section header nor an
    /// entry are kept as they stand. CR LF and LF line ends are both accepted; a leading
    /// UTF-8 byte-order mark is skipped.
    [[nodiscard]] static CIniDocument Parse(std::string_view text);

    /// The document as text with LF line ends (CR LF after a line that ends in a CR of
    /// its own, so that Parse gives the same lines back). A value that would not survive the plain
    /// form (surrounding blanks, control characters, enclosing quotes) is written quoted
    /// with C escapes; Parse reads it back to the same bytes.
    [[nodiscard]] std::string Serialize() const;

    /// The value of the first matching entry of the first matching section.
    [[nodiscard]] std::optional<std::string> Get(std::string_view section, std::string_view key) const;

    /// Replaces the value (the entry keeps the spelling it has) or appends the entry,
    /// creating the section at the end when needed. False, and nothing changed, for a
    /// name that cannot be written (empty key; line breaks; '=' in a key, ']' in a section).
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    /// Set for many entries of one section in one pass (linear time, for tables of
    /// thousands of entries): the same result as calling Set for each in turn. False, and
    /// nothing changed, when any name cannot be written.
    bool SetEntries(std::string_view section, std::span<const std::pair<std::string, std::string>> entries);

    /// The entries (key as spelled, value) of the first section of the name, in file
    /// order; none when there is no such section.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;

    /// Removes every entry of the key in every section of the name (duplicates
    /// included); true when there was one.
    bool Remove(std::string_view section, std::string_view key);

    /// Removes the section with all its entries; true when there was one.
    bool RemoveSection(std::string_view section);

    /// True when the names are equal ignoring case (ASCII and Windows-1252 letters).
    [[nodiscard]] static bool NamesEqual(std::string_view a, std::string_view b);

    /// The name trimmed and in upper case: equal for exactly the names NamesEqual calls
    /// equal, so it can key a hash table.
    [[nodiscard]] static std::string FoldName(std::string_view name);

private:
    struct Line {
        std::string raw;        // the text as read; rebuilt when the entry is changed
        std::string key;        // empty for lines that are not entries
        std::string value;
        bool isEntry = false;
    };
    struct Section {
        std::string name;
        bool hasHeader = true;  // false for the lines before the first header
        std::vector<Line> lines;
    };

    Section* FindSection(std::string_view name);
    /// The section of the name, appended (after a blank line) when there is none.
    Section& SectionForWrite(std::string_view name);
    const Section* FindSection(std::string_view name) const;

    std::vector<Section> m_sections{Section{{}, false, {}}};
};
