// Inserting library entries into a program: offsets per copy, copies, new ids with the
// recall references following them, linked blocks, nominal shifts of inch and metric
// records, and PCS steps handed to their replay.
#include "library/entry_insertion.h"

#include "library/entry_transforms.h"
#include "model/datum_step.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/tolerance_table.h"
#include "platform/ob_list.h"
#include "tolerance/tolerance_items.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Stands in for the host and owns the store that most tests insert into. It logs the calls it gets
// and can refuse one chosen replay.
class FakeInsertHost : public ILibraryInsertHost {
public:
    void ActivateStylus(int probe) override { m_stylus.push_back(probe); }
    // As the PCS commands do: a made step takes the next PCS entry and records a step of
    // its own; the replay numbered m_refuseAt is refused instead.
    std::string ReplayPcsStep(const ent_tp& step) override
    {
        m_replayed.push_back(LibraryStepId(step));
        std::uint32_t ids[2] = {};
        // Read at the moment of the replay, so m_datumIds shows the ids after insertion has mapped
        // them to the new copies.
        GetDatumIds(step, ids);
        m_datumIds.push_back({ids[0], ids[1]});
        // The call was logged just above, so the first replay compares as 1. The default 0 never
        // matches and refuses nothing.
        if (static_cast<int>(m_replayed.size()) == m_refuseAt)
            return "Warning! There are no features compatible with your request!";
        // The origin of 7 marks a system built by a replay, so one left over after a refusal can
        // be recognised.
        Pcs().Select(Pcs().RaiseMax());
        Pcs().Build(Pcs().Current()).m_origin[0] = 7.0;
        // With this on, a successful replay also leaves a record in the program, which a later
        // refusal has to remove again.
        if (m_recordsSteps)
            m_store.AddFeature(m_store.CreateSpecialRecord(LibraryStepId(step), "made", 0, 'C', g_formatFlags));
        return {};
    }
    void AfterInsertion() override { ++m_finished; }

    FeatureStore m_store;
    std::vector<int> m_stylus;
    std::vector<int> m_replayed;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_datumIds; ///< those of each replayed step
    int m_finished = 0;
    int m_refuseAt = 0; ///< the replay (1 the first) that is refused
    bool m_recordsSteps = false;
};

// Number and id may both be 0, which gives an unnumbered record without an id. The position is
// left as the record's constructor sets it.
std::unique_ptr<ent_tp> EntryPoint(int number, std::uint32_t id, char code)
{
    auto p = std::make_unique<ent_tp>();
    p->m_kind = Kind::Point;
    p->m_creationCode = 'M';
    p->m_planeCode = code;
    p->m_featureNumber = number;
    p->m_uniqueId = id;
    return p;
}

// Header, a 3-D point (id 1) at the entry origin, and a recall of it (id 2).
LibraryRecords PointAndRecall()
{
    LibraryRecords entry;
    entry.push_back(MakeEntryHeader("Pin", 77));
    entry.push_back(EntryPoint(1, 1, '5'));
    auto recall = EntryPoint(2, 2, '5');
    recall->m_creationCode = 'R';
    // Names the point by its id inside the entry, so after insertion it must have become that
    // copy's new id.
    recall->m_referenceNumber = 1;
    entry.push_back(std::move(recall));
    return entry;
}

std::vector<ent_tp*> Records(FeatureStore& store)
{
    std::vector<ent_tp*> out;
    if (store.Program())
        for (POSITION pos = store.Program()->m_featureList->GetHeadPosition(); pos;)
            out.push_back(static_cast<ent_tp*>(store.Program()->m_featureList->GetNext(pos)));
    return out;
}

class EntryInsertionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The coordinate systems are global and outlive a test, so each one starts by going back
        // to system 0.
        Pcs().Select(0);
        // New ids start at 51. They cannot be mistaken for the entry's own 1 and 2, so an id that
        // was not mapped stands out.
        m_host.m_store.ContinueFeatureIdsAfter(50);
    }
    FakeInsertHost m_host;
};

} // namespace

