// Soft assertions for programmer errors: the failed condition is written to the debug
// trace with file and line, and the caller's recovery action runs instead of a crash.
#pragma once
#include <string_view>

/// Writes one line to the debug trace (standard error), as the system's trace output.
void DebugTrace(std::string_view text);

/// Reports a failed soft assertion to the debug trace; never throws, never aborts.
void SoftAssertFailed(const char* condition, const char* file, int line);

/// KX_ASSERT(index < GetCount(), return nullptr);
/// The action runs in the caller's own scope, so `continue` and `break` act on the caller's
/// loop or switch. Needs the trailing semicolon; an `if` around it needs braces before an `else`.
#define KX_ASSERT(cond, action)                      \
    if (static_cast<bool>(cond)) {                   \
    } else {                                         \
        SoftAssertFailed(#cond, __FILE__, __LINE__); \
        action;                                      \
    }                                                \
    do {                                             \
    } while (false)
