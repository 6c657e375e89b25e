#include "model/step_table.h"

#include "model/feature_kinds.h"

#include <algorithm>
#include <iterator>

namespace {

using A = StepArea;
using S = StepId;
using M = StepMenu;
using D = StepDescription;
using F = StepFormatter;
using W = StepRecord;

// A row with the columns most steps share; the calls after it set the others.
struct R {
    StepInfo row;
    constexpr R(StepId id, const char* text, StepArea area) : row{id, text, area} {}
    constexpr R& Editable() { row.editable = true; return *this; }
    constexpr R& Statistics() { row.recordsStatistics = true; return *this; }
    constexpr R& NotReplayed() { row.replayable = false, row.area = StepArea::kNone; return *this; }
    constexpr R& Togglable() { row.togglable = true; return *this; }
    constexpr R& FormResult() { row.formResult = true; return *this; }
    constexpr R& Menu(StepMenu menu) { row.menu = menu; return *this; }
    constexpr R& FullReport() { row.inFullReport = true; return *this; }
    constexpr R& Lines(std::uint8_t lines) { row.reportLines = lines; return *this; }
    constexpr R& Describe(StepDescription d) { row.description = d; return *this; }
    constexpr R& Describe(StepDescription d, std::uint16_t nameId) { row.description = d, row.nameId = nameId; return *this; }
    constexpr R& Shows(StepFormatter formatter) { row.formatter = formatter; return *this; }
    constexpr R& Recorded(int command, StepRecord record)
    {
        row.recordedBy = command, row.record = record;
        return *this;
    }
    constexpr R& Recorded(int command, StepRecord record, std::uint16_t nameId)
    {
        row.recordedBy = command, row.record = record, row.nameId = nameId;
        return *this;
    }
    constexpr R& Recorded(int command, const char* text)
    {
        row.recordedBy = command, row.record = StepRecord::kName, row.recordText = text;
        return *this;
    }
    constexpr R& LinesOrTitle(std::uint8_t lines) { row.reportLines = lines, row.titleWhenHidden = true; return *this; }
    constexpr operator StepInfo() const { return row; }
};

// In sub-id order; FindStep searches it by halves.
constexpr StepInfo kSteps[] = {
    R(S::kPcsComplete, "PCS established", A::kRun).Togglable().FullReport().Lines(2).Describe(D::kStoredText),
    R(S::kPcsAlignPlane, "Align to a plane", A::kPcs).Menu(M::kCharacteristics).FullReport().Lines(2).Describe(D::kStoredText).Shows(F::kPcsTranslate),
    R(S::kPcsAlignRotated, "Align rotated", A::kPcs).Menu(M::kCharacteristics).FullReport().Lines(2).Describe(D::kStoredText).Shows(F::kPcsRotate),
    R(S::kPcsPivotAxis, "Pivot an axis", A::kPcs).FullReport().Lines(2).Describe(D::kPivotAxis).Shows(F::kPcsPivot),
    R(S::kPcsOffset, "Offset alignment", A::kPcs).FullReport().Describe(D::kStoredText),
    R(S::kPcsAlignLine, "Align to a line", A::kPcs).FullReport().Lines(2).Describe(D::kStoredText).Shows(F::kPcsTranslate),
    R(S::kPcsAxesAligned, "Axes aligned", A::kPcs).FullReport().Lines(1).Describe(D::kStoredText),
    R(S::kPcsPlaneAligned, "Plane aligned", A::kPcs).FullReport().Lines(1).Describe(D::kStoredText),
    R(S::kPcsOriginX, "X origin set", A::kPcs).FullReport().Lines(1).Describe(D::kStoredText),
    R(S::kPcsOriginY, "Y origin set", A::kPcs).FullReport().Lines(1).Describe(D::kStoredText),
    R(S::kPcsOriginXY, "X Y origin set", A::kPcs).FullReport().Lines(1).Describe(D::kStoredText),
    R(S::kPcsOriginZ, "Z origin set", A::kPcs).FullReport().Lines(1).Describe(D::kStoredText),
    R(S::kPcsOriginXZ, "X Z origin set", A::kPcs).FullReport().Lines(1).Describe(D::kStoredText),
    R(S::kPcsOriginYZ, "Y Z origin set", A::kPcs).FullReport().Lines(1).Describe(D::kStoredText),
    R(S::kPcsOriginXYZ, "X Y Z origin set", A::kPcs).FullReport().Lines(1).Describe(D::kStoredText),
    R(S::kIcsToPcs, "Set ICS to PCS", A::kPcs).FullReport().Lines(1).Describe(D::kStoredText).Recorded(1294, "Set ICS to PCS"),
    R(S::kFixtureRecall, "Recall a fixture coordinate system", A::kPcs).FullReport().Lines(2).Describe(D::kStoredText),
    R(S::kUsePcs, "Use a PCS", A::kRun).FullReport().Lines(2).Describe(D::kStoredText),
    R(S::kWobbleOn, "Wobble coordinate system on", A::kPcs).FullReport().Lines(2).Describe(D::kStoredText).Recorded(189, "The Wobble Coordinate System is now active."),
    R(S::kWobbleOff, "Wobble coordinate system off", A::kPcs).FullReport().Lines(2).Describe(D::kStoredText).Recorded(190, "The Wobble Coordinate System is now deactivated ."),
    R(S::kPcsStoredEntry, "Stored PCS", A::kPcs).FullReport().Lines(2).Describe(D::kStoredText).Recorded(59205, W::kTextAndValue),
    R(S::kPcsCadPicks, "PCS from 3 points picked on the CAD model", A::kPcs).Recorded(972, "Establish a Kalvex PCS using 3 Points."),
    R(S::kPcsCadFeatures, "PCS from CAD features", A::kPcs).Recorded(978, W::kName, 978),
    R(S::kStylusStep, "Stylus", A::kMachine).Togglable().Menu(M::kCharacteristics).FullReport().Lines(7).Describe(D::kStylus).Shows(F::kStylus),
    R(S::kCircularity, "Circularity", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1349).Shows(F::kFormCharacteristic).Recorded(10631, W::kFormValue),
    R(S::kStraightness, "Straightness", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1104).Shows(F::kFormCharacteristic).Recorded(10632, W::kFormValue),
    R(S::kFlatness, "Flatness", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1105).Shows(F::kFormCharacteristic).Recorded(10633, W::kFormValue),
    R(S::kSphericity, "Sphericity", A::kTolerance).FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1106).Recorded(10634, W::kFormValue),
    R(S::kCylindricity, "Cylindricity", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1107).Shows(F::kFormCharacteristic).Recorded(10635, W::kFormValue),
    R(S::kConcentricity, "Concentricity", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kNameToDatum, 1109).Shows(F::kConcentricity).Recorded(10637, W::kFormValue),
    R(S::kAngularity, "Angularity", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kNameAndReference, 1110).Shows(F::kAngularity),
    R(S::kParallelism, "Parallelism", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kNameAndReference, 1111).Shows(F::kParallelism).Recorded(10639, W::kFormValue),
    R(S::kPerpendicularity, "Perpendicularity", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kNameAndReference, 1112).Shows(F::kPerpendicularity).Recorded(10640, W::kFormValue),
    R(S::kRotaryAxisFirst, "Rotary axis", A::kRun).Togglable().Shows(F::kOutputSignal),
    R(S::kRotaryAxis, "Rotary axis", A::kRun).Togglable().Lines(2).Shows(F::kWaitInput),
    R(S::kWcsEstablished, "WCS established", A::kPcs).Togglable().FullReport().Lines(2).Describe(D::kStoredText),
    R(S::kLibraryFirst, "Library marker", A::kRun).Togglable(),
    R(S::kLibraryEntry, "Library entry", A::kRun).Togglable(),
    R(S::kLibraryBlockBegin, "Library block begins", A::kRun).Shows(F::kExceptionText),
    R(S::kLibraryBlockEnd, "Library block ends", A::kRun),
    R(S::kUnreplayedStep, "Step no area carries out", A::kNone).NotReplayed().Togglable(),
    R(S::kOutOfTolSignal, "Out-of-tolerance signal", A::kRun).Togglable().Recorded(1426, "Sends a signal out the I/O Channel when a Out-of-Tolerance condition exists."),
    R(S::kTolerancingOn, "Tolerancing on", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kStoredText).Recorded(1194, W::kName, 1194),
    R(S::kTolerancingOff, "Tolerancing off", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kStoredText).Recorded(1193, W::kName, 1193),
    R(S::kOutOfTolFlash, "Out-of-tolerance flash message", A::kRun).Togglable().Recorded(1425, "Sends a Flash Message to the monitor warning a Out-of-Tolerance exists."),
    R(S::kOutOfTolPrint, "Out-of-tolerance print message", A::kRun).Togglable().FullReport().LinesOrTitle(2).Recorded(1649, "Prints a special Out-of-Tolerance message to the current printer."),
    R(S::kPolarOn, "Polar", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kName, 1191).Recorded(1191, W::kName),
    R(S::kPolarOff, "Cartesian", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kName, 1192).Recorded(1192, W::kName),
    R(S::kMetricOn, "Metric", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kName, 1190).Recorded(1190, W::kName),
    R(S::kMetricOff, "Inch", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kName, 1189).Recorded(1189, W::kName),
    R(S::kDmsOn, "Degrees, minutes, seconds", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kName, 1208).Recorded(1208, W::kName),
    R(S::kDmsOff, "Decimal degrees", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kName, 1195).Recorded(1195, W::kName),
    R(S::kBriefOn, "Brief", A::kRun).Recorded(1196, "Switched To Brief"),
    R(S::kBriefOff, "Long", A::kRun).Recorded(1197, "Switched To Long"),
    R(S::kComment, "Comment", A::kRun).Editable().Togglable().Menu(M::kPrintException).FullReport().LinesOrTitle(2).Describe(D::kStoredText).Shows(F::kExceptionText).Recorded(1148, W::kText),
    R(S::kStyliReset, "Styli reset", A::kRun).Recorded(150, "All Styli have been reset to previous values."),
    R(S::kLibraryText1, "Library text", A::kRun).Menu(M::kPrintException).Shows(F::kExceptionText).Recorded(218, W::kText),
    R(S::kLibraryText2, "Library text", A::kRun).Menu(M::kPrintException).Shows(F::kExceptionText).Recorded(219, W::kText),
    R(S::kNote, "Note", A::kRun).Menu(M::kPrintException).FullReport().LinesOrTitle(2).Describe(D::kStoredText).Shows(F::kExceptionText).Recorded(1625, W::kText),
    R(S::kUserPrompt, "Operator prompt", A::kRun).Editable().Togglable().Menu(M::kPrintException).FullReport().LinesOrTitle(2).Describe(D::kPrompt).Shows(F::kExceptionText).Recorded(10208, W::kText),
    R(S::kInLineText, "In-line text", A::kRun).Togglable().Menu(M::kPrintException).FullReport().LinesOrTitle(2).Describe(D::kStoredText).Shows(F::kExceptionText).Recorded(188, W::kText),
    R(S::kReportOptions, "Report options", A::kRun).Recorded(1297, W::kName, 1297),
    R(S::kBilateral, "Bilateral", A::kRun).Togglable().FullReport().Describe(D::kStoredText).Recorded(1234, W::kName, 1234),
    R(S::kRfs, "RFS", A::kRun).Togglable().FullReport().Describe(D::kStoredText).Recorded(1230, W::kName, 1230),
    R(S::kMmc, "MMC", A::kRun).Togglable().FullReport().Describe(D::kStoredText).Recorded(1231, W::kName, 1231),
    R(S::kLmc, "LMC", A::kRun).Togglable().FullReport().Describe(D::kStoredText).Recorded(1232, W::kName, 1232),
    R(S::kLoop, "Loop", A::kRun).Togglable(),
    R(S::kAutoSave, "Save automatically", A::kRun).Recorded(135, "Automatically saves the file at the end of a inspection."),
    R(S::kSpcOutput, "Write the SPC file", A::kStatistics).Togglable(),
    R(S::kPromptSave, "Ask to save", A::kRun).Togglable().Recorded(1422, "Prompt to save file."),
    R(S::kAutoCycleOn, "AutoCycle on", A::kRun).Togglable().Recorded(1644, "Set Auto Cycle Mode to On."),
    R(S::kAutoCycleOff, "AutoCycle off", A::kRun).Togglable().Recorded(1645, "Set Auto Cycle Mode to Off."),
    R(S::kPrintReport, "Print the report", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1423).Recorded(1423, W::kName),
    R(S::kPrintTagged, "Print tagged", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1505).Recorded(40052, W::kName),
    R(S::kPrintOutOfTol, "Print out of tolerance", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1506).Recorded(180, W::kName),
    R(S::kPrintSpcTagged, "Print SPC tagged", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1601).Recorded(40028, W::kName),
    R(S::kPrintOutOfTolTagged, "Print out of tolerance and tagged", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1602).Recorded(199, W::kName),
    R(S::kPrintTaggedSpc, "Print tagged and SPC tagged", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1603).Recorded(200, W::kName),
    R(S::kPrintOutOfTolSpc, "Print out of tolerance and SPC tagged", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1604).Recorded(201, W::kName),
    R(S::kPrintAllFilters, "Print out of tolerance, tagged and SPC tagged", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1612).Recorded(203, W::kName),
    R(S::kPrintConcise, "Print the concise report", A::kRun).FullReport().LinesOrTitle(2).Describe(D::kName, 642).Recorded(642, W::kName),
    R(S::kCadImport, "Import a CAD model", A::kCad).Menu(M::kCadStepView).FullReport().Lines(1).Describe(D::kCadFile).Recorded(10005, W::kText),
    R(S::kHeaderDrawing, "Drawing number", A::kRun).Describe(D::kHeaderEntry, 1061).Shows(F::kHeaderEntry),
    R(S::kHeaderPartName, "Part name", A::kRun).Describe(D::kHeaderEntry, 1062).Shows(F::kHeaderEntry),
    R(S::kHeaderUnits, "Dimensions", A::kRun).Describe(D::kHeaderEntry, 1063).Shows(F::kHeaderEntry),
    R(S::kHeaderSerial, "Serial number", A::kRun).Describe(D::kHeaderEntry, 1072).Shows(F::kHeaderEntry),
    R(S::kHeaderOperator, "Operator", A::kRun).Describe(D::kHeaderEntry, 1073).Shows(F::kHeaderEntry),
    R(S::kHeaderDate, "Date", A::kRun).Describe(D::kHeaderEntry, 1074).Shows(F::kHeaderEntry),
    R(S::kHeaderNote, "Note", A::kRun).Describe(D::kHeaderEntry, 1075).Shows(F::kHeaderEntry),
    R(S::kHeaderFileName, "File name", A::kRun).Describe(D::kHeaderEntry, 1648).Shows(F::kFileNameHeader),
    R(S::kCadMirrorFirst, "Mirror the CAD model", A::kCad).Recorded(1924, W::kName, 1924),
    R(StepId{1925}, "Mirror the CAD model", A::kCad).Recorded(1925, W::kName, 1925),
    R(StepId{1926}, "Mirror the CAD model", A::kCad).Recorded(1926, W::kName, 1926),
    R(StepId{1927}, "Rotate the CAD model", A::kCad).Recorded(1927, W::kName, 1927),
    R(StepId{1928}, "Rotate the CAD model", A::kCad).Recorded(1928, W::kName, 1928),
    R(StepId{1929}, "Rotate the CAD model", A::kCad).Recorded(1929, W::kName, 1929),
    R(StepId{1930}, "Rotate the CAD model", A::kCad).Recorded(1930, W::kName, 1930),
    R(StepId{1931}, "Rotate the CAD model", A::kCad).Recorded(1931, W::kName, 1931),
    R(StepId{1932}, "Rotate the CAD model", A::kCad).Recorded(1932, W::kName, 1932),
    R(StepId{1933}, "Rotate the CAD model", A::kCad).Recorded(1933, W::kName, 1933),
    R(StepId{1934}, "Rotate the CAD model", A::kCad).Recorded(1934, W::kName, 1934),
    R(S::kCadMirrorLast, "Rotate the CAD model", A::kCad).Recorded(1935, W::kName, 1935),
    R(S::kHeaderText7, "Header text 7", A::kRun).Shows(F::kFixtureHeader),
    R(S::kHeaderText8, "Header text 8", A::kRun).Shows(F::kFixtureHeader),
    R(S::kHeaderText9, "Header text 9", A::kRun).Shows(F::kFixtureHeader),
};

