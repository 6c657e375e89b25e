/*
 * Keeps one constant row for each program step and answers lookups on it, so other code reads
 * columns instead of testing sub-id numbers. A row starts as an R with sub-id, text and area, gets
 * its other columns from chained calls, and is copied into kSteps as a plain StepInfo during
 * compilation. FindStep, and RecordingCode through it, search by halves and depend on the order
 * that a static_assert enforces; the search by recording command walks the rows instead. The area
 * of other entry kinds comes from the feature-kind table.
 */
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
using B = StepReportBlock;
using P = StepPath;
using U = StepUndo;
using G = StepSetting;
using L = StepLine;
using T = StepTags;
using Pr = StepPrints;
namespace Fl = stepfilter;

// A row with the columns most steps share; the calls after it set the others.
struct R {
    // The row under construction. A column that no call sets keeps its StepInfo default, for
    // example kRemove for undo, kTextLine for the formatter and 0 for the report lines.
    StepInfo row;
    // Aggregate initialisation fills members in declaration order, so id, text and area must stay
    // the first three members of StepInfo. The members after them take their default initialisers.
    constexpr R(StepId id, const char* text, StepArea area) : row{id, text, area} {}
    // Implicit on purpose of use: a chain ends in an R&, and this conversion lets it stand
    // directly as an element of kSteps. It copies the row out, so the table keeps no reference to
    // the temporary R.
    constexpr operator StepInfo() const { return row; }

