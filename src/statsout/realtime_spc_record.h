// The real-time SPC record: one tab-separated line per call, a run header (date, program
// name, serial number) and a quoted name and value for every SPC-tagged characteristic
// of the inspection. The names are a fixed vocabulary built from the feature kind, its
// working plane and its display mode. Building the line is pure; the append adds it at the
// end of the file and cuts a failed write off again, so a failure never shortens the history.
#pragma once
#include <string>
#include <vector>

class CObList;
class ReportHeaderTexts;
class ent_tp;

/// One item of the record: the characteristic's name (without the feature number) and
/// its value text.
struct RealTimeSpcItem {
    std::string name;
    std::string value;
};
/// The items the feature's SPC tag bits select, in the order of its kind's names.
[[nodiscard]] std::vector<RealTimeSpcItem> RealTimeSpcItems(const ent_tp& feature);

/// The texts of the run header.
struct RealTimeSpcRunTexts {
    std::string date;        ///< "%m/%d/%Y, %H:%M:%S" (day first by the date setting)
    std::string programName; ///< the program's file name with its extension
    std::string serial;      ///< the report header's serial number
};
/// The texts of now: the current date, the program's file name, the report header's serial number.
[[nodiscard]] RealTimeSpcRunTexts CurrentRealTimeSpcRunTexts(const std::string& programFileName,
                                                             const ReportHeaderTexts& header);

/// The whole record line ending in "\n"; empty when no feature (deleted ones left out)
/// has a tagged characteristic with a name.
[[nodiscard]] std::string RealTimeSpcRecord(const RealTimeSpcRunTexts& texts, const CObList* features);

struct RealTimeSpcWriteResult {
    bool written = false;
    std::string error; ///< empty unless the file could not be read or written
    std::string note;  ///< what the operator should know of a write that went through
};
/// Appends the record of the features to the file at path (created when missing), at a
/// cost that does not grow with the file. Nothing is touched when the record is empty. A
/// failure leaves the file as it was. A last record left without its line end (a write
/// cut short) is ended and kept, and the note says so.
[[nodiscard]] RealTimeSpcWriteResult AppendRealTimeSpcRecord(const std::string& path, const RealTimeSpcRunTexts& texts,
                                                             const CObList* features);

/// "SYSTEM SETTINGS" flag: a completed run appends its record (off by default).
inline constexpr char kRealTimeSpcRecordKey[] = "SPC RealTime Record";
[[nodiscard]] bool IsRealTimeSpcRecordOn();
/// The record's file name for a program title (the file name without its extension):
/// the title with ".RTS", "spcdata.RTS" for an untitled program.
[[nodiscard]] std::string RealTimeSpcFileName(const std::string& programTitle);
