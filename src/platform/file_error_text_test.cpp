/*
 * Compares the operator texts for failed file and archive operations with their literal wording.
 * The tests go from the plain cause codes to whole exceptions, where the system error number can
 * replace the cause's text or add to it.
 */
#include "platform/file_error_text.h"

#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(FileErrorTextTest, EachCauseHasItsText)
{
    // In the order of the cause codes, so the index is the cause. The spelling is compared as it
    // stands: a change to a text in the string table needs the same change here.
    const char* texts[] = {
        "No error occured.",
        "An unknown error occured...!",
        "The file could not be located.",
        "All or part of the path is invalid.",
        "The permitted number of open files was exceeded.",
        "The file could not be accessed.",
        "There was an attempt to use an invalid file handle.",
        "The current working directiory cannot be removed.",
        "There are no more directory entries.",
        "There was an error trying to set the file pointer",
        "There was a hardware error.",
        "SHARE.EXE was not loaded, or a shared region was locked.",
        "There was an attempt to lock a region that was already locked.",
        "The disk is full.",
        "The end of the file was reached.",
    };
    for (int cause = 0; cause < 15; ++cause) {
        SCOPED_TRACE(cause);
        EXPECT_EQ(FileErrorText(cause), texts[cause]);
    }
    // One past the last cause and one below the first must both fall back on the unknown-error
    // text instead of reading outside the table.
    EXPECT_EQ(FileErrorText(15), "An unknown error occured...!");
    EXPECT_EQ(FileErrorText(-1), "An unknown error occured...!");
}

TEST(FileErrorTextTest, ArchiveErrorsNameTheFile)
{
    EXPECT_EQ(ArchiveErrorText(CArchiveException(CArchiveException::endOfFile, "x"), "/p/a.PDX"),
              "/p/a.PDX\nThe file ends before the inspection it holds is complete.");
    // The %s in this file name must come out as typed, which shows that the path is never used as
    // a format.
    EXPECT_EQ(ArchiveErrorText(CArchiveException(CArchiveException::badClass, "x"), "/p/a%s.PDX"),
              "/p/a%s.PDX\nThe file is damaged or is not an inspection file.");
}

TEST(FileErrorTextTest, FileSizeLimitHasAClearText)
{
    // The cause alone would give the unknown-error text, so this passes only if EFBIG is looked at
    // before the cause.
    EXPECT_EQ(FileErrorText(CFileException(CFileException::genericException, "/p/a.PDX", EFBIG, "x")),
              "The file would exceed the largest file size this system allows.");
    // A full disk has a cause of its own and must keep its text.
    EXPECT_EQ(FileErrorText(CFileException(CFileException::diskFull, "/p/a.PDX", ENOSPC, "x")), "The disk is full.");
}

TEST(FileErrorTextTest, TheReasonTextAddsTheSystemsOwnWords)
{
    struct Case {
        const char* name;
        CFileException error;
        std::string text;
    };
    // The words in brackets come from strerror, so these expectations hold for English system
    // messages.
    const Case cases[] = {
        {"a folder that cannot be written", CFileException(CFileException::accessDenied, "/p/a.PDX", EACCES, "x"),
         "The file could not be accessed. (Permission denied)"},
        {"a path through a file", CFileException(CFileException::badPath, "/p/f/a.PDX", ENOTDIR, "x"),
         "All or part of the path is invalid. (Not a directory)"},
        {"the file-size limit says it already", CFileException(CFileException::genericException, "/p/a.PDX", EFBIG, "x"),
         "The file would exceed the largest file size this system allows."},
        {"no system error", CFileException(CFileException::hardIO, "/p/a.PDX", 0, "x"), "There was a hardware error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileErrorReasonText(c.error), c.text);
    }
}
