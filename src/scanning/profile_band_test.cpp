// The profile-band dialog as the attribute bag's editor, with a scripted operator.
#include "scanning/profile_band.h"

#include "model/data_array.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/profile_band_hook.h"
#include "platform/profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

CProfileBand s_seen;
int s_answer = 1;

// The operator: notes what the dialog showed, narrows the band, turns on whiskers.
int ScriptedOperator(CProfileBand& dlg)
{
    s_seen = dlg;
    if (s_answer == 1) {
        dlg.SetBandValues(0.004, -0.002, 250.0);
        dlg.controlTolerance = 0.6;
        dlg.showWhiskers = true;
        dlg.displayAnalysis = false;
    }
    return s_answer;
}

class CProfileBandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        SetProfileFolder(testsupport::MakeTempDir("profile-band"));
        ResetProfileCache();
        m_previousDriver = CProfileBand::SetModalDriver(&ScriptedOperator);
        m_previousEditor = GetProfileBandEditor();
        InstallProfileBandEditor();
    }
    void TearDown() override
    {
        CProfileBand::SetModalDriver(m_previousDriver);
        SetProfileBandEditor(m_previousEditor);
        SetProfileFolder("");
        ResetProfileCache();
        ResetProgramGlobals();
    }

private:
    CProfileBand::ModalDriver m_previousDriver = nullptr;
    ProfileBandEditor m_previousEditor = nullptr;
};

} // namespace

TEST_F(CProfileBandTest, BagHandsItsValuesToTheDialogAndTakesThemBackOnOk)
{
    CDataArray bag;
    bag.SetTriple(461, 461, 0.003, -0.003, 100.0);
    bag.SetScalar(980, 7.0);
    bag.SetScalar(961, 0.0);
    s_answer = 1;
    ASSERT_TRUE(bag.EditProfileBand(false));

    EXPECT_EQ(s_seen.GetUpperBand(), 0.003);
    EXPECT_EQ(s_seen.GetLowerBand(), -0.003);
    EXPECT_EQ(s_seen.GetWhiskerLength(), 100.0);
    EXPECT_EQ(s_seen.clipping, 7.0);
    EXPECT_TRUE(s_seen.displayAnalysis);
    EXPECT_FALSE(s_seen.showWhiskers);

    double band[3];
    ASSERT_TRUE(bag.GetTriple(461, 461, band));
    EXPECT_EQ(band[0], 0.004);
    EXPECT_EQ(band[1], -0.002);
    EXPECT_EQ(band[2], 250.0);
    EXPECT_EQ(bag.GetScalar(59161), 0.6);
    EXPECT_EQ(bag.GetScalar(980), 7.0);
    EXPECT_TRUE(bag.HasId(983));
    EXPECT_FALSE(bag.HasId(961));
}

TEST_F(CProfileBandTest, OkWritesTheToleranceSectionInInches)
{
    g_formatFlags.SetWord(Bitflags::kMetric);
    CDataArray bag;
    bag.SetScalar(980, 6.0);
    bag.SetScalar(1936, 0.0);
    s_answer = 1;
    ASSERT_TRUE(bag.EditProfileBand(true));

    struct Key {
        const char* name;
        const char* text;
    };
    // The operator typed 0.004 and -0.002 millimetres; 0.004 / 25.4 = 0.000157480...
    const Key keys[] = {
        {"ProfileBand1", "0.00015748"}, {"ProfileBand2", "-0.00007874"}, {"WhiskerLength", "250.00000000"},
        {"Ctrl Tol", "0.600000"},       {"BuildVec", "0"},                {"TolBandPercent", "0.60000000"},
        {"Clipping", "6.0000"},         {"ShowDisks", "0"},               {"UseClipping", "0"},
        {"ShowWhiskers", "1"},          {"Display OOT", "0"},             {"Rprt", "1"},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(GetProfileString("TOLERANCE", k.name, "absent"), k.text);
    }
}

TEST_F(CProfileBandTest, CancelLeavesTheBagAlone)
{
    CDataArray bag;
    bag.SetScalar(961, 0.0);
    s_answer = 2;
    EXPECT_FALSE(bag.EditProfileBand(false));
    EXPECT_EQ(bag.GetSize(), 1);
    EXPECT_TRUE(bag.HasId(961));
    EXPECT_FALSE(bag.HasId(461));
    EXPECT_EQ(GetProfileString("TOLERANCE", "ProfileBand1", "absent"), "absent");
}

TEST(CProfileBandDialogTest, WithoutADriverTheDialogCancels)
{
    const CProfileBand::ModalDriver previous = CProfileBand::SetModalDriver(nullptr);
    CProfileBand dlg;
    dlg.SetBandValues(1.0, -1.0, 50.0);
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_EQ(dlg.GetUpperBand(), 1.0);
    CProfileBand::SetModalDriver(previous);
}
