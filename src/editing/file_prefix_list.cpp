/*
 * Keeps the prefix list in the profile as a count plus numbered keys, and holds the checks used on
 * a typed serial number. Reading uses the count to decide how many keys to fetch; writing replaces
 * the count, which is what hides the leftover keys of a longer list. The lookup and the digit
 * checks touch no profile data.
 */
#include "editing/file_prefix_list.h"

#include "model/text_format.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"

#include <algorithm>

namespace {

constexpr const char* kCountSection = "Number of Entries";
constexpr const char* kCountKey = "Number of Entries";
constexpr const char* kPrefixSection = "File Prefix";
constexpr const char* kDescSection = "File Desc";
constexpr unsigned kDone = 152;

std::string KeyOf(std::size_t i)
{
    return Format("FP %d", static_cast<int>(i));
}

} // namespace

std::vector<FilePrefixEntry> ReadFilePrefixes()
{
    std::vector<FilePrefixEntry> entries;
    const int count = GetProfileInt(kCountSection, kCountKey, 0);
    // Must come before the cast and the reserve: -3 would turn into a huge unsigned size. A count
    // of 1000 is still read, 1001 gives an empty list.
    if (count <= 0 || count > kMaxFilePrefixes)
        return entries;
    CProfileReadScope scope;
    entries.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
        entries.push_back({GetProfileString(kPrefixSection, KeyOf(i)), GetProfileString(kDescSection, KeyOf(i))});
    return entries;
}

bool WriteFilePrefixes(const std::vector<FilePrefixEntry>& entries)
{
    CProfileWriteBatch batch;
    bool ok = WriteProfileInt(kCountSection, kCountKey, static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The write stands left of && so that it runs even after an earlier failure; ok still
        // remembers that failure.
        ok = WriteProfileString(kPrefixSection, KeyOf(i), entries[i].prefix) && ok;
        ok = WriteProfileString(kDescSection, KeyOf(i), entries[i].description) && ok;
    }
    return batch.Commit() && ok;
}

int FindFilePrefix(const std::vector<FilePrefixEntry>& entries, const std::string& prefix)
{
    if (prefix.empty())
        return -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].prefix == prefix)
            return static_cast<int>(i);
    return -1;
}

bool IsSerialDigits(const std::string& number)
{
    return number.size() == static_cast<std::size_t>(kSerialDigits)
           && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string RemainingDigitsText(const std::string& number)
{
    // Counts characters, not digits: 1234567 leaves 1, while 1234567A leaves 0. The cast to int
    // keeps the subtraction signed, so nine characters give -1, which max turns into 0.
    const int remaining = std::max(0, kSerialDigits - static_cast<int>(number.size()));
    if (remaining == 0)
        return LoadString(kDone);
    return FormatValueTrimmed(remaining, 4);
}