    // Replaces the area given to the constructor as well as clearing the flag, so the two columns
    // cannot disagree. The comma operator runs the assignments from left to right and then yields
    // *this, which lets the next call in the chain work on the same row.
    constexpr R& NotReplayed() { return row.replayable = false, row.area = StepArea::kNone, *this; }
    // Ties the row to the command that FindStepRecordedBy and RecordingCode work with. A row
    // without a Recorded call keeps kNotRecorded and kElsewhere.
    constexpr R& Recorded(int command, StepRecord record)
    {
        return row.recordedBy = command, row.record = record, *this;
    }
    // Writes the same nameId column as the two-argument Describe, so the later call in a chain
    // wins. The id can also be a base: under the kAxisOriented rule 1198 with axis 2 gives string
    // 1200, while under the kAxesAligned rule 1207 with pair 2 gives 1205.
    constexpr R& Recorded(int command, StepRecord record, std::uint16_t nameId)
    {
        return row.nameId = nameId, Recorded(command, record);
    }
    // The row keeps just the pointer, so the text must live as long as the table, as string
    // literals do. The type of the third argument picks the overload: a number goes to nameId, a
    // string to recordText. A literal 0 would fit both equally and fail to compile.
    constexpr R& Recorded(int command, StepRecord record, const char* text)
    {
        return row.recordText = text, Recorded(command, record);
    }
    // Short form for a step with a fixed literal text. It leaves nameId alone, which is enough
    // because a kName record takes recordText first and turns to the name id when there is none.
    constexpr R& Recorded(int command, const char* text) { return Recorded(command, W::kName, text); }
    // For descriptions that need no string id, such as kStoredText or kCadFile; nameId stays as
    // the chain left it.
    constexpr R& Describe(StepDescription d) { return row.description = d, *this; }
    // The id set here serves the recorded name too when the record is kName without a recordText.
    // kPrintTagged shows that command and name are separate numbers: it is recorded by 40052 and
    // named by string 1505, whereas kPolarOn uses 1191 for both.
    constexpr R& Describe(StepDescription d, std::uint16_t nameId) { return row.nameId = nameId, Describe(d); }
    // The choice also decides whether the Line column counts, since that column is meant for
    // kTextLine and kExceptionText.
    constexpr R& Shows(StepFormatter formatter) { return row.formatter = formatter, *this; }
    constexpr R& Menu(StepMenu menu) { return row.menu = menu, *this; }
    // Sets the flag and nothing about size: kBilateral is in the full report with reportLines
    // still 0, so a row that takes up lines needs Lines or LinesOrTitle as well.
    constexpr R& FullReport() { return row.inFullReport = true, *this; }
    // Independent of FullReport; kRotaryAxis has a count of 2 without being in the full report.
    constexpr R& Lines(std::uint8_t lines) { return row.reportLines = lines, *this; }
    // Stores the count for the visible step and marks that one title line remains when it is
    // hidden, so a row with 2 here takes two lines or one.
    constexpr R& LinesOrTitle(std::uint8_t lines) { return row.titleWhenHidden = true, Lines(lines); }
    // Does not bring statistics or an SPC name with it. kSphericity is a form result with neither,
    // so each of those columns has to be set by its own call.
    constexpr R& FormResult() { return row.formResult = true, *this; }
    constexpr R& Statistics() { return row.recordsStatistics = true, *this; }
    constexpr R& Togglable() { return row.togglable = true, *this; }
    // Separate from Togglable: kInLineText can be switched off and on, but its text is not open to
    // the operator.
    constexpr R& Editable() { return row.editable = true, *this; }
    // Cannot be derived from the area. kUsePcs belongs to kRun and has the flag, while
    // kPcsStoredEntry belongs to kPcs and does not.
    constexpr R& ChangesPcs() { return row.changesPcs = true, *this; }
    constexpr R& Block(StepReportBlock block) { return row.reportBlock = block, *this; }
    // kOwn and kWithFeature make StepInfo::CarriesPath true. kStopsAhead does not: such a step
    // holds no path but limits the ones sent ahead.
    constexpr R& Path(StepPath path) { return row.path = path, *this; }
    // Concerns the features a coordinate-system step was built from, and is not tied to the
    // References column, which NamesDatum reads for the tolerance steps.
    constexpr R& DatumIds() { return row.datumIds = true, *this; }
    // Switches writes this column too, so an Undo placed after it in a chain would replace
    // kSwitchBack, and one placed before it would be lost.
    constexpr R& Undo(StepUndo undo) { return row.undo = undo, *this; }
    // For a setting that undo must turn back, so the setting and kSwitchBack are set together.
    // `on` is the state a run puts in force: kPolarOff stores false, and its undo therefore
    // applies true.
    constexpr R& Switches(StepSetting setting, bool on)
    {
        return row.setting = setting, row.settingOn = on, Undo(StepUndo::kSwitchBack);
    }
    constexpr R& Library(StepLibrary library) { return row.library = library, *this; }
    // With kDatumWhenValued the same step can exist with or without a datum: for kPerpendicularity
    // NamesDatum(0) is false and NamesDatum(5) is true. With kDatum the value makes no difference.
    constexpr R& References(StepReference reference) { return row.reference = reference, *this; }
    /// A setting that undo leaves as it is: the step is only removed.
    constexpr R& Chooses(StepSetting setting) { return row.setting = setting, row.settingOn = true, *this; }
    // The off form of Chooses, used by kBriefOff. Undo keeps its default kRemove, so undoing the
    // change to long results does not bring brief ones back.
    constexpr R& ChoosesOff(StepSetting setting) { return row.setting = setting, row.settingOn = false, *this; }
    // Keeps the pointer, not a copy, so pass a literal. Rows without this call hold null, which
    // means no real-time SPC record.
    constexpr R& Spc(const char* name) { return row.spcName = name, *this; }
    // Does not protect the step from undo. The drawing to file name rows add Undo(U::kKeep)
    // themselves, and the rows for header texts 7 to 9 keep the default.
    constexpr R& HeaderEntry() { return row.headerEntry = true, *this; }
    constexpr R& BoldTitle() { return row.boldTitle = true, *this; }
    constexpr R& MeasuredEntry() { return row.measuredEntry = true, *this; }
    // The id may be left out for a line that takes no string, as the library markers with kNone
    // do; kTextInCaption, kCaption and kPrompt need one. It has its own column, so a caption for
    // the results list leaves the recorded name untouched.
    constexpr R& Line(StepLine line, std::uint16_t id = 0) { return row.line = line, row.lineId = id, *this; }
    constexpr R& Tags(StepTags tags) { return row.tags = tags, *this; }
    // Filters come in as int because joining two uint8_t bits with | promotes them to int.
    // kPrintOutOfTolSpc passes 2 | 4 = 6 and kPrintAllFilters 2 | 1 | 4 = 7, while the default 0
    // chooses no filter.
    constexpr R& Prints(StepPrints prints, int filters = 0)
    {
        // The cast keeps the low eight bits, so a new stepfilter bit has to fit in them or the
        // column must be widened first.
        return row.prints = prints, row.printFilters = static_cast<std::uint8_t>(filters), *this;
    }
};

