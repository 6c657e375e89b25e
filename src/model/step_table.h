// The program steps (kind 1024 entries) by sub-id: one name each, and one table saying
// what a step is to every place that asks: its owner in a run, how it is recorded,
// described, listed and printed, its menu, whether it can be switched off. A new step is
// a row here and a case in its area's replayer, nothing else.
#pragma once
#include <cstdint>
#include <span>

/// A program step's sub-id as stored in the record (signed 16 bits).
enum class StepId : std::int16_t {
    kPcsComplete = 100,          ///< "PCS n Established": the pending PCS is complete
    kPcsTranslate = 101,         ///< the PCS moved by the stored vector
    kPcsRotate = 102,            ///< the PCS turned by the stored vector
    kPcsPivotAxis = 103,
    kPcsOffset = 104,
    kPcsTranslateByRadius = 105, ///< the origin shifted by a feature's radius
    kPcsAxisOriented = 110,      ///< an axis oriented (the orient command)
    kPcsAligned = 120,           ///< the axes aligned (the alignment command)
    kPcsOriginX = 131,           ///< 131 to 137: origin set, the axis mask is sub-id - 130
    kPcsOriginY = 132,
    kPcsOriginXY = 133,
    kPcsOriginZ = 134,
    kPcsOriginXZ = 135,
    kPcsOriginYZ = 136,
    kPcsOriginXYZ = 137,
    kIcsToPcs = 138,
    kFixtureRecall = 139,
    kUsePcs = 140,               ///< a PCS entry (or the WCS, value -1) becomes current
    kWobbleOn = 141,
    kWobbleOff = 142,
    kPcsStoredEntry = 143,
    kPcsCadPicks = 144,          ///< needs the picks in the graphic window again
    kPcsCadFeatures = 145,
    kStylusStep = 200,
    kCircularity = 301,          ///< 301 to 305, 323 to 326: form and orientation results
    kStraightness = 302,
    kFlatness = 303,
    kSphericity = 304,
    kCylindricity = 305,
    kConcentricity = 323,
    kAngularity = 324,
    kParallelism = 325,
    kPerpendicularity = 326,
    kRotaryAxisFirst = 450,
    kRotaryAxis = 451,
    kWcsEstablished = 452,
    kLibraryFirst = 500,         ///< library entry markers, no line in the results
    kLibraryEntry = 501,
    kLibraryBlockBegin = 502,
    kLibraryBlockEnd = 503,
    kUnreplayedStep = 600,       ///< no command records it and no area replays it; the list still switches it
    kOutOfTolSignal = 602,
    kTolerancingOn = 710,        ///< the command id 710 is another thing: cmd::kCindral
    kTolerancingOff = 711,
    kOutOfTolFlash = 712,
    kOutOfTolPrint = 713,
    kPolarOn = 720,
    kPolarOff = 721,
    kMetricOn = 730,
    kMetricOff = 731,
    kDmsOn = 735,
    kDmsOff = 736,
    kBriefOn = 740,
    kBriefOff = 741,
    kComment = 750,
    kStyliReset = 751,
    kLibraryText1 = 752,
    kLibraryText2 = 753,
    kNote = 754,
    kUserPrompt = 755,
    kInLineText = 756,
    kReportOptions = 760,
    kBilateral = 770,
    kRfs = 771,
    kMmc = 772,
    kLmc = 773,
    kLoop = 901,                 ///< the value is the target feature number
    kAutoSave = 908,
    kSpcOutput = 909,            ///< the SPC file under the step's second text
    kPromptSave = 910,
    kAutoCycleOn = 911,
    kAutoCycleOff = 912,
    kPrintReport = 920,          ///< 920 to 927: the report with the filters of the step
    kPrintTagged = 921,
    kPrintOutOfTol = 922,
    kPrintSpcTagged = 923,
    kPrintOutOfTolTagged = 924,
    kPrintTaggedSpc = 925,
    kPrintOutOfTolSpc = 926,
    kPrintAllFilters = 927,
    kPrintConcise = 928,
    kCadImport = 950,
    kHeaderDrawing = 1061,       ///< report-header entries: the sub-id is the caption's string id
    kHeaderPartName = 1062,
    kHeaderUnits = 1063,
    kHeaderSerial = 1072,
    kHeaderOperator = 1073,
    kHeaderDate = 1074,
    kHeaderNote = 1075,
    kHeaderFileName = 1648,
    kCadMirrorFirst = 1924,      ///< 1924 to 1935: the CAD model mirrored or rotated
    kCadMirrorLast = 1935,
    kHeaderText7 = 2301,
    kHeaderText8 = 2302,
    kHeaderText9 = 2303,
};

