// The profile-band dialog: its field rules, the values it opens with, what the operator sees
// and types, the settings it writes, and the attribute bag and all scanned clouds edited
// through it.
#include "scanning/profile_band.h"

#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/profile_band_hook.h"
#include "model/profile_display_settings.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/sound.h"
#include "platform/ui/scripted_driver.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using D = CProfileBand;

// Each beep adds two entries, its frequency and then its duration, so a single beep of 8000 for
// 100 leaves {8000, 100} and a second one would leave four entries. The list sits outside the
// fixture because the recorder is a free function; SetUp empties it before each test.
std::vector<int> s_beeps;
void RecordBeep(int frequency, int duration)
{
    s_beeps.push_back(frequency);
    s_beeps.push_back(duration);
}

// Gives each test a fresh profile folder, its own profile-band editor and a beep player that only
// records. What a test finds in section "TOLERANCE" was therefore put there by the test or by the
// dialog it ran, and a key that was not written reads as the default passed in.
class CProfileBandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        SetProfileFolder(testsupport::MakeTempDir("profile-band"));
        // The cache is dropped after the folder is switched, so that settings read from the
        // preceding folder cannot answer for the new one.
        ResetProfileCache();
        // Must be read before the install below; afterwards it would return this test's own
        // editor, and TearDown would put that one back instead of the earlier one.
        m_previousEditor = GetProfileBandEditor();
        InstallProfileBandEditor(&m_document);
        m_previousBeep = SetBeepPlayer(&RecordBeep);
        s_beeps.clear();
    }
    void TearDown() override
    {
        // The recorder and the test's editor are taken out first, while the fixture and its
        // m_document still exist; the profile folder, its cache and the globals follow.
        SetBeepPlayer(m_previousBeep);
        SetProfileBandEditor(m_previousEditor);
        SetProfileFolder("");
        ResetProfileCache();
        ResetProgramGlobals();
    }

    testsupport::FakeProgramDocument m_document;

private:
    ProfileBandEditor m_previousEditor = nullptr;
    BeepPlayer m_previousBeep = nullptr;
};

} // namespace

// The value 1.0 belongs to the fractions and gives "100 %", not "1 %". Decimals are cut off, not
// rounded: 85.7 becomes "85 %". Values above a hundred are not capped.
TEST(ProfileBandFieldsTest, PercentShownAsWholePercent)
{
    struct Case {
        const char* name;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"a fraction", 0.8, "80 %"},        {"a percentage", 85.7, "85 %"}, {"one is all", 1.0, "100 %"},
        {"zero", 0.0, "0 %"},               {"above a hundred", 150.0, "150 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProfilePercentText(c.value), c.text);
    }
}

