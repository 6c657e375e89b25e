// The one entry a settings library exports for Kalvex. Loading the library does nothing
// visible; Kalvex then calls this entry, which runs the library's dialog on Kalvex's own
// profile. The interface version is part of the name, so a library built for another
// version is told apart before anything is called.
#pragma once

/// Name of the version-1 entry: `extern "C" int KalvexSetupLibraryV1()`.
inline constexpr char kSetupLibraryEntryV1[] = "KalvexSetupLibraryV1";

/// Returns 1 when the operator stored new values, 0 when nothing was stored.
using SetupLibraryEntryV1 = int (*)();
