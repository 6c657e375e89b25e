// The texts of a tip and the list operations the pages use: tip 0 stays, no pointer
// outlives its tip, numbers count on from the largest.
#include "probes/stylus_texts.h"

#include "model/global_data.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "probes/stylus_db_ops.h"

#include <gtest/gtest.h>

namespace {

TEST(StylusTextsTest, TipTexts)
{
    // The format flags are global, so the word is saved here and put back after the unit checks to
    // keep other tests unaffected.
    const std::uint32_t format = g_formatFlags.GetWord();
    Stylus_tp tip(7, probe_type::kBall);
    tip.m_diameter = 0.125;
    EXPECT_EQ(TipLabelText(&tip), "7");
    EXPECT_EQ(tip.m_label, "7") << "an empty label takes the number";
    g_formatFlags.SetFormat(formatbit::kMetric, false);
    EXPECT_EQ(TipDiameterText(&tip), "0.12500\"");
    g_formatFlags.SetFormat(formatbit::kMetric);
    EXPECT_EQ(TipDiameterText(&tip), "3.1750mm");
    g_globalData.Format().Take(format);
    EXPECT_EQ(TipTypeText(nullptr), "'");
    EXPECT_EQ(TipLabelText(nullptr), "");
    EXPECT_EQ(TipAngleAText(tip), "");
    // The angle was unset until now and gave an empty text; a set one gets one decimal and the
    // degree sign.
    tip.m_angleA = 90;
    EXPECT_EQ(TipAngleAText(tip), "90.0\xB0");
    EXPECT_EQ(TipBayText(tip), "");
    struct Case {
        int type;
        const char* text;
        bool prequalified;
    };
    // Picked at the edges of the two tables: 6 and 25 are gaps, 27 is the last pre-qualified type
    // although it has no name, and 28 lies just past the range.
    const Case cases[] = {{-1, "Undefined", false}, {3, "Entered Dia.", false}, {6, "Undefined", false},
                          {20, "Pre-Qual Ball", true}, {23, "Pre-Qual Manual", true}, {25, "Undefined", false},
                          {27, "Undefined", true}, {28, "Undefined", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        tip.m_probeType = c.type;
        EXPECT_EQ(TipTypeText(&tip), c.text);
        EXPECT_EQ(IsPrequalified(tip), c.prequalified);
    }
}

// Uses tips 1 and 2 to show that removing one tip clears the pointers to it and leaves the other
// active, then tries the same on tip 0.
TEST(StylusDbOpsTest, RemoveTipKeepsTipZeroAndLetsGoOfPointers)
{
    StylusDb db;
    EXPECT_EQ(NextTipNumber(db), 1);
    db.ReplaceTip(new Stylus_tp(1, probe_type::kBall));
    db.ReplaceTip(new Stylus_tp(2, probe_type::kBall));
    db.SetActiveTip(2, 0);
    // The largest number is 2, so the next is 3.
    EXPECT_EQ(NextTipNumber(db), 3);
    db.m_qualifyTip = db.FindTip(1);
    RemoveTip(db, 1);
    EXPECT_FALSE(db.HasTip(1));
    EXPECT_EQ(db.m_masterTip, nullptr);
    EXPECT_EQ(db.m_qualifyTip, nullptr);
    EXPECT_EQ(db.GetCurrentTipNumber(), 2);
    // Tip 0 is made active first, so that the removal has an active pointer to clear while the tip
    // itself remains.
    db.SetActiveTip(0, 0);
    RemoveTip(db, 0);
    EXPECT_TRUE(db.HasTip(0)) << "tip 0 stays";
    EXPECT_EQ(db.GetCurrentTip(), nullptr) << "only the active pointer goes";
}

} // namespace
