// Varnoq's own string table: the texts its windows and messages show, by the numbers
// its documents give them. Kept apart from Kalvex's table, whose numbers overlap.
#pragma once
#include <string>

/// The text of a Varnoq string id; empty when there is none.
[[nodiscard]] std::string VarnoqString(unsigned id);
