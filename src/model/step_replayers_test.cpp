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
    auto replayer = [&asked](StepArea area, StepReplay answer) {
        return [&asked, area, answer](ent_tp&) {
            asked.push_back(area);
            return answer;
        };
    };
    EXPECT_EQ(replayers.Replay(StepArea::kPcs, step), StepReplay::kNotBuilt);
    EXPECT_TRUE(replayers.Register(StepArea::kPcs, replayer(StepArea::kPcs, StepReplay::kDone)));
    EXPECT_FALSE(replayers.Register(StepArea::kPcs, replayer(StepArea::kPcs, StepReplay::kFailed)))
        << "a second replayer for one area";
    EXPECT_FALSE(replayers.Register(StepArea::kNone, replayer(StepArea::kNone, StepReplay::kDone)));
    EXPECT_FALSE(replayers.Register(StepArea::kCad, nullptr));
    EXPECT_TRUE(replayers.Register(StepArea::kCad, replayer(StepArea::kCad, StepReplay::kWaiting)));

    EXPECT_EQ(replayers.Replay(StepArea::kPcs, step), StepReplay::kDone);
    EXPECT_EQ(replayers.Replay(StepArea::kCad, step), StepReplay::kWaiting);
    EXPECT_EQ(replayers.Replay(StepArea::kTolerance, step), StepReplay::kNotBuilt);
    EXPECT_EQ(replayers.Replay(StepArea::kNone, step), StepReplay::kNotBuilt);
    EXPECT_EQ(asked, (std::vector<StepArea>{StepArea::kPcs, StepArea::kCad}));

    replayers.Unregister(StepArea::kPcs);
    EXPECT_FALSE(replayers.IsRegistered(StepArea::kPcs));
    EXPECT_EQ(replayers.Replay(StepArea::kPcs, step), StepReplay::kNotBuilt);
    EXPECT_TRUE(replayers.Register(StepArea::kPcs, replayer(StepArea::kPcs, StepReplay::kFailed)));
    EXPECT_EQ(replayers.Replay(StepArea::kPcs, step), StepReplay::kFailed);
}

TEST(StepTableTest, FindsEveryRowAndNothingElse)
{
    std::set<int> ids;
    for (const StepInfo& row : StepTable()) {
        SCOPED_TRACE(ToInt(row.id));
        ids.insert(ToInt(row.id));
        ASSERT_EQ(FindStep(ToInt(row.id)), &row);
        EXPECT_TRUE(row.text && *row.text);
        // A step that names no owner cannot be replayed.
        if (row.area == StepArea::kNone) {
            EXPECT_FALSE(row.replayable);
        }
    }
    for (int probe : {0, 99, 106, 4711, -1, 32767})
        if (!ids.count(probe)) {
            EXPECT_EQ(FindStep(probe), nullptr) << probe;
        }
}

TEST(StepTableTest, EveryStepIdIsOneRow)
{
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
        EXPECT_STREQ(StepAreaName(row->area), StepAreaName(c.area));
        EXPECT_EQ(row->replayable, c.replayable);
    }
    EXPECT_EQ(StepAreaOfKind(Kind::CadTransformStep), StepArea::kCad);
    EXPECT_EQ(StepAreaOfKind(Kind::PlanarProfileStep), StepArea::kProfiles);
    EXPECT_EQ(StepAreaOfKind(Kind::CircleProfileStep), StepArea::kProfiles);
    EXPECT_EQ(StepAreaOfKind(Kind::Version), StepArea::kNone);
    EXPECT_EQ(StepAreaOfKind(Kind::StylusChange), StepArea::kProbes);
}

// What the report, the path sender, the record store, the datum readers, undo and the SPC
// record decided by sub-id before the table held it, kept here as the table's reference.
StepReportBlock BlockDecidedBySubId(int id)
{
    if (id == 101 || id == 105)
        return StepReportBlock::kTranslate;
    if (id == 102)
        return StepReportBlock::kRotate;
    if (id == 200)
        return StepReportBlock::kStylus;
    if ((id >= 301 && id <= 305) || (id >= 323 && id <= 326))
        return StepReportBlock::kFormResult;
    if (id == 141 || id == 142)
        return StepReportBlock::kOneLine;
    if (id == 100 || id == 103 || id == 139 || id == 140 || id == 143 || id == 452 || id == 928)
        return StepReportBlock::kOneLineNoRule;
    if (id == 750 || id == 755 || id == 756)
        return StepReportBlock::kTextNoRule;
    return StepReportBlock::kNone;
}