// Reading does not scale: "0.8" stays 0.8, and turning it into 80 % is left to the formatting.
// Spaces around the number are accepted, decimals are kept (650.9), and anything after the sign,
// as in "80 %x", makes the whole text no number.
TEST(ProfileBandFieldsTest, PercentFieldReadsANumberWithOrWithoutTheSign)
{
    struct Case {
        const char* text;
        bool number;
        double value;
    };
    const Case cases[] = {
        {"80 %", true, 80.0}, {"80", true, 80.0},  {" 0.8 ", true, 0.8}, {"650.9%", true, 650.9},
        {"abc", false, 0.0},  {"", false, 0.0},    {"80 %x", false, 0.0}, {"%", false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = ReadPercentField(c.text);
        // An assertion that ends the test, because the value is dereferenced next and an empty
        // optional must not be.
        ASSERT_EQ(value.has_value(), c.number);
        if (c.number) {
            EXPECT_DOUBLE_EQ(*value, c.value);
        }
    }
}

// The limit itself is accepted, and 499.99 is not rounded up to it. NaN is listed because it
// compares false with every number, so a test written as "below 500" would let it through. An
// accepted value loses its decimals: 650.9 gives 650.
TEST(ProfileBandFieldsTest, ClippingBelowFiveHundredPercentIsRefused)
{
    EXPECT_FALSE(AcceptedClippingPercent(450.0));
    EXPECT_FALSE(AcceptedClippingPercent(499.99));
    EXPECT_FALSE(AcceptedClippingPercent(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(AcceptedClippingPercent(500.0), 500.0);
    EXPECT_EQ(AcceptedClippingPercent(650.9), 650.0);
}

// Checks PrepareValues apart from the window. "Profile Band High" is not written here, so the band
// falls back to 0.01, which the metric factor turns into 0.01 * 25.4 = 0.254. The written "Ctrl
// Tol" of 0.65 shows up as 65 and "Whisker" as 300 wherever the case passes 0.
TEST_F(CProfileBandTest, OpeningValuesFillWhatIsNotGiven)
{
    WriteProfileString("TOLERANCE", "Ctrl Tol", "0.650000");
    WriteProfileString("TOLERANCE", "Whisker", "300");
    struct Case {
        const char* name;
        bool metric;
        double upper, lower, whisker, control, clip;
        double wantUpper, wantLower, wantWhisker, wantControl, wantClip;
    };
    // Control tolerance and clipping go in as fractions and come out in percent: 0.8 gives 80 and
    // 6.5 gives 650. A control tolerance already in percent, 85, stays 85; -1.0 takes 0.7 and ends
    // as 70; a clipping of 4.0 lies below 5.0 and ends as 500.
    const Case cases[] = {
        {"nothing given, inches", false, 0, 0, 0, 0, 0, 0.01, -0.01, 300, 65, 500},
        {"nothing given, millimetres", true, 0, 0, 0, 0, 0, 0.254, -0.254, 300, 65, 500},
        {"all given", false, 0.003, -0.002, 120, 0.8, 6.5, 0.003, -0.002, 120, 80, 650},
        {"negative control tolerance", false, 0.003, -0.003, 120, -1.0, 7.0, 0.003, -0.003, 120, 70, 700},
        {"control tolerance in percent", false, 0.003, -0.003, 120, 85.0, 4.0, 0.003, -0.003, 120, 85, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case, so that the metric flag of the second case does not reach the inch
        // cases after it.
        g_globalData.Format().Take(c.metric ? Bitflags::kMetric : 0);
        CProfileBand dlg;
        dlg.SetBandValues(c.upper, c.lower, c.whisker);
        dlg.controlTolerance = c.control;
        dlg.clipping = c.clip;
        dlg.PrepareValues();
        EXPECT_NEAR(dlg.GetUpperBand(), c.wantUpper, 1e-12);
        EXPECT_NEAR(dlg.GetLowerBand(), c.wantLower, 1e-12);
        EXPECT_DOUBLE_EQ(dlg.GetWhiskerLength(), c.wantWhisker);
        EXPECT_NEAR(dlg.controlTolerance, c.wantControl, 1e-9);
        EXPECT_NEAR(dlg.clipping, c.wantClip, 1e-9);
    }
}

// Follows one whole session in millimetres with an empty profile: the defaults shown, the fields
// reacting to one another, the members after OK and the keys written. The test does not call
// PrepareValues, so the defaults seen here come from opening the dialog.
TEST_F(CProfileBandTest, OperatorSeesTheDefaultsAndEditsTheBand)
{
    g_globalData.Format().Take(Bitflags::kMetric);
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(D::kUpper), "0.254000");
        EXPECT_EQ(d.Text(D::kLower), "-0.254000");
        EXPECT_EQ(d.Text(D::kWhisker), "500.0");
        EXPECT_EQ(d.Text(D::kPercent), "70 %");
        EXPECT_EQ(d.Text(D::kClipping), "500 %");
        for (UINT id : {D::kDisplayAnalysis, D::kShowWhiskers, D::kShowDisks, D::kReportVectorPoints, D::kUseClipping,
                        D::kDisplayOnlyOot})
            EXPECT_EQ(d.GetCheck(id), BST_UNCHECKED) << id;
        EXPECT_FALSE(d.IsEnabled(D::kShowDisks));
        EXPECT_FALSE(d.IsEnabled(D::kShowWhiskers));
        // Typing the upper limit puts its negative into the lower field at once: 0.02 gives
        // -0.020000. A test that wants an uneven band has to type the lower limit afterwards.
        d.Type(D::kUpper, "0.02");
        EXPECT_EQ(d.Text(D::kLower), "-0.020000");
        EXPECT_EQ(d.Text(D::kHelpLine), "Enter the Plus value for the profile tolerance zone.");
        // The text stays "0.8" while the field has the focus. Typing into the whisker field moves
        // the focus and so triggers the reformatting, which is why the percent text is checked
        // after the next field is typed.
        d.Type(D::kPercent, "0.8");
        d.Type(D::kWhisker, "250");
        EXPECT_EQ(d.Text(D::kPercent), "80 %") << "reformatted as the focus leaves it";
        EXPECT_EQ(d.Text(D::kHelpLine), "Set the length for the Whisker display in percent");
        // The disk and whisker switches are enabled only while Display Analysis is on, so this
        // click has to come before the one on Show Whiskers.
        d.Click(D::kDisplayAnalysis);
        EXPECT_TRUE(d.IsEnabled(D::kShowDisks));
        EXPECT_TRUE(d.IsEnabled(D::kShowWhiskers));
        d.Click(D::kShowWhiskers);
        d.Click(IDOK);
    });
    CProfileBand dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_DOUBLE_EQ(dlg.GetUpperBand(), 0.02);
    EXPECT_DOUBLE_EQ(dlg.GetLowerBand(), -0.02);
    EXPECT_DOUBLE_EQ(dlg.GetWhiskerLength(), 250.0);
    // After OK the members are fractions again, although the fields show percent: "80 %" gives 0.8
    // and the untouched "500 %" gives 5.0.
    EXPECT_DOUBLE_EQ(dlg.controlTolerance, 0.8);
    EXPECT_DOUBLE_EQ(dlg.clipping, 5.0);
    EXPECT_TRUE(dlg.displayAnalysis);
    EXPECT_TRUE(dlg.showWhiskers);
    EXPECT_FALSE(dlg.showDisks);
    // Stored in inches.
    EXPECT_EQ(GetProfileString("TOLERANCE", "ProfileBand1", "absent"), "0.00078740");
    // "BuildVec" holds the Display Analysis switch. The band above was typed in millimetres: 0.02
    // / 25.4 = 0.00078740.
    EXPECT_EQ(GetProfileString("TOLERANCE", "BuildVec", "absent"), "1");
}

// The first OK meets 450, puts "500 %" in the field and stays open, so that the operator sees the
// replaced value before it counts. The second OK takes 650.9, cut to 650 %, which is the fraction
// 6.5.
TEST_F(CProfileBandTest, ClippingBelowTheMinimumIsResetWithABeepAndKeepsTheDialogOpen)
{
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        d.Type(D::kClipping, "450");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.Text(D::kClipping), "500 %");
        EXPECT_EQ(d.FocusId(), D::kClipping);
        d.Type(D::kClipping, "650.9");
        d.Click(IDOK);
    });
    CProfileBand dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.Errors().empty());
    // One pair of numbers means one beep for the whole script: the refused entry sounds once, and
    // the accepted 650.9 stays silent.
    EXPECT_EQ(s_beeps, (std::vector<int>{8000, 100}));
    EXPECT_DOUBLE_EQ(dlg.clipping, 6.5);
    EXPECT_EQ(GetProfileString("TOLERANCE", "Clipping", "absent"), "6.5000");
}