// In sub-id order; FindStep searches it by halves.
constexpr StepInfo kSteps[] = {
    R(S::kPcsComplete, "PCS established", A::kRun).Recorded(1115, W::kPcsEntry)
        .ChangesPcs().Describe(D::kStoredText).FullReport().Lines(2).Togglable()
        .Block(B::kOneLineNoRule).Undo(U::kRebuildPcs).Library(StepLibrary::kPcsReplayed),
    R(S::kPcsTranslate, "Translate the PCS", A::kPcs).Recorded(1360, W::kPcsEntry)
        .ChangesPcs().Describe(D::kStoredText).Shows(F::kPcsTranslate)
        .Menu(M::kCharacteristics).FullReport().Lines(2)
        .Block(B::kTranslate).Undo(U::kRebuildPcs).Tags(T::kVectorSet).Library(StepLibrary::kPcsReplayed),
    R(S::kPcsRotate, "Rotate the PCS", A::kPcs).Recorded(10044, W::kPcsEntry)
        .ChangesPcs().Describe(D::kStoredText).Shows(F::kPcsRotate)
        .Menu(M::kCharacteristics).FullReport().Lines(2)
        .Block(B::kRotate).Undo(U::kRebuildPcs).Tags(T::kVectorSet).Library(StepLibrary::kPcsReplayed),
    R(S::kPcsPivotAxis, "Pivot an axis", A::kPcs).Recorded(10046, W::kPivotAxis)
        .ChangesPcs().Describe(D::kPivotAxis).Shows(F::kPcsPivot).FullReport().Lines(2)
        .Block(B::kOneLineNoRule).Undo(U::kRebuildPcs).Library(StepLibrary::kPcsReplayed),
    R(S::kPcsOffset, "Offset alignment", A::kPcs).Recorded(40212, W::kOffset)
        .ChangesPcs().Describe(D::kStoredText).FullReport()
        .DatumIds().Library(StepLibrary::kPcsReplayed),
    R(S::kPcsTranslateByRadius, "Shift the origin by a radius", A::kPcs).Recorded(295, W::kPcsEntry)
        .ChangesPcs().Describe(D::kStoredText)
        .Shows(F::kPcsTranslate).FullReport().Lines(2)
        .Block(B::kTranslate).Library(StepLibrary::kPcsReplayed),
    R(S::kPcsAxisOriented, "Axis oriented", A::kPcs).Recorded(1116, W::kAxisOriented, 1198)
        .ChangesPcs().Describe(D::kStoredText).FullReport().Lines(1)
        .DatumIds().Undo(U::kAdjustPcs).Library(StepLibrary::kPcsReplayed),
    R(S::kPcsAligned, "Axes aligned", A::kPcs).Recorded(1117, W::kAxesAligned, 1207)
        .ChangesPcs().Describe(D::kStoredText).FullReport().Lines(1)
        .DatumIds().Undo(U::kAdjustPcs).Library(StepLibrary::kPcsReplayed),
    R(S::kPcsOriginX, "X origin set", A::kPcs).Recorded(1118, W::kOriginMask)
        .ChangesPcs().Describe(D::kStoredText).FullReport().Lines(1)
        .DatumIds().Undo(U::kAdjustPcs).Library(StepLibrary::kPcsReplayed),
    R(S::kPcsOriginY, "Y origin set", A::kPcs).ChangesPcs().Describe(D::kStoredText).FullReport().Lines(1)
        .DatumIds().Undo(U::kAdjustPcs).Library(StepLibrary::kPcsReplayed),
    R(S::kPcsOriginXY, "X Y origin set", A::kPcs).ChangesPcs().Describe(D::kStoredText).FullReport().Lines(1)
        .DatumIds().Undo(U::kAdjustPcs).Library(StepLibrary::kPcsReplayed),
    R(S::kPcsOriginZ, "Z origin set", A::kPcs).ChangesPcs().Describe(D::kStoredText).FullReport().Lines(1)
        .DatumIds().Undo(U::kAdjustPcs).Library(StepLibrary::kPcsReplayed),
    R(S::kPcsOriginXZ, "X Z origin set", A::kPcs).ChangesPcs().Describe(D::kStoredText).FullReport().Lines(1)
        .DatumIds().Undo(U::kAdjustPcs).Library(StepLibrary::kPcsReplayed),
    R(S::kPcsOriginYZ, "Y Z origin set", A::kPcs).ChangesPcs().Describe(D::kStoredText).FullReport().Lines(1)
        .DatumIds().Undo(U::kAdjustPcs).Library(StepLibrary::kPcsReplayed),
    R(S::kPcsOriginXYZ, "X Y Z origin set", A::kPcs).ChangesPcs().Describe(D::kStoredText).FullReport().Lines(1)
        .DatumIds().Undo(U::kAdjustPcs).Library(StepLibrary::kPcsReplayed),
    R(S::kIcsToPcs, "Set ICS to PCS", A::kPcs).ChangesPcs().Recorded(1294, "Set ICS to PCS").Describe(D::kStoredText).FullReport()
        .Lines(1)
        .Undo(U::kRebuildPcs).Library(StepLibrary::kPcsReplayed),
    R(S::kFixtureRecall, "Recall a fixture coordinate system", A::kPcs).Recorded(1597, W::kFixtureRecall)
        .ChangesPcs().Describe(D::kStoredText).FullReport()
        .Lines(2)
        .Block(B::kOneLineNoRule).Undo(U::kRebuildPcs).Library(StepLibrary::kPcsReplayed),
    R(S::kUsePcs, "Use a PCS", A::kRun).Recorded(1213, W::kUsePcs)
        .ChangesPcs().Describe(D::kStoredText).FullReport().Lines(2)
        .Block(B::kOneLineNoRule).Undo(U::kUsePreviousPcs).Library(StepLibrary::kPcsKept),
    R(S::kWobbleOn, "Wobble coordinate system on", A::kPcs).ChangesPcs()
        .Recorded(189, "The Wobble Coordinate System is now active.").Describe(D::kStoredText).FullReport().Lines(2)
        .Block(B::kOneLine).Path(P::kStopsAhead).Switches(G::kRotary, true).Library(StepLibrary::kPcsKept),
    R(S::kWobbleOff, "Wobble coordinate system off", A::kPcs).ChangesPcs()
        .Recorded(190, "The Wobble Coordinate System is now deactivated .").Describe(D::kStoredText).FullReport()
        .Lines(2)
        .Block(B::kOneLine).Path(P::kStopsAhead).Switches(G::kRotary, false).Library(StepLibrary::kPcsKept),
    R(S::kPcsStoredEntry, "Stored PCS", A::kPcs).Recorded(59205, W::kTextAndValue).Describe(D::kStoredText)
        .FullReport().Lines(2)
        .Block(B::kOneLineNoRule).Library(StepLibrary::kPcsKept),
    R(S::kPcsCadPicks, "PCS from 3 points picked on the CAD model", A::kPcs).ChangesPcs()
        .Recorded(972, "Establish a Kalvex PCS using 3 Points.").Library(StepLibrary::kPcsKept),
    R(S::kPcsCadFeatures, "PCS from CAD features", A::kPcs).ChangesPcs().Recorded(978, W::kName, 978)
        .Library(StepLibrary::kPcsKept),
    R(S::kStylusStep, "Stylus", A::kMachine).Describe(D::kStylus).Shows(F::kStylus).Menu(M::kCharacteristics)
        .FullReport().Lines(7).Togglable()
        .Block(B::kStylus).Path(P::kOwn).Undo(U::kKeep).Tags(T::kStylus),
    R(S::kCircularity, "Circularity", A::kTolerance).Recorded(10631, W::kFormValue).Describe(D::kName, 1349)
        .Shows(F::kFormCharacteristic).Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).FormResult()
        .Statistics().Togglable()
        .Block(B::kFormResult).Spc("CIRCULARITY").Tags(T::kResult),
    R(S::kStraightness, "Straightness", A::kTolerance).Recorded(10632, W::kFormValue).Describe(D::kName, 1104)
        .Shows(F::kFormCharacteristic).Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).FormResult()
        .Statistics().Togglable()
        .Block(B::kFormResult).Spc("STRAIGHTNESS").Tags(T::kResult),
    R(S::kFlatness, "Flatness", A::kTolerance).Recorded(10633, W::kFormValue).Describe(D::kName, 1105)
        .Shows(F::kFormCharacteristic).Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).FormResult()
        .Statistics().Togglable()
        .Block(B::kFormResult).Spc("FLATNESS").Tags(T::kResult),
    R(S::kSphericity, "Sphericity", A::kTolerance).Recorded(10634, W::kFormValue).Describe(D::kName, 1106)
        .Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).FormResult()
        .Block(B::kFormResult),
    R(S::kCylindricity, "Cylindricity", A::kTolerance).Recorded(10635, W::kFormValue).Describe(D::kName, 1107)
        .Shows(F::kFormCharacteristic).Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).FormResult()
        .Statistics().Togglable()
        .Block(B::kFormResult).Spc("CYLINDRICITY").Tags(T::kResult),
    R(S::kConcentricity, "Concentricity", A::kTolerance).Recorded(10637, W::kFormValue)
        .Describe(D::kNameToDatum, 1109).Shows(F::kConcentricity).Menu(M::kCharacteristics).FullReport()
        .LinesOrTitle(2).FormResult().Statistics().Togglable()
        .Block(B::kFormResult).Spc("CONCENTRICITY").Tags(T::kResult).References(StepReference::kDatum),
    R(S::kAngularity, "Angularity", A::kTolerance).Describe(D::kNameAndReference, 1110).Shows(F::kAngularity)
        .Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).FormResult().Statistics().Togglable()
        .Block(B::kFormResult).Spc("ANGULARITY").Tags(T::kResult),
    R(S::kParallelism, "Parallelism", A::kTolerance).Recorded(10639, W::kFormValue)
        .Describe(D::kNameAndReference, 1111).Shows(F::kParallelism).Menu(M::kCharacteristics).FullReport()
        .LinesOrTitle(2).FormResult().Statistics().Togglable()
        .Block(B::kFormResult).Spc("PARALLELISM").Tags(T::kResult).References(StepReference::kDatum),
    R(S::kPerpendicularity, "Perpendicularity", A::kTolerance).Recorded(10640, W::kFormValue)
        .Describe(D::kNameAndReference, 1112).Shows(F::kPerpendicularity).Menu(M::kCharacteristics).FullReport()
        .LinesOrTitle(2).FormResult().Statistics().Togglable()
        .Block(B::kFormResult).Spc("PERPENDICULARITY").Tags(T::kResult).References(StepReference::kDatumWhenValued),
    R(S::kRotaryAxisFirst, "Rotary axis", A::kRun).Shows(F::kOutputSignal).Togglable(),
    R(S::kRotaryAxis, "Rotary axis", A::kRun).Shows(F::kWaitInput).Lines(2).Togglable(),
    R(S::kWcsEstablished, "WCS established", A::kPcs).Recorded(59157, W::kNameAndValue, "WCS Established")
        .ChangesPcs().Describe(D::kStoredText).FullReport().Lines(2).Togglable()
        .Block(B::kOneLineNoRule).Path(P::kStopsAhead),
    R(S::kLibraryFirst, "Library marker", A::kRun).Togglable().Line(L::kNone),
    R(S::kLibraryEntry, "Library entry", A::kRun).Togglable().Line(L::kNone),
    R(S::kLibraryBlockBegin, "Library block begins", A::kRun).Shows(F::kExceptionText).Line(L::kTextInCaption, 219),
    R(S::kLibraryBlockEnd, "Library block ends", A::kRun).Line(L::kCaption, 220),
    R(S::kUnreplayedStep, "Step no area carries out", A::kNone).NotReplayed().Togglable(),
    R(S::kOutOfTolSignal, "Out-of-tolerance signal", A::kRun)
        .Recorded(1426, "Sends a signal out the I/O Channel when a Out-of-Tolerance condition exists.").Togglable(),
    R(S::kTolerancingOn, "Tolerancing on", A::kRun).Recorded(1194, W::kName, 1194).Describe(D::kStoredText)
        .FullReport().LinesOrTitle(2).Togglable()
        .Switches(G::kTolerancing, true),
    R(S::kTolerancingOff, "Tolerancing off", A::kRun).Recorded(1193, W::kName, 1193).Describe(D::kStoredText)
        .FullReport().LinesOrTitle(2).Togglable()
        .Switches(G::kTolerancing, false),
    R(S::kOutOfTolFlash, "Out-of-tolerance flash message", A::kRun)
        .Recorded(1425, "Sends a Flash Message to the monitor warning a Out-of-Tolerance exists.").Togglable(),
    R(S::kOutOfTolPrint, "Out-of-tolerance print message", A::kRun)
        .Recorded(1649, "Prints a special Out-of-Tolerance message to the current printer.").FullReport()
        .LinesOrTitle(2).Togglable(),
    R(S::kPolarOn, "Polar", A::kRun).Recorded(1191, W::kName).Describe(D::kName, 1191).FullReport().LinesOrTitle(2)
        .Togglable()
        .Switches(G::kPolar, true),
    R(S::kPolarOff, "Cartesian", A::kRun).Recorded(1192, W::kName).Describe(D::kName, 1192).FullReport()
        .LinesOrTitle(2).Togglable()
        .Switches(G::kPolar, false),
    R(S::kMetricOn, "Metric", A::kRun).Recorded(1190, W::kName).Describe(D::kName, 1190).FullReport().LinesOrTitle(2)
        .Togglable()
        .Switches(G::kMetric, true),
    R(S::kMetricOff, "Inch", A::kRun).Recorded(1189, W::kName).Describe(D::kName, 1189).FullReport().LinesOrTitle(2)
        .Togglable()
        .Switches(G::kMetric, false),
    R(S::kDmsOn, "Degrees, minutes, seconds", A::kRun).Recorded(1208, W::kName).Describe(D::kName, 1208).FullReport()
        .LinesOrTitle(2).Togglable()
        .Switches(G::kDms, true),
    R(S::kDmsOff, "Decimal degrees", A::kRun).Recorded(1195, W::kName).Describe(D::kName, 1195).FullReport()
        .LinesOrTitle(2).Togglable()
        .Switches(G::kDms, false),
    R(S::kBriefOn, "Brief", A::kRun).Recorded(1196, "Switched To Brief").Chooses(G::kBrief),
    R(S::kBriefOff, "Long", A::kRun).Recorded(1197, "Switched To Long").ChoosesOff(G::kBrief),
    R(S::kComment, "Comment", A::kRun).Recorded(1148, W::kText).Describe(D::kStoredText).Shows(F::kExceptionText)
        .Menu(M::kPrintException).FullReport().LinesOrTitle(2).Togglable().Editable()
        .Block(B::kTextNoRule).BoldTitle().MeasuredEntry().Tags(T::kText),
    R(S::kStyliReset, "Styli reset", A::kRun).Recorded(150, "All Styli have been reset to previous values."),
    R(S::kLibraryText1, "Library text", A::kRun).Recorded(218, W::kText).Shows(F::kExceptionText)
        .Menu(M::kPrintException),
    R(S::kLibraryText2, "Library text", A::kRun).Recorded(219, W::kText).Shows(F::kExceptionText)
        .Menu(M::kPrintException),
    R(S::kNote, "Note", A::kRun).Recorded(1625, W::kText).Describe(D::kStoredText).Shows(F::kExceptionText)
        .Menu(M::kPrintException).FullReport().LinesOrTitle(2).BoldTitle(),
    R(S::kUserPrompt, "Operator prompt", A::kRun).Recorded(10208, W::kText).Describe(D::kPrompt).Line(L::kPrompt, 10208)
        .Shows(F::kExceptionText).Menu(M::kPrintException).FullReport().LinesOrTitle(2).Togglable().Editable()
        .Block(B::kTextNoRule).Path(P::kWithFeature).BoldTitle().Tags(T::kText),
    R(S::kInLineText, "In-line text", A::kRun).Recorded(188, W::kText).Describe(D::kStoredText)
        .Shows(F::kExceptionText).Menu(M::kPrintException).FullReport().LinesOrTitle(2).Togglable()
        .Block(B::kTextNoRule).Path(P::kWithFeature).BoldTitle().Tags(T::kText),
    R(S::kReportOptions, "Report options", A::kRun).Recorded(1297, W::kName, 1297),
    R(S::kBilateral, "Bilateral", A::kRun).Recorded(1234, W::kName, 1234).Describe(D::kStoredText).FullReport()
        .Togglable().Chooses(G::kBilateral),
    R(S::kRfs, "RFS", A::kRun).Recorded(1230, W::kName, 1230).Describe(D::kStoredText).FullReport().Togglable()
        .Chooses(G::kRfs),
    R(S::kMmc, "MMC", A::kRun).Recorded(1231, W::kName, 1231).Describe(D::kStoredText).FullReport().Togglable()
        .Chooses(G::kMmc),
    R(S::kLmc, "LMC", A::kRun).Recorded(1232, W::kName, 1232).Describe(D::kStoredText).FullReport().Togglable()
        .Chooses(G::kLmc),
    R(S::kLoop, "Loop", A::kRun).Recorded(10120, W::kValueInText, "Loop to # %d").Togglable(),
    R(S::kAutoSave, "Save automatically", A::kRun)
        .Recorded(135, "Automatically saves the file at the end of a inspection."),
    R(S::kSpcOutput, "Write the SPC file", A::kStatistics).Togglable(),
    R(S::kPromptSave, "Ask to save", A::kRun).Recorded(1422, "Prompt to save file.").Togglable(),
    R(S::kAutoCycleOn, "AutoCycle on", A::kRun).Recorded(1644, W::kName, 1644).Togglable()
        .Switches(G::kAutoCycle, true),
    R(S::kAutoCycleOff, "AutoCycle off", A::kRun).Recorded(1645, W::kName, 1645).Togglable()
        .Switches(G::kAutoCycle, false),
    R(S::kPrintReport, "Print the report", A::kRun).Recorded(1423, W::kName).Describe(D::kName, 1423)
        .Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Togglable().BoldTitle()
        .Prints(Pr::kFullReport),
    R(S::kPrintTagged, "Print tagged", A::kRun).Recorded(40052, W::kName).Describe(D::kName, 1505)
        .Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Togglable().BoldTitle()
        .Prints(Pr::kFullReport, Fl::kTagged),
    R(S::kPrintOutOfTol, "Print out of tolerance", A::kRun).Recorded(180, W::kName).Describe(D::kName, 1506)
        .Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Togglable().BoldTitle()
        .Prints(Pr::kFullReport, Fl::kOutOfTol),
    R(S::kPrintSpcTagged, "Print SPC tagged", A::kRun).Recorded(40028, W::kName).Describe(D::kName, 1601)
        .Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Togglable().BoldTitle()
        .Prints(Pr::kFullReport, Fl::kSpcTagged),
    R(S::kPrintOutOfTolTagged, "Print out of tolerance and tagged", A::kRun).Recorded(199, W::kName)
        .Describe(D::kName, 1602).Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Togglable().BoldTitle()
        .Prints(Pr::kFullReport, Fl::kOutOfTol | Fl::kTagged),
    R(S::kPrintTaggedSpc, "Print tagged and SPC tagged", A::kRun).Recorded(200, W::kName).Describe(D::kName, 1603)
        .Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Togglable().BoldTitle()
        .Prints(Pr::kFullReport, Fl::kTagged | Fl::kSpcTagged),
    R(S::kPrintOutOfTolSpc, "Print out of tolerance and SPC tagged", A::kRun).Recorded(201, W::kName)
        .Describe(D::kName, 1604).Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Togglable().BoldTitle()
        .Prints(Pr::kFullReport, Fl::kOutOfTol | Fl::kSpcTagged),
    R(S::kPrintAllFilters, "Print out of tolerance, tagged and SPC tagged", A::kRun).Recorded(203, W::kName)
        .Describe(D::kName, 1612).Menu(M::kCharacteristics).FullReport().LinesOrTitle(2).Togglable().BoldTitle()
        .Prints(Pr::kFullReport, Fl::kOutOfTol | Fl::kTagged | Fl::kSpcTagged),
    R(S::kPrintConcise, "Print the concise report", A::kRun).Recorded(642, W::kName).Describe(D::kName, 642)
        .FullReport().LinesOrTitle(2)
        .Block(B::kOneLineNoRule).BoldTitle()
        .Prints(Pr::kConciseReport),
    R(S::kCadImport, "Import a CAD model", A::kCad).Recorded(10005, W::kText).Describe(D::kCadFile)
        .Menu(M::kCadStepView).FullReport().Lines(1),
    R(S::kHeaderDrawing, "Drawing number", A::kRun).Describe(D::kHeaderEntry, 1061).Shows(F::kHeaderEntry)
        .Undo(U::kKeep).HeaderEntry(),
    R(S::kHeaderPartName, "Part name", A::kRun).Describe(D::kHeaderEntry, 1062).Shows(F::kHeaderEntry)
        .Undo(U::kKeep).HeaderEntry(),
    R(S::kHeaderUnits, "Dimensions", A::kRun).Describe(D::kHeaderEntry, 1063).Shows(F::kHeaderEntry)
        .Undo(U::kKeep).HeaderEntry(),
    R(S::kHeaderSerial, "Serial number", A::kRun).Describe(D::kHeaderEntry, 1072).Shows(F::kHeaderEntry)
        .Undo(U::kKeep).HeaderEntry(),
    R(S::kHeaderOperator, "Operator", A::kRun).Describe(D::kHeaderEntry, 1073).Shows(F::kHeaderEntry)
        .Undo(U::kKeep).HeaderEntry(),
    R(S::kHeaderDate, "Date", A::kRun).Describe(D::kHeaderEntry, 1074).Shows(F::kHeaderEntry)
        .Undo(U::kKeep).HeaderEntry(),
    R(S::kHeaderNote, "Note", A::kRun).Describe(D::kHeaderEntry, 1075).Shows(F::kHeaderEntry)
        .Undo(U::kKeep).HeaderEntry(),
    R(S::kHeaderFileName, "File name", A::kRun).Describe(D::kHeaderEntry, 1648).Shows(F::kFileNameHeader)
        .Undo(U::kKeep).HeaderEntry(),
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
    R(S::kHeaderText7, "Header text 7", A::kRun).Shows(F::kFixtureHeader).HeaderEntry(),
    R(S::kHeaderText8, "Header text 8", A::kRun).Shows(F::kFixtureHeader).HeaderEntry(),
    R(S::kHeaderText9, "Header text 9", A::kRun).Shows(F::kFixtureHeader).HeaderEntry(),
};

