#include "probes/probes_profile.h"

#include "platform/profile.h"
#include "platform/text.h"

#include <cstdlib>
#include <string>

double ProbesProfileDouble(std::string_view section, std::string_view entry, double defaultValue)
{
    const std::string text = GetProfileString(section, entry, "");
    if (text.empty())
        return defaultValue;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? defaultValue : value;
}

bool WriteProbesProfileDouble(std::string_view section, std::string_view entry, double value, int decimals)
{
    return WriteProfileString(section, entry, Format("%.*lf", decimals, value));
}
