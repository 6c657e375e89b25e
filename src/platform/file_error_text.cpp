/*
 * Turns file and archive errors into texts for the operator, most of them from the string table.
 * The overload for an exception settles the size limit first and then falls back on the one for a
 * cause; the reason text builds on that result.
 */
#include "platform/file_error_text.h"

#include "platform/exceptions.h"
#include "platform/string_table.h"
#include "platform/text.h"

#include <cerrno>
#include <cstring>

std::string FileErrorText(int cause)
{
    // Causes 1 to 14 map onto 59181 and 59168 to 59180; 0 has a text of its own.
    static constexpr unsigned kIds[] = {59182, 59181, 59168, 59169, 59170, 59171, 59172, 59173,
                                        59174, 59175, 59176, 59177, 59178, 59179, 59180};
    // Cause 2 gives 59168, while -1 and 15 fall outside the table and give 59181.
    const bool known = cause >= 0 && cause < static_cast<int>(std::size(kIds));
    return LoadString(known ? kIds[cause] : 59181);
}

std::string FileErrorText(const CFileException& error)
{
    if (error.m_osError == EFBIG)
        return "The file would exceed the largest file size this system allows.";
    return FileErrorText(error.m_cause);
}

std::string FileErrorReasonText(const CFileException& error)
{
    std::string text = FileErrorText(error);
    if (error.m_osError != 0 && error.m_osError != EFBIG)
        text += Format(" (%s)", std::strerror(error.m_osError));
    return text;
}

std::string ArchiveErrorText(const CArchiveException& error, const std::string& path)
{
    const unsigned id = error.m_cause == CArchiveException::endOfFile ? 61701 : 61700;
    // The path is an argument and not part of the format, so a percent sign in a file name stays
    // as it is.
    return Format(LoadString(id).c_str(), path.c_str());
}
