#include "model/step_table.h"

#include "model/feature_kinds.h"

#include <algorithm>
#include <iterator>

namespace {

using A = StepArea;
using S = StepId;

// In sub-id order; FindStep searches it by halves.
constexpr StepInfo kSteps[] = {
    {S::kPcsComplete, "PCS established", A::kRun, true, false},
    {S::kPcsAlignPlane, "Align to a plane", A::kPcs, true, false},
    {S::kPcsAlignRotated, "Align rotated", A::kPcs, true, false},
    {S::kPcsPivotAxis, "Pivot an axis", A::kPcs, true, false},
    {S::kPcsOffset, "Offset alignment", A::kPcs, true, false},
    {S::kPcsAlignLine, "Align to a line", A::kPcs, true, false},
    {S::kPcsAxesAligned, "Axes aligned", A::kPcs, true, false},
    {S::kPcsPlaneAligned, "Plane aligned", A::kPcs, true, false},
    {S::kPcsOriginX, "X origin set", A::kPcs, true, false},
    {S::kPcsOriginY, "Y origin set", A::kPcs, true, false},
    {S::kPcsOriginXY, "X Y origin set", A::kPcs, true, false},
    {S::kPcsOriginZ, "Z origin set", A::kPcs, true, false},
    {S::kPcsOriginXZ, "X Z origin set", A::kPcs, true, false},
    {S::kPcsOriginYZ, "Y Z origin set", A::kPcs, true, false},
    {S::kPcsOriginXYZ, "X Y Z origin set", A::kPcs, true, false},
    {S::kIcsToPcs, "Set ICS to PCS", A::kPcs, true, false},
    {S::kFixtureRecall, "Recall a fixture coordinate system", A::kPcs, true, false},
    {S::kUsePcs, "Use a PCS", A::kRun, true, false},
    {S::kWobbleOn, "Wobble coordinate system on", A::kPcs, true, false},
    {S::kWobbleOff, "Wobble coordinate system off", A::kPcs, true, false},
    {S::kPcsStoredEntry, "Stored PCS", A::kPcs, true, false},
    {S::kPcsCadPicks, "PCS from 3 points picked on the CAD model", A::kPcs, true, false},
    {S::kPcsCadFeatures, "PCS from CAD features", A::kPcs, true, false},
    {S::kStylusStep, "Stylus", A::kMachine, true, false},
    {S::kCircularity, "Circularity", A::kTolerance, true, false},
    {S::kStraightness, "Straightness", A::kTolerance, true, false},
    {S::kFlatness, "Flatness", A::kTolerance, true, false},
    {S::kSphericity, "Sphericity", A::kTolerance, true, false},
    {S::kCylindricity, "Cylindricity", A::kTolerance, true, false},
    {S::kConcentricity, "Concentricity", A::kTolerance, true, false},
    {S::kAngularity, "Angularity", A::kTolerance, true, false},
    {S::kParallelism, "Parallelism", A::kTolerance, true, false},
    {S::kPerpendicularity, "Perpendicularity", A::kTolerance, true, false},
    {S::kRotaryAxisFirst, "Rotary axis", A::kRun, true, false},
    {S::kRotaryAxis, "Rotary axis", A::kRun, true, false},
    {S::kWcsEstablished, "WCS established", A::kPcs, true, false},
    {S::kLibraryFirst, "Library marker", A::kRun, true, false},
    {S::kLibraryEntry, "Library entry", A::kRun, true, false},
    {S::kLibraryBlockBegin, "Library block begins", A::kRun, true, false},
    {S::kLibraryBlockEnd, "Library block ends", A::kRun, true, false},
    {S::kOutOfTolSignal, "Out-of-tolerance signal", A::kRun, true, false},
    {S::kTolerancingOn, "Tolerancing on", A::kRun, true, false},
    {S::kTolerancingOff, "Tolerancing off", A::kRun, true, false},
    {S::kOutOfTolFlash, "Out-of-tolerance flash message", A::kRun, true, false},
    {S::kOutOfTolPrint, "Out-of-tolerance print message", A::kRun, true, false},
    {S::kPolarOn, "Polar", A::kRun, true, false},
    {S::kPolarOff, "Cartesian", A::kRun, true, false},
    {S::kMetricOn, "Metric", A::kRun, true, false},
    {S::kMetricOff, "Inch", A::kRun, true, false},
    {S::kDmsOn, "Degrees, minutes, seconds", A::kRun, true, false},
    {S::kDmsOff, "Decimal degrees", A::kRun, true, false},
    {S::kBriefOn, "Brief", A::kRun, true, false},
    {S::kBriefOff, "Long", A::kRun, true, false},
    {S::kComment, "Comment", A::kRun, true, true},
    {S::kStyliReset, "Styli reset", A::kRun, true, false},
    {S::kLibraryText1, "Library text", A::kRun, true, false},
    {S::kLibraryText2, "Library text", A::kRun, true, false},
    {S::kNote, "Note", A::kRun, true, false},
    {S::kUserPrompt, "Operator prompt", A::kRun, true, true},
    {S::kInLineText, "In-line text", A::kRun, true, false},
    {S::kReportOptions, "Report options", A::kRun, true, false},
    {S::kBilateral, "Bilateral", A::kRun, true, false},
    {S::kRfs, "RFS", A::kRun, true, false},
    {S::kMmc, "MMC", A::kRun, true, false},
    {S::kLmc, "LMC", A::kRun, true, false},
    {S::kLoop, "Loop", A::kRun, true, false},
    {S::kAutoSave, "Save automatically", A::kRun, true, false},
    {S::kSpcOutput, "Write the SPC file", A::kStatistics, true, false},
    {S::kPromptSave, "Ask to save", A::kRun, true, false},
    {S::kAutoCycleOn, "AutoCycle on", A::kRun, true, false},
    {S::kAutoCycleOff, "AutoCycle off", A::kRun, true, false},
    {S::kPrintReport, "Print the report", A::kRun, true, false},
    {S::kPrintTagged, "Print tagged", A::kRun, true, false},
    {S::kPrintOutOfTol, "Print out of tolerance", A::kRun, true, false},
    {S::kPrintSpcTagged, "Print SPC tagged", A::kRun, true, false},
    {S::kPrintOutOfTolTagged, "Print out of tolerance and tagged", A::kRun, true, false},
    {S::kPrintTaggedSpc, "Print tagged and SPC tagged", A::kRun, true, false},
    {S::kPrintOutOfTolSpc, "Print out of tolerance and SPC tagged", A::kRun, true, false},
    {S::kPrintAllFilters, "Print out of tolerance, tagged and SPC tagged", A::kRun, true, false},
    {S::kPrintConcise, "Print the concise report", A::kRun, true, false},
    {S::kCadImport, "Import a CAD model", A::kCad, true, false},
    {S::kHeaderDrawing, "Drawing number", A::kRun, true, false},
    {S::kHeaderPartName, "Part name", A::kRun, true, false},
    {S::kHeaderUnits, "Dimensions", A::kRun, true, false},
    {S::kHeaderSerial, "Serial number", A::kRun, true, false},
    {S::kHeaderOperator, "Operator", A::kRun, true, false},
    {S::kHeaderDate, "Date", A::kRun, true, false},
    {S::kHeaderNote, "Note", A::kRun, true, false},
    {S::kHeaderFileName, "File name", A::kRun, true, false},
    {S::kCadMirrorFirst, "Mirror the CAD model", A::kCad, true, false},
    {StepId{1925}, "Mirror the CAD model", A::kCad, true, false},
    {StepId{1926}, "Mirror the CAD model", A::kCad, true, false},
    {StepId{1927}, "Rotate the CAD model", A::kCad, true, false},
    {StepId{1928}, "Rotate the CAD model", A::kCad, true, false},
    {StepId{1929}, "Rotate the CAD model", A::kCad, true, false},
    {StepId{1930}, "Rotate the CAD model", A::kCad, true, false},
    {StepId{1931}, "Rotate the CAD model", A::kCad, true, false},
    {StepId{1932}, "Rotate the CAD model", A::kCad, true, false},
    {StepId{1933}, "Rotate the CAD model", A::kCad, true, false},
    {StepId{1934}, "Rotate the CAD model", A::kCad, true, false},
    {S::kCadMirrorLast, "Rotate the CAD model", A::kCad, true, false},
    {S::kHeaderText7, "Header text 7", A::kRun, true, false},
    {S::kHeaderText8, "Header text 8", A::kRun, true, false},
    {S::kHeaderText9, "Header text 9", A::kRun, true, false},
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
