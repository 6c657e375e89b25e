// Files the build puts in the build folder that tests open.
#pragma once
#include <string>

namespace testsupport {

/// The built settings library (build/src/libbrevolt.so).
std::string BrevoltLibraryPath();
/// The statistics program's help folder that the build copies beside it (build/src/help).
std::string VarnoqHelpDir();

} // namespace testsupport
