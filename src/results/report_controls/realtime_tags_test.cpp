// The Feature Tags dialog's VQ column: statistics headers created and edited from a row,
// the marks that show them, the database saved only by OK, and the PE State expansion.
#include "results/report_controls/realtime_tags.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/reported_value.h"
#include "model/settings_globals.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/scripted_driver.h"
#include "results/report_controls/print_exception.h"
#include "results/report_controls/report_control_commands.h"
#include "results/report_controls/report_control_test_support.h"
#include "results/result_test_support.h"
#include "statsout/realtime_spc_record.h"
#include "statsout/spc_file.h"
#include "statsout/spcdata.h"
#include "statsout/statistics_update.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

using D = CPrintException;
using resulttest::MakeFeature;

// Gives a test its own temporary folder, serving as profile folder, program folder and parent of
// the statistics folder. Tests queue dialog answers in a CScriptedDriver, send the Feature Tags
// command through m_commands, then read the database file back.
class RealTimeTagsTest : public resulttest::ResultsTestBase {
protected:
    void SetUp() override
    {
        ResultsTestBase::SetUp();
        m_folder = testsupport::MakeTempDir("realtime-tags");
        // Has to come before the profile write below, so that the setting lands in the temporary
        // folder.
        SetProfileFolder(m_folder);
        // Not made yet: the first save makes it.
        WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Dir", m_folder + "/spc");
        auto host = std::make_unique<reporttest::ScriptedControlHost>();
        // The raw pointer is taken before the host is moved into m_commands, which owns it from
        // then on; m_host is valid as long as m_commands lives.
        m_host = host.get();
        m_document.m_path = m_folder + "/PART7.PDX";
        m_window.m_onRebuild = [this] { m_host->top = 0; }; // a rebuild scrolls the list back
        m_commands =
            std::make_unique<ReportControlCommands>(std::move(host), m_document, m_window, m_dialogs, m_run, m_measured);
        g_optionFlags.SetOption(optionbit::kStatistics, true); // the warning of it off has its own test
    }
    void TearDown() override
    {
        // The option flags and the profile folder are global, so they are put back here to keep
        // them from reaching the next test.
        g_optionFlags.SetOption(optionbit::kStatistics, false);
        SetProfileFolder("");
        ResultsTestBase::TearDown();
    }
    // Hands the feature to the program's list, which is made on first use, and returns a reference
    // that lasts until the features are deleted. It also attaches the program to the document, so
    // a test calls it before sending the command.
    ent_tp& Add(std::unique_ptr<ent_tp> f, std::uint32_t id)
    {
        if (!m_program.m_featureList)
            m_program.m_featureList = new CObList;
        f->SetId(id);
        f->m_formatFlags.SetFormat(formatbit::kBilateral);
        ent_tp& ref = *f;
        m_program.m_featureList->AddTail(f.release());
        m_document.m_program = &m_program;
        // Takes the number of the feature just added, not the maximum, so several features would
        // have to be added in ascending order.
        m_host->highest = ref.m_featureNumber;
        return ref;
    }
    [[nodiscard]] std::string DatabasePath() const { return StatisticsDatabasePath(m_folder + "/PART7.PDX"); }
    // Makes the folder itself, because SetUp leaves it missing. A failed ASSERT_TRUE leaves this
    // helper, not the test that called it.
    void Save(CVarnoqDb& database) const
    {
        std::filesystem::create_directories(m_folder + "/spc");
        ASSERT_TRUE(database.Save(DatabasePath()).ok());
    }
    /// The database as the file holds it.
    void Reload(CVarnoqDb& database) const { ASSERT_TRUE(database.Load(DatabasePath()).ok()); }
    /// A header answered in the characteristic dialog with a nominal and a subgroup size.
    static void AnswerNewHeader(CScriptedDriver& script, const char* expectedName)
    {
        // The lambda keeps the bare pointer and runs later, when the dialog opens, so expectedName
        // must still exist then; the string literals passed by the tests do.
        script.OnDialog(spcdata::IDD, [expectedName](CDialogScript& c) {
            EXPECT_EQ(c.Text(spcdata::kName), expectedName);
            EXPECT_FALSE(c.IsVisible(spcdata::kDelete));
            // Varnoq's own header defaults: ten values in the charts, two subgroups at least.
            EXPECT_EQ(c.Text(spcdata::kLookback), "5");
            EXPECT_EQ(c.Text(spcdata::kSubgroupSize), "2");
            c.Type(spcdata::kNominal, "1.5");
            // Differs from the default of 2, so finding 5 in the file shows that the typed value
            // was stored.
            c.Type(spcdata::kSubgroupSize, "5");
            c.Click(IDOK);
        });
    }

