// The way every record reaches the results list: the dispatch by kind and step sub-id to
// its formatter, and the rebuild of the whole list from the program.
#pragma once
#include "model/step_table.h"

#include <cstdint>
#include <functional>
#include <string>

class CResultWin;
class MainObject;
class ResultLineBuilder;
class ent_tp;

/// The "Showcode" switches the list honours for every record.
struct ResultListSettings {
    bool printHits = false;   // "Printhits": the hits under each feature
    bool printMotion = false; // "Print Motion": the motion listing
};

/// The switches as the profile holds them now; read from it only when it changed since
/// the last call, as a rebuild shows thousands of records with the same switches.
[[nodiscard]] ResultListSettings CurrentResultListSettings();

/// Writes the record's lines into the builder's list: its number, then, unless it is
/// deleted (shown as "Deleted"), the formatter of its kind honouring the report filter
/// `g_reportFilter`, then the hit and motion listings the settings ask for.
/// The record's format word is left in `g_formatFlags`. program serves the pivot step's
/// feature number; programPath the file-name header entry. False for a deleted record.
bool ShowFeatureLines(ResultLineBuilder& builder, ent_tp& feature, const MainObject* program,
                      const std::string& programPath,
                      const ResultListSettings& settings = CurrentResultListSettings());

/// What a rebuild asks of the main frame. Only showFeature is required.
struct ResultRebuildHooks {
    /// Shows one record (the main frame's dispatch).
    std::function<void(ent_tp&)> showFeature;
    /// Replays the CAD alignment of a kind-939 record.
    std::function<void(ent_tp&)> replayCadAlignment;
    /// Reads the CAD model of an import step (950); false stops the rebuild.
    std::function<bool(ent_tp&)> readCadModel;
    /// Replays a CAD mirror or rotation step (sub-ids 1924 to 1935).
    std::function<void(int subId)> transformCadModel;
};

/// Empties the list and shows the report-header entries, then every record of the program
/// in order (only the print-selected ones while the list prints a selection; the program's
/// first record is not shown otherwise), and in out-of-tolerance-only mode with nothing
/// out of tolerance a framed message. Once every record of a program was looked at,
/// `largestId` is the largest unique id among them (header entries too), so that later ids
/// follow it; otherwise it is left as it is. The list's redrawing is on again whatever way
/// the rebuild ends. False when a CAD model could not be read and the rebuild stopped there.
bool RebuildResultLines(CResultWin& list, MainObject* program, bool replayCad, const ResultRebuildHooks& hooks,
                        int& featureCount, std::uint32_t& largestId);

/// The header entries in the order a rebuild shows them.
inline constexpr StepId kReportHeaderSteps[] = {
    StepId::kHeaderDrawing, StepId::kHeaderPartName, StepId::kHeaderUnits,    StepId::kHeaderSerial,
    StepId::kHeaderOperator, StepId::kHeaderDate,    StepId::kHeaderNote,     StepId::kHeaderText7,
    StepId::kHeaderText8,    StepId::kHeaderText9,   StepId::kHeaderFileName,
};