StepPath PathDecidedBySubId(int id)
{
    if (id == 141 || id == 142 || id == 452)
        return StepPath::kStopsAhead;
    if (id == 200)
        return StepPath::kOwn;
    if (id == 755 || id == 756)
        return StepPath::kWithFeature;
    return StepPath::kNone;
}

bool DatumIdsDecidedBySubId(int id)
{
    return id == 104 || id == 110 || id == 120 || (id >= 131 && id <= 137);
}

StepUndo UndoDecidedBySubId(int id)
{
    if (id == 200 || (id >= 1061 && id <= 1063) || (id >= 1072 && id <= 1075) || id == 1648)
        return StepUndo::kKeep;
    if ((id >= 100 && id <= 103) || id == 138 || id == 139)
        return StepUndo::kRebuildPcs;
    if (id == 110 || id == 120 || (id >= 131 && id <= 137))
        return StepUndo::kAdjustPcs;
    if (id == 140)
        return StepUndo::kUsePreviousPcs;
    for (int on : {141, 710, 720, 730, 735, 911})
        if (id == on || id == on + 1)
            return StepUndo::kSwitchBack;
    return StepUndo::kRemove;
}

const char* SpcNameDecidedBySubId(int id)
{
    switch (id) {
    case 301: return "CIRCULARITY";
    case 302: return "STRAIGHTNESS";
    case 303: return "FLATNESS";
    case 305: return "CYLINDRICITY";
    case 323: return "CONCENTRICITY";
    case 324: return "ANGULARITY";
    case 325: return "PARALLELISM";
    case 326: return "PERPENDICULARITY";
    default: return nullptr;
    }
}

bool BoldTitleDecidedBySubId(int id)
{
    return id == 750 || (id >= 754 && id <= 756) || (id >= 920 && id <= 928);
}

TEST(StepTableTest, EachPerStepColumnIsWhatTheSubIdsDecided)
{
    int rowsWithAFact = 0;
    for (int id = -1; id <= 2400; ++id) {
        SCOPED_TRACE(id);
        const StepInfo* row = FindStep(id);
        const StepInfo none{StepId{0}, "", StepArea::kNone};
        const StepInfo& r = row ? *row : none;
        EXPECT_EQ(r.reportBlock, BlockDecidedBySubId(id));
        EXPECT_EQ(r.path, PathDecidedBySubId(id));
        EXPECT_EQ(r.CarriesPath(), id == 200 || id == 755 || id == 756);
        EXPECT_EQ(r.datumIds, DatumIdsDecidedBySubId(id));
        EXPECT_EQ(r.undo, UndoDecidedBySubId(id));
        const char* spc = SpcNameDecidedBySubId(id);
        EXPECT_EQ(r.spcName == nullptr, spc == nullptr);
        if (spc && r.spcName) {
            EXPECT_STREQ(r.spcName, spc);
        }
        EXPECT_EQ(r.boldTitle, BoldTitleDecidedBySubId(id));
        EXPECT_EQ(r.headerEntry, (id >= 1061 && id <= 1063) || (id >= 1072 && id <= 1075) || id == 1648 ||
                                     (id >= 2301 && id <= 2303));
        // The comment alone stood with the measured features (Next Feature, its print-exception row).
        EXPECT_EQ(r.measuredEntry, id == 750);
        // Only form and orientation results print the form block; the concise report lists them.
        EXPECT_EQ(r.reportBlock == StepReportBlock::kFormResult, r.formResult);
        if (row && (r.reportBlock != StepReportBlock::kNone || r.path != StepPath::kNone || r.datumIds ||
                    r.undo != StepUndo::kRemove || r.spcName))
            ++rowsWithAFact;
    }
    EXPECT_GT(rowsWithAFact, 40);
}

// What the results list's text line, the statistics tag rows and a run's report step
// decided by sub-id before the table held it, kept here as the table's reference.
struct LineDecision {
    StepLine line;
    std::uint16_t lineId;
};

LineDecision LineDecidedBySubId(int id)
{
    switch (id) {
    case 500: case 501: return {StepLine::kNone, 0};
    case 502: return {StepLine::kTextInCaption, 219};
    case 503: return {StepLine::kCaption, 220};
    case 755: return {StepLine::kPrompt, 10208};
    default: return {StepLine::kText, 0};
    }
}

