// Statistics collection for the statistics program: whether runs append their values to
// the program's database (an option a new installation leaves off), the text that tells
// the operator so, and the Varnoq tags a program's database holds when the program is
// saved under another name.
#pragma once
#include <string>

class CObList;

/// Runs append their VQ-tagged values to the program's statistics database.
[[nodiscard]] bool IsStatisticsCollectionOn();
/// Switches collection on or off and keeps the choice in the profile; false when the
/// profile could not be written (the option is changed for this session all the same).
bool SetStatisticsCollection(bool on);

/// What the operator is told: collection is off, so VQ tags receive no values, and
/// where it is switched on.
[[nodiscard]] std::string StatisticsCollectionOffText();

/// Headers of the database at path that track a feature of the list; 0 when the file is
/// missing or cannot be read.
[[nodiscard]] int CountProgramTags(const std::string& databasePath, const CObList* features);

struct TagCopyResult {
    int copied = 0;
    std::string error; ///< names the file and the cause; empty on success
};

/// Gives the database at `to` the headers of the one at `from` (names, codes, feature ids,
/// limits; no measurements: the history stays with the program it was measured for).
/// Headers whose name `to` already holds are left alone. Nothing is written when there is
/// nothing to copy.
[[nodiscard]] TagCopyResult CopyStatisticsTags(const std::string& from, const std::string& to);