constexpr bool IsAscending()
{
    for (std::size_t i = 1; i < std::size(kSteps); ++i)
        if (ToInt(kSteps[i - 1].id) >= ToInt(kSteps[i].id))
            return false;
    return true;
}
static_assert(IsAscending(), "the step table is searched by halves: keep it in sub-id order, one row a step");

} // namespace

std::span<const StepInfo> StepTable()
{
    return kSteps;
}

const StepInfo* FindStep(int subId)
{
    const auto* it = std::lower_bound(std::begin(kSteps), std::end(kSteps), subId,
                                      [](const StepInfo& row, int id) { return ToInt(row.id) < id; });
    return it != std::end(kSteps) && ToInt(it->id) == subId ? it : nullptr;
}

const StepInfo* FindStepRecordedBy(int command)
{
    if (command == 0)
        return nullptr;
    const auto* it = std::find_if(std::begin(kSteps), std::end(kSteps),
                                  [command](const StepInfo& row) { return row.recordedBy == command; });
    return it != std::end(kSteps) ? it : nullptr;
}

StepArea StepAreaOfKind(int kind)
{
    const FeatureKindInfo* row = FindFeatureKind(kind);
    return row ? row->area : StepArea::kNone;
}

const char* StepAreaName(StepArea area)
{
    switch (area) {
    case StepArea::kRun: return "run";
    case StepArea::kPcs: return "coordinate systems";
    case StepArea::kTolerance: return "tolerances";
    case StepArea::kCad: return "CAD";
    case StepArea::kConstruction: return "constructions";
    case StepArea::kProbes: return "probes";
    case StepArea::kRecall: return "recall";
    case StepArea::kStatistics: return "statistics";
    case StepArea::kScanning: return "scanning";
    case StepArea::kProfiles: return "profiles";
    case StepArea::kVectorPoints: return "vector points";
    case StepArea::kMachine: return "machine";
    case StepArea::kNone:
    case StepArea::kCount: break;
    }
    return "none";
}
