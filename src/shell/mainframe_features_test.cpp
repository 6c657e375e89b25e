#include "shell/mainframe.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "scanning/profiler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FakeProfiler : public CProfiler {
public:
    void UpdateProfile(bool keepData) override { calls.push_back(keepData); }
    std::vector<bool> calls;
};

class CMainFrameFeaturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        m_frame.m_program = new MainObject;
    }
    void TearDown() override { ResetProgramGlobals(); }

    ent_tp* Add(std::int16_t kind, std::int32_t number, char code = 'M')
    {
        auto* f = new ent_tp;
        f->m_kind = kind;
        f->m_featureNumber = number;
        f->m_creationCode = code;
        m_frame.m_program->m_featureList->AddTail(f);
        return f;
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        const CObList* list = m_frame.m_program->m_featureList;
        for (POSITION pos = list->GetHeadPosition(); pos;)
            numbers.push_back(static_cast<ent_tp*>(list->GetNext(pos))->m_featureNumber);
        return numbers;
    }

    CMainFrame m_frame;
};

} // namespace

TEST_F(CMainFrameFeaturesTest, NthFeatureCountsMeasurableKinds)
{
    Add(Kind::Version, 0);
    ent_tp* circle = Add(Kind::Circle, 1);
    ent_tp* plane = Add(Kind::Plane, 2);
    EXPECT_EQ(m_frame.GetNthFeature(1, false), circle);
    EXPECT_EQ(m_frame.GetNthFeature(2, false), plane);
    EXPECT_EQ(m_frame.GetNthFeature(3, false), nullptr);
    EXPECT_EQ(m_frame.GetNthFeature(0, false), nullptr);
    EXPECT_EQ(m_frame.GetNthFeature(-2, false), circle);
    EXPECT_EQ(m_frame.GetNthFeature(-4, false), nullptr);

    // A report step at the end is passed over.
    Add(Kind::ProgramStep, 0);
    EXPECT_EQ(m_frame.GetNthFeature(-1, true), plane);
    EXPECT_EQ(m_frame.m_elementCount, 4);
}

TEST_F(CMainFrameFeaturesTest, NthFeatureSkipsDeletedOnlyWhenAsked)
{
    ent_tp* plane = Add(Kind::Plane, 1);
    ent_tp* circle = Add(Kind::Circle, 2);
    circle->m_formatFlags.SetBit(12);
    EXPECT_EQ(m_frame.GetNthFeature(-1, true), plane);
    EXPECT_EQ(m_frame.GetNthFeature(-1, false), circle);
}

TEST_F(CMainFrameFeaturesTest, ProjectedLinesNeverCount)
{
    struct Case {
        const char* name;
        char code;
        bool counts;
    };
    const Case cases[] = {{"projected", 'P', false}, {"measured", 'M', true}, {"constructed", 'C', true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame.m_program->DeleteAllFeatures();
        m_frame.m_program->m_featureList = new CObList;
        ent_tp* line = Add(Kind::Line, 1, c.code);
        EXPECT_EQ(m_frame.GetNthFeature(1, true), c.counts ? line : nullptr);
    }
}

TEST_F(CMainFrameFeaturesTest, NthFeatureCountsFromTheInsertionPoint)
{
    Add(Kind::Version, 0);
    ent_tp* f1 = Add(Kind::Circle, 1);
    ent_tp* f2 = Add(Kind::Plane, 2);
    ent_tp* f3 = Add(Kind::Sphere, 3);
    Add(Kind::Line, 4);
    m_frame.m_insertState.Activate();
    m_frame.m_insertAfterNumber = 2;
    EXPECT_EQ(m_frame.GetNthFeature(-1, true), f2);  // the insertion feature counts first
    EXPECT_EQ(m_frame.GetNthFeature(-2, true), f1);
    EXPECT_EQ(m_frame.GetNthFeature(-3, true), nullptr);  // the limit is the insertion number
    EXPECT_EQ(m_frame.GetNthFeature(2, true), f3);
    EXPECT_EQ(m_frame.m_elementCount, 3);  // 5 elements minus the insertion number
    m_frame.m_insertState.Deactivate();
    m_frame.m_libraryInsert = true;
    m_frame.m_insertAfterNumber = 3;
    EXPECT_EQ(m_frame.GetNthFeature(-1, true), f3);
}

TEST_F(CMainFrameFeaturesTest, RenumberingKeepsUnnumberedEntries)
{
    for (int n : {0, 5, 0, 9, 12})
        Add(n == 0 ? Kind::ProgramStep : Kind::Point, n);
    m_frame.RenumberFeatures();
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 0, 2, 3}));
    EXPECT_EQ(m_frame.m_lastFeatureNumber, 3);
    EXPECT_EQ(m_frame.m_featureCount, 3);
    EXPECT_EQ(m_frame.m_elementCount, 5);
}

TEST_F(CMainFrameFeaturesTest, ClearHitsForgetsTheCollectedHits)
{
    FakeProfiler profiler;
    g_hitList = new CObList;
    g_hitList->AddTail(new hit_tp);
    g_hitDirectionMask.m_mask = 9;
    m_frame.m_hitCount = 1;
    m_frame.SetStatusText("Take a hit");
    m_frame.ClearHits();
    EXPECT_EQ(g_hitList, nullptr);
    EXPECT_EQ(g_hitDirectionMask.m_mask, 0u);
    EXPECT_EQ(m_frame.m_hitCount, 0);
    EXPECT_EQ(m_frame.GetStatusText(), "");
    EXPECT_TRUE(profiler.calls.empty());
    m_frame.m_profiler = &profiler;
    m_frame.ClearHits();
    EXPECT_EQ(profiler.calls, std::vector<bool>{false});
    m_frame.m_profiler = nullptr;
}
