// The serial-number prefixes: one letter per product variation, kept in the application
// profile ("Number of Entries", "File Prefix", "File Desc"), and the rules a serial number
// (a listed prefix and eight digits) must meet.
#pragma once
#include <string>
#include <vector>

struct FilePrefixEntry {
    std::string prefix;
    std::string description;
    bool operator==(const FilePrefixEntry&) const = default;
};

/// Digits a serial number has after its prefix.
inline constexpr int kSerialDigits = 8;
/// More entries than this in the profile are taken as damage and not read.
inline constexpr int kMaxFilePrefixes = 1000;

/// The list as stored: "Number of Entries" entries (0 when absent, negative or above
/// kMaxFilePrefixes), each "FP %d" of "File Prefix" and "File Desc", missing values empty.
/// Keys at or above the count, left by a longer list, are not read.
[[nodiscard]] std::vector<FilePrefixEntry> ReadFilePrefixes();
/// Stores the count and each entry under "FP %d" in list order, in one profile write;
/// false when the profile could not be written (it then keeps what it held).
bool WriteFilePrefixes(const std::vector<FilePrefixEntry>& entries);

/// Index of the first entry whose prefix equals the text exactly (case counts); -1 for
/// none and for an empty text.
[[nodiscard]] int FindFilePrefix(const std::vector<FilePrefixEntry>& entries, const std::string& prefix);
/// Exactly kSerialDigits characters, all of them '0'..'9'.
[[nodiscard]] bool IsSerialDigits(const std::string& number);
/// What the prompt shows as still to type: the count as "7." ... "1.", and string 152
/// "Done" when nothing is left.
[[nodiscard]] std::string RemainingDigitsText(const std::string& number);
