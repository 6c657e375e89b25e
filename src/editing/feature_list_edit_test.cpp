/*
 * Checks the list-editing rules on small programs built in memory, without a window. The undo,
 * release and deleted-mark tests run tables of cases, each under a SCOPED_TRACE with the case's
 * name so that a failure says which row broke. The undo and move tests get their list from Build,
 * while the other two fill a single ent_tp by hand and need no list. The move tests look records
 * up by feature number, as an edit does, and compare the order of the list afterwards through its
 * labels.
 */
#include "editing/feature_list_edit.h"

#include "editing/editing_test_support.h"
#include "model/globals.h"
#include "model/view_tp.h"

#include <gtest/gtest.h>

using editingtest::Append;
using editingtest::LinesOf;

namespace {

// The recipe for one record of a test program. The defaults let a case name the kind alone; a
// projected line adds 'P', and a program step has to spell out the creation code to reach its
// sub-id.
struct Rec {
    std::int16_t kind;
    char creation = 'M';
    int subId = 0;
};

// Appends the records in order and labels them f1, f2 and so on by position. The move tests count
// on the feature numbers running the same way, so that number 3 finds the record labelled f3.
std::unique_ptr<FeatureStore> Build(const std::vector<Rec>& records)
{
    auto store = std::make_unique<FeatureStore>();
    store->ReplaceProgram(new MainObject);
    int n = 0;
    for (const Rec& r : records)
        Append(*store, r.kind, "f" + std::to_string(++n), r.creation, r.subId);
    return store;
}

constexpr std::int16_t kProgramStep = Kind::ProgramStep;

} // namespace

