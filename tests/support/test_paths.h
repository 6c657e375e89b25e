// Folders that tests write into: a private scratch folder per test program, and
// the output folder under the build tree where screenshots are kept for people to open.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

/// A fresh folder under the program's scratch root, created on demand; unique per call.
std::string MakeTempDir(const std::string& hint);

/// Folder for artefacts a person may want to open after the run (screenshots, PDFs):
/// $KALVEX_TEST_OUTPUT, else "test-output" in the working folder. Created on demand.
std::string OutputDir();

/// The test program that writes the arguments it was started with, each followed by a
/// zero byte, to the file named by the environment variable KALVEX_ARGV_RECORD, and then
/// says so with one byte on the pipe KALVEX_ARGV_RECORD_READY_FD names.
std::string ArgvRecorderPath();
/// Programs started from now on record their arguments to the file (the two variables
/// above; the pipe is made once and shared by every start).
void RecordArgvTo(const std::string& recordPath);
/// Stand-in settings libraries: the initialisation of each appends "loaded" to the file
/// named by KALVEX_LIBRARY_RECORD; the one with the entry exports DLLFunc1, which appends
/// "DLLFunc1 a b" with its arguments.
std::string SetupLibraryStubWithEntry();
std::string SetupLibraryStubWithoutEntry();
/// The arguments that file holds once the recorder has said it wrote it (empty when it
/// never does).
std::vector<std::string> WaitForArgvRecord(const std::string& recordPath);

} // namespace testsupport
