/*
 * Checks the replayer registry with small recording lambdas, then checks the step table row by
 * row. For the table, switch functions state what each step is expected to decide, independently
 * of the table, and the tests compare every row with them. A step the switches don't name falls to
 * their default, so a new row with a special value needs a case here too. Later tests check rules
 * between rows: undo partners, and recording codes that lead back to their own row.
 */
#include "model/step_replayers.h"

#include "model/ent_tp.h"
#include "model/text_format.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

TEST(StepReplayersTest, EachAreaHasOneReplayerAndAnAreaWithoutOneAnswersNotBuilt)
{
    StepReplayers replayers;
    ent_tp step;
    std::vector<StepArea> asked;
    // Builds a replayer that notes its area and gives a fixed answer. The area and answer are
    // captured by value because the outer lambda's parameters are gone when the replayer runs; the
    // list is captured by reference and outlives the calls.
    auto replayer = [&asked](StepArea area, StepReplay answer) {
        return [&asked, area, answer](ent_tp&) {
            asked.push_back(area);
            return answer;
        };
    };
    EXPECT_EQ(replayers.Replay(StepArea::kPcs, step), StepReplay::kNotBuilt);
    EXPECT_TRUE(replayers.Register(StepArea::kPcs, replayer(StepArea::kPcs, StepReplay::kDone)));
    // The refused replayer would answer kFailed, so the kDone expected from the replay below shows
    // that the first one stayed in place.
    EXPECT_FALSE(replayers.Register(StepArea::kPcs, replayer(StepArea::kPcs, StepReplay::kFailed)))
        << "a second replayer for one area";
    EXPECT_FALSE(replayers.Register(StepArea::kNone, replayer(StepArea::kNone, StepReplay::kDone)));
    // An empty callable is refused and leaves the slot free, which is why the next registration
    // for the same area succeeds.
    EXPECT_FALSE(replayers.Register(StepArea::kCad, nullptr));
    EXPECT_TRUE(replayers.Register(StepArea::kCad, replayer(StepArea::kCad, StepReplay::kWaiting)));

    EXPECT_EQ(replayers.Replay(StepArea::kPcs, step), StepReplay::kDone);
    EXPECT_EQ(replayers.Replay(StepArea::kCad, step), StepReplay::kWaiting);
    EXPECT_EQ(replayers.Replay(StepArea::kTolerance, step), StepReplay::kNotBuilt);
    EXPECT_EQ(replayers.Replay(StepArea::kNone, step), StepReplay::kNotBuilt);
    // Just the two registered areas were called, once each and in order; the kNotBuilt answers
    // came without running a replayer.
    EXPECT_EQ(asked, (std::vector<StepArea>{StepArea::kPcs, StepArea::kCad}));

    replayers.Unregister(StepArea::kPcs);
    EXPECT_FALSE(replayers.IsRegistered(StepArea::kPcs));
    EXPECT_EQ(replayers.Replay(StepArea::kPcs, step), StepReplay::kNotBuilt);
    // The freed slot takes a new replayer. Its different answer shows that the old one is not
    // called again.
    EXPECT_TRUE(replayers.Register(StepArea::kPcs, replayer(StepArea::kPcs, StepReplay::kFailed)));
    EXPECT_EQ(replayers.Replay(StepArea::kPcs, step), StepReplay::kFailed);
}

TEST(StepTableTest, FindsEveryRowAndNothingElse)
{
    std::set<int> ids;
    for (const StepInfo& row : StepTable()) {
        SCOPED_TRACE(ToInt(row.id));
        ids.insert(ToInt(row.id));
        // Compares addresses, not contents: the lookup must return the row inside the table
        // itself. With two rows of one id, at least one of them would fail here.
        ASSERT_EQ(FindStep(ToInt(row.id)), &row);
        EXPECT_TRUE(row.text && *row.text);
        // A step that names no owner cannot be replayed.
        if (row.area == StepArea::kNone) {
            EXPECT_FALSE(row.replayable);
        }
    }
    // Numbers that happen to be in the table are passed over, so the test still holds when a later
    // step takes one of these ids.
    for (int probe : {0, 99, 106, 4711, -1, 32767})
        if (!ids.count(probe)) {
            EXPECT_EQ(FindStep(probe), nullptr) << probe;
        }
}

