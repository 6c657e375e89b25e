// One registry of the resets of the program-wide globals. Each area registers the reset of
// the globals it defines, in the .cpp that defines them, so the reset is linked in exactly
// when the globals are; `ResetProgramGlobals` runs them all (a new session, each test's end).
#pragma once
#include <string>
#include <vector>

/// Registers `reset` for the globals of one area; `level` is the area's level in
/// src/layers.txt. Returns true, to initialise a namespace-scope constant:
/// `const bool kResetRegistered = RegisterGlobalReset(3, "probing", &ResetProbingGlobals);`
bool RegisterGlobalReset(int level, const char* name, void (*reset)());

/// Runs every registered reset, the highest level first, so an area's reset runs before
/// the resets of the areas below it whose globals it may still refer to.
void ResetProgramGlobals();

/// The names of the registered resets in the order `ResetProgramGlobals` runs them.
std::vector<std::string> RegisteredGlobalResets();