/// The area that carries a step out in a run.
enum class StepArea : std::uint8_t {
    kNone,         ///< no area: a run passes the step over with a question
    kRun,          ///< the run engine itself
    kPcs,          ///< coordinate systems
    kTolerance,    ///< form and orientation result steps
    kCad,          ///< the CAD model: import, mirror and rotate, alignment
    kConstruction, ///< constructed, fitted and recalled features
    kProbes,       ///< stylus changes: the tip, the rack and the head
    kRecall,       ///< recalled features and coordinate-system base components the constructions leave
    kStatistics,   ///< the SPC output files
    kScanning,     ///< recorded scans (scanned-points features), driven point by point
    kProfiles,     ///< the feature profile print steps
    kVectorPoints, ///< vector points: their normal and positioning before the touch
    kMachine,      ///< the machine commands: re-qualification of the active tip
    kCount,
};

/// The entries the results list's menu adds for a step.
enum class StepMenu : std::uint8_t {
    kNone,            ///< the entries every step has
    kCharacteristics, ///< the characteristic entries
    kPrintException,  ///< the characteristic entries, and the print exception in place of the tags
    kCadStepView,     ///< the CAD step's view
};

/// How the feature list describes a step.
enum class StepDescription : std::uint8_t {
    kNone,             ///< no description
    kStoredText,       ///< the text the step keeps
    kName,             ///< its name (nameId)
    kNameToDatum,      ///< its name, then the datum feature it is measured to
    kNameAndReference, ///< its name, then its reference axis, plane or datum
    kPivotAxis,        ///< the PCS, the feature and the axis it pivots about
    kStylus,           ///< the tip and its rack bay
    kPrompt,           ///< the operator prompt around the stored text
    kCadFile,          ///< the CAD file's name without folder and extension
    kHeaderEntry,      ///< its caption (nameId), padded, then the entry
};

/// What the results list shows for a step, and under which of its filters.
enum class StepFormatter : std::uint8_t {
    kTextLine,           ///< its text on one line (steps filter)
    kExceptionText,      ///< its text on one line, marked by its print exception (steps filter)
    kPcsTranslate,       ///< PCS filter, as the other three PCS formatters
    kPcsRotate,
    kPcsPivot,
    kStylus,
    kFormCharacteristic, ///< steps filter, as the formatters below
    kConcentricity,
    kAngularity,
    kParallelism,
    kPerpendicularity,
    kOutputSignal,
    kWaitInput,
    kHeaderEntry,        ///< its caption (nameId) and the entry; always shown
    kFixtureHeader,      ///< a fixture text under the fixture caption, when it has one
    kFileNameHeader,     ///< the program's file name, then the column header
};

/// How the command that records a step fills it in.
enum class StepRecord : std::uint8_t {
    kElsewhere,    ///< its command works its text and value out itself (or nothing records it)
    kName,         ///< its fixed text: recordText, else the name (nameId)
    kText,         ///< the text given with the command
    kTextAndValue, ///< the text and the 16-bit value given with the command
    kFormValue,    ///< its name, "=" and the value given, in display units
    // The coordinate-system steps and the loop: the value says what their text names.
    kPcsEntry,     ///< the value is a PCS table entry; "PCS n Established" names its serial
    kPivotAxis,    ///< the value is the axis pivoted about the last feature (0 X, 1 Y, 2 Z)
    kOffset,       ///< the value is the offset from the last feature, in display units
    kAxisOriented, ///< the value (0..2) is the axis; its text is string nameId + axis
    kAxesAligned,  ///< the value (0..2) is the pair of axes; its text is string nameId - pair
    kOriginMask,   ///< the value is the axis mask (1 X, 2 Y, 4 Z): the step is this one's + mask - 1
    kFixtureRecall, ///< the value is the fixture system recalled into the current PCS
    kUsePcs,       ///< the value is the PCS table entry made current (0 the machine's)
    kNameAndValue, ///< its fixed text (recordText), the 16-bit value kept
    kValueInText,  ///< recordText with the 16-bit value in it, the value kept
};

