// The SPC output file: comma-separated text for outside statistics tools, in one of three
// layouts chosen by the marker on its first line: "M01:" a line per characteristic,
// "M02:" a line per run, "M03:" Gage R&R study records under a study header. Building the
// text is pure; the append rewrites the file through a temporary file in its folder.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CObList;
class ent_tp;

enum class SpcLayout { kM01, kM02, kM03 };

/// "SYSTEM SETTINGS" settings of the file; an existing M02 file's header overrides them.
struct SpcOptions {
    int format = 1;           ///< "SPC Output Format" of a new file: 0 M01, 1 M02, else M03
    bool programName = true;  ///< "SPC Opt001", token "opt1:"
    bool date = true;         ///< "SPC Opt003", token "opt2:"
    bool serial = true;       ///< "SPC Opt002", token "opt3:"
    bool fixtures = false;    ///< "SPC Opt004", token "opt4:"
    bool valuesOnly = false;  ///< "SPC Opt005", token "opt5:"
};
[[nodiscard]] SpcOptions SpcOptionsFromProfile();

/// The layout a new file gets from the options.
[[nodiscard]] SpcLayout NewFileLayout(const SpcOptions& options);

/// The texts one call writes besides the values.
struct SpcRunTexts {
    std::string programName; ///< the program's file name, at most 32 characters
    std::string date;        ///< "%m/%d/%Y, %H:%M:%S" (day first by the date setting)
    std::string serial;      ///< the report header's serial number
    std::string fixture1, fixture2, fixture3;
};
/// The texts of now: the program's file name, the current date, the report header.
[[nodiscard]] SpcRunTexts CurrentSpcRunTexts(const std::string& programFileName);

/// A Gage R&R study: the run just made and what the study header block shows.
struct SpcStudy {
    std::string op;
    int trial = 0, part = 0;
    std::string studyId;     ///< "%.4lf" of the study's date value
    std::string drawing, partName;
    int trials = 2, parts = 10, operators = 2;
    std::string operatorNames[3];
};

/// One characteristic of a feature in the file: its label and value text.
struct SpcCharacteristic {
    std::string label;
    std::string value;
};
/// The characteristics the feature's SPC tag bits select, in the order of the bits.
[[nodiscard]] std::vector<SpcCharacteristic> SpcCharacteristics(const ent_tp& feature);

/// The lines a new, empty file of the layout starts with.
[[nodiscard]] std::string SpcFileHeader(SpcLayout layout, const SpcOptions& options, const SpcStudy& study,
                                        const std::string& programName);

/// The layout of an existing file from its first line (case and trailing blanks ignored);
/// for M02 the options come from the line's tokens, otherwise they stay. Nothing for a
/// line that names no layout.
struct SpcFileLayout {
    SpcLayout layout;
    SpcOptions options;
};
[[nodiscard]] std::optional<SpcFileLayout> ParseSpcFileHeader(std::string_view firstLine, const SpcOptions& options);

/// The text one call appends for the features (deleted ones left out): M01 and M03 a line
/// per characteristic, M02 one run line; values only, a value per line. Empty when no
/// feature gives a value. A field holding a comma or a line break is quoted.
[[nodiscard]] std::string SpcRecords(SpcLayout layout, const SpcOptions& options, const SpcRunTexts& texts,
                                     const SpcStudy& study, const CObList* features);

struct SpcWriteResult {
    bool written = false;
    std::string error; ///< empty unless the file was refused or could not be written
};

/// Appends the features' records to the file at path, giving a new file its header. The
/// file's own first line decides the layout; a study (non-null) needs an M03 file, and a
/// file of another layout than the call's is refused and left as it was. The file is
/// rewritten through a temporary file, so a failure leaves it whole. Nothing is touched
/// when no feature has a tag.
[[nodiscard]] SpcWriteResult AppendSpcFile(const std::string& path, const SpcOptions& options,
                                           const SpcRunTexts& texts, const SpcStudy* study, const CObList* features);

/// "SYSTEM SETTINGS" / "Default SPC Dir" and the file name.
[[nodiscard]] std::string SpcFilePath(const std::string& fileName);
