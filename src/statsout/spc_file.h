// The SPC output file: comma-separated text for outside statistics tools, in one of three
// layouts chosen by the marker on its first line: "M01:" a line per characteristic,
// "M02:" a line per run, "M03:" Gage R&R study records under a study header. Building the
// text is pure; the append adds the run's records at the end of the file.
#pragma once
#include "statsout/spc_file_header.h"

#include <string>
#include <vector>

class CObList;
class ReportHeaderTexts;
class ent_tp;

/// The file's "SYSTEM SETTINGS" settings.
[[nodiscard]] SpcOptions SpcOptionsFromProfile();

/// The texts one call writes besides the values.
struct SpcRunTexts {
    std::string programName; ///< the program's file name, at most 32 characters
    std::string date;        ///< "%m/%d/%Y, %H:%M:%S" (day first by the date setting)
    std::string serial;      ///< the report header's serial number
    std::string fixture1, fixture2, fixture3;
};
/// The texts of now: the program's file name, the current date, the report header's serial
/// number and fixtures.
[[nodiscard]] SpcRunTexts CurrentSpcRunTexts(const std::string& programFileName, const ReportHeaderTexts& header);

/// One characteristic of a feature in the file: its label and value text.
struct SpcCharacteristic {
    std::string label;
    std::string value;
};
/// The characteristics the feature's SPC tag bits select, in the order of the bits.
[[nodiscard]] std::vector<SpcCharacteristic> SpcCharacteristics(const ent_tp& feature);

/// The text one call appends for the features (deleted ones left out): M01 and M03 a line
/// per characteristic, M02 one run line; values only, a value per line. Empty when no
/// feature gives a value. A field holding a comma or a line break is quoted.
[[nodiscard]] std::string SpcRecords(SpcLayout layout, const SpcOptions& options, const SpcRunTexts& texts,
                                     const SpcStudy& study, const CObList* features);

struct SpcWriteResult {
    bool written = false;
    std::string error; ///< empty unless the file was refused or could not be written
    std::string note;  ///< what the operator should know of a write that went through
};

/// Appends the features' records to the file at path, giving a new file its header. The
/// file's own first line decides the layout; a study (non-null) needs an M03 file, and a
/// file of another layout than the call's is refused and left as it was. Only the first
/// line is read and the records are appended, so a run costs the same at any history;
/// a failed write is cut off again, so the file keeps what it held. A last line left
/// without its line end (a write cut short) is ended and kept, and the note says so.
/// Nothing is touched when no feature has a tag.
[[nodiscard]] SpcWriteResult AppendSpcFile(const std::string& path, const SpcOptions& options,
                                           const SpcRunTexts& texts, const SpcStudy* study, const CObList* features);

/// "SYSTEM SETTINGS" / "Default SPC Dir" and the file name.
[[nodiscard]] std::string SpcFilePath(const std::string& fileName);
