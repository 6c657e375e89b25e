// Folders that tests write into: a private scratch folder per test program, and
// the output folder under the build tree where screenshots are kept for people to open.
#pragma once
#include <string>

namespace testsupport {

/// A fresh folder under the program's scratch root, created on demand; unique per call.
std::string MakeTempDir(const std::string& hint);

/// Folder for artefacts a person may want to open after the run (screenshots, PDFs):
/// $KALVEX_TEST_OUTPUT, else "test-output" in the working folder. Created on demand.
std::string OutputDir();

} // namespace testsupport
