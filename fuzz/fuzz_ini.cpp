// INI profile documents: text written after a parse parses to the same text; an entry
// set reads back after a rewrite; a removed entry is gone, duplicates included.
// Input: the document's text, optionally followed by NUL, section, NUL, key, NUL, value.
#include "platform/ini_document.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view text = input.substr(0, input.find('\0'));
    CIniDocument doc = CIniDocument::Parse(text);
    const std::string once = doc.Serialize();
    if (CIniDocument::Parse(once).Serialize() != once)
        __builtin_trap(); // a rewrite changed the text

    if (text.size() == input.size())
        return 0;
    input.remove_prefix(text.size() + 1);
    std::string_view fields[3];
    for (std::string_view& field : fields) {
        field = input.substr(0, input.find('\0'));
        input.remove_prefix(std::min(input.size(), field.size() + 1));
    }
    const auto [section, key, value] = fields;
    if (doc.Set(section, key, value)) {
        if (doc.Get(section, key) != value || CIniDocument::Parse(doc.Serialize()).Get(section, key) != value)
            __builtin_trap(); // the value set does not read back
    }
    if (doc.Remove(section, key) && (doc.Get(section, key) || CIniDocument::Parse(doc.Serialize()).Get(section, key)))
        __builtin_trap(); // a copy of the entry survived its removal
    return 0;
}