TEST(StepTableTest, EveryStepIdIsOneRow)
{
    // Counting first and checking afterwards lets a failure report the id that occurs twice and
    // how often, which comparing the sizes alone would not.
    std::map<int, int> rows;
    for (const StepInfo& row : StepTable())
        ++rows[ToInt(row.id)];
    for (const auto& [id, count] : rows)
        EXPECT_EQ(count, 1) << "sub-id " << id;
    EXPECT_EQ(rows.size(), StepTable().size());
}

TEST(StepTableTest, FormAndOrientationStepsCarryTheNamesTheResultsShow)
{
    struct Case {
        const char* name;
        StepId id;
        int subId;
        unsigned stringId; // the label the results list and the report print
    };
    const Case cases[] = {
        {"Circularity", StepId::kCircularity, 301, 1349},
        {"Straightness", StepId::kStraightness, 302, 1104},
        {"Flatness", StepId::kFlatness, 303, 1105},
        {"Sphericity", StepId::kSphericity, 304, 1106},
        {"Cylindricity", StepId::kCylindricity, 305, 1107},
        {"Concentricity", StepId::kConcentricity, 323, 1109},
        {"Angularity", StepId::kAngularity, 324, 1110},
        {"Parallelism", StepId::kParallelism, 325, 1111},
        {"Perpendicularity", StepId::kPerpendicularity, 326, 1112},
    };
    // Three sources must agree for each case: the enumerator's number, the table's text and the
    // string resource. For flatness these are 303, "Flatness" in the row and string 1105.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToInt(c.id), c.subId);
        const StepInfo* row = FindStep(c.subId);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->text, c.name);
        EXPECT_EQ(LoadResString(c.stringId), c.name);
        EXPECT_EQ(row->area, StepArea::kTolerance);
    }
}

