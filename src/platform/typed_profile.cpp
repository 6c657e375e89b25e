/*
 * Stores booleans and flags as integers and decimal numbers as text, through the plain profile
 * functions. The float versions go through the double ones, so both share one text form. Each
 * writer passes on the result of the call below it, which a caller needs in order to show
 * ProfileWriteErrorText.
 */
#include "platform/typed_profile.h"

#include "platform/number_text.h"
#include "platform/profile.h"

#include <string>

bool WriteProfileBool(std::string_view section, std::string_view entry, bool value)
{
    return WriteProfileInt(section, entry, value ? 1 : 0);
}

bool WriteProfileFlag(std::string_view section, std::string_view entry, int value)
{
    return WriteProfileInt(section, entry, value != 0 ? 1 : 0);
}

bool WriteProfileDouble(std::string_view section, std::string_view entry, double value, int decimals)
{
    // Only the chosen decimals survive: 0.126 written with 2 reads back as 0.13.
    return WriteProfileString(section, entry, FormatFixed(value, decimals));
}

bool WriteProfileFloat(std::string_view section, std::string_view entry, float value, int decimals)
{
    return WriteProfileDouble(section, entry, static_cast<double>(value), decimals);
}

bool GetProfileBool(std::string_view section, std::string_view entry, bool defaultValue)
{
    // -1 can mark an absent entry because the writers here store only 0 or 1.
    const int value = GetProfileInt(section, entry, -1);
    if (value == -1)
        return defaultValue;
    return value != 0;
}

int GetProfileFlag(std::string_view section, std::string_view entry, int defaultValue)
{
    const int value = GetProfileInt(section, entry, -1);
    if (value == -1)
        return defaultValue;
    return value != 0 ? 1 : 0;
}

double GetProfileDouble(std::string_view section, std::string_view entry, double defaultValue)
{
    const std::string text = GetProfileString(section, entry);
    if (text.empty())
        return defaultValue;
    return TextToDouble(text);
}

float GetProfileFloat(std::string_view section, std::string_view entry, float defaultValue)
{
    // Widening to double and narrowing back leaves the default's value unchanged.
    return static_cast<float>(GetProfileDouble(section, entry, static_cast<double>(defaultValue)));
}

// Only builds the message and does not check that a write failed, so it belongs after a writer
// returned false.
std::string ProfileWriteErrorText()
{
    return "The settings could not be written to " + GetProfilePath()
           + ". Check that the folder exists and can be written; the changed setting is not kept.";
}
