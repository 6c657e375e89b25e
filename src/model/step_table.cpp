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
    R(S::kIcsToPcs, "Set ICS to PCS", A::kPcs).FullReport().Lines(1).Describe(D::kStoredText),
    R(S::kFixtureRecall, "Recall a fixture coordinate system", A::kPcs).FullReport().Lines(2).Describe(D::kStoredText),
    R(S::kUsePcs, "Use a PCS", A::kRun).FullReport().Lines(2).Describe(D::kStoredText),
    R(S::kWobbleOn, "Wobble coordinate system on", A::kPcs).FullReport().Lines(2).Describe(D::kStoredText),
    R(S::kWobbleOff, "Wobble coordinate system off", A::kPcs).FullReport().Lines(2).Describe(D::kStoredText),
    R(S::kPcsStoredEntry, "Stored PCS", A::kPcs).FullReport().Lines(2).Describe(D::kStoredText),
    R(S::kPcsCadPicks, "PCS from 3 points picked on the CAD model", A::kPcs),
    R(S::kPcsCadFeatures, "PCS from CAD features", A::kPcs),
    R(S::kStylusStep, "Stylus", A::kMachine).Togglable().Menu(M::kCharacteristics).FullReport().Lines(7).Describe(D::kStylus).Shows(F::kStylus),
    R(S::kCircularity, "Circularity", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1349).Shows(F::kFormCharacteristic),
    R(S::kStraightness, "Straightness", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1104).Shows(F::kFormCharacteristic),
    R(S::kFlatness, "Flatness", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1105).Shows(F::kFormCharacteristic),
    R(S::kSphericity, "Sphericity", A::kTolerance).FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1106),
    R(S::kCylindricity, "Cylindricity", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1107).Shows(F::kFormCharacteristic),
    R(S::kConcentricity, "Concentricity", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kNameToDatum, 1109).Shows(F::kConcentricity),
    R(S::kAngularity, "Angularity", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kNameAndReference, 1110).Shows(F::kAngularity),
    R(S::kParallelism, "Parallelism", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kNameAndReference, 1111).Shows(F::kParallelism),
    R(S::kPerpendicularity, "Perpendicularity", A::kTolerance).Statistics().Togglable().FormResult().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kNameAndReference, 1112).Shows(F::kPerpendicularity),
    R(S::kRotaryAxisFirst, "Rotary axis", A::kRun).Togglable().Shows(F::kOutputSignal),
    R(S::kRotaryAxis, "Rotary axis", A::kRun).Togglable().Lines(2).Shows(F::kWaitInput),
    R(S::kWcsEstablished, "WCS established", A::kPcs).Togglable().FullReport().Lines(2).Describe(D::kStoredText),
    R(S::kLibraryFirst, "Library marker", A::kRun).Togglable(),
    R(S::kLibraryEntry, "Library entry", A::kRun).Togglable(),
    R(S::kLibraryBlockBegin, "Library block begins", A::kRun).Shows(F::kExceptionText),
    R(S::kLibraryBlockEnd, "Library block ends", A::kRun),
    R(S::kUnreplayedStep, "Step no area carries out", A::kNone).NotReplayed().Togglable(),
    R(S::kOutOfTolSignal, "Out-of-tolerance signal", A::kRun).Togglable(),
    R(S::kTolerancingOn, "Tolerancing on", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kStoredText),
    R(S::kTolerancingOff, "Tolerancing off", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kStoredText),
    R(S::kOutOfTolFlash, "Out-of-tolerance flash message", A::kRun).Togglable(),
    R(S::kOutOfTolPrint, "Out-of-tolerance print message", A::kRun).Togglable().FullReport().LinesOrTitle(2),
    R(S::kPolarOn, "Polar", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kName, 1191),
    R(S::kPolarOff, "Cartesian", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kName, 1192),
    R(S::kMetricOn, "Metric", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kName, 1190),
    R(S::kMetricOff, "Inch", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kName, 1189),
    R(S::kDmsOn, "Degrees, minutes, seconds", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kName, 1208),
    R(S::kDmsOff, "Decimal degrees", A::kRun).Togglable().FullReport().LinesOrTitle(2).Describe(D::kName, 1195),
    R(S::kBriefOn, "Brief", A::kRun),
    R(S::kBriefOff, "Long", A::kRun),
    R(S::kComment, "Comment", A::kRun).Editable().Togglable().Menu(M::kPrintException).FullReport().LinesOrTitle(2).Describe(D::kStoredText).Shows(F::kExceptionText),
    R(S::kStyliReset, "Styli reset", A::kRun),
    R(S::kLibraryText1, "Library text", A::kRun).Menu(M::kPrintException).Shows(F::kExceptionText),
    R(S::kLibraryText2, "Library text", A::kRun).Menu(M::kPrintException).Shows(F::kExceptionText),
    R(S::kNote, "Note", A::kRun).Menu(M::kPrintException).FullReport().LinesOrTitle(2).Describe(D::kStoredText).Shows(F::kExceptionText),
    R(S::kUserPrompt, "Operator prompt", A::kRun).Editable().Togglable().Menu(M::kPrintException).FullReport().LinesOrTitle(2).Describe(D::kPrompt).Shows(F::kExceptionText),
    R(S::kInLineText, "In-line text", A::kRun).Togglable().Menu(M::kPrintException).FullReport().LinesOrTitle(2).Describe(D::kStoredText).Shows(F::kExceptionText),
    R(S::kReportOptions, "Report options", A::kRun),
    R(S::kBilateral, "Bilateral", A::kRun).Togglable().FullReport().Describe(D::kStoredText),
    R(S::kRfs, "RFS", A::kRun).Togglable().FullReport().Describe(D::kStoredText),
    R(S::kMmc, "MMC", A::kRun).Togglable().FullReport().Describe(D::kStoredText),
    R(S::kLmc, "LMC", A::kRun).Togglable().FullReport().Describe(D::kStoredText),
    R(S::kLoop, "Loop", A::kRun).Togglable(),
    R(S::kAutoSave, "Save automatically", A::kRun),
    R(S::kSpcOutput, "Write the SPC file", A::kStatistics).Togglable(),
    R(S::kPromptSave, "Ask to save", A::kRun).Togglable(),
    R(S::kAutoCycleOn, "AutoCycle on", A::kRun).Togglable(),
    R(S::kAutoCycleOff, "AutoCycle off", A::kRun).Togglable(),
    R(S::kPrintReport, "Print the report", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1423),
    R(S::kPrintTagged, "Print tagged", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1505),
    R(S::kPrintOutOfTol, "Print out of tolerance", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1506),
    R(S::kPrintSpcTagged, "Print SPC tagged", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1601),
    R(S::kPrintOutOfTolTagged, "Print out of tolerance and tagged", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1602),
    R(S::kPrintTaggedSpc, "Print tagged and SPC tagged", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1603),
    R(S::kPrintOutOfTolSpc, "Print out of tolerance and SPC tagged", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1604),
    R(S::kPrintAllFilters, "Print out of tolerance, tagged and SPC tagged", A::kRun).Togglable().Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Describe(D::kName, 1612),
    R(S::kPrintConcise, "Print the concise report", A::kRun).FullReport().LinesOrTitle(2).Describe(D::kName, 642),
    R(S::kCadImport, "Import a CAD model", A::kCad).Menu(M::kCadStepView).FullReport().Lines(1).Describe(D::kCadFile),
    R(S::kHeaderDrawing, "Drawing number", A::kRun).Describe(D::kHeaderEntry, 1061).Shows(F::kHeaderEntry),
    R(S::kHeaderPartName, "Part name", A::kRun).Describe(D::kHeaderEntry, 1062).Shows(F::kHeaderEntry),
    R(S::kHeaderUnits, "Dimensions", A::kRun).Describe(D::kHeaderEntry, 1063).Shows(F::kHeaderEntry),
    R(S::kHeaderSerial, "Serial number", A::kRun).Describe(D::kHeaderEntry, 1072).Shows(F::kHeaderEntry),
    R(S::kHeaderOperator, "Operator", A::kRun).Describe(D::kHeaderEntry, 1073).Shows(F::kHeaderEntry),
    R(S::kHeaderDate, "Date", A::kRun).Describe(D::kHeaderEntry, 1074).Shows(F::kHeaderEntry),
    R(S::kHeaderNote, "Note", A::kRun).Describe(D::kHeaderEntry, 1075).Shows(F::kHeaderEntry),
    R(S::kHeaderFileName, "File name", A::kRun).Describe(D::kHeaderEntry, 1648).Shows(F::kFileNameHeader),
    R(S::kCadMirrorFirst, "Mirror the CAD model", A::kCad),
    R(StepId{1925}, "Mirror the CAD model", A::kCad),
    R(StepId{1926}, "Mirror the CAD model", A::kCad),
    R(StepId{1927}, "Rotate the CAD model", A::kCad),
    R(StepId{1928}, "Rotate the CAD model", A::kCad),
    R(StepId{1929}, "Rotate the CAD model", A::kCad),
    R(StepId{1930}, "Rotate the CAD model", A::kCad),
    R(StepId{1931}, "Rotate the CAD model", A::kCad),
    R(StepId{1932}, "Rotate the CAD model", A::kCad),
    R(StepId{1933}, "Rotate the CAD model", A::kCad),
    R(StepId{1934}, "Rotate the CAD model", A::kCad),
    R(S::kCadMirrorLast, "Rotate the CAD model", A::kCad),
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
