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
/// zero byte, to the file named by the environment variable KALVEX_ARGV_RECORD.
std::string ArgvRecorderPath();
/// Stand-in settings libraries: the initialisation of each appends "loaded" to the file
/// named by KALVEX_LIBRARY_RECORD; the one with the entry exports DLLFunc1, which appends
/// "DLLFunc1 a b" with its arguments.
std::string SetupLibraryStubWithEntry();
std::string SetupLibraryStubWithoutEntry();
/// The arguments that file holds once it appears (empty when it never does).
std::vector<std::string> WaitForArgvRecord(const std::string& recordPath);

} // namespace testsupport
