// Making a library entry from a range of the part program: copies of the range's records
// behind a new entry header, the range widened to the sources of recalled features, the
// copies renumbered and made relative to the chosen reference.
#pragma once
#include "library/library_file.h"

#include <functional>
#include <optional>

class MainObject;

/// Asked with the number m of the earliest referenced feature before the range: true to
/// widen the range to it, false to abandon the extraction.
using ConfirmWidening = std::function<bool(int m)>;

/// The entry of the list elements first to last (0-based, both included) of the program,
/// or nothing when the range is empty or outside the list or the operator declined to
/// widen it. The range widens to start at the first record numbered m or higher, m the
/// lowest number of a source that a recalled record (kinds 1-64 and 4096, code 'R')
/// refers to. Hit lists stay only on kind-4096 records.
[[nodiscard]] std::optional<LibraryRecords> ExtractLibraryEntry(const MainObject& program, int first, int last,
                                                                int reference, const std::string& name,
                                                                double creationTime, const ConfirmWidening& confirm);

/// The seconds since 1970-01-01 UTC, whole, as the entry header stores them.
[[nodiscard]] double CurrentCreationTime();
