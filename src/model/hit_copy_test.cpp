/*
 * Checks the copy functions mainly through X coordinates: the helpers number hits by X, so the X
 * values read back from a list show which hits arrived and in what order. Lists that belong to no
 * record sit in the fixture's two pointers, which TearDown frees even when an assertion ends a
 * test early. It also resets the program globals, because one test builds a PCS there.
 */
#include "model/hit_copy.h"

#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/hit_source.h"
#include "model/offset_tp.h"
#include "model/hit_tp.h"
#include "model/record_list.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Hits whose X coordinates are 0, 1, 2 ... and whose tags are 100, 101 ...
std::vector<hit_tp> HitValues(int count)
{
    // Hit 2, for example, gets position (2, -2, 1.0), tag 102 and approach code '3'. No two fields
    // agree, so a mixed-up copy would show.
    std::vector<hit_tp> hits(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        hit_tp& hit = hits[static_cast<std::size_t>(i)];
        hit.m_position[0] = i;
        hit.m_position[1] = -i;
        hit.m_position[2] = 0.5 * i;
        hit.m_tag = static_cast<std::int16_t>(100 + i);
        // The remainder keeps the code within '1' to '9'; hit 9 starts again at '1'.
        hit.m_approachCode = static_cast<char>('1' + i % 9);
    }
    return hits;
}

// The same hits as a record's list.
CObList* MakeHitList(int count)
{
    auto* list = new CObList;
    for (const hit_tp& hit : HitValues(count))
        list->AddTail(new hit_tp(hit));
    return list;
}

// Y and Z stay 0 and the tag stays -1, as the constructor leaves them.
hit_tp* NewCopiedHit(double x, char approach)
{
    auto* hit = new hit_tp;
    hit->m_position[0] = x;
    hit->m_approachCode = approach;
    return hit;
}

// A null list and an empty one both give an empty vector, so a test that cares which it has must
// check the pointer itself. The cast is unchecked: the list may hold hit_tp objects only.
std::vector<double> XsOf(const CObList* list)
{
    std::vector<double> xs;
    if (!list)
        return xs;
    for (POSITION pos = list->GetHeadPosition(); pos;)
        xs.push_back(static_cast<hit_tp*>(list->GetNext(pos))->m_position[0]);
    return xs;
}

class CopyHitRangeTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        FreeRecordList(&m_destination, 'H');
        FreeRecordList(&m_other, 'H');
        ResetProgramGlobals();
    }
    CObList* m_destination = nullptr;
    CObList* m_other = nullptr;
};

} // namespace

TEST_F(CopyHitRangeTest, CopiesTheChosenRange)
{
    struct Case {
        const char* name;
        int first, last;
        std::vector<double> xs;
    };
    // Both ends are included, so 3 to 5 gives three hits. With 4 to 3 every index is below first
    // or above last, which gives a new list without hits rather than an untouched destination.
    const Case cases[] = {
        {"last three of six", 3, 5, {3, 4, 5}},
        {"whole list", -1, 0, {0, 1, 2, 3, 4, 5}},
        {"single hit", 2, 2, {2}},
        {"range past the end", 4, 9, {4, 5}},
        {"empty range", 4, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_other = MakeHitList(6);
        // The destination still holds the previous case's hits, so a copy that appended instead of
        // replacing would fail from the second case on.
        CopyHitRange(&m_destination, m_other, c.first, c.last);
        EXPECT_EQ(XsOf(m_destination), c.xs);
        EXPECT_EQ(m_other->GetCount(), 6);  // copied, not moved
        FreeRecordList(&m_other, 'H');
    }
}

TEST_F(CopyHitRangeTest, CopiesEveryField)
{
    m_other = MakeHitList(3);
    CopyHitRange(&m_destination, m_other, -1, 0);
    ASSERT_EQ(m_destination->GetCount(), 3);
    // The tail is hit 2 of the numbered hits, which is where the expected values below come from.
    const auto* copy = static_cast<hit_tp*>(m_destination->GetTail());
    const auto* source = static_cast<hit_tp*>(m_other->GetTail());
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->m_tag, 102);
    EXPECT_EQ(copy->m_approachCode, '3');
    EXPECT_EQ(copy->m_position[1], -2.0);
    EXPECT_EQ(copy->m_position[2], 1.0);
}

