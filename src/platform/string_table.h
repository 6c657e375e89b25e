// The string table: every text the system shows by number, from resources/strings.txt,
// compiled into the program. Texts come back as Windows-1252 bytes.
#pragma once
#include <string>

/// The text of a string id; empty when the table has no such id.
[[nodiscard]] std::string LoadString(unsigned id);

/// True when the table holds the id (an entry may hold the empty text).
[[nodiscard]] bool HasString(unsigned id);