/// The block a step prints in the full report, after its title.
enum class StepReportBlock : std::uint8_t {
    kNone,           ///< no block and no line of its own
    kTranslate,      ///< the PCS translation vector (none when hidden)
    kRotate,         ///< the PCS rotation vector (none when hidden)
    kStylus,         ///< the stylus block, which takes back the title's line (none when hidden)
    kFormResult,     ///< the form or orientation result
    kOneLine,        ///< one line
    kOneLineNoRule,  ///< one line, no rule under it
    kTextNoRule,     ///< its text on one line (none when hidden), no rule under it
};

/// What a step has to do with the taught motion paths a run sends ahead.
enum class StepPath : std::uint8_t {
    kNone,         ///< nothing: a path sent ahead passes it
    kOwn,          ///< it carries a path of its own, sent while its PCS is the current one
    kWithFeature,  ///< it carries a path that goes with the feature before it (same number)
    kStopsAhead,   ///< a path sent ahead stops before it: it moves the system the path is in
};

/// What undoing the step does besides removing it.
enum class StepUndo : std::uint8_t {
    kRemove,          ///< nothing else
    kKeep,            ///< it cannot be undone: the report and the statistics use it
    kRebuildPcs,      ///< the PCS it built goes, the one before comes back
    kAdjustPcs,       ///< the PCS it adjusted goes back to how it was
    kUsePreviousPcs,  ///< the PCS current before it is used again
    kSwitchBack,      ///< the setting it switched goes back (its setting column)
};

/// The setting a step switches on or off.
enum class StepSetting : std::uint8_t {
    kNone,
    kRotary,       ///< the wobble (rotary) coordinate system
    kTolerancing,
    kPolar,
    kMetric,
    kDms,
    kAutoCycle,
    kBrief,        ///< brief or long results (the mode-change bit)
    kBilateral,    ///< the tolerance format chosen; on only
    kRfs,
    kMmc,
    kLmc,
};

/// How a library insertion takes a coordinate-system step of an entry.
enum class StepLibrary : std::uint8_t {
    kCopied,      ///< not a coordinate-system step: copied like a feature
    kPcsReplayed, ///< built again by its replay in the program it goes into
    kPcsKept,     ///< goes in as it is
};

/// Whether the step names a referenced feature by its unique id (at the datum slot).
enum class StepReference : std::uint8_t {
    kNone,
    kDatum,            ///< always
    kDatumWhenValued,  ///< only when its value is not 0
};

/// What the results list's text line of a step says.
enum class StepLine : std::uint8_t {
    kText,          ///< the text the step keeps
    kNone,          ///< no line: a library marker
    kTextInCaption, ///< its caption (lineId) with the text in place of the caption's %1
    kCaption,       ///< its caption (lineId) alone
    kPrompt,        ///< the text as an operator prompt, then the step's name (lineId)
};

/// The rows a step offers to tag for the statistics.
enum class StepTags : std::uint8_t {
    kNone,
    kStylus,     ///< the tip's centre, its diameter and its length
    kResult,     ///< the form or orientation result value
    kText,       ///< its text
    kVectorSet,  ///< the components of its vector that are set, under the step's text
};

/// The report a step prints in a run.
enum class StepPrints : std::uint8_t {
    kNothing,
    kFullReport,
    kConciseReport,
};

/// The filters a report step chooses before it prints (bits of StepInfo::printFilters).
namespace stepfilter {
inline constexpr std::uint8_t kTagged = 1;
inline constexpr std::uint8_t kOutOfTol = 2;
inline constexpr std::uint8_t kSpcTagged = 4;
} // namespace stepfilter

