// The defaults dialog and the positioning dialog through their controls, over the
// vector-point area with fakes of its host and services.
#include "vectorpoints/vector_dcc_point.h"

#include "machine/measuring_session.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/sanitizer.h"
#include "platform/typed_profile.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/scripted_driver.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/test_paths.h"
#include "vectorpoints/vector_point_commands.h"
#include "vectorpoints/vector_point_defaults.h"
#include "vectorpoints/vector_point_file.h"
#include "vectorpoints/vector_pt_drive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <malloc.h>
#if defined(KX_ASAN)
// The allocator's own count; GCC's sanitizer headers do not declare it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The defaults dialog's radio button of a method: its control id is the method's number.
constexpr UINT MethodButton(VpMethod method)
{
    // Works only while the enumerators keep the radio ids as their values, which the production
    // code relies on as well when it casts the method to m_method.
    return static_cast<UINT>(method);
}

// Stands in for the program around the vector-point area. It keeps the last normal and counts
// completed features; the other calls do nothing or give a fixed answer.
class ScriptedHost : public IVectorPointHost {
public:
    void SetVectorPointNormal(Vec3 machine) override { normal = machine; }
    void SetCadNominal(Vec3) override {}
    void CompleteFeature() override { ++completions; }
    std::vector<std::uint32_t> SelectedPickIds() override { return {}; }
    void ToggleInchMetric() override {}
    // Accepts every file and answers inches, so no test waits for a unit question.
    bool ConfirmFileUnit(bool& metric) override
    {
        metric = false;
        return true;
    }
    Vec3 normal;
    int completions = 0;
};

// Puts the process-wide settings into a known state and builds the area over fakes. The order of
// the members matters: m_ctx is made from the fakes above it and m_area from m_ctx. Destruction
// runs the other way, so the area closes its dialogs while the services still exist.
class VectorDccPointTest : public ::testing::Test {
protected:
    VectorDccPointTest()
    {
        // Settings are read and written in a test folder, so the tests that store a mode or a
        // stand-off do not touch the operator's own.
        SetProfileFolder(testsupport::MakeTempDir("vector_point_dialogs"));
        // Without this option the Vector Point command raises a message box before it gets to the
        // dialog.
        g_optionFlags.SetOption(optionbit::kAutoDirection);
        Pcs().Select(0);
        // Position texts are expected with four decimals, such as "-10.0000"; the defaults dialog
        // shows lengths with one more.
        g_globalData.Display().SetPrecision(4);
        // Enters the expected end of the measuring move in the targeted-point test, together with
        // the tip radius.
        g_globalData.Motion().SetOverTravel(0.1);
        m_motion.canDrive = true;
        // A DCC machine is what makes the dialog show AutoRun, the step count, the search settings
        // and the XYZ method.
        m_motion.dccMachine = true;
        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        // A radius of 0.04, which the expected path heights below include.
        tip->m_diameter = 0.08;
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
    }
    ~VectorDccPointTest() override
    {
        // The option flags are global and outlive the fixture, so the option is switched off for
        // tests that follow.
        g_optionFlags.SetOption(optionbit::kAutoDirection, false);
        SetProfileFolder("");
    }

    // Goes through the menu command, as the operator would, so loading the defaults and creating
    // the window are tested too. It may be called again within a test: the area reuses its dialog
    // and refills the texts from its defaults.
    CDialogScript Open()
    {
        EXPECT_TRUE(m_area.OnCommand(cmd::kVectorPoint));
        EXPECT_NE(m_area.DefaultsDialog(), nullptr);
        return CDialogScript(*m_area.DefaultsDialog());
    }

    static UINT Field(CVectorDCCPoint::Field f) { return CVectorDCCPoint::kFieldIds[f]; }

    CScriptedDriver m_script;
    ScriptedHost m_host;
    MeasuringSession m_session;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeStatusLine m_status;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    testsupport::FakeRunProgress m_run;
    VectorPointContext m_ctx{m_host, m_session, m_motion, m_status, m_document, m_window, m_dialogs, m_run};
    VectorPointCommands m_area{m_ctx};
};

} // namespace

