// The end-of-run append to the statistics database: which characteristics of a feature a
// run records, their values, and the update of the whole file, which never rewrites a
// file that did not load and never leaves a half-written one.
#pragma once
#include "platform/ole_date_time.h"
#include "statsout/varnoq_db.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class CObList;
class CTime;
class ReportHeaderTexts;
class ent_tp;

/// What every measurement of one run carries besides its value.
struct RunStamp {
    COleDateTime time; ///< the run's start, the same for all its measurements
    std::string op;
    std::string serial;
    std::string fixture1, fixture2, fixture3;
};

/// The run's start time (zero before the first run: now) and the report header's operator,
/// serial number and fixtures.
[[nodiscard]] RunStamp CurrentRunStamp(const CTime& runStart, const ReportHeaderTexts& header);

/// The characteristic codes the feature's kind, plane, size form and format give, in the
/// order '6', '9', '8', 'R', 'P', 'J', 'K', 'L', 'A', 'B', 'C', '2', '4', 'I', 'G', 'T'.
/// Empty for kinds that record nothing.
[[nodiscard]] std::string StatisticsCodes(const ent_tp& feature);

/// The value a header of the code records: lengths with report offsets in display units,
/// angles in degrees, the included angle without offsets, 'T' the step's result value.
[[nodiscard]] double StatisticsValue(const ent_tp& feature, char code);

/// Appends one measurement of the run to the first header of each of the feature's codes
/// that captures it (not-captured mark clear); the run index follows the header's largest.
/// A value that is not a finite number is never appended: with `leftOut`, the feature,
/// characteristic and header are named there instead. Returns the number appended.
int AddFeatureMeasurements(CVarnoqDb& database, const ent_tp& feature, const RunStamp& stamp,
                           std::vector<std::string>* leftOut = nullptr);

struct StatisticsUpdateResult {
    int appended = 0;  ///< measurements added
    int keptAside = 0; ///< measurements of this and earlier runs waiting in the side file
    int fromAside = 0; ///< measurements of earlier runs taken from the side file into the database
    bool stored = false;
    std::string error; ///< empty on success; names the file and says what was kept
    std::vector<std::string> leftOut; ///< values that were not numbers, not appended
    std::vector<std::string> notes;   ///< headers of the file holding values that are not numbers
};

/// The message for what a stored update left out or found, or empty when all is well.
[[nodiscard]] std::string StatisticsUpdateMessage(const std::string& path, const StatisticsUpdateResult& result);

/// How long the end of a run waits for a statistics database that another program holds.
inline constexpr std::chrono::seconds kStatisticsDatabaseWait = kFolderLockWaitLimit;

/// The side file beside the database at path: runs whose values could not be stored
/// because another program held the database, as a database of copies of the headers
/// holding only those values.
[[nodiscard]] std::string HeldRunsPath(const std::string& databasePath);

/// Loads the database at path, appends the values of every feature of the list that is
/// not marked deleted, and stores it through a temporary file. A file that cannot be read
/// or is damaged is left exactly as it was and nothing is stored; a failed store leaves
/// the old file whole. The folder lock is waited for as `wait` says; when another
/// program holds it past that, the run's values go to the side file (HeldRunsPath) and
/// the error says so. Values a side file holds go into the database at the next update
/// that stores it, and the side file then goes.
[[nodiscard]] StatisticsUpdateResult UpdateStatisticsDatabase(
    const std::string& path, const CObList* features, const RunStamp& stamp,
    const FolderLockWait& wait = BoundedFolderLockWait(kStatisticsDatabaseWait));