TEST_F(EntryInsertionTest, CopiesLieAtMultiplesOfTheOffsetWithNewIdsAndReferences)
{
    InsertRequest request;
    request.offset[0] = 10;
    request.copies = 3;
    request.linked = true; // forced off for a pattern
    // Three copies of a point and a recall make six records: the header is not copied, and no link
    // steps are added because more than one copy is asked for.
    EXPECT_EQ(InsertLibraryEntry(PointAndRecall(), request, m_host.m_store, Pcs(), m_host).added, 6);
    const std::vector<ent_tp*> r = Records(m_host.m_store);
    ASSERT_EQ(r.size(), 6u);
    for (int copy = 0; copy < 3; ++copy) {
        SCOPED_TRACE(copy);
        // Records alternate between point and recall, so copy 1 is found at indexes 2 and 3, with
        // ids 53 and 54 and the point at 20.
        const ent_tp& point = *r[static_cast<std::size_t>(2 * copy)];
        const ent_tp& recall = *r[static_cast<std::size_t>(2 * copy + 1)];
        EXPECT_DOUBLE_EQ(point.m_geometry.point.position[0], 10.0 * (copy + 1));
        EXPECT_DOUBLE_EQ(point.m_location[0], 10.0 * (copy + 1));
        EXPECT_EQ(point.m_uniqueId, 51u + 2 * copy);
        EXPECT_EQ(static_cast<std::uint32_t>(recall.m_referenceNumber), point.m_uniqueId)
            << "each recall refers to its own copy's source";
        EXPECT_EQ(point.m_featureNumber, 1 + 2 * copy);
        EXPECT_EQ(point.m_linked, 0);
    }
    // The host is told once for the whole pattern, not once per copy.
    EXPECT_EQ(m_host.m_finished, 1);
}

TEST_F(EntryInsertionTest, OneLinkedCopyIsFramedByLinkStepsThatCarryTheEntry)
{
    InsertRequest request;
    request.offset[1] = 2.5;
    request.linked = true;
    InsertLibraryEntry(PointAndRecall(), request, m_host.m_store, Pcs(), m_host);
    const std::vector<ent_tp*> r = Records(m_host.m_store);
    // Link start, point, recall and link end. The entry's header has turned into the link start
    // and does not appear as a record of its own.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(LibraryStepId(*r[0]), kLinkStartStep);
    EXPECT_EQ(r[0]->m_label, "Pin");
    EXPECT_EQ(GetStepText(*r[0]), "Pin");
    EXPECT_EQ(GetCreationTime(*r[0]), 77.0);
    // The link start carries the offset of the copy as its location.
    EXPECT_DOUBLE_EQ(r[0]->m_location[1], 2.5);
    EXPECT_EQ(LibraryStepId(*r[3]), kLinkEndStep);
    for (const ent_tp* f : r)
        EXPECT_FALSE(f->CanDelete()) << "every record of a linked block is fixed";
    int before = 0, first = 0, last = 0;
    // The block must be found again by the entry's label, which the link start took from the
    // header.
    EXPECT_TRUE(m_host.m_store.Program()->FindLibraryRange("Pin", before, first, last));
    // A flag left up would carry over into whatever is added to a program next.
    EXPECT_FALSE(g_linkedInsert);
}