TEST_F(VectorDccPointTest, OpensWithTheStoredMethodOrNoDataForAnUnknownOne)
{
    (void)WriteProfileInt("SYSTEM SETTINGS", "Vec Point Mode", 777);
    // The mode has to be written before this, because the defaults are loaded when the area first
    // makes its dialog. 777 is no method number, so the dialog falls back to the first radio.
    CDialogScript d = Open();
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(d.GetCheck(MethodButton(VpMethod::kNoData)), BST_CHECKED);
    EXPECT_EQ(d.Text(Field(CVectorDCCPoint::kHits)), "3");
}

TEST_F(VectorDccPointTest, UpperToleranceTypedSetsTheLowerOne)
{
    CDialogScript d = Open();
    d.Type(Field(CVectorDCCPoint::kUpper), "0.002");
    // Six decimals come from the plain %lf format of the mirror, not from the display precision.
    EXPECT_EQ(d.Text(Field(CVectorDCCPoint::kLower)), "-0.002000");
    // Text that is no number leaves the lower limit as the last number typed made it.
    d.Type(Field(CVectorDCCPoint::kUpper), "abc");
    EXPECT_EQ(d.Text(Field(CVectorDCCPoint::kLower)), "-0.002000");
    // The text arrives key by key: at "0.004" it is still a number and is mirrored, then the "x"
    // makes it none and the lower limit stays.
    d.Type(Field(CVectorDCCPoint::kUpper), "0.004x");
    EXPECT_EQ(d.Text(Field(CVectorDCCPoint::kLower)), "-0.004000");
}

TEST_F(VectorDccPointTest, MethodRadioEnablesItsGroups)
{
    CDialogScript d = Open();
    d.Click(MethodButton(VpMethod::kIjkXyz));
    EXPECT_TRUE(d.IsEnabled(Field(CVectorDCCPoint::kX)));
    EXPECT_TRUE(d.IsEnabled(Field(CVectorDCCPoint::kI)));
    EXPECT_FALSE(d.IsEnabled(Field(CVectorDCCPoint::kFileName)));
    d.Click(MethodButton(VpMethod::kImportFile));
    // Choosing the import alone does not open the target fields; they wait until a file is loaded.
    EXPECT_FALSE(d.IsEnabled(Field(CVectorDCCPoint::kX)));
    EXPECT_TRUE(d.IsEnabled(Field(CVectorDCCPoint::kFileName)));
}

