/*
 * Writes trace lines to stderr.
 */
#include "platform/soft_assert.h"

#include <cstdio>

void DebugTrace(std::string_view text)
{
    // The precision bounds the read, since a string_view need not end in a zero.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void SoftAssertFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: soft assertion failed: %s\n", file, line, condition);
}