    std::string m_folder;
    MainObject m_program;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    reporttest::ScriptedControlHost* m_host = nullptr;
    testsupport::FakeRunProgress m_run;
    testsupport::FakeMeasuredCommand m_measured;
    // Declared last and so destroyed first, while the document, window and other fakes it was
    // given still exist.
    std::unique_ptr<ReportControlCommands> m_commands;
};

// The cast is unchecked: call this only from a script registered for D::IDD, not from one for the
// characteristic dialog.
D& Dialog(CDialogScript& d)
{
    return static_cast<D&>(d.Window());
}

// Follows a tag from click to file. Size mode '6' must give the name "1 D" and the code '2',
// stored with feature id 77; opening the dialog a second time must then find it again.
TEST_F(RealTimeTagsTest, OutsideDiameterIsTaggedUnderTheDiameterCodeAndOkSavesTheDatabase)
{
    ent_tp& circle = Add(MakeFeature(Kind::Circle, 1, '2'), 77);
    circle.m_geometry.circle.sizeMode = '6';
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        ASSERT_TRUE(Dialog(d).IsDatabaseLoaded());
        EXPECT_TRUE(d.IsVisible(D::kRealTime[kTagSize]));
        EXPECT_FALSE(d.IsVisible(D::kRealTime[kTagZ])); // no Z row for a circle in XY
        EXPECT_EQ(Dialog(d).GetTagIcon(kTagSize), kTagIconNone);
        // The characteristic dialog opens inside this click and its queued answer is used up
        // before the click returns, so the next line already sees the new picture.
        d.Click(D::kRealTime[kTagSize]);
        EXPECT_EQ(Dialog(d).GetTagIcon(kTagSize), kTagIconHeader);
        EXPECT_EQ(Dialog(d).GetTagIcon(kTagX), kTagIconNone);
        d.Click(IDOK);
    });
    AnswerNewHeader(script, "1 D");
    m_commands->OnCommand(cmd::kFeatureTag);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(script.MessageBoxes().empty());

    // A separate object loaded from disk, so the checks below see what OK wrote and not what the
    // dialog held in memory.
    CVarnoqDb saved;
    Reload(saved);
    EXPECT_TRUE(saved.HasFeatureTag(77, '2'));
    const CVarnoqObject* header = saved.FindHeader("1 D");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->m_nominal, 1.5);
    EXPECT_EQ(header->m_subgroupSize, 5);
    EXPECT_EQ(header->m_featureId, 77);

    // Opened again, the row shows its header.
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        EXPECT_EQ(Dialog(d).GetTagIcon(kTagSize), kTagIconHeader);
        d.Click(IDCANCEL);
    });
    m_commands->OnCommand(cmd::kFeatureTag);
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(RealTimeTagsTest, ANewHeaderLeftAtItsDefaultsChartsTheNewestTenValues)
{
    // With one subgroup of one, the charts took the newest value alone and never had
    // enough points, however many runs were collected.
    ent_tp& circle = Add(MakeFeature(Kind::Circle, 1, '2'), 78);
    circle.m_geometry.circle.sizeMode = '6';
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        d.Click(D::kRealTime[kTagSize]);
        d.Click(IDOK);
    });
    script.OnDialog(spcdata::IDD, [](CDialogScript& c) {
        // The nominal alone is typed. Subgroup size 2 and lookback 5 stay as offered, which gives
        // the 2 * 5 = 10 values checked at the end.
        c.Type(spcdata::kNominal, "1.0");
        c.Click(IDOK);
    });
    m_commands->OnCommand(cmd::kFeatureTag);
    EXPECT_TRUE(script.Errors().empty());

    CVarnoqDb saved;
    Reload(saved);
    const CVarnoqObject* header = saved.FindHeader("1 D");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->m_subgroupSize, kNewHeaderSubgroupSize);
    EXPECT_EQ(header->m_lookback, kNewHeaderLookback);
    EXPECT_EQ(header->m_subgroupSize * header->m_lookback, 10);
}

