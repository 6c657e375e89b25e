// The program-wide globals: start values, the member names and the reset.
#include "model/globals.h"

#include "model/global_data.h"
#include "model/lin_error_entry.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "platform/ob_list.h"
#include "support/stored_word.h"
#include "support/header_texts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The globals live as long as the process, so each test resets them on both sides: before, against
// leftovers from other suites, and after, so its own changes do not leak out.
class GlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramGlobals(); }
    void TearDown() override { ResetProgramGlobals(); }
};

TEST_F(GlobalsTest, ScalarsHoldTheirStartValues)
{
    EXPECT_EQ(Pcs().Max(), 1);
    EXPECT_EQ(Pcs().KeptForInsertion(), -1);
    EXPECT_EQ(Pcs().Current(), 0);
    EXPECT_EQ(Pcs().Active(), 0);
    EXPECT_EQ(Pcs().Serial(), 0);
}

TEST_F(GlobalsTest, SettingsObjectHoldsItsStartValues)
{
    // The start words are mostly read through the program-wide references, so a reference bound to
    // the wrong member would also tend to show here.
    EXPECT_EQ(g_formatFlags.GetWord(), 0x80u);
    EXPECT_EQ(g_optionFlags.GetWord(), 0x1002u);
    EXPECT_EQ(g_globalData.m_printFlags.GetWord(), 0u);
    EXPECT_EQ(g_scrFlagsWord.GetWord(), 0u);
    EXPECT_EQ(g_globalData.m_kindMask.m_mask, 0u);
    EXPECT_EQ(g_hitDirectionMask.m_mask, 0u);
    EXPECT_EQ(g_reportFilter.GetWord(), 0xFFFFu);
    EXPECT_FALSE(g_globalData.Motion().Blending());
    EXPECT_EQ(g_toleranceGroup, 0);
    EXPECT_FALSE(g_globalData.Motion().BeeperOn());
    EXPECT_FALSE(g_hardProbeSupport);
    EXPECT_TRUE(g_globalData.Header().DrawingNumber().empty());
    EXPECT_EQ(g_globalData.m_compTableX.GetSize(), 0);
}

TEST_F(GlobalsTest, ProgramWideNamesAreTheSettingsMembers)
{
    // Addresses are compared because equal values would not tell an alias from a separate copy.
    // The write through g_linkedInsert below checks the same thing by effect.
    EXPECT_EQ(&g_formatFlags, &g_globalData.m_formatFlags);
    EXPECT_EQ(&g_optionFlags, &g_globalData.m_optionFlags);
    EXPECT_EQ(&g_scrFlagsWord, &g_globalData.m_scrFlags);
    EXPECT_EQ(&g_hitDirectionMask, &g_globalData.m_hitDirections);
    EXPECT_EQ(&g_reportFilter, &g_globalData.m_reportFilter);
    EXPECT_EQ(&g_motorisedHead, &g_globalData.m_motorisedHead);
    EXPECT_EQ(&g_hitSideCode, &g_globalData.m_hitSideCode);
    g_linkedInsert = true;
    EXPECT_TRUE(g_globalData.m_linkedInsert);
}

TEST_F(GlobalsTest, EveryPcsEntryStartsAsTheDefaultEntry)
{
    for (int i = 0; i < kPcsTableSize; ++i) {
        const view_tp& e = Pcs().Entry(i);
        // ASSERT ends the test at the first bad entry, and the streamed index names it, instead of
        // repeating one fault for the whole table.
        ASSERT_EQ(e.m_serial, -1) << i;
        ASSERT_EQ(e.m_firstNumber, -1) << i;
        ASSERT_EQ(e.m_primaryAxis, -1) << i;
        ASSERT_EQ(e.m_type, 'P') << i;
        ASSERT_EQ(e.m_axes[0][0], 0.0) << i;
    }
}