// Comparing neighbours is enough to prove the order of the whole table. The test uses >= so that
// equal ids fail too: with two rows for one step, FindStep would reach just the first of them.
constexpr bool IsAscending()
{
    // Starts at 1 because each row is held against the one before it. The rows 131 and 132 pass;
    // swapped, they would give 132 >= 131 and the result false.
    for (std::size_t i = 1; i < std::size(kSteps); ++i)
        if (ToInt(kSteps[i - 1].id) >= ToInt(kSteps[i].id))
            return false;
    return true;
}
// Evaluated by the compiler, so a misplaced row stops the build instead of making lookups miss in
// a run. This also guards the rows written as StepId{1925} to StepId{1934}, which have no
// enumerator and must lie between kCadMirrorFirst and kCadMirrorLast.
static_assert(IsAscending(), "the step table is searched by halves: keep it in sub-id order, one row a step");

} // namespace

// The span views the static array without copying it, so the span and pointers to its rows stay
// valid while the program runs. Its length comes from the array, and a new row needs no change
// here.
std::span<const StepInfo> StepTable()
{
    return kSteps;
}

// Takes a plain int so that a number no enumerator names can be looked up as well; callers must be
// ready for null. The row found belongs to the table and must not be freed.
const StepInfo* FindStep(int subId)
{
    // Stops at the first row whose id is not below subId. The lambda compares a row with a bare
    // number, so no StepInfo has to be made up for the search.
    const auto* it = std::lower_bound(std::begin(kSteps), std::end(kSteps), subId,
                                      [](const StepInfo& row, int id) { return ToInt(row.id) < id; });
    // The search also stops on a near miss: 146 lands on the row for 200, and the comparison of
    // ids turns that into null. A number above the last id, 2303, gives the end pointer, so that
    // test must come before it->id is read.
    return it != std::end(kSteps) && ToInt(it->id) == subId ? it : nullptr;
}