StepTags TagsDecidedBySubId(int id)
{
    switch (id) {
    case 200: return StepTags::kStylus;
    case 301: case 302: case 303: case 305: case 323: case 324: case 325: case 326: return StepTags::kResult;
    case 750: case 755: case 756: return StepTags::kText;
    case 101: case 102: return StepTags::kVectorSet;
    default: return StepTags::kNone;
    }
}

struct PrintDecision {
    bool prints, tagged, outOfTol, spcTagged, concise;
};

PrintDecision PrintDecidedBySubId(int id)
{
    switch (id) {
    case 920: return {true, false, false, false, false};
    case 921: return {true, true, false, false, false};
    case 922: return {true, false, true, false, false};
    case 923: return {true, false, false, true, false};
    case 924: return {true, true, true, false, false};
    case 925: return {true, true, false, true, false};
    case 926: return {true, false, true, true, false};
    case 927: return {true, true, true, true, false};
    case 928: return {true, false, false, false, true};
    default: return {false, false, false, false, false};
    }
}

TEST(StepTableTest, LineTagAndPrintColumnsAreWhatTheSubIdsDecided)
{
    int lines = 0, tags = 0, prints = 0;
    for (int id = -1; id <= 2400; ++id) {
        SCOPED_TRACE(id);
        const StepInfo* row = FindStep(id);
        const StepInfo none{StepId{0}, "", StepArea::kNone};
        const StepInfo& r = row ? *row : none;
        const LineDecision line = LineDecidedBySubId(id);
        EXPECT_EQ(r.line, line.line);
        EXPECT_EQ(r.lineId, line.lineId);
        EXPECT_EQ(r.tags, TagsDecidedBySubId(id));
        const PrintDecision print = PrintDecidedBySubId(id);
        EXPECT_EQ(r.prints != StepPrints::kNothing, print.prints);
        EXPECT_EQ(r.prints == StepPrints::kConciseReport, print.concise);
        EXPECT_EQ((r.printFilters & stepfilter::kTagged) != 0, print.tagged);
        EXPECT_EQ((r.printFilters & stepfilter::kOutOfTol) != 0, print.outOfTol);
        EXPECT_EQ((r.printFilters & stepfilter::kSpcTagged) != 0, print.spcTagged);
        lines += r.line != StepLine::kText ? 1 : 0;
        tags += r.tags != StepTags::kNone ? 1 : 0;
        prints += r.prints != StepPrints::kNothing ? 1 : 0;
    }
    EXPECT_EQ(lines, 5);
    EXPECT_EQ(tags, 14);
    EXPECT_EQ(prints, 9);
}

TEST(StepTableTest, AStepThatUndoSwitchesBackHasAPartnerSwitchingTheSameSettingTheOtherWay)
{
    int switching = 0;
    for (const StepInfo& row : StepTable()) {
        if (row.undo != StepUndo::kSwitchBack)
            continue;
        SCOPED_TRACE(row.text);
        ++switching;
        EXPECT_NE(row.setting, StepSetting::kNone) << "undo has a setting to switch back";
        int partners = 0;
        for (const StepInfo& other : StepTable())
            partners += other.setting == row.setting && other.settingOn != row.settingOn &&
                                other.undo == StepUndo::kSwitchBack
                            ? 1
                            : 0;
        EXPECT_EQ(partners, 1);
    }
    EXPECT_GE(switching, 12);
}

TEST(StepTableTest, EveryStepThatSwitchesASettingIsRecordedByACommand)
{
    for (const StepInfo& row : StepTable()) {
        if (row.setting == StepSetting::kNone)
            continue;
        SCOPED_TRACE(row.text);
        EXPECT_NE(RecordingCode(row.id), StepInfo::kNotRecorded);
        EXPECT_EQ(FindStepRecordedBy(RecordingCode(row.id)), &row);
    }
}

TEST(StepTableTest, RecordingCodeIsTheCommandThatRecordsTheStep)
{
    EXPECT_EQ(RecordingCode(StepId::kTolerancingOn), 1194);
    EXPECT_EQ(RecordingCode(StepId::kTolerancingOff), 1193);
    EXPECT_EQ(RecordingCode(StepId::kBilateral), 1234);
    EXPECT_EQ(RecordingCode(StepId::kLoop), StepInfo::kNotRecorded);
    EXPECT_EQ(RecordingCode(StepId{4711}), StepInfo::kNotRecorded);
    for (const StepInfo& row : StepTable())
        if (row.recordedBy != StepInfo::kNotRecorded) {
            EXPECT_EQ(FindStepRecordedBy(RecordingCode(row.id)), &row) << ToInt(row.id);
        }
}

} // namespace
