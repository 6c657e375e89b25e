/*
 * Keeps numbers as profile text: reading falls back to the caller's default unless the text starts
 * like a number, and writing rounds to the given decimals.
 */
#include "probes/probes_profile.h"

#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <cstdlib>
#include <string>

double ProbesProfileDouble(std::string_view section, std::string_view entry, double defaultValue)
{
    const std::string text = GetProfileString(section, entry, "");
    if (text.empty())
        return defaultValue;
    // The leading number, read with a '.' whatever the process's locale.
    const std::string_view rest(text);
    const std::size_t first = rest.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return defaultValue;
    const char c = rest[first];
    // Looks only at the start, after blanks: "-.5" passes, while "abc" or a lone "-" gives the
    // default.
    const bool number = (c >= '0' && c <= '9') || c == '.' ||
                        ((c == '-' || c == '+') && first + 1 < rest.size() &&
                         ((rest[first + 1] >= '0' && rest[first + 1] <= '9') || rest[first + 1] == '.'));
    return number ? TextToDouble(text) : defaultValue;
}

bool WriteProbesProfileDouble(std::string_view section, std::string_view entry, double value, int decimals)
{
    // The precision is passed as an argument: 0.25 with 3 decimals becomes "0.250".
    return WriteProfileString(section, entry, Format("%.*lf", decimals, value));
}
