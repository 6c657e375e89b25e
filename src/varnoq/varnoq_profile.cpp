/*
 * Points the profile calls at Varnoq's own settings and reads decimals and folders from them. A
 * folder comes from "File Locations" or a default, is turned into a local path and ends in '/', so
 * callers can append a file name directly. UseVarnoqProfile has to run before the readers.
 */
#include "varnoq/varnoq_profile.h"

#include "platform/local_path.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "varnoq/varnoq_strings.h"

#include <cstdlib>
#include <filesystem>

void UseVarnoqProfile()
{
    SetProfileProgram("Varnoq");
}

double ReadProfileDouble(std::string_view section, std::string_view entry, double defaultValue)
{
    const std::string text = GetProfileString(section, entry);
    if (text.empty())
        return defaultValue;
    return TextToDouble(text);
}

static std::string WithSlash(std::string path)
{
    // An empty path stays empty; a slash would make it the root folder.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string DefaultSystemFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored like an unset one.
    const std::string base = xdg && *xdg == '/' ? std::string(xdg) : HomeFolder() + "/.local/share";
    return base + "/Varnoq/";
}

std::string SystemFolder()
{
    const std::string stored = GetProfileString("File Locations", "Default System Dir");
    return WithSlash(stored.empty() ? DefaultSystemFolder() : ToLocalPath(stored));
}

std::string DatabaseFolder()
{
    return WithSlash(ToLocalPath(GetProfileString("File Locations", "Default SPC Dir", VarnoqString(195))));
}

std::string AsciiFolder()
{
    return WithSlash(ToLocalPath(GetProfileString("File Locations", "Default ASCII Dir", VarnoqString(196))));
}