TEST_F(GlobalsTest, MaxPcsStopsAt399)
{
    // The maximum starts at 1, so 397 raises bring it to 398. The next raise reaches 399, and
    // further ones return 399 without moving it.
    for (int i = 0; i < 397; ++i)
        Pcs().RaiseMax();
    EXPECT_EQ(Pcs().Max(), 398);
    EXPECT_EQ(Pcs().RaiseMax(), 399);
    EXPECT_EQ(Pcs().RaiseMax(), 399);
    EXPECT_EQ(Pcs().Max(), 399);
}

TEST_F(GlobalsTest, ResetRestoresEverythingAndFreesTheHits)
{
    // Moves each value away from its start first, since a reset that did nothing would otherwise
    // pass the checks below.
    g_globalData.Format().Take(0x1u);
    g_globalData.Options().Take(0u);
    g_reportFilter = testsupport::StoredWord<ReportFlags>(0x3u);
    g_hitDirectionMask.m_mask = 72;
    g_toleranceGroup = 4;
    g_droOn = true;
    testsupport::SetHeaderText(ReportHeaderTexts::kNote, "note");
    // The test does not delete this entry, because emptying the table in the reset also frees it.
    g_globalData.m_compTableY.Add(new CLinErrorEntry);
    // Entry 404 lies above the highest maximum of 399, so the reset has to cover the table beyond
    // the numbers in use.
    Pcs().Build(404).m_serial = 12;
    Pcs().Build(0).m_axes[1][1] = 1.0;
    Pcs().RestoreNumbers({.current = 3, .active = 2, .max = 399, .serial = 4});
    Pcs().FollowInsertion(5);

    ResetProgramGlobals();

    EXPECT_EQ(g_formatFlags.GetWord(), 0x80u);
    EXPECT_EQ(g_optionFlags.GetWord(), 0x1002u);
    EXPECT_EQ(g_reportFilter.GetWord(), 0xFFFFu);
    EXPECT_EQ(g_hitDirectionMask.m_mask, 0u);
    EXPECT_EQ(g_toleranceGroup, 0);
    EXPECT_FALSE(g_droOn);
    EXPECT_TRUE(g_globalData.Header().Note().empty());
    EXPECT_EQ(g_globalData.m_compTableY.GetSize(), 0);
    EXPECT_EQ(Pcs().Entry(404).m_serial, -1);
    EXPECT_EQ(Pcs().Entry(0).m_axes[1][1], 0.0);
    EXPECT_EQ(Pcs().Current(), 0);
    EXPECT_EQ(Pcs().Max(), 1);
    EXPECT_EQ(Pcs().Active(), 0);
    EXPECT_EQ(Pcs().Serial(), 0);
    EXPECT_EQ(Pcs().KeptForInsertion(), -1);
}

TEST_F(GlobalsTest, AutoDirectionFollowsItsOptionBitOnly)
{
    struct Case { const char* name; std::vector<optionbit::Bit> bits; bool expected; };
    // The fresh word 0x1002 already has two bits set, yet sensing must read off. The default bit
    // and the neighbouring bits must not switch it on either.
    const Case cases[] = {
        {"fresh option word", {}, false},
        {"sensing on", {optionbit::kAutoDirection}, true},
        {"only allowed by default", {optionbit::kAutoDirectionDefault}, false},
        {"neighbouring bits", {optionbit::kOutOfTolerance, optionbit::kSecondRackType}, false},
        {"sensing on among others", {optionbit::kRotaryTable, optionbit::kAutoDirection, optionbit::kNoRecoveryCopy},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning through the reference overwrites the settings object's own word, so no bits
        // carry over from the previous case.
        g_optionFlags = CMMflags();
        for (optionbit::Bit bit : c.bits)
            g_optionFlags.SetOption(bit);
        EXPECT_EQ(AutoDirection(), c.expected);
    }
    // The last case left the bit set, so this checks the change from on to off while other options
    // remain set.
    g_optionFlags.ClearOption(optionbit::kAutoDirection);
    EXPECT_FALSE(AutoDirection()) << "cleared again";
}

} // namespace