// The refusal leaves the dialog open with the focus on the whisker field, and only the Cancel
// closes it. The key reads "absent" because the fixture's profile folder starts empty.
TEST_F(CProfileBandTest, AFieldThatIsNoNumberIsRefusedAndNothingIsWritten)
{
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        d.Type(D::kWhisker, "long");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.FocusId(), D::kWhisker);
        d.Click(IDCANCEL);
    });
    CProfileBand dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(script.LastMessage(), "Enter the whisker length as a number.");
    EXPECT_EQ(GetProfileString("TOLERANCE", "WhiskerLength", "absent"), "absent");
}

// The window title carries a file name: the CAD name until a report file is chosen, then the
// report file. The path has its own attribute in the first record, and the last check on the
// record shows that the CAD name beside it was not overwritten.
TEST_F(CProfileBandTest, ReportFileIsKeptInTheFirstRecordBesideTheCadName)
{
    MainObject program; // starts with an empty feature list
    auto* header = new ent_tp;
    header->m_attributes = new CDataArray;
    header->m_attributes->SetText(attr::kCadFileName, "/parts/block.igs");
    program.m_featureList->AddTail(header);
    m_document.m_program = &program;

    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Window().GetWindowText(), "WhiskerPlot - Profile Band (/parts/block.igs)");
        d.Click(D::kReportVectorPoints);
        EXPECT_EQ(d.Window().GetWindowText(), "WhiskerPlot - Profile Band (/reports/points.txt)");
        d.Click(IDOK);
    });
    // Queued before DoModal, because the click on Report Vector Points asks for a file while the
    // script is running.
    script.ChooseFile("/reports/points.txt");
    CProfileBand dlg;
    dlg.m_document = &m_document;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(dlg.reportVectorPoints);
    EXPECT_EQ(header->m_attributes->GetText(attr::kReportPointsPath, 0), "/reports/points.txt");
    EXPECT_EQ(header->m_attributes->GetText(attr::kCadFileName, 0), "/parts/block.igs");
    EXPECT_EQ(GetProfileString("TOLERANCE", "Rprt", "absent"), "1");
}

