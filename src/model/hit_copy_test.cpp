#include "model/hit_copy.h"

#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/record_list.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A list of hits whose X coordinates are 0, 1, 2 ... and whose tags are 100, 101 ...
CObList* MakeHits(int count)
{
    auto* list = new CObList;
    for (int i = 0; i < count; ++i) {
        auto* hit = new hit_tp;
        hit->m_position[0] = i;
        hit->m_position[1] = -i;
        hit->m_position[2] = 0.5 * i;
        hit->m_tag = static_cast<std::int16_t>(100 + i);
        hit->m_approachCode = static_cast<char>('1' + i % 9);
        list->AddTail(hit);
    }
    return list;
}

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
    const Case cases[] = {
        {"last three of six", 3, 5, {3, 4, 5}},
        {"whole list", -1, 0, {0, 1, 2, 3, 4, 5}},
        {"single hit", 2, 2, {2}},
        {"range past the end", 4, 9, {4, 5}},
        {"empty range", 4, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_other = MakeHits(6);
        CopyHitRange(&m_destination, &m_other, false, c.first, c.last);
        EXPECT_EQ(XsOf(m_destination), c.xs);
        EXPECT_EQ(m_other->GetCount(), 6);  // copied, not moved
        FreeRecordList(&m_other, 'H');
    }
}

TEST_F(CopyHitRangeTest, CopiesEveryField)
{
    m_other = MakeHits(3);
    CopyHitRange(&m_destination, &m_other, false, -1, 0);
    ASSERT_EQ(m_destination->GetCount(), 3);
    const auto* copy = static_cast<hit_tp*>(m_destination->GetTail());
    const auto* source = static_cast<hit_tp*>(m_other->GetTail());
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->m_tag, 102);
    EXPECT_EQ(copy->m_approachCode, '3');
    EXPECT_EQ(copy->m_position[1], -2.0);
    EXPECT_EQ(copy->m_position[2], 1.0);
}

TEST_F(CopyHitRangeTest, MovesOnlyFromTheProgramHitList)
{
    g_hitList = MakeHits(6);
    CopyHitRange(&m_destination, &g_hitList, true, 1, 2);
    EXPECT_EQ(XsOf(m_destination), (std::vector<double>{1, 2}));
    EXPECT_EQ(g_hitList, nullptr);  // every hit deleted, copied or not

    // Any other list keeps its hits.
    m_other = MakeHits(2);
    CopyHitRange(&m_destination, &m_other, true, -1, 0);
    EXPECT_EQ(XsOf(m_destination), (std::vector<double>{0, 1}));
    ASSERT_NE(m_other, nullptr);
    EXPECT_EQ(m_other->GetCount(), 2);
}

TEST_F(CopyHitRangeTest, EmptySourceLeavesTheDestination)
{
    m_destination = MakeHits(2);
    m_other = new CObList;
    CopyHitRange(&m_destination, &m_other, false, -1, 0);
    EXPECT_EQ(XsOf(m_destination), (std::vector<double>{0, 1}));
    CObList* none = nullptr;
    CopyHitRange(&m_destination, &none, false, -1, 0);
    EXPECT_EQ(m_destination->GetCount(), 2);

    // With move the program list goes even when it held no hits.
    g_hitList = new CObList;
    CopyHitRange(&m_destination, &g_hitList, true, -1, 0);
    EXPECT_EQ(g_hitList, nullptr);
    EXPECT_EQ(m_destination->GetCount(), 2);
}
