// Whole-file reads and crash-safe writes: a file is written to a temporary file in the
// same folder, flushed to disk and renamed over the old one, so the last good copy
// survives any failure. Errors are CFileException with the framework's cause codes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The whole file; throws CFileException (fileNotFound, accessDenied, hardIO ...).
[[nodiscard]] std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

/// Text files the operator imports (vector points, polylines, measurements) are read whole;
/// larger ones are refused unread, so that a wrong file choice costs neither memory nor time.
inline constexpr std::size_t kMaxImportFileBytes = 8u << 20;

/// The whole file, or nothing when it holds more than maxBytes (it is then read no
/// further than that); throws CFileException as ReadFileBytes does.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadFileBytesUpTo(const std::string& path,
                                                                       std::size_t maxBytes);
/// What the operator is told of a file refused by ReadFileBytesUpTo, as "The file is
/// larger than 8 MB."
[[nodiscard]] std::string FileTooLargeText(std::size_t maxBytes);
/// The refusal of an import file beyond maxBytes, naming the file, its size when known
/// and the limit: "The file is too large to import:\n\n<path>\n\nIt holds 9000000 bytes;
/// a file to import may hold up to 8 MB."
[[nodiscard]] std::string ImportTooLargeText(const std::string& path, std::size_t maxBytes);

/// A regular file read in pieces, as ReadFileBytes reads it; throws CFileException as it does.
class CFileReader {
public:
    explicit CFileReader(std::string path);
    ~CFileReader();
    CFileReader(const CFileReader&) = delete;
    CFileReader& operator=(const CFileReader&) = delete;

    /// The size when the file was opened.
    [[nodiscard]] std::size_t GetSize() const { return m_size; }
    /// Up to `size` of the next bytes; 0 at the end.
    std::size_t Read(void* buffer, std::size_t size);

private:
    std::string m_path;
    int m_fd = -1;
    std::size_t m_size = 0;
};

/// A new temporary file beside a target, open for writing; Commit puts it in the target's
/// place. Destroyed without a Commit it removes itself. Its name is the target's with the
/// program's temporary-file mark, "<file>.kxtmp-<six letters or digits>", unique and made
/// exclusively (so never through a planted link).
class CTempFileBeside {
public:
    /// Throws CFileException naming the target when the file cannot be made.
    explicit CTempFileBeside(std::string target);
    ~CTempFileBeside();
    CTempFileBeside(const CTempFileBeside&) = delete;
    CTempFileBeside& operator=(const CTempFileBeside&) = delete;

    [[nodiscard]] int GetFd() const { return m_fd; }
    [[nodiscard]] const std::string& GetPath() const { return m_temp; }
    /// Writes every byte; throws CFileException naming the target.
    void Write(std::span<const std::uint8_t> bytes);
    /// Gives the file the target's permissions (a new one 0666 & ~umask), flushes it to
    /// disk, closes it, renames it over the target and flushes the folder. On a failure
    /// before the rename the target is untouched and the temporary file gone. Throws
    /// CFileException naming the target.
    void Commit();
    /// Removes the temporary file now and throws as a write of the target failing with
    /// the error number.
    [[noreturn]] void Fail(int error);

private:
    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
};

/// True for a file name that bears the program's temporary-file mark, as CTempFileBeside
/// and CreateScratchFile name their files: "<name>.kxtmp-<six letters or digits>". The
/// user's own "<file>.backup" or "<file>.sha256" never do.
[[nodiscard]] bool IsTempFileName(std::string_view fileName);

/// A new empty file of this user's only (0600) in the folder, named "<stem>" with the
/// temporary-file mark, for scratch data kept while the program runs: what a crash leaves
/// of it goes at the next start. Returns its path; throws CFileException naming the folder.
[[nodiscard]] std::string CreateScratchFile(const std::string& folder, const std::string& stem);

/// Removes the temporary files a crash left in a folder: regular files of this user whose
/// names bear the temporary-file mark (IsTempFileName), and nothing else. With
/// untouchedSince (seconds since the epoch), only those last written before it: in a
/// folder another program writes too, a file being written now is never taken. Returns
/// how many.
int RemoveStaleTempFiles(const std::string& folder, std::int64_t untouchedSince = 0);

/// Replaces the file's contents atomically and durably: temporary file flushed, renamed
/// over the old one, then the folder flushed. On failure before the rename the old file
/// is untouched and the temporary file removed. Throws CFileException.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
void WriteFileAtomically(const std::string& path, const std::string& text);

/// Reads from the start of the file up to and without its first '\n' (the whole file when
/// it has none); throws CFileException as ReadFileBytes does.
[[nodiscard]] std::string ReadFirstLine(const std::string& path);

/// What AppendFileDurably found at the end of the file before it wrote.
enum class AppendedAfter {
    kNothing,     ///< the file was new or empty
    kWholeLine,   ///< the file ended in '\n'
    kPartialLine, ///< the file's last line had no '\n' (a write cut short, or a hand edit):
                  ///< it was ended with one, kept as it stood, before the new bytes
};

/// Adds the text at the end of the file (created when missing) and flushes it to disk
/// before returning, at a cost that does not grow with the file. A write that fails part
/// way (a full disk, a size limit) is cut off again, so the file keeps exactly what it
/// held; a new file is removed again. Throws CFileException naming the file.
AppendedAfter AppendFileDurably(const std::string& path, std::string_view text);

/// Flushes the folder holding `path` to disk, so a rename in it survives a power cut.
/// Throws CFileException when the folder cannot be opened or flushed.
void SyncFolderOf(const std::string& path);
