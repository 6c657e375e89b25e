// The example parts that come with the simulated machine (resources/parts/*.part),
// compiled in. A part setting "example:<name>" names one of them.
#pragma once
#include <span>
#include <string_view>

struct SExamplePart {
    std::string_view name; ///< "block_with_bore", "plate_with_boss", "gauge_set"
    std::string_view text; ///< the part file's text
};

/// Every example part, in a fixed order.
[[nodiscard]] std::span<const SExamplePart> ExampleParts();

/// The text of the example part of that name; empty when there is none.
[[nodiscard]] std::string_view FindExamplePart(std::string_view name);