// A tag made in the dialog changes the database in memory at once, so the picture turns to
// kTagIconHeader, yet Cancel must leave the file identical byte for byte.
TEST_F(RealTimeTagsTest, CancelLeavesTheDatabaseFileAsItWas)
{
    Add(MakeFeature(Kind::Point, 1, 'A'), 5);
    {
        CVarnoqDb before;
        auto* header = new CVarnoqObject;
        // Belongs to another feature number, so the X row of feature 1 still starts without a
        // header and the dialog offers a new one.
        header->m_name = "9 X";
        before.AddHeader(header);
        Save(before);
    }
    const std::vector<std::uint8_t> bytes = ReadFileBytes(DatabasePath());
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        d.Click(D::kRealTime[kTagX]);
        EXPECT_EQ(Dialog(d).GetTagIcon(kTagX), kTagIconHeader);
        d.Click(IDCANCEL);
    });
    AnswerNewHeader(script, "1 X");
    m_commands->OnCommand(cmd::kFeatureTag);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(ReadFileBytes(DatabasePath()), bytes);
}

// Opens the same header twice: the first visit is cancelled and must leave the tag in place, the
// second changes the nominal and must update the header where it is.
TEST_F(RealTimeTagsTest, EditingAHeaderFillsTheDialogAndCancelKeepsIt)
{
    Add(MakeFeature(Kind::Point, 3, 'A'), 40);
    {
        CVarnoqDb before;
        auto* header = new CVarnoqObject;
        // The button picture is found by feature id and code, the header to edit by its name. The
        // prepared header needs all three, or the dialog would show no tag or start a new header.
        header->m_name = "3 Y";
        header->m_nominal = 2.5;
        header->m_characteristic = '9';
        header->m_featureId = 40;
        before.AddHeader(header);
        Save(before);
    }
    // Three decimals make the stored 2.5 appear as "2.500" in the first characteristic dialog.
    g_globalData.Display().SetPrecision(3);
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        EXPECT_EQ(Dialog(d).GetTagIcon(kTagY), kTagIconHeader);
        d.Click(D::kRealTime[kTagY]);
        EXPECT_EQ(Dialog(d).GetTagIcon(kTagY), kTagIconHeader);
        // The second click takes the second queued spcdata script; the scripts below are used in
        // the order they are registered.
        d.Click(D::kRealTime[kTagY]);
        d.Click(IDOK);
    });
    script.OnDialog(spcdata::IDD, [](CDialogScript& c) {
        EXPECT_EQ(c.Text(spcdata::kNominal), "2.500");
        EXPECT_TRUE(c.IsVisible(spcdata::kDelete));
        c.Click(IDCANCEL);
    });
    script.OnDialog(spcdata::IDD, [](CDialogScript& c) {
        c.Type(spcdata::kNominal, "2.75");
        // Delete followed by OK does not remove the header: it remains in the file with its new
        // nominal and m_notCaptured set to 1.
        c.Click(spcdata::kDelete);
        c.Click(IDOK);
    });
    m_commands->OnCommand(cmd::kFeatureTag);
    EXPECT_TRUE(script.Errors().empty());
    CVarnoqDb saved;
    Reload(saved);
    // Still one header, so the edit was written into the existing one and no second "3 Y" was
    // appended.
    ASSERT_EQ(saved.GetHeaderCount(), 1);
    const CVarnoqObject* header = saved.FindHeader("3 Y");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->m_nominal, 2.75);
    EXPECT_EQ(header->m_notCaptured, 1);
}

