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

} // namespace
