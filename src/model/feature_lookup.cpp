/*
 * Keeps one look-up for the whole process and answers -1 itself for id 0 or when none is
 * registered.
 */
#include "model/feature_lookup.h"

#include <utility>

namespace {
FeatureNumberLookup g_lookup;
} // namespace

void SetFeatureNumberLookup(FeatureNumberLookup lookup)
{
    g_lookup = std::move(lookup);
}

int FeatureNumberOfId(std::uint32_t uniqueId)
{
    if (uniqueId == 0 || !g_lookup)
        return -1;
    return g_lookup(uniqueId);
}