// Both cases produce the name "1 AX/Y", so the code alone shows whether the kind and plane of the
// feature were taken into account: 'A' for the cylinder, 'J' for the point.
TEST_F(RealTimeTagsTest, AngleRowsOfPolarFeaturesUseTheirCodes)
{
    struct Case { const char* name; std::int16_t kind; char plane; char code; const char* header; };
    const Case cases[] = {{"polar cylinder", Kind::Cylinder, '2', 'A', "1 AX/Y"},
                          {"polar 3-D point", Kind::Point, '5', 'J', "1 AX/Y"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed because the names are equal. A header left by the first case would be opened for
        // editing, and editing keeps the code it has, so 'J' would never be stored.
        std::filesystem::remove(DatabasePath());
        m_program.DeleteAllFeatures();
        ent_tp& f = Add(MakeFeature(c.kind, 1, c.plane), 90);
        f.m_formatFlags.SetFormat(formatbit::kPolar);
        CScriptedDriver script;
        script.OnDialog(D::IDD, [](CDialogScript& d) {
            d.Click(D::kRealTime[kTagAxy]);
            d.Click(IDOK);
        });
        AnswerNewHeader(script, c.header);
        m_commands->OnCommand(cmd::kFeatureTag);
        EXPECT_TRUE(script.Errors().empty());
        CVarnoqDb saved;
        Reload(saved);
        EXPECT_TRUE(saved.HasFeatureTag(90, c.code));
    }
}

// Compares the text shown in the row with a value worked out from the apex at z = 4. At a height z
// the radius is (4 - z) * slope, and at a radius r the height is 4 - r / slope.
TEST_F(RealTimeTagsTest, ConeAtAnOffsetOrADiameterShowsTheValueItReports)
{
    // Hanging from its apex at (10, 6, 4), half angle 30 degrees, stored as measured:
    // the large end (z = 1) first, the small end (z = 3) second.
    const double slope = std::tan(std::numbers::pi / 6);
    struct Case {
        const char* name;
        int mode;
        double parameter; // the offset off z = 0, or the gauge radius (inches)
        char sizeCode;
        bool metric;
        int row;
        double expected; // what the row shows, from the cone's apex and slope
    };
    // Offset 1 is 3 below the apex, giving a diameter of 2 * 3 * slope, about 3.4641; offset 0.5
    // gives a radius of 3.5 * slope. A gauge radius of 2 * slope is met at z = 4 - 2 = 2, and 1.5
    // * slope at z = 2.5, which is 63.5 in millimetres.
    const Case cases[] = {
        {"diameter at offset 1", 1, 1.0, '6', false, kTagSize, 2 * 3 * slope},
        {"radius at offset 0.5", 1, 0.5, '4', false, kTagSize, 3.5 * slope},
        {"depth at a diameter", 2, 2 * slope, '6', false, kTagX, 2.0},
        {"depth at a diameter, metric", 2, 1.5 * slope, '6', true, kTagX, 2.5 * 25.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_program.DeleteAllFeatures();
        ent_tp& cone = Add(MakeFeature(Kind::Cone, 1, '2', 10, 6, 0), 60);
        ConeGeometry& g = cone.m_geometry.cone;
        const double large[3] = {10, 6, 1}, small[3] = {10, 6, 3};
        std::copy(large, large + 3, g.axisPoint1);
        std::copy(small, small + 3, g.axisPoint2);
        // The ends lie 3 and 1 below the apex, hence radii of 3 and 1 times the slope. They must
        // agree with the end points above and with the included angle, which is twice the half
        // angle.
        g.radius1 = 3 * slope;
        g.radius2 = slope;
        g.includedAngle = 60.0;
        g.sizeMode = c.sizeCode;
        g.formCode = c.mode;
        g.gaugeValue = c.parameter;
        // The geometry stays in inches; the flag changes the value shown, which is why the
        // expected one is multiplied by 25.4.
        if (c.metric)
            cone.m_formatFlags.SetFormat(formatbit::kMetric);
        std::string shown;
        CScriptedDriver script;
        script.OnDialog(D::IDD, [&](CDialogScript& d) {
            shown = d.Text(D::kValue[c.row]);
            d.Click(IDCANCEL);
        });
        m_commands->OnCommand(cmd::kFeatureTag);
        EXPECT_TRUE(script.Errors().empty());
        // Formatted with the display precision in force, so the test does not depend on a
        // particular number of decimals.
        EXPECT_EQ(shown, Format("%5.*lf", g_globalData.Display().Precision(), c.expected));
    }
}

/// The number the results list shows on its line labelled `label` (its first number after
/// the label); NaN when no line carries the label.
double ListValue(const std::vector<resulttest::ListLine>& lines, const std::string& label)
{
    // The first line that starts with the label and has a number wins. Leading blanks are skipped,
    // so "  X  10.0000" with the label "X" gives 10. Since this is a prefix match, a longer label
    // beginning the same way would match too.
    for (const resulttest::ListLine& line : lines) {
        const std::size_t start = line.text.find_first_not_of(' ');
        // The npos test must come first, because compare throws when its start lies past the end
        // of a blank line.
        if (start == std::string::npos || line.text.compare(start, label.size(), label) != 0)
            continue;
        // Starts behind the label, so a digit or sign within the label is not taken for the value.
        const std::size_t at = line.text.find_first_of("+-0123456789", start + label.size());
        if (at != std::string::npos)
            return std::strtod(line.text.c_str() + at, nullptr);
    }
    return std::nan("");
}

// Takes the number in the results list as the reference and requires the same one, within half its
// last shown digit, from the tags dialog, the statistics database, the SPC file and the real-time
// record.
TEST_F(RealTimeTagsTest, EveryOutputOfAConeTakesTheValueTheResultsListShows)
{
    // Axis along Z through (10, 6), half angle 30 degrees, located where the axis meets
    // z = 0. Apex up: apex at z = 4, radius 2 * slope at z = 0. Apex down: apex at z = -2.
    const double slope = std::tan(std::numbers::pi / 6);
    struct Case {
        const char* name;
        bool apexUp;
        int mode;
        double parameter;  // the gauge offset or radius (inches)
        int row;           // the Feature Tags row
        const char* label; // the results list line's label
        char code;         // the statistics code
        const char* spc;   // the SPC file label
        const char* realTime; // the real-time record's name; empty when it has none
        // Defaulted so that rows for lengths can leave it out; it also selects the coarser
        // tolerance used for angles.
        bool polar = false;
    };
    const Case cases[] = {
        {"reference circle, X, apex up", true, kConeFormReference, 0.0, kTagX, "X", '6', "   X", "XY_CONE_X"},
        {"reference circle, diameter, apex down", false, kConeFormReference, 0.0, kTagSize, "OD", '2', " Dia", "CONE_DIA"},
        {"diameter at an offset, apex up", true, kConeFormGaugeOffset, 0.5, kTagSize, "OD", '2', " Dia", "CONE_DIA"},
        {"diameter at an offset, apex down", false, kConeFormGaugeOffset, 0.5, kTagSize, "OD", '2', " Dia", "CONE_DIA"},
        {"depth at a diameter, apex up", true, kConeFormGaugeRadius, 1.5 * slope, kTagX, "Eff", '6', "   X", "XY_CONE_X"},
        {"depth at a diameter, apex down", false, kConeFormGaugeRadius, 1.5 * slope, kTagX, "Eff", '6', "   X", "XY_CONE_X"},
        {"apex X, apex up", true, kConeFormApex, 0.0, kTagX, "X", '6', "   X", "3D_CONE_X"},
        {"apex Z, apex up", true, kConeFormApex, 0.0, kTagZ, "Z", '8', "   Z", "3D_CONE_Z"},
        {"apex Z, apex down", false, kConeFormApex, 0.0, kTagZ, "Z", '8', "   Z", "3D_CONE_Z"},
        {"apex polar angle, apex up", true, kConeFormApex, 0.0, kTagAxy, "AX/Y", 'A', " PXY", "3D_CONE_AXY", true},
    };
    g_globalData.Display().SetPrecision(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Half the last digit the list shows: four decimals of a length, two of an angle.
        const double shown = c.polar ? 0.5e-2 : 0.5e-4;
        m_program.DeleteAllFeatures();
        // The cases reuse feature id 60 and some names. A header left from an earlier case would
        // already hold a measurement, and the count of 1 checked below would fail.
        std::filesystem::remove(DatabasePath());
        ent_tp& cone = Add(MakeFeature(Kind::Cone, 1, '2', 10, 6, 0), 60);
        ConeGeometry& g = cone.m_geometry.cone;
        const double apex = c.apexUp ? 4.0 : -2.0;
        // With the apex up at 4, the ends at 1 and 3 get radii of 3 and 1 times the slope. With
        // the apex down at -2, the ends at -1 and 1 get 1 and 3 times the slope, so the second end
        // is then the wide one.
        const double z1 = c.apexUp ? 1.0 : -1.0, z2 = c.apexUp ? 3.0 : 1.0;
        const double p1[3] = {10, 6, z1}, p2[3] = {10, 6, z2};
        std::copy(p1, p1 + 3, g.axisPoint1);
        std::copy(p2, p2 + 3, g.axisPoint2);
        g.radius1 = std::fabs(apex - z1) * slope;
        g.radius2 = std::fabs(apex - z2) * slope;
        g.includedAngle = 60.0;
        g.sizeMode = '6';
        g.formCode = c.mode;
        g.gaugeValue = c.parameter;
        cone.m_formatFlags.SetFormat(formatbit::kPolar, c.polar);
        cone.m_formatFlags.SetFormat(formatbit::kPolar, c.polar);

        const std::vector<resulttest::ListLine> lines = Show(cone);
        const double listed = ListValue(lines, c.label);
        ASSERT_FALSE(std::isnan(listed)) << "no line " << c.label << " in " << ::testing::PrintToString(lines);
        // Ties the list itself to the geometry: the apex must be listed at 4 or -2. Without this,
        // an error shared by all the outputs would go unnoticed.
        if (c.mode == kConeFormApex && c.row == kTagZ) {
            EXPECT_NEAR(listed, apex, shown) << "the list reports the apex";
        }

        // Feature Tags: the row's value, tagged for the statistics and the SPC file.
        std::string tagged;
        CScriptedDriver script;
        script.OnDialog(D::IDD, [&](CDialogScript& d) {
            tagged = d.Text(D::kValue[c.row]);
            d.Click(D::kRealTime[c.row]);
            // A click toggles the box, so it is clicked only when clear; a box already set would
            // otherwise lose its tag.
            if (d.GetCheck(D::kSpcBox[c.row]) == 0)
                d.Click(D::kSpcBox[c.row]);
            d.Click(IDOK);
        });
        script.OnDialog(spcdata::IDD, [](CDialogScript& d) {
            d.Type(spcdata::kNominal, "1.5");
            d.Click(IDOK);
        });
        m_commands->OnCommand(cmd::kFeatureTag);
        ASSERT_TRUE(script.Errors().empty()) << script.Errors().front();
        EXPECT_NEAR(std::strtod(tagged.c_str(), nullptr), listed, shown) << tagged;

        // The end-of-run append.
        const StatisticsUpdateResult update = UpdateStatisticsDatabase(DatabasePath(), m_program.m_featureList, RunStamp{});
        ASSERT_TRUE(update.stored) << update.error;
        CVarnoqDb saved;
        Reload(saved);
        const CVarnoqObject* header = saved.FindFeatureTag(60, c.code);
        ASSERT_NE(header, nullptr);
        ASSERT_EQ(header->GetCount(), 1);
        EXPECT_NEAR(header->GetMeasurement(0)->GetValue(), listed, shown);

        // The SPC file, each layout.
        const std::vector<SpcCharacteristic> spc = SpcCharacteristics(cone);
        // Labels are compared in full, including the blanks that pad them in the table, so "   X"
        // does not match "X".
        const auto item = std::find_if(spc.begin(), spc.end(), [&](const SpcCharacteristic& s) { return s.label == c.spc; });
        ASSERT_NE(item, spc.end()) << c.spc;
        EXPECT_NEAR(std::strtod(item->value.c_str(), nullptr), listed, shown) << item->value;
        // Checks that the value's text appears somewhere in the records of each layout, not at a
        // given position.
        for (const SpcLayout layout : {SpcLayout::kM01, SpcLayout::kM02, SpcLayout::kM03})
            EXPECT_NE(SpcRecords(layout, SpcOptions{}, SpcRunTexts{}, SpcStudy{}, m_program.m_featureList)
                          .find(item->value),
                      std::string::npos);

        // The real-time record.
        if (*c.realTime) {
            const std::vector<RealTimeSpcItem> items = RealTimeSpcItems(cone);
            const auto named = std::find_if(items.begin(), items.end(),
                                            [&](const RealTimeSpcItem& i) { return i.name == c.realTime; });
            ASSERT_NE(named, items.end()) << c.realTime;
            EXPECT_NEAR(std::strtod(named->value.c_str(), nullptr), listed, shown) << named->value;
        }
    }
}

// Two ways to end up without a database: a program with no path and a file that Load refuses.
// Either way one message appears and the VQ buttons are hidden, but the print-exception boxes stay
// usable.
TEST_F(RealTimeTagsTest, WithoutADatabaseTheColumnStaysHidden)
{
    struct Case { const char* name; bool untitled; bool damaged; };
    const Case cases[] = {{"untitled program", true, false}, {"damaged database", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_program.DeleteAllFeatures();
        Add(MakeFeature(Kind::Point, 1, 'A'), 5);
        m_document.m_path = c.untitled ? std::string() : m_folder + "/PART7.PDX";
        const std::vector<std::uint8_t> damaged = {0x01, 0x00, 0xFF, 0xFF, 0x06};
        if (c.damaged) {
            std::filesystem::create_directories(m_folder + "/spc");
            WriteFileAtomically(DatabasePath(), damaged);
        }
        CScriptedDriver script;
        script.OnDialog(D::IDD, [](CDialogScript& d) {
            EXPECT_FALSE(Dialog(d).IsDatabaseLoaded());
            EXPECT_FALSE(d.IsVisible(D::kRealTime[kTagX]));
            EXPECT_TRUE(d.IsEnabled(D::kPeBox[kTagX]));
            // OK is pressed on purpose, since it is the button that saves the database; the
            // damaged file must come through it unchanged.
            d.Click(IDOK);
        });
        m_commands->OnCommand(cmd::kFeatureTag);
        EXPECT_TRUE(script.Errors().empty());
        ASSERT_EQ(script.MessageBoxes().size(), 1u);
        if (c.untitled)
            EXPECT_NE(script.LastMessage().find("save your Part Program under a unique name"), std::string::npos);
        else
            EXPECT_EQ(ReadFileBytes(DatabasePath()), damaged); // OK wrote nothing over it
    }
}

// The expansion is stored by the button itself and not by OK: both dialogs end with Cancel and the
// setting still changes, first to 1, then to 0.
TEST_F(RealTimeTagsTest, MoreAndLessShowTheTrackBarAndKeepTheState)
{
    Add(MakeFeature(Kind::Point, 1, 'A'), 5);
    // Fixes the starting state, so the first dialog opens collapsed and the button reads "M&ore".
    WriteProfileInt("Settings", "PE State", 0);
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(D::kExpand), "M&ore");
        EXPECT_FALSE(d.IsEnabled(D::kSlider));
        EXPECT_FALSE(d.IsVisible(D::kSlider));
        d.Click(D::kExpand);
        EXPECT_EQ(d.Text(D::kExpand), "&Less");
        EXPECT_TRUE(d.IsEnabled(D::kSlider));
        EXPECT_TRUE(d.IsVisible(D::kSlider));
        EXPECT_TRUE(d.IsEnabled(D::kPeBox[kTagX])); // the feature on view stays taggable
        d.Click(IDCANCEL);
    });
    m_commands->OnCommand(cmd::kFeatureTag);
    // The default of -1 keeps a missing setting from passing as a stored 0 or 1.
    EXPECT_EQ(GetProfileInt("Settings", "PE State", -1), 1);
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(D::kExpand), "&Less");
        EXPECT_TRUE(d.IsEnabled(D::kSlider));
        d.Click(D::kPeBox[kTagX]); // checked, not stored yet
        // Collapsing must not reload the feature: the box checked just before, and not stored yet,
        // has to keep its check.
        d.Click(D::kExpand);
        EXPECT_FALSE(d.IsVisible(D::kSlider));
        EXPECT_EQ(d.GetCheck(D::kPeBox[kTagX]), BST_CHECKED);
        d.Click(IDCANCEL);
    });
    m_commands->OnCommand(cmd::kFeatureTag);
    EXPECT_EQ(GetProfileInt("Settings", "PE State", -1), 0);
    EXPECT_TRUE(script.Errors().empty());
}

} // namespace