// Traces the bag's ids through the dialog: triple 461 holds upper limit, lower limit and whisker
// length, 980 the clipping as a fraction (7.0 shows "700 %") and 59161 the control tolerance. A
// switch is on when its id is present, whatever the value: 961 is stored with 0.0 and its box is
// checked.
TEST_F(CProfileBandTest, BagHandsItsValuesToTheDialogAndTakesThemBackOnOk)
{
    CDataArray bag;
    bag.SetTriple(461, 461, 0.003, -0.003, 100.0);
    bag.SetScalar(980, 7.0);
    bag.SetScalar(961, 0.0);
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(D::kUpper), "0.003000");
        EXPECT_EQ(d.Text(D::kLower), "-0.003000");
        EXPECT_EQ(d.Text(D::kWhisker), "100.0");
        EXPECT_EQ(d.Text(D::kClipping), "700 %");
        EXPECT_EQ(d.GetCheck(D::kDisplayAnalysis), BST_CHECKED);
        EXPECT_EQ(d.GetCheck(D::kShowWhiskers), BST_UNCHECKED);
        // The upper limit goes first, since typing it sets the lower one to -0.004; the -0.002
        // typed next then stands.
        d.Type(D::kUpper, "0.004");
        d.Type(D::kLower, "-0.002");
        d.Type(D::kWhisker, "250");
        d.Type(D::kPercent, "60");
        // Whiskers are switched on while Display Analysis is still on, because their box is
        // disabled without it. The next click turns Display Analysis off, which takes 961 out of
        // the bag and leaves 983 in.
        d.Click(D::kShowWhiskers);
        d.Click(D::kDisplayAnalysis);
        d.Click(IDOK);
    });
    ASSERT_TRUE(bag.EditProfileBand(false));
    EXPECT_TRUE(script.Errors().empty());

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

// Only the two band limits are converted to inches; the whisker length is a percentage and is
// written as typed. "Ctrl Tol" and "TolBandPercent" both hold the control tolerance, with six and
// eight decimals. "ShowWhiskers" stays 1 although "BuildVec" is 0: turning Display Analysis off
// disables the whisker box but does not clear it. Id 1936 in the bag gives "Rprt" its 1.
TEST_F(CProfileBandTest, OkWritesTheToleranceSectionInInches)
{
    g_globalData.Format().Take(Bitflags::kMetric);
    CDataArray bag;
    bag.SetScalar(980, 6.0);
    bag.SetScalar(1936, 0.0);
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        d.Type(D::kUpper, "0.004");
        d.Type(D::kLower, "-0.002");
        d.Type(D::kWhisker, "250");
        d.Type(D::kPercent, "60 %");
        d.Click(D::kDisplayAnalysis);
        d.Click(D::kShowWhiskers);
        d.Click(D::kDisplayAnalysis);
        d.Click(IDOK);
    });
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

