/*
 * Stores and reads typed settings on top of a profile layer that knows only integers and text.
 * Booleans and flags are kept as 0 or 1, floating-point values as text with a fixed number of
 * decimals. Each getter returns the caller's default when the entry is missing, so a setter and
 * its getter must use the same representation.
 */
#include "shell/inspection_app.h"

#include "platform/number_text.h"
#include "platform/profile.h"

#include <string>

CInspectionApp theApp;

// Writes that the profile cannot carry out are ignored here: a lost setting only means
// its default next time, and the profile layer has already logged the cause.
void CInspectionApp::WriteProfileBool(std::string_view section, std::string_view entry, bool value)
{
    (void)::WriteProfileInt(section, entry, value ? 1 : 0);
}

// Any nonzero value is stored as 1, so a flag does not keep its original number.
void CInspectionApp::WriteProfileFlag(std::string_view section, std::string_view entry, int value)
{
    (void)::WriteProfileInt(section, entry, value != 0 ? 1 : 0);
}

void CInspectionApp::WriteProfileDouble(std::string_view section, std::string_view entry, double value, int decimals)
{
    (void)::WriteProfileString(section, entry, FormatFixed(value, decimals));
}

void CInspectionApp::WriteProfileFloat(std::string_view section, std::string_view entry, float value, int decimals)
{
    // Widening to double loses nothing; the precision kept is set by decimals alone.
    WriteProfileDouble(section, entry, static_cast<double>(value), decimals);
}

bool CInspectionApp::GetProfileBool(std::string_view section, std::string_view entry, bool defaultValue)
{
    // -1 serves as the mark for a missing entry, so a stored -1 also yields the default. Any other
    // nonzero value reads as true.
    const int value = ::GetProfileInt(section, entry, -1);
    if (value == -1)
        return defaultValue;
    return value != 0;
}

int CInspectionApp::GetProfileFlag(std::string_view section, std::string_view entry, int defaultValue)
{
    const int value = ::GetProfileInt(section, entry, -1);
    if (value == -1)
        return defaultValue;
    return value != 0 ? 1 : 0;
}

double CInspectionApp::GetProfileDouble(std::string_view section, std::string_view entry, double defaultValue)
{
    const std::string text = ::GetProfileString(section, entry);
    // Testing the text rather than the number keeps a stored "0" apart from a missing entry.
    if (text.empty())
        return defaultValue;
    return TextToDouble(text);
}

float CInspectionApp::GetProfileFloat(std::string_view section, std::string_view entry, float defaultValue)
{
    const std::string text = ::GetProfileString(section, entry);
    if (text.empty())
        return defaultValue;
    return static_cast<float>(TextToDouble(text));
}