// Makes two tags with collection off and expects one warning, after the first. A second dialog
// whose header is cancelled makes no tag and must stay silent.
TEST_F(RealTimeTagsTest, TagMadeWithCollectionOffSaysWhereToSwitchItOnOnce)
{
    // Undoes what SetUp switched on; TearDown switches the option off in any case.
    g_optionFlags.SetOption(optionbit::kStatistics, false);
    ent_tp& circle = Add(MakeFeature(Kind::Circle, 1, '2'), 77);
    circle.m_geometry.circle.sizeMode = '2';
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        d.Click(D::kRealTime[kTagSize]);
        d.Click(D::kRealTime[kTagX]);
        d.Click(IDOK);
    });
    AnswerNewHeader(script, "1 D");
    // The order of the queue is part of the test: first header, then the warning, then the second
    // header with no message between it and OK.
    script.AnswerMessageBox(IDOK);
    AnswerNewHeader(script, "1 X");
    m_commands->OnCommand(cmd::kFeatureTag);
    EXPECT_TRUE(script.Errors().empty()) << script.Errors().front();
    ASSERT_EQ(script.MessageBoxes().size(), 1u) << "once per dialog, not per tag";
    const std::string& text = script.MessageBoxes()[0].text;
    for (const char* part : {"switched off", "System > System Options", "SPC Formats", "Collect statistics"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    CVarnoqDb saved;
    Reload(saved);
    EXPECT_TRUE(saved.HasFeatureTag(77, '2')) << "the tag is made all the same";

    // Cancelled in the characteristic dialog: no tag, nothing to say.
    CScriptedDriver again;
    // This is a new dialog, so its once-per-dialog flag is clear again. That no message appears is
    // therefore due to the cancelled header and not to the warning given earlier.
    again.OnDialog(D::IDD, [](CDialogScript& d) {
        d.Click(D::kRealTime[kTagY]);
        d.Click(IDCANCEL);
    });
    again.OnDialog(spcdata::IDD, [](CDialogScript& c) { c.Click(IDCANCEL); });
    m_commands->OnCommand(cmd::kFeatureTag);
    EXPECT_TRUE(again.Errors().empty());
    EXPECT_TRUE(again.MessageBoxes().empty());
}
