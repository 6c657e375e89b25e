// ASCII export and import of measurements: comma-separated lines (", " between fields,
// CR LF line ends), one measurement or one subgroup per line, and the reading of such
// lines back, one measurement per line or any number of bare values per line.
#pragma once
#include "platform/ole_date_time.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CVarnoqDb;

/// The fields an export writes ("Varnoq" keys "Exp FID", "Exp date", "Exp oper",
/// "Exp sn", "Exp fix", "SPC Codes", "Subgroups").
struct ExportFields {
    bool featureId = true;
    bool date = true;
    bool op = true;
    bool serial = true;
    bool fixtures = true;
    bool codes = true;
    bool subgroups = false; ///< values only, one line per subgroup of the header's size
};

/// The fields as the profile holds them; absent keys take the defaults above.
[[nodiscard]] ExportFields ReadExportFields();

/// The export text of the headers of `db` (only the header named `onlyName` unless it is
/// empty): values with `decimals` places; after each header an empty line. `onHeader`, when
/// given, hears the name of each header as it is written.
[[nodiscard]] std::string ExportText(const CVarnoqDb& db, const std::string& onlyName, const ExportFields& fields,
                                     int decimals, const std::function<void(const std::string&)>& onHeader = {});

struct ImportedValue {
    double value = 0.0;
    COleDateTime stamp; ///< 30 December 1899 00:00 unless the line gives a date and time
    std::string serial, op, fixture1, fixture2, fixture3;
};

struct ImportResult {
    std::vector<ImportedValue> values;
    bool endedByText = false; ///< a line of text after the data ended the import
    std::string error;        ///< names the line; no values then
};

/// Reads import lines; every number is read whole in the C locale's notation ("1.5e-05"),
/// and a line that does not read names itself in the error (no values then). Blank lines
/// are skipped. Plain: lines of text before the first measurement are titles; text after
/// the last one ends the import (endedByText), text between measurements is an error. Each
/// line is value, date, time, serial number, operator and three fixtures, or the same
/// behind a feature ID (an export's lines): lines of another feature than `featureName`
/// (when given) are skipped. Subgroup mode: every number on every line, separated by
/// commas or blanks; a line with text among its numbers or an empty field is an error.
[[nodiscard]] ImportResult ParseImportText(std::string_view text, bool subgroupMode,
                                           const std::string& featureName = {});