TEST_F(EntryInsertionTest, NominalShiftFollowsTheRecordsUnits)
{
    struct Case { const char* name; bool metric; double nominal; double offset; double expected; };
    // The offset is held in inches while nominals are in the record's units: 2 x 25.4 = 50.8, and
    // 76.2 + 50.8 = 127.0. The inch record simply gives 3 + 2 = 5.
    const Case cases[] = {
        {"inch record", false, 3.0, 2.0, 5.0},
        {"metric record: the inch offset in millimetres", true, 76.2, 2.0, 127.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host per row brings an empty store, so exactly one record is expected afterwards.
        FakeInsertHost host;
        LibraryRecords entry;
        entry.push_back(MakeEntryHeader("X", 1));
        // Plane code 4 makes this a point measured along X alone, so X is the one item that
        // shifts.
        auto point = EntryPoint(1, 1, '4');
        if (c.metric)
            point->m_formatFlags.SetFormat(formatbit::kMetric);
        ASSERT_TRUE(SetTolerance(point.get(), 'X', c.nominal, 0.1, -0.1, 1));
        entry.push_back(std::move(point));
        InsertRequest request;
        request.offset[0] = c.offset;
        InsertLibraryEntry(entry, request, host.m_store, Pcs(), host);
        const std::vector<ent_tp*> r = Records(host.m_store);
        ASSERT_EQ(r.size(), 1u);
        ToleranceSlot table[kToleranceSlots] = {};
        FillToleranceTable(*r[0], table, true);
        EXPECT_NEAR(table[ToleranceSlotOfLetter('X')].nominal, c.expected, 1e-9);
        // The item must still be present after its nominal was rewritten.
        EXPECT_NE(table[ToleranceSlotOfLetter('X')].flag, 0.0);
    }
}

TEST_F(EntryInsertionTest, PcsStepsAreReplayedAndFeaturesAfterThemKeepTheirCoordinates)
{
    LibraryRecords entry;
    entry.push_back(MakeEntryHeader("Align", 1));
    entry.push_back(EntryPoint(1, 1, '5'));
    auto step = std::make_unique<ent_tp>();
    step->m_kind = Kind::ProgramStep;
    step->m_geometry.step.subId = 137; // origin X Y Z
    step->m_featureNumber = 2;
    entry.push_back(std::move(step));
    auto done = std::make_unique<ent_tp>();
    done->m_kind = Kind::ProgramStep;
    done->m_geometry.step.subId = 100; // "PCS n Established": dropped
    done->m_featureNumber = 3;
    entry.push_back(std::move(done));
    auto after = EntryPoint(4, 2, '5');
    after->m_geometry.point.position[0] = 1;
    entry.push_back(std::move(after));
    InsertRequest request;
    request.offset[0] = 5;
    InsertLibraryEntry(entry, request, m_host.m_store, Pcs(), m_host);
    // Step 100 must not show up here, because it is dropped without being handed to the host.
    EXPECT_EQ(m_host.m_replayed, std::vector<int>{137});
    const std::vector<ent_tp*> r = Records(m_host.m_store);
    // The fake records no steps of its own in this test, so just the two points are left.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0]->m_geometry.point.position[0], 5.0);
    EXPECT_DOUBLE_EQ(r[1]->m_geometry.point.position[0], 1.0) << "after a PCS step no offset applies";
    // The first point takes 1. Each of the two steps takes 2 and gives it back, so the last point
    // gets 2.
    EXPECT_EQ(r[1]->m_featureNumber, 2) << "replayed steps give their number back";
}

TEST_F(EntryInsertionTest, UpdateModeInsertsOneLinkedCopyAfterThePosition)
{
    InsertRequest first;
    InsertLibraryEntry(PointAndRecall(), first, m_host.m_store, Pcs(), m_host); // features 1, 2
    InsertRequest update;
    // No link is requested here; update mode frames the copy by itself.
    update.update = true;
    update.insertAfter = 1;
    update.copies = 4; // ignored in update mode
    InsertLibraryEntry(PointAndRecall(), update, m_host.m_store, Pcs(), m_host);
    const std::vector<ent_tp*> r = Records(m_host.m_store);
    // Two old records and a block of four. The block starts behind feature 1, which puts its link
    // steps at indexes 1 and 4 and the old recall at 5.
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(LibraryStepId(*r[1]), kLinkStartStep);
    EXPECT_EQ(LibraryStepId(*r[4]), kLinkEndStep);
    EXPECT_EQ(r[5]->m_creationCode, 'R') << "the old second feature follows the block";
}

namespace {

std::unique_ptr<ent_tp> DatumStep(int subId, int number, std::uint32_t taken, std::uint32_t before)
{
    auto step = std::make_unique<ent_tp>();
    step->m_kind = Kind::ProgramStep;
    step->m_geometry.step.subId = static_cast<std::int16_t>(subId);
    step->m_featureNumber = number;
    // The text is what a refused insertion is expected to report as failedStep, so the two step
    // kinds get different wording.
    std::snprintf(step->m_geometry.step.text, sizeof step->m_geometry.step.text, "%s",
                  subId == 110 ? "Z Axis Oriented" : "X Y Z Origin Set");
    const std::uint32_t ids[2] = {taken, before};
    SetDatumIds(*step, ids);
    return step;
}

// Two points (ids 1, 2), Orient on the second, Origin on the first, a point after them.
LibraryRecords AlignedPoints()
{
    LibraryRecords entry;
    entry.push_back(MakeEntryHeader("Aligned", 1));
    entry.push_back(EntryPoint(1, 1, '5'));
    entry.push_back(EntryPoint(2, 2, '5'));
    // Takes the point with id 2, and the next step the one with id 1. The crossed order shows up a
    // mapping that goes by position instead of by id.
    entry.push_back(DatumStep(110, 3, 2, 0));
    entry.push_back(DatumStep(137, 4, 1, 0));
    entry.push_back(EntryPoint(5, 3, '5'));
    return entry;
}

} // namespace

TEST_F(EntryInsertionTest, DatumStepsTakeTheCopiesOfTheFeaturesTheyTook)
{
    InsertRequest request;
    request.copies = 2;
    InsertLibraryEntry(AlignedPoints(), request, m_host.m_store, Pcs(), m_host);
    // Copy 1 takes ids 51-53, copy 2 ids 54-56.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {{52, 0}, {51, 0}, {55, 0}, {54, 0}};
    EXPECT_EQ(m_host.m_datumIds, expected);
}

TEST_F(EntryInsertionTest, RefusedStepLeavesTheProgramAsItWas)
{
    struct Case { const char* name; int copies; int refuseAt; };
    // Each copy replays two steps, so the third replay is the first step of the second copy. By
    // then a whole copy and two coordinate systems are in place and have to be undone.
    const Case cases[] = {
        {"first step of one copy", 1, 1},
        {"second step of one copy", 1, 2},
        {"a step of the second copy", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeInsertHost host;
        host.m_store.AddFeature(EntryPoint(0, 0, '5').release()); // the program's own feature
        // The pointer is kept so that the test can show that this very object survives, not one
        // like it.
        ent_tp* own = Records(host.m_store)[0];
        // A count other than 0 lets the test see whether the reference count is put back.
        own->AddReference();
        // With the highest system at 1, the first accepted replay builds system 2. Its origin is
        // set to 0 below, so a 7 left there would betray a replay that was not undone.
        Pcs().RestoreNumbers({.current = 0, .active = 0, .max = 1, .serial = Pcs().Serial()});
        host.m_store.ContinueFeatureIdsAfter(50);
        Pcs().Build(2).m_origin[0] = 0.0;
        // Taken after the program's own feature went in and before the insertion, as the state to
        // return to.
        const std::int16_t count = host.m_store.FeatureCount(), last = host.m_store.LastFeatureNumber();
        host.m_refuseAt = c.refuseAt;
        host.m_recordsSteps = true;
        InsertRequest request;
        request.copies = c.copies;
        const InsertResult result = InsertLibraryEntry(AlignedPoints(), request, host.m_store, Pcs(), host);
        EXPECT_EQ(result.added, 0);
        // Orient is the first and Origin the second step of a copy, so refusals 1 and 3 name the Z
        // axis step and refusal 2 the origin step.
        EXPECT_EQ(result.failedStep, c.refuseAt % 2 == 1 ? "Z Axis Oriented" : "X Y Z Origin Set");
        EXPECT_EQ(result.reason, "Warning! There are no features compatible with your request!");
        EXPECT_EQ(Records(host.m_store), std::vector<ent_tp*>{own}) << "no partial copy";
        EXPECT_EQ(own->m_referenceCount, 1);
        EXPECT_EQ(host.m_store.FeatureCount(), count);
        EXPECT_EQ(host.m_store.LastFeatureNumber(), last);
        EXPECT_EQ(host.m_store.LastFeatureId(), 50u);
        EXPECT_EQ(Pcs().Current(), 0);
        EXPECT_EQ(Pcs().Max(), 1);
        EXPECT_EQ(Pcs().Entry(2).m_origin[0], 0.0) << "no coordinate system from half an entry";
        // Both states must be closed on the refused path too, or later additions would be treated
        // as part of an entry.
        EXPECT_FALSE(host.m_store.IsCopyingEntry());
        EXPECT_FALSE(host.m_store.IsLibraryInsert());
        EXPECT_EQ(host.m_finished, 1) << "the views show the program again";
    }
}