// Only the plan is tested: PlanUndo reports how many records would go, and the list itself keeps
// its length.
TEST(PlanUndoTest, RecordsTakenFromTheTail)
{
    struct Case {
        const char* name;
        std::vector<Rec> records;
        int expected;
    };
    // In the library block case the tail is 503, circle, point, 502. Counting back to the start
    // record included gives 4, and the point in front of the block stays. Without a 502 the same
    // end record counts as 1.
    const Case cases[] = {
        {"empty program", {}, 0},
        {"point", {{Kind::Point}, {Kind::Point}}, 1},
        {"projected line goes with the record before it", {{Kind::Point}, {Kind::Circle}, {Kind::Line, 'P'}}, 2},
        {"measured line alone", {{Kind::Point}, {Kind::Line}}, 1},
        {"PCS established takes its plane", {{Kind::Point}, {Kind::Plane}, {kProgramStep, 'M', 100}}, 2},
        {"library block back to its start",
         {{Kind::Point}, {kProgramStep, 'M', 502}, {Kind::Point}, {Kind::Circle}, {kProgramStep, 'M', 503}}, 4},
        {"end record without a start record goes alone", {{Kind::Point}, {Kind::Circle}, {kProgramStep, 'M', 503}}, 1},
        {"comment step", {{Kind::Point}, {kProgramStep, 'M', 750}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = Build(c.records);
        EXPECT_EQ(PlanUndo(store->Program()->m_featureList).records, c.expected);
    }
    // A missing list gives an empty plan, the same as an empty program.
    EXPECT_EQ(PlanUndo(nullptr).records, 0);
}

// Steps 110 and 120 release as many references as their step parameter says, so 3 gives 3 and 2
// gives 2. Angle, distance and step 134 have fixed counts and are run with a parameter of 0 to
// show that they don't read it.
TEST(ReleaseOfRecordTest, CountersAndReferencesByKind)
{
    struct Case {
        const char* name;
        Rec record;
        int stepParameter;
        bool counters;
        int releaseCount;
        // Whether the record's own reference number is expected back, not the number itself.
        bool referenceId;
    };
    const Case cases[] = {
        {"point", {Kind::Point}, 0, true, 0, true},
        {"sphere", {Kind::Sphere}, 0, true, 0, true},
        {"four-point intersect", {Kind::Intersect4}, 0, true, 0, true},
        {"measured line", {Kind::Line}, 0, true, 0, false},
        {"projected line", {Kind::Line, 'P'}, 0, false, 0, false},
        {"angle releases its two operands", {Kind::Angle, 'C'}, 0, true, 2, false},
        {"distance releases its two operands", {Kind::Distance, 'C'}, 0, true, 2, false},
        {"axes aligned releases what it consumed", {kProgramStep, 'M', 110}, 3, true, 3, false},
        {"plane aligned releases what it consumed", {kProgramStep, 'M', 120}, 2, true, 2, false},
        {"origin set releases one", {kProgramStep, 'M', 134}, 0, true, 1, false},
        {"other step", {kProgramStep, 'M', 750}, 0, true, 0, false},
        {"stylus change", {Kind::StylusChange}, 0, true, 0, false},
        {"point cloud leaves the counters", {Kind::PointCloud}, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp record;
        record.m_kind = c.record.kind;
        record.m_creationCode = c.record.creation;
        record.m_geometry.step.subId = static_cast<std::int16_t>(c.record.subId);
        record.m_stepParameter = c.stepParameter;
        // Each record carries reference 7, also the kinds that must not report one. An expected 0
        // therefore proves that the kind was looked at and not merely that the field was empty.
        record.m_referenceNumber = 7;
        const UndoRelease release = ReleaseOfRecord(record);
        EXPECT_EQ(release.decrementCounters, c.counters);
        EXPECT_EQ(release.releaseCount, c.releaseCount);
        EXPECT_EQ(release.referenceId, c.referenceId ? 7u : 0u);
    }
}

// The reference count blocks geometric records only: a point with one reference is refused, while
// comment step 750 with three is allowed. The linked mark refuses both. For steps the sub-id
// decides, and neighbours can differ, as 304 and 305 do.
TEST(CanToggleDeletedTest, KindsReferencesAndFixedRecords)
{
    struct Case {
        const char* name;
        Rec record;
        int references;
        std::uint8_t linked;
        bool allowed;
    };
    const Case cases[] = {
        {"point", {Kind::Point}, 0, 0, true},
        {"point a construction refers to", {Kind::Point}, 1, 0, false},
        {"point in a linked library block", {Kind::Point}, 0, 1, false},
        {"distance", {Kind::Distance, 'C'}, 0, 0, true},
        {"comment step without a reference test", {kProgramStep, 'M', 750}, 3, 0, true},
        {"print step", {kProgramStep, 'M', 921}, 0, 0, true},
        {"use-PCS step", {kProgramStep, 'M', 140}, 0, 0, false},
        {"fixed comment step", {kProgramStep, 'M', 750}, 0, 1, false},
        {"sphericity result, unlike the other form results", {kProgramStep, 'M', 304}, 0, 0, false},
        {"cylindricity result", {kProgramStep, 'M', 305}, 0, 0, true},
        {"step no area replays", {kProgramStep, 'M', 600}, 0, 0, true},
        {"report header entry", {kProgramStep, 'M', 1648}, 0, 0, false},
        {"sub-id no step has", {kProgramStep, 'M', 601}, 0, 0, false},
        {"stylus change", {Kind::StylusChange}, 0, 0, false},
        {"point cloud", {Kind::PointCloud}, 0, 0, false},
        {"version record", {Kind::Version}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ent_tp record;
        record.m_kind = c.record.kind;
        record.m_creationCode = c.record.creation;
        record.m_geometry.step.subId = static_cast<std::int16_t>(c.record.subId);
        record.m_referenceCount = c.references;
        record.m_linked = c.linked;
        EXPECT_EQ(CanToggleDeleted(record), c.allowed);
    }
}

// Each move starts from the order the one before it left, so the steps can't be rearranged without
// new expected strings.
TEST(MoveRecordAfterTest, MovesForwardBackwardAndNotAfterItself)
{
    auto store = Build({{Kind::Point}, {Kind::Circle}, {Kind::Plane}, {Kind::Sphere}});
    CObList& list = *store->Program()->m_featureList;
    // Walks the program again at each call, so the string shows the order at that moment.
    auto labels = [&] {
        std::string s;
        for (const auto& line : LinesOf(store->Program()))
            s += line.label + " ";
        return s;
    };
    EXPECT_TRUE(MoveRecordAfter(list, FindMoveSource(&list, 1), FindMoveTarget(&list, 3)));
    EXPECT_EQ(labels(), "f2 f3 f1 f4 ");
    EXPECT_TRUE(MoveRecordAfter(list, FindMoveSource(&list, 4), FindMoveTarget(&list, 2)));
    EXPECT_EQ(labels(), "f2 f4 f3 f1 ");
    // False means that the order did not change. That covers a record moved after itself and, in
    // the next check, f3 moved after f4 when it already stands there.
    EXPECT_FALSE(MoveRecordAfter(list, FindMoveSource(&list, 3), FindMoveTarget(&list, 3))) << "after itself";
    EXPECT_FALSE(MoveRecordAfter(list, FindMoveSource(&list, 3), FindMoveTarget(&list, 4))) << "already there";
    EXPECT_EQ(labels(), "f2 f4 f3 f1 ");
    // A move takes the record out and puts it back, so the count shows that nothing was lost or
    // doubled.
    EXPECT_EQ(list.GetCount(), 4);
}

// With a second record numbered 2 at the tail, the two searches must part: the target is the twin,
// the source is still f2.
TEST(MoveRecordAfterTest, TargetIsTheLastOfSeveralWithTheNumber)
{
    auto store = Build({{Kind::Point}, {Kind::Circle}, {Kind::Plane}});
    CObList& list = *store->Program()->m_featureList;
    ent_tp* twin = Append(*store, Kind::Point, "twin");
    twin->m_featureNumber = 2;
    EXPECT_EQ(FindMoveTarget(&list, 2), twin);
    EXPECT_EQ(FindMoveSource(&list, 2)->m_label, "f2") << "the source is the first";
}

TEST(MoveRecordAfterTest, LinkedBlocksRefuseSourceAndTargetButNotTheirEnd)
{
    auto store = Build({{Kind::Point}, {kProgramStep, 'M', 502}, {Kind::Circle}, {kProgramStep, 'M', 503}, {Kind::Plane}});
    CObList& list = *store->Program()->m_featureList;
    // Marks numbers 2 to 4, which are the start record, the circle and the end record, as linked.
    // GetNext returns the current record and moves pos on, so the loop has no step of its own.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* f = static_cast<ent_tp*>(list.GetNext(pos));
        f->m_linked = f->m_featureNumber >= 2 && f->m_featureNumber <= 4 ? 1 : 0;
    }
    EXPECT_EQ(FindMoveSource(&list, 3), nullptr);
    EXPECT_EQ(FindMoveTarget(&list, 3), nullptr) << "inside the block";
    EXPECT_EQ(FindMoveTarget(&list, 2), nullptr) << "the block's start";
    EXPECT_NE(FindMoveTarget(&list, 4), nullptr) << "after the block's end";
    // No record has number 9, so this null comes from a failed search and not from the linked
    // mark.
    EXPECT_EQ(FindMoveTarget(&list, 9), nullptr);
}