// The bag starts with one entry, so an unchanged size, the missing 461 and the missing profile key
// together show that the typed 0.5 went nowhere.
TEST_F(CProfileBandTest, CancelLeavesTheBagAlone)
{
    CDataArray bag;
    bag.SetScalar(961, 0.0);
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        d.Type(D::kUpper, "0.5");
        d.Click(IDCANCEL);
    });
    EXPECT_FALSE(bag.EditProfileBand(false));
    EXPECT_EQ(bag.GetSize(), 1);
    EXPECT_TRUE(bag.HasId(961));
    EXPECT_FALSE(bag.HasId(461));
    EXPECT_EQ(GetProfileString("TOLERANCE", "ProfileBand1", "absent"), "absent");
}

// The dialog opens with the stored settings, and the confirmed values go to every feature of kind
// Line with subtype 521. The plain line between the two clouds must stay without attributes.
TEST_F(CProfileBandTest, AllScannedCloudsTakeTheConfirmedBandAndSwitches)
{
    WriteProfileString("TOLERANCE", "ProfileBand1", "0.002");
    WriteProfileString("TOLERANCE", "ProfileBand2", "-0.001");
    WriteProfileString("TOLERANCE", "ShowDisks", "1");
    MainObject program; // starts with an empty feature list
    const auto add = [&](std::int16_t kind, std::int32_t subtype) {
        auto* f = new ent_tp;
        f->m_kind = kind;
        f->m_subtype = subtype;
        program.m_featureList->AddTail(f);
        return f;
    };
    // This cloud has no attribute bag, so the settings have to create one; the second cloud has a
    // bag with the disk switch on, so there the switch has to be removed.
    ent_tp* cloud = add(Kind::Line, 521);
    ent_tp* line = add(Kind::Line, 0);
    ent_tp* second = add(Kind::Line, 521);
    second->m_attributes = new CDataArray;
    second->m_attributes->SetScalar(attr::kShowDisks, 0.0);

    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(D::kUpper), "0.002000");
        EXPECT_EQ(d.Text(D::kLower), "-0.001000");
        EXPECT_EQ(d.GetCheck(D::kShowDisks), BST_CHECKED);
        // The typed 0.003 also replaces the stored lower limit of -0.001 by -0.003, which is the
        // value both clouds are checked for.
        d.Type(D::kUpper, "0.003");
        EXPECT_FALSE(d.IsEnabled(D::kShowDisks)) << "only with Display Analysis";
        d.Click(D::kDisplayAnalysis);
        d.Click(D::kShowDisks); // off again: the stored switch does not win
        d.Click(D::kDisplayOnlyOot);
        d.Click(IDOK);
    });
    ASSERT_TRUE(ApplyProfileDisplaySettings(program));
    EXPECT_TRUE(script.Errors().empty());
    for (ent_tp* f : {cloud, second}) {
        ASSERT_NE(f->m_attributes, nullptr);
        double band[3];
        ASSERT_TRUE(f->m_attributes->GetTriple(attr::kProfileZone, attr::kProfileZone, band));
        EXPECT_DOUBLE_EQ(band[0], 0.003);
        EXPECT_DOUBLE_EQ(band[1], -0.003);
        EXPECT_DOUBLE_EQ(f->m_attributes->GetScalar(attr::kToleranceBand), 0.7);
        EXPECT_FALSE(f->m_attributes->HasId(attr::kShowDisks));
        EXPECT_TRUE(f->m_attributes->HasId(attr::kShowOutOfTolerance));
        EXPECT_TRUE(f->m_attributes->HasId(attr::kBuildVectors));
    }
    EXPECT_EQ(line->m_attributes, nullptr) << "only scanned clouds";

    // Cancel changes nothing.
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        d.Type(D::kUpper, "0.009");
        d.Click(IDCANCEL);
    });
    EXPECT_FALSE(ApplyProfileDisplaySettings(program));
    double band[3];
    ASSERT_TRUE(cloud->m_attributes->GetTriple(attr::kProfileZone, attr::kProfileZone, band));
    // Still the limit of the confirmed run, not the 0.009 typed before Cancel.
    EXPECT_DOUBLE_EQ(band[0], 0.003);
}