TEST(StepTableTest, OwnersOfTheStepsAreasCarryOut)
{
    struct Case {
        const char* name;
        int subId;
        StepArea area;
        bool replayable;
    };
    const Case cases[] = {
        {"PCS origin", 134, StepArea::kPcs, true},
        {"CAD-pick PCS, owned by the PCS area", 144, StepArea::kPcs, true},
        {"CAD-feature PCS, owned by the PCS area", 145, StepArea::kPcs, true},
        {"PCS in use, the run's own", 140, StepArea::kRun, true},
        {"tolerancing on, not the command id 710", 710, StepArea::kRun, true},
        {"perpendicularity result", 326, StepArea::kTolerance, true},
        {"CAD import", 950, StepArea::kCad, true},
        {"last CAD rotation", 1935, StepArea::kCad, true},
        {"loop", 901, StepArea::kRun, true},
        {"re-qualification, the machine commands'", 200, StepArea::kMachine, true},
        {"wait for input, passed by the run", 451, StepArea::kRun, true},
        {"report options, passed by the run", 760, StepArea::kRun, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StepInfo* row = FindStep(c.subId);
        ASSERT_NE(row, nullptr);
        // Comparing the area names rather than the enum values makes a failure print readable
        // text.
        EXPECT_STREQ(StepAreaName(row->area), StepAreaName(c.area));
        EXPECT_EQ(row->replayable, c.replayable);
    }
    // These owners are found by the entry's kind instead of a sub-id. A version entry belongs to
    // no area, so it must give kNone.
    EXPECT_EQ(StepAreaOfKind(Kind::CadTransformStep), StepArea::kCad);
    EXPECT_EQ(StepAreaOfKind(Kind::PlanarProfileStep), StepArea::kProfiles);
    EXPECT_EQ(StepAreaOfKind(Kind::CircleProfileStep), StepArea::kProfiles);
    EXPECT_EQ(StepAreaOfKind(Kind::Version), StepArea::kNone);
    EXPECT_EQ(StepAreaOfKind(Kind::StylusChange), StepArea::kProbes);
}

// What the report, the path sender, the record store, the datum readers, undo, the SPC
// record, the results list's line and tags and a run's report step decided by step before
// the table held it, kept here as the table's reference for the steps that were there. A
// step that switches a setting is not named here: undo gives its setting back or leaves the
// choice standing, as EditCommandsTest.UndoOfEverySettingStepGivesBackWhatItsRowSwitched
// finds through Undo itself, so a new setting step's row needs nothing here.
using S = StepId;

// Expected report block of each step. Sphericity counts as a form result here, although the SPC
// names and result tags below leave it out.
StepReportBlock BlockOf(StepId id)
{
    switch (id) {
    case S::kPcsTranslate: case S::kPcsTranslateByRadius: return StepReportBlock::kTranslate;
    case S::kPcsRotate: return StepReportBlock::kRotate;
    case S::kStylusStep: return StepReportBlock::kStylus;
    case S::kCircularity: case S::kStraightness: case S::kFlatness: case S::kSphericity: case S::kCylindricity:
    case S::kConcentricity: case S::kAngularity: case S::kParallelism: case S::kPerpendicularity:
        return StepReportBlock::kFormResult;
    case S::kWobbleOn: case S::kWobbleOff: return StepReportBlock::kOneLine;
    case S::kPcsComplete: case S::kPcsPivotAxis: case S::kFixtureRecall: case S::kUsePcs: case S::kPcsStoredEntry:
    case S::kWcsEstablished: case S::kPrintConcise:
        return StepReportBlock::kOneLineNoRule;
    case S::kComment: case S::kUserPrompt: case S::kInLineText: return StepReportBlock::kTextNoRule;
    default: return StepReportBlock::kNone;
    }
}

// Expected part of a step in the path. Just the stylus step, the user prompt and the in-line text
// get a value for which CarriesPath must be true; kStopsAhead is a path value too, but carries
// none.
StepPath PathOf(StepId id)
{
    switch (id) {
    case S::kWobbleOn: case S::kWobbleOff: case S::kWcsEstablished: return StepPath::kStopsAhead;
    case S::kStylusStep: return StepPath::kOwn;
    case S::kUserPrompt: case S::kInLineText: return StepPath::kWithFeature;
    default: return StepPath::kNone;
    }
}

// The offset step names datum ids like the origin and alignment steps, yet UndoOf does not list it
// with them: its undo is the plain removal.
bool NamesDatumIds(StepId id)
{
    switch (id) {
    case S::kPcsOffset: case S::kPcsAxisOriented: case S::kPcsAligned: case S::kPcsOriginX: case S::kPcsOriginY:
    case S::kPcsOriginXY: case S::kPcsOriginZ: case S::kPcsOriginXZ: case S::kPcsOriginYZ: case S::kPcsOriginXYZ:
        return true;
    default: return false;
    }
}

// Covers eleven header steps. UndoOf keeps eight of them; the three numbered text entries fall to
// its default and are removed.
bool IsHeaderEntry(StepId id)
{
    switch (id) {
    case S::kHeaderDrawing: case S::kHeaderPartName: case S::kHeaderUnits: case S::kHeaderSerial:
    case S::kHeaderOperator: case S::kHeaderDate: case S::kHeaderNote: case S::kHeaderFileName:
    case S::kHeaderText7: case S::kHeaderText8: case S::kHeaderText9:
        return true;
    default: return false;
    }
}

// Undo of the steps that switch no setting.
StepUndo UndoOf(StepId id)
{
    // A step that switches a setting must not get a case here: the column test expects kRemove
    // from this function for such steps, whatever undo their row holds.
    switch (id) {
    case S::kStylusStep: case S::kHeaderDrawing: case S::kHeaderPartName: case S::kHeaderUnits:
    case S::kHeaderSerial: case S::kHeaderOperator: case S::kHeaderDate: case S::kHeaderNote:
    case S::kHeaderFileName:
        return StepUndo::kKeep;
    case S::kPcsComplete: case S::kPcsTranslate: case S::kPcsRotate: case S::kPcsPivotAxis: case S::kIcsToPcs:
    case S::kFixtureRecall:
        return StepUndo::kRebuildPcs;
    case S::kPcsAxisOriented: case S::kPcsAligned: case S::kPcsOriginX: case S::kPcsOriginY: case S::kPcsOriginXY:
    case S::kPcsOriginZ: case S::kPcsOriginXZ: case S::kPcsOriginYZ: case S::kPcsOriginXYZ:
        return StepUndo::kAdjustPcs;
    case S::kUsePcs: return StepUndo::kUsePreviousPcs;
    default: return StepUndo::kRemove;
    }
}

// Null means that the step records no statistics; the column test ties recordsStatistics to this
// name. Sphericity has no case and so expects null.
const char* SpcNameOf(StepId id)
{
    switch (id) {
    case S::kCircularity: return "CIRCULARITY";
    case S::kStraightness: return "STRAIGHTNESS";
    case S::kFlatness: return "FLATNESS";
    case S::kCylindricity: return "CYLINDRICITY";
    case S::kConcentricity: return "CONCENTRICITY";
    case S::kAngularity: return "ANGULARITY";
    case S::kParallelism: return "PARALLELISM";
    case S::kPerpendicularity: return "PERPENDICULARITY";
    default: return nullptr;
    }
}

// Takes in every step for which PrintOf reports printing, plus the four text steps: comment, note,
// user prompt and in-line text.
bool HasBoldTitle(StepId id)
{
    switch (id) {
    case S::kComment: case S::kNote: case S::kUserPrompt: case S::kInLineText: case S::kPrintReport:
    case S::kPrintTagged: case S::kPrintOutOfTol: case S::kPrintSpcTagged: case S::kPrintOutOfTolTagged:
    case S::kPrintTaggedSpc: case S::kPrintOutOfTolSpc: case S::kPrintAllFilters: case S::kPrintConcise:
        return true;
    default: return false;
    }
}

// Walks the whole table and compares each row with the reference functions above. The two traces
// put the step's text and id into every failure message, since the expectations themselves name
// neither.
TEST(StepTableTest, EachPerStepColumnIsWhatItsStepDecided)
{
    int rowsWithAFact = 0;
    for (const StepInfo& r : StepTable()) {
        SCOPED_TRACE(r.text);
        SCOPED_TRACE(ToInt(r.id));
        EXPECT_EQ(r.reportBlock, BlockOf(r.id));
        EXPECT_EQ(r.path, PathOf(r.id));
        // The helper must follow from the path column alone, so kStopsAhead has to give false.
        EXPECT_EQ(r.CarriesPath(), r.path == StepPath::kOwn || r.path == StepPath::kWithFeature);
        EXPECT_EQ(r.datumIds, NamesDatumIds(r.id));
        // UndoOf knows nothing of settings, so rows that switch one take the other branch, where
        // either of two undo values is accepted.
        if (r.setting == StepSetting::kNone) {
            EXPECT_EQ(r.undo, UndoOf(r.id));
        } else {
            // Switched back or only removed: Undo itself is the reference (see above).
            EXPECT_TRUE(r.undo == StepUndo::kSwitchBack || r.undo == StepUndo::kRemove);
            // Its text says which way it switched, and nothing else undoes it.
            EXPECT_EQ(r.record, StepRecord::kName);
            // This checks the reference rather than the row: it fails when a setting step has been
            // given a case in UndoOf by mistake.
            EXPECT_EQ(UndoOf(r.id), StepUndo::kRemove);
            EXPECT_EQ(r.prints, StepPrints::kNothing) << "a report step switches nothing";
            EXPECT_FALSE(r.formResult);
        }
        const char* spc = SpcNameOf(r.id);
        // Compares first whether both names are present or both absent. The text is compared only
        // when both exist, so a missing name is reported once.
        EXPECT_EQ(r.spcName == nullptr, spc == nullptr);
        if (spc && r.spcName) {
            EXPECT_STREQ(r.spcName, spc);
        }
        EXPECT_EQ(r.recordsStatistics, r.spcName != nullptr) << "its result goes to the statistics by its name";
        EXPECT_EQ(r.boldTitle, HasBoldTitle(r.id));
        // For the header steps this flag is independent of the undo column, which differs among
        // them.
        EXPECT_EQ(r.headerEntry, IsHeaderEntry(r.id));
        // The comment alone stood with the measured features (Next Feature, its print-exception row).
        EXPECT_EQ(r.measuredEntry, r.id == StepId::kComment);
        // Only form and orientation results print the form block; the concise report lists them.
        EXPECT_EQ(r.reportBlock == StepReportBlock::kFormResult, r.formResult);
        // Counts rows with at least one value off the default, each row once however many it has.
        // The bound after the loop keeps the test from passing on an empty table or one filled
        // with defaults.
        if (r.reportBlock != StepReportBlock::kNone || r.path != StepPath::kNone || r.datumIds ||
            r.undo != StepUndo::kRemove || r.spcName)
            ++rowsWithAFact;
    }
    EXPECT_GT(rowsWithAFact, 40);
}

TEST(StepTableTest, TheStepsThatSwitchASettingSwitchItBackOnUndoAndTheChoicesStand)
{
    // Named, not listed whole: a new setting step is found by Undo itself.
    for (StepId id : {S::kWobbleOn, S::kWobbleOff, S::kTolerancingOn, S::kTolerancingOff, S::kPolarOn, S::kPolarOff,
                      S::kMetricOn, S::kMetricOff, S::kDmsOn, S::kDmsOff, S::kAutoCycleOn, S::kAutoCycleOff}) {
        SCOPED_TRACE(ToInt(id));
        ASSERT_NE(FindStep(ToInt(id)), nullptr);
        EXPECT_EQ(FindStep(ToInt(id))->undo, StepUndo::kSwitchBack);
    }
    // These rows do name a setting, but undo just removes the step. The setting check matters:
    // without it, a row that had lost its setting would pass as well.
    for (StepId id : {S::kBriefOn, S::kBriefOff, S::kBilateral, S::kRfs, S::kMmc, S::kLmc}) {
        SCOPED_TRACE(ToInt(id));
        ASSERT_NE(FindStep(ToInt(id)), nullptr);
        EXPECT_NE(FindStep(ToInt(id))->setting, StepSetting::kNone);
        EXPECT_EQ(FindStep(ToInt(id))->undo, StepUndo::kRemove);
    }
}

struct LineDecision {
    StepLine line;
    std::uint16_t lineId;
};

// Expected line form and string id of a step in the results list. The two library entries give
// kNone, which differs from the default kText, so they count among the special lines below.
LineDecision LineOf(StepId id)
{
    switch (id) {
    case S::kLibraryFirst: case S::kLibraryEntry: return {StepLine::kNone, 0};
    case S::kLibraryBlockBegin: return {StepLine::kTextInCaption, 219};
    case S::kLibraryBlockEnd: return {StepLine::kCaption, 220};
    case S::kUserPrompt: return {StepLine::kPrompt, 10208};
    default: return {StepLine::kText, 0};
    }
}

// Expected tag set of each step. The eight result steps are the same ones that SpcNameOf names, so
// a new statistics result needs a case in both.
StepTags TagsOf(StepId id)
{
    switch (id) {
    case S::kStylusStep: return StepTags::kStylus;
    case S::kCircularity: case S::kStraightness: case S::kFlatness: case S::kCylindricity: case S::kConcentricity:
    case S::kAngularity: case S::kParallelism: case S::kPerpendicularity:
        return StepTags::kResult;
    case S::kComment: case S::kUserPrompt: case S::kInLineText: return StepTags::kText;
    case S::kPcsTranslate: case S::kPcsRotate: return StepTags::kVectorSet;
    default: return StepTags::kNone;
    }
}

struct PrintDecision {
    bool prints, tagged, outOfTol, spcTagged, concise;
};

// The first eight cases are all combinations of the three filters, from none to all. The concise
// report stands apart: it prints, but must have no filter bit set.
PrintDecision PrintOf(StepId id)
{
    switch (id) {
    case S::kPrintReport: return {true, false, false, false, false};
    case S::kPrintTagged: return {true, true, false, false, false};
    case S::kPrintOutOfTol: return {true, false, true, false, false};
    case S::kPrintSpcTagged: return {true, false, false, true, false};
    case S::kPrintOutOfTolTagged: return {true, true, true, false, false};
    case S::kPrintTaggedSpc: return {true, true, false, true, false};
    case S::kPrintOutOfTolSpc: return {true, false, true, true, false};
    case S::kPrintAllFilters: return {true, true, true, true, false};
    case S::kPrintConcise: return {true, false, false, false, true};
    default: return {false, false, false, false, false};
    }
}

TEST(StepTableTest, LineTagAndPrintColumnsAreWhatTheirStepsDecided)
{
    int lines = 0, tags = 0, prints = 0;
    for (const StepInfo& r : StepTable()) {
        SCOPED_TRACE(ToInt(r.id));
        const LineDecision line = LineOf(r.id);
        EXPECT_EQ(r.line, line.line);
        EXPECT_EQ(r.lineId, line.lineId);
        EXPECT_EQ(r.tags, TagsOf(r.id));
        const PrintDecision print = PrintOf(r.id);
        EXPECT_EQ(r.prints != StepPrints::kNothing, print.prints);
        EXPECT_EQ(r.prints == StepPrints::kConciseReport, print.concise);
        // The filters are bits of one value and are tested one at a time. All filters together
        // must set the three bits; a step that prints nothing must set none of them.
        EXPECT_EQ((r.printFilters & stepfilter::kTagged) != 0, print.tagged);
        EXPECT_EQ((r.printFilters & stepfilter::kOutOfTol) != 0, print.outOfTol);
        EXPECT_EQ((r.printFilters & stepfilter::kSpcTagged) != 0, print.spcTagged);
        lines += r.line != StepLine::kText ? 1 : 0;
        tags += r.tags != StepTags::kNone ? 1 : 0;
        prints += r.prints != StepPrints::kNothing ? 1 : 0;
    }
    // The totals show that every special case of the reference functions has its row, which the
    // loop alone cannot see. Tags: 1 stylus, 8 results, 3 texts and 2 vector sets make 14; lines
    // are 5 and prints 9.
    EXPECT_EQ(lines, 5);
    EXPECT_EQ(tags, 14);
    EXPECT_EQ(prints, 9);
}

TEST(StepTableTest, AStepThatUndoSwitchesBackHasAPartnerSwitchingTheSameSettingTheOtherWay)
{
    int switching = 0;
    for (const StepInfo& row : StepTable()) {
        // Setting steps whose undo is a plain removal need no partner and are left out.
        if (row.undo != StepUndo::kSwitchBack)
            continue;
        SCOPED_TRACE(row.text);
        ++switching;
        EXPECT_NE(row.setting, StepSetting::kNone) << "undo has a setting to switch back";
        int partners = 0;
        // A row never counts itself, as its own settingOn is equal. For metric on, the single
        // match is metric off; 0 would leave undo no opposite step, and 2 would make the opposite
        // ambiguous.
        for (const StepInfo& other : StepTable())
            partners += other.setting == row.setting && other.settingOn != row.settingOn &&
                                other.undo == StepUndo::kSwitchBack
                            ? 1
                            : 0;
        EXPECT_EQ(partners, 1);
    }
    // The six on and off pairs named in the undo test above make 12. More are allowed, so a new
    // pair needs no change here.
    EXPECT_GE(switching, 12);
}

TEST(StepTableTest, EveryStepThatSwitchesASettingIsRecordedByACommand)
{
    for (const StepInfo& row : StepTable()) {
        if (row.setting == StepSetting::kNone)
            continue;
        SCOPED_TRACE(row.text);
        // The code must exist before the way back is checked. As the lookup has to return this
        // very row, two setting steps cannot share a code.
        EXPECT_NE(RecordingCode(row.id), StepInfo::kNotRecorded);
        EXPECT_EQ(FindStepRecordedBy(RecordingCode(row.id)), &row);
    }
}

TEST(StepTableTest, RecordingCodeIsTheCommandThatRecordsTheStep)
{
    EXPECT_EQ(RecordingCode(StepId::kTolerancingOn), 1194);
    EXPECT_EQ(RecordingCode(StepId::kTolerancingOff), 1193);
    EXPECT_EQ(RecordingCode(StepId::kBilateral), 1234);
    EXPECT_EQ(RecordingCode(StepId::kLoop), 10120);
    // Several steps may come from one command, but the code stands in one row only. The other
    // steps report kNotRecorded, which keeps the lookup by code unambiguous.
    EXPECT_EQ(RecordingCode(StepId::kPcsOriginY), StepInfo::kNotRecorded) << "the X origin's code records every origin";
    // An enum value without an enumerator can be formed this way. The function must answer it as
    // not recorded instead of relying on a row being found.
    EXPECT_EQ(RecordingCode(StepId{4711}), StepInfo::kNotRecorded);
    // Extends the check from the setting steps to every row that holds a code; rows without one
    // are passed over because there is nothing to look up.
    for (const StepInfo& row : StepTable())
        if (row.recordedBy != StepInfo::kNotRecorded) {
            EXPECT_EQ(FindStepRecordedBy(RecordingCode(row.id)), &row) << ToInt(row.id);
        }
}

} // namespace