// One command can stand for several steps. 1118 leads to kPcsOriginX whatever the axes are, and
// under the kOriginMask rule the step is 131 + mask - 1: mask 5 (X and Z) gives 135, kPcsOriginXZ.
const StepInfo* FindStepRecordedBy(int command)
{
    // Rows without a recording command hold this same value. Without the early return, code 0
    // would match the first of them, kPcsOriginY, and pass it off as a recorded step.
    if (command == StepInfo::kNotRecorded)
        return nullptr;
    // Walks the table because the commands do not follow sub-id order: the first rows hold 1115,
    // 1360 and 10044. If two rows named one command, the one with the lower sub-id would be found,
    // and the check on the table's order would not notice the double.
    const auto* it = std::find_if(std::begin(kSteps), std::end(kSteps),
                                  [command](const StepInfo& row) { return row.recordedBy == command; });
    return it != std::end(kSteps) ? it : nullptr;
}

// Gives the command of the step's own row. The origin steps after kPcsOriginX therefore give
// kNotRecorded, although the command on the kPcsOriginX row can lead to them through its mask.
int RecordingCode(StepId id)
{
    const StepInfo* row = FindStep(ToInt(id));
    // An id without a row and a row without a command give the same result, so a caller that must
    // tell them apart has to use FindStep.
    return row ? row->recordedBy : StepInfo::kNotRecorded;
}

// Here `kind` is an entry kind, not a sub-id, and kSteps is not consulted; passing a StepId number
// would search the wrong table.
StepArea StepAreaOfKind(int kind)
{
    // A kind the feature table does not know comes back as null and ends as kNone, the same answer
    // as for a row whose area is kNone.
    const FeatureKindInfo* row = FindFeatureKind(kind);
    return row ? row->area : StepArea::kNone;
}

// Returns string literals, so the caller may keep the pointer and must not free it. The result is
// never null.
const char* StepAreaName(StepArea area)
{
    // Has no default, so a compiler that warns about unhandled enumerators can point here when an
    // area is added.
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
    // kCount marks the end of the enum and is no real area, so it shares the answer for kNone.
    case StepArea::kNone:
    case StepArea::kCount: break;
    }
    // Also reached by a value outside the enumerators, which keeps the result a valid string.
    return "none";
}
