/*
 * Keeps the reset functions in a list sorted by falling level as they are registered, so that
 * running or naming them is a plain walk from front to back.
 */
#include "platform/global_resets.h"

#include <algorithm>
#include <vector>

namespace {

struct Entry {
    int level;
    const char* name;
    void (*reset)();
};

// Built on first use: registrations run during static initialisation, in any order.
std::vector<Entry>& Registry()
{
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

bool RegisterGlobalReset(int level, const char* name, void (*reset)())
{
    std::vector<Entry>& entries = Registry();
    if (!reset || std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.reset == reset; }))
        return true;
    // Goes in before the first lower level, so equal levels keep their order of registration: a
    // new 2 joining 5, 2, 0 gives 5, 2, 2, 0.
    const auto at = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.level < level; });
    entries.insert(at, Entry{level, name, reset});
    return true;
}

void ResetProgramGlobals()
{
    for (const Entry& e : Registry())
        e.reset();
}

std::vector<std::string> RegisteredGlobalResets()
{
    std::vector<std::string> names;
    for (const Entry& e : Registry())
        names.emplace_back(e.name);
    return names;
}