TEST_F(VectorDccPointTest, RefusesBadValuesAndStaysOpenStartingNothing)
{
    struct Case {
        const char* name;
        CVectorDCCPoint::Field field;
        const char* text;
        const char* says;
    };
    // One bad entry per case, each meeting a different check. With inches as the unit, 0.9 and 0.1
    // lie on either side of the range 0.25 to 0.5, and "1.5E" breaks off in its exponent.
    const Case cases[] = {
        {"diameter too large", CVectorDCCPoint::kDiameter, "0.9", "out of range"},
        {"diameter too small", CVectorDCCPoint::kDiameter, "0.1", "out of range"},
        {"two hits", CVectorDCCPoint::kHits, "2", "between 3 and 5"},
        {"target not a number", CVectorDCCPoint::kX, "1.5E", "not a number"},
        {"negative stand-off", CVectorDCCPoint::kStandOff, "-0.1", "negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDialogScript d = Open();
        d.Click(MethodButton(VpMethod::kXyz)); // the search: every one of these fields is open
        d.Type(Field(c.field), c.text);
        d.Click(IDOK);
        // Looks for a fragment, so the wording around it may change without breaking the test.
        EXPECT_NE(m_script.LastMessage().find(c.says), std::string::npos) << m_script.LastMessage();
        EXPECT_TRUE(m_area.DefaultsDialog()->IsWindowVisible());
        // No command in the session and no recorded motion call together show that the refusal
        // came before the method was started.
        EXPECT_EQ(m_session.Command(), 0);
        EXPECT_TRUE(m_motion.calls.empty());
        // Puts an accepted value back before the next case: 0.3 is within the diameter range, 3 is
        // the smallest hit count, and 0 passes for a target or a stand-off.
        d.Type(Field(c.field), c.field == CVectorDCCPoint::kDiameter ? "0.3"
                               : c.field == CVectorDCCPoint::kHits   ? "3"
                                                                      : "0");
    }
}

TEST_F(VectorDccPointTest, TargetedPointFromTheDialogStoresTheDefaultsAndAwaitsAutoRun)
{
    (void)WriteProfileDouble("SYSTEM SETTINGS", "Vec Point SO", 0.1, 8);
    // Opened after the stand-off is stored, since a later change to the settings would not reach
    // defaults already loaded.
    CDialogScript d = Open();
    d.Click(MethodButton(VpMethod::kIjkXyz));
    d.Type(Field(CVectorDCCPoint::kX), "10");
    d.Type(Field(CVectorDCCPoint::kY), "20");
    d.Type(Field(CVectorDCCPoint::kZ), "5");
    d.Type(Field(CVectorDCCPoint::kI), "0");
    d.Type(Field(CVectorDCCPoint::kJ), "0");
    d.Type(Field(CVectorDCCPoint::kK), "1");
    d.Click(IDOK);
    EXPECT_EQ(m_session.Command(), cmd::kVectorPointTargeted);
    // OK saves the defaults before it starts the method, so the typed target is already in the
    // settings here, although no point has been measured.
    EXPECT_DOUBLE_EQ(GetProfileDouble("SYSTEM SETTINGS", "Vec Point X", 0), 10.0);
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Vec Point Mode", 0), static_cast<int>(VpMethod::kIjkXyz));
    ASSERT_NE(m_area.PositioningDialog(), nullptr);
    CDialogScript drive(*m_area.PositioningDialog());
    // The third vector text is the K component, shown with the display precision of four decimals.
    EXPECT_EQ(drive.Text(CVectorPtDrive::kVectorText[2]), "1.0000");
    // The position fields show where the probe stands against the stand-off point at once
    // (they stood empty until the machine moved): here at the machine's zero, (-10, -20, -5.1).
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(drive.Text(CVectorPtDrive::kAxisText[i]).empty()) << i;
    EXPECT_EQ(drive.Text(CVectorPtDrive::kAxisText[0]), "-10.0000");
    EXPECT_TRUE(m_motion.calls.empty()); // nothing moves until AutoRun
    drive.Click(CVectorPtDrive::kAutoRun);
    // The heights checked next follow from target 5, tip radius 0.04, and a stand-off and an
    // over-travel of 0.1 each: 5 + 0.04 + 0.1 = 5.14 for the first call, and 5 + 0.04 - 0.1 = 4.94
    // for the second, which aims past the surface so that the probe touches it on the way.
    ASSERT_EQ(m_motion.calls.size(), 3u);
    EXPECT_NEAR(m_motion.calls[0].point[2], 5.14, 1e-9);
    EXPECT_NEAR(m_motion.calls[1].point[2], 4.94, 1e-9);
}

TEST_F(VectorDccPointTest, IjkNotOfUnitLengthIsAskedAndCancelLeavesNothingStarted)
{
    CDialogScript d = Open();
    d.Click(MethodButton(VpMethod::kIjkXyz));
    d.Type(Field(CVectorDCCPoint::kK), "2");
    // The answer is queued before the click, because the message box is raised and answered inside
    // it.
    m_script.AnswerMessageBox(IDCANCEL);
    d.Click(IDOK);
    EXPECT_NE(m_script.LastMessage().find("unit vector"), std::string::npos);
    EXPECT_NE(m_session.Command(), cmd::kVectorPointTargeted);
    // The refusal also replaces the method's help text, so the reason stays readable after the box
    // has gone.
    EXPECT_EQ(d.Text(CVectorDCCPoint::kHelp), "The IJK values you have entered have incorrect values.");
}

TEST_F(VectorDccPointTest, PendantKeyDrivesTheTargetedPoint)
{
    CDialogScript d = Open();
    d.Click(MethodButton(VpMethod::kIjkXyz));
    d.Type(Field(CVectorDCCPoint::kK), "1");
    // OK is never clicked: the one call both sets up the targeted point from the dialog and drives
    // it, giving the same three motion calls as AutoRun.
    EXPECT_TRUE(m_area.OnVectorPointPendant());
    EXPECT_EQ(m_session.Command(), cmd::kVectorPointTargeted);
    EXPECT_EQ(m_motion.calls.size(), 3u);
}

// The first argument says whether the axis is watched, the second is the deviation and the third
// the limit.
TEST(ColourOfDeviationTest, RedBeyondTheProbeDeviationGreenWithinBlackOnTheApproachAxis)
{
    EXPECT_EQ(ColourOfDeviation(true, 0.003, 0.002), DeviationColour::kRed);
    // The sign does not count: -0.003 is as far beyond 0.002 as 0.003 is.
    EXPECT_EQ(ColourOfDeviation(true, -0.003, 0.002), DeviationColour::kRed);
    EXPECT_EQ(ColourOfDeviation(true, 0.001, 0.002), DeviationColour::kGreen);
    // An axis that is not watched stays black even at 0.5, far beyond the limit.
    EXPECT_EQ(ColourOfDeviation(false, 0.5, 0.002), DeviationColour::kBlack);
}

TEST_F(VectorDccPointTest, PositionsShowTheDeviationFromTheStandOffPoint)
{
    // Approach along X; the probe 0.003 off in Y with a probe deviation of 0.0002.
    ASSERT_TRUE(m_area.MeasureTargetedPoint({1, 2, 3}, {1, 0, 0}, true));
    CVectorPtDrive* drive = m_area.PositioningDialog();
    ASSERT_NE(drive, nullptr);
    double a[3], s[3];
    // The first array receives the point the deviations are measured from, so the probe can be
    // placed at a known offset from it.
    ASSERT_TRUE(m_area.TargetedPathPoints(a, s));
    // Exactly on the point in X and Z and 0.003 away in Y, so that each axis ends in a different
    // colour.
    const double position[3] = {a[0], a[1] + 0.003, a[2]};
    m_area.OnVectorPointPosition(position);
    CDialogScript d(*drive);
    EXPECT_EQ(d.Text(CVectorPtDrive::kAxisText[0]), "0.0000");
    EXPECT_EQ(d.Text(CVectorPtDrive::kAxisText[1]), "0.0030");
    // 0.003 is beyond the limit of 0.0002, so Y is red. X is the approach axis and is not watched;
    // Z is watched with no deviation and comes out green.
    EXPECT_EQ(ColourOfDeviation(drive->m_watched[1], drive->m_deviation[1], drive->m_probeDeviation),
              DeviationColour::kRed);
    EXPECT_EQ(ColourOfDeviation(drive->m_watched[0], drive->m_deviation[0], drive->m_probeDeviation),
              DeviationColour::kBlack);
    EXPECT_EQ(ColourOfDeviation(drive->m_watched[2], drive->m_deviation[2], drive->m_probeDeviation),
              DeviationColour::kGreen);
    EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/vector_point_positioning.png"));
}

namespace {

// Bytes of the heap in use, large blocks (mapped on their own) included. The address
// sanitizer's allocator is not the C library's, so there it is asked itself.
std::size_t HeapInUse()
{
#if defined(KX_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace

// A file at the size limit holds over a million blocks. The block list asks for the names it
// shows, so listing them costs next to nothing beyond the file's own record of the blocks
// (each copy of a name in the list cost a few hundred bytes).
TEST_F(VectorDccPointTest, BlockListOfAHugeFileKeepsNoCopyOfTheNames)
{
    // Large enough for a per-block cost to stand out: a few hundred bytes for each of 200000 names
    // would be tens of millions of bytes.
    constexpr int kBlocks = 200000;
    std::string text = "U:I\nH:0.01\nL:-0.01\nE:0.001\nS:0.1\nO:0.1\n";
    // Each START line opens a block without points, so the measured memory is nearly all block
    // records.
    for (int i = 0; i < kBlocks; ++i)
        text += "START\n";
    const std::string path = testsupport::MakeTempDir("vector_point_dialogs") + "/blocks.txt";
    std::ofstream(path, std::ios::binary) << text;
    // Opened before measuring, so that the window's own memory is in neither figure.
    CDialogScript d = Open();

    std::size_t fileCost = 0;
    {
        const std::size_t before = HeapInUse();
        const VpParseResult parsed = ParseVectorPointFile(text);
        ASSERT_TRUE(parsed.file) << parsed.error;
        ASSERT_EQ(parsed.file->blocks.size(), static_cast<std::size_t>(kBlocks));
        // Taken while the parsed file is still alive. The enclosing scope then frees it, so the
        // same memory is not counted again when the area opens the file.
        fileCost = HeapInUse() - before;
    }
    const std::size_t before = HeapInUse();
    ASSERT_TRUE(m_area.OpenFile(path));
    const std::size_t opened = HeapInUse() - before;

    auto* list = static_cast<CComboBox*>(d.Item(CVectorDCCPoint::kBlocks));
    ASSERT_EQ(list->GetCount(), kBlocks);
    // The names are numbers counted from one, so the last entry, at index 199999, reads "200000".
    EXPECT_EQ(list->GetLBText(kBlocks - 1), std::to_string(kBlocks));
    // Allows 16 bytes a block over the file's own cost, 3.2 million bytes here; a stored string
    // for each name would not fit in that.
    EXPECT_LT(opened, fileCost + 16u * kBlocks) << "file " << fileCost << " bytes, opened " << opened;
    m_area.OnSelectBlock(kBlocks - 1);
    EXPECT_EQ(m_area.FileBlock(), kBlocks - 1);
}

TEST_F(VectorDccPointTest, ToolTipsSayWhatEachEntryIsFor)
{
    struct Case {
        const char* name;
        bool metric;
        VpMethod method;
        std::vector<std::pair<UINT, std::string>> tips;
    };
    // The diameter tip appears in both units because its text is the one that depends on the
    // format.
    const Case cases[] = {
        {"all data known, inches", false, VpMethod::kIjkXyz,
         {{MethodButton(VpMethod::kIjkXyz), "Create a Vector Point when all data is known."},
          {MethodButton(VpMethod::kNoData), "Create a Vector Point with no known data."},
          {MethodButton(VpMethod::kImportFile), "Import a set of IJK / XYZ Vector Points from a data set."},
          {Field(CVectorDCCPoint::kJ), "Enter the ' J ' component of the known IJK."},
          {Field(CVectorDCCPoint::kZ), "Enter the ' Z ' value of the target XYZ."},
          {Field(CVectorDCCPoint::kStepY), "Enter a value to 'Step' in the PCS Y direction."},
          {Field(CVectorDCCPoint::kStepCount), "Enter the number of steps for this operation."},
          {CVectorDCCPoint::kParaxial, "Sets Vector Point mode to Paraxial with current PCS."}}},
        {"search pattern, inches", false, VpMethod::kNoData,
         {{Field(CVectorDCCPoint::kHits), "Enter the number of hits required ( limit 3-5 )."},
          {Field(CVectorDCCPoint::kDiameter), "Enter the diametric size of the search pattern (limit .25 - .5\")"},
          {Field(CVectorDCCPoint::kStandOff), "Enter the Stand-Off distance used before and after a measurement pt."}}},
        {"search pattern, millimetres", true, VpMethod::kNoData,
         {{Field(CVectorDCCPoint::kDiameter), "Enter the diametric size of the search pattern (limit 6.35 - 12.7mm)"}}},
    };
    g_optionFlags.SetOption(optionbit::kToolTips);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_formatFlags.SetFormat(formatbit::kMetric, c.metric);
        // The unit has to be set before this line. A fresh area for each case also makes a fresh
        // dialog, whereas the fixture's area would keep the window and tips it already has.
        VectorPointCommands area{m_ctx}; // the tips are made with the dialog
        ASSERT_TRUE(area.OnCommand(cmd::kVectorPoint));
        ASSERT_NE(area.DefaultsDialog(), nullptr);
        CDialogScript d(*area.DefaultsDialog());
        // Chooses the method under which the entry fields of the case are enabled.
        d.Click(MethodButton(c.method));
        for (const auto& [control, text] : c.tips) {
            SCOPED_TRACE(text);
            d.Hover(control);
            EXPECT_EQ(d.ShownToolTip(), text);
        }
    }
    // Both flags are global; left set, they would change units and tips in later tests.
    g_formatFlags.SetFormat(formatbit::kMetric, false);
    g_optionFlags.ClearOption(optionbit::kToolTips);
}