/// One step: everything other code asks of a step is a column here, so no place decides
/// by sub-id numbers or ranges of its own.
struct StepInfo {
    StepId id;
    const char* text;                ///< what the step does, for messages and the editor
    StepArea area;
    bool replayable = true;          ///< a run carries it out (else it asks whether to skip it)
    bool editable = false;           ///< the operator may change its text
    // Recording
    static constexpr int kNotRecorded = 0;
    int recordedBy = kNotRecorded;   ///< the command code that records it as `record` says
    StepRecord record = StepRecord::kElsewhere;
    const char* recordText = nullptr; ///< its fixed recorded text when no string id holds it
    std::uint16_t nameId = 0;        ///< string id of the system's name for the step (or its caption)
    // The feature list, the results list and the report
    StepDescription description = StepDescription::kNone;
    StepFormatter formatter = StepFormatter::kTextLine;
    StepMenu menu = StepMenu::kNone;
    bool inFullReport = false;       ///< the full report prints it (the concise one prints form results)
    std::uint8_t reportLines = 0;    ///< its lines in the printed full report
    bool titleWhenHidden = false;    ///< hidden from the report, it keeps one title line
    bool formResult = false;         ///< a form or orientation result: it has a tolerance and a value
    bool recordsStatistics = false;  ///< its result value goes to the statistics file
    bool togglable = false;          ///< the operator may switch it off and on again in the feature list
    /// A run makes, moves or recalls the current coordinate system here: a feature on the
    /// other side of it is measured and reported in another system.
    bool changesPcs = false;
    StepReportBlock reportBlock = StepReportBlock::kNone;
    StepPath path = StepPath::kNone;
    /// It names the features it took as datum ids, so a run and a library insertion take them again.
    bool datumIds = false;
    StepUndo undo = StepUndo::kRemove;
    StepSetting setting = StepSetting::kNone; ///< the setting it switches, to `settingOn`
    bool settingOn = false;
    const char* spcName = nullptr;   ///< its name in the real-time SPC record; null: it writes none
    bool headerEntry = false;        ///< a report-header entry: the results list shows it above the features
    bool boldTitle = false;          ///< the printed report sets its title in bold
    /// It stands with the measured features: Next Feature stops at it and its text is a print-exception row.
    bool measuredEntry = false;
    StepLine line = StepLine::kText; ///< its results-list line (formatters kTextLine and kExceptionText)
    std::uint16_t lineId = 0;        ///< string id the line takes (caption or name)
    StepTags tags = StepTags::kNone;
    StepPrints prints = StepPrints::kNothing;
    std::uint8_t printFilters = 0;   ///< stepfilter bits it chooses before it prints
    StepLibrary library = StepLibrary::kCopied;
    StepReference reference = StepReference::kNone;

    /// The record of this step names the feature whose unique id it keeps at the datum slot.
    [[nodiscard]] constexpr bool NamesDatum(int value) const
    {
        return reference == StepReference::kDatum || (reference == StepReference::kDatumWhenValued && value != 0);
    }
    /// A taught motion path is stored with the step.
    [[nodiscard]] constexpr bool CarriesPath() const { return path == StepPath::kOwn || path == StepPath::kWithFeature; }
};

/// Every known step, in sub-id order.
[[nodiscard]] std::span<const StepInfo> StepTable();
/// The step's row; null for a sub-id no row names.
[[nodiscard]] const StepInfo* FindStep(int subId);
/// The row of the step the command code records by its record column; null for a code
/// that records none that way.
[[nodiscard]] const StepInfo* FindStepRecordedBy(int command);
/// The command code that records the step (its record column); StepInfo::kNotRecorded for
/// a step no command records that way.
[[nodiscard]] int RecordingCode(StepId id);
/// The owner of a replayed entry of another kind than a program step (CAD alignment
/// records, profile steps); kNone when no area replays that kind.
[[nodiscard]] StepArea StepAreaOfKind(int kind);
[[nodiscard]] const char* StepAreaName(StepArea area);

constexpr int ToInt(StepId id) { return static_cast<int>(id); }