TEST_F(CopyHitRangeTest, MovesOnlyFromAHitSource)
{
    ent_tp record;
    HitBuffer measured(HitValues(6));
    TakeHits(&record, &measured);
    EXPECT_EQ(XsOf(record.m_hitList), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(measured.Hits().empty());  // every hit let go

    // A record's list keeps its hits.
    m_other = MakeHitList(2);
    CopyHitRange(&m_destination, m_other, -1, 0);
    EXPECT_EQ(XsOf(m_destination), (std::vector<double>{0, 1}));
    ASSERT_NE(m_other, nullptr);
    EXPECT_EQ(m_other->GetCount(), 2);
}

TEST_F(CopyHitRangeTest, EmptySourceLeavesTheDestination)
{
    // The destination starts with hits so that freeing it too early would show; CopyHitRange has
    // to return before it touches the old list, both for an empty source and for a null one.
    m_destination = MakeHitList(2);
    m_other = new CObList;
    CopyHitRange(&m_destination, m_other, -1, 0);
    EXPECT_EQ(XsOf(m_destination), (std::vector<double>{0, 1}));
    CopyHitRange(&m_destination, nullptr, -1, 0);
    EXPECT_EQ(m_destination->GetCount(), 2);
}

TEST_F(CopyHitRangeTest, CopyHitsToPcsAppendsConvertedCopies)
{
    // PCS 1 sits 10 along X; a hit at machine X = 12 is X = 2 in PCS 1, and as a PCS 0
    // coordinate taken back to the machine it stays 2.
    Pcs().Build(1).m_origin[0] = 10.0;
    // With identity axes, PCS 1 differs from the machine by its origin alone, so the conversion is
    // 12 - 10 = 2.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Pcs().Build(1).m_axes[r][c] = r == c ? 1.0 : 0.0;
    ent_tp record;
    record.m_hitList = new CObList;
    // A hit already in the list tells appending from replacing: the count must become 2, with the
    // copy at the tail.
    record.m_hitList->AddTail(NewCopiedHit(-1.0, '5'));
    m_other = new CObList;
    m_other->AddTail(NewCopiedHit(12.0, '4'));
    CopyHitsToPcs(&record, m_other, 1, 0);
    ASSERT_EQ(record.m_hitList->GetCount(), 2);
    const auto* copy = static_cast<hit_tp*>(record.m_hitList->GetTail());
    EXPECT_NEAR(copy->m_position[0], 2.0, 1e-12);
    EXPECT_EQ(copy->m_approachCode, '4');
    EXPECT_EQ(static_cast<hit_tp*>(m_other->GetHead())->m_position[0], 12.0);

    ent_tp bare;
    // Equal PCS numbers make ConvertPcs return at once, so X can be compared exactly. The record
    // has no list yet, so this call also has to make one.
    CopyHitsToPcs(&bare, m_other, 0, 0);
    ASSERT_NE(bare.m_hitList, nullptr);
    EXPECT_EQ(static_cast<hit_tp*>(bare.m_hitList->GetHead())->m_position[0], 12.0);
}

// Both calls go through TakeHits. The record's own hit at X = 9 must give way to the measured
// ones, not stay in front of them.
TEST_F(CopyHitRangeTest, CopyHitsMovesIntoTheRecord)
{
    ent_tp record;
    record.m_hitList = new CObList;
    record.m_hitList->AddTail(NewCopiedHit(9.0, '5'));
    HitBuffer measured(HitValues(3));
    TakeHits(&record, &measured);
    EXPECT_EQ(XsOf(record.m_hitList), (std::vector<double>{0, 1, 2}));
    EXPECT_TRUE(measured.Hits().empty());
    // An empty source leaves the record its own hits.
    TakeHits(&record, &measured);
    EXPECT_TRUE(measured.Hits().empty());
    EXPECT_EQ(record.m_hitList->GetCount(), 3);
}

TEST_F(CopyHitRangeTest, CopyOffsetListKeepsAnExistingList)
{
    ent_tp source, target;
    CopyOffsetList(&target, &source);
    EXPECT_EQ(target.m_offsetList, nullptr);  // nothing to copy, nothing made
    source.m_offsetList = new CObList;
    auto* offset = new offset_tp;
    offset->m_value = 0.5;
    source.m_offsetList->AddTail(offset);
    target.m_offsetList = new CObList;
    target.m_offsetList->AddTail(new offset_tp);
    target.m_offsetList->AddTail(new offset_tp);
    // Remembered to show that the same list object is refilled: its two old records go and one
    // copy of the source's record takes their place.
    CObList* kept = target.m_offsetList;
    CopyOffsetList(&target, &source);
    EXPECT_EQ(target.m_offsetList, kept);
    ASSERT_EQ(target.m_offsetList->GetCount(), 1);
    EXPECT_EQ(static_cast<offset_tp*>(target.m_offsetList->GetHead())->m_value, 0.5);
    // The copy is a separate object, so each list can delete its own record.
    EXPECT_NE(target.m_offsetList->GetHead(), offset);

    // An empty source list empties the target's but keeps it.
    ent_tp emptySource;
    // Unlike a null list, this one gets past the check for a missing source list; the copy loop
    // then has nothing to add.
    emptySource.m_offsetList = new CObList;
    CopyOffsetList(&target, &emptySource);
    EXPECT_EQ(target.m_offsetList, kept);
    EXPECT_TRUE(target.m_offsetList->IsEmpty());
}
