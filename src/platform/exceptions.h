// The exceptions of the object archive and of file access. Only loaders and savers
// catch them and turn them into an operator message.
#pragma once
#include <exception>
#include <string>

/// Base of the platform's exceptions; what() gives a readable text with the detail.
class CException : public std::exception {
public:
    explicit CException(std::string detail) : m_detail(std::move(detail)) {}
    const char* what() const noexcept override { return m_detail.c_str(); }
    const std::string& Detail() const { return m_detail; }

private:
    std::string m_detail;
};

/// A malformed or unexpected archive. The cause codes are the framework's.
class CArchiveException : public CException {
public:
    enum Cause { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

    CArchiveException(Cause cause, std::string detail) : CException(std::move(detail)), m_cause(cause) {}
    Cause m_cause;
};

/// A file that cannot be opened, read or written. The cause codes are the framework's.
class CFileException : public CException {
public:
    enum Cause {
        none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied, invalidFile,
        removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation, lockViolation, diskFull,
        endOfFile
    };

    CFileException(Cause cause, std::string fileName, int osError, std::string detail)
        : CException(std::move(detail)), m_cause(cause), m_fileName(std::move(fileName)), m_osError(osError) {}

    /// The cause that an errno value stands for.
    static Cause CauseFromErrno(int error);

    Cause m_cause;
    std::string m_fileName;
    int m_osError;
};
