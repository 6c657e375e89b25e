// The operator's texts for failed file and archive operations.
#pragma once
#include <string>

class CArchiveException;
class CFileException;

/// The string-table text of a file error cause (0 to 14); 59181 for any other cause.
[[nodiscard]] std::string FileErrorText(int cause);
/// The text for a failed file operation: the cause's text, or a clear one for errors the
/// causes do not name (a file-size limit) instead of the unknown-error text.
[[nodiscard]] std::string FileErrorText(const CFileException& error);
/// FileErrorText followed by the system's own words, "The file could not be accessed.
/// (Permission denied)", so that the operator learns why; the file-size limit's text and
/// an error without a system error number stand alone.
[[nodiscard]] std::string FileErrorReasonText(const CFileException& error);
/// The text for a file that is damaged or not an inspection file, naming the file.
[[nodiscard]] std::string ArchiveErrorText(const CArchiveException& error, const std::string& path);
