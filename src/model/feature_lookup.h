// Look-ups into the open part program that the feature texts make: the feature number of
// a unique id. The main frame registers its program's look-up when it is created.
#pragma once
#include <cstdint>
#include <functional>

using FeatureNumberLookup = std::function<int(std::uint32_t uniqueId)>;

/// Registers the look-up; an empty one leaves every id unknown.
void SetFeatureNumberLookup(FeatureNumberLookup lookup);

/// The feature number of the feature with the unique id; -1 for id 0, an id no feature
/// has, or no registered program.
[[nodiscard]] int FeatureNumberOfId(std::uint32_t uniqueId);
