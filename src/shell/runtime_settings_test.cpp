/*
 * Drives the frame's run-time settings object against a profile in a test directory and checks
 * what its loaders put into the program-wide globals, the motion service and the frame's own
 * fields. A typical test writes profile entries or sets globals, calls one loader or saver, then
 * reads the other side back. The loaders take defaults for absent entries, while the savers format
 * the current globals as text, so a save and a load meet only through the profile. The globals
 * outlive a single load, so a test that loops over cases has to rewrite or delete the entry it
 * depends on. Linear error tables come from a second file, Lerror.DAT, in the same directory.
 */
#include "machine/machine_link.h"
#include "shell/mainframe.h"

#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "model/comp_table.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/lin_error_entry.h"
#include "model/settings_globals.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "platform/string_table.h"
#include "machine/controller/jostrel.h"
#include "shell/run_link.h"
#include "shell/runtime_settings.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>

namespace {

// Reads in binary so that line ends reach the comparison byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts each test from a profile without entries, so an expected value is either a default or
// something the test wrote itself. The simulated controller is optional: until UseController runs,
// the fixture attaches none.
class RuntimeSettingsTest : public testsupport::MainFrameTest {
protected:
    RuntimeSettingsTest() : MainFrameTest("settings", testsupport::StartProfile::kEmpty) {}

    // Runs the system load last, so the option word checked afterwards is the one that load
    // leaves. The rack load also touches that word, through bit 7.
    void LoadAll()
    {
        m_frame->m_runtimeSettings->LoadDccSettings();
        m_frame->m_runtimeSettings->LoadCompSettings();
        m_frame->m_runtimeSettings->LoadProbeRackSettings();
        m_frame->m_runtimeSettings->LoadSystemSettings();
    }
    // Replaces the whole file. The stream is a temporary, so it is closed and flushed at the end
    // of the statement, before a loader opens the file.
    void WriteLerror(const std::string& text)
    {
        std::ofstream(m_profileDir + "/Lerror.DAT", std::ios::binary) << text;
    }
    // A simulated controller reporting the given interface type, attached to the frame.
    void UseController(short interfaceType)
    {
        SSimulatedMachineSettings settings;
        settings.interfaceType = interfaceType;
        // Detach first: the assignment below destroys the previous simulated machine, and the link
        // would otherwise still be attached to it when a test calls this more than once.
        m_jostrel.Attach(nullptr);
        m_machine = std::make_unique<CSimulatedMachine>(m_scheduler, settings);
        m_jostrel.Attach(m_machine.get());
        m_frame->m_jostrel = &m_jostrel;
    }

    // Members are destroyed in reverse order, so the link goes before the machine attached to it,
    // and the machine before the scheduler it was built on. Keep this order.
    CManualScheduler m_scheduler;
    // The simulated controller, not to be confused with the frame's own m_machine, through which
    // the tests read motion and session state.
    std::unique_ptr<CSimulatedMachine> m_machine;
    CJostrel m_jostrel;
};

} // namespace

// Pins the default of each setting in one place. A changed default shows here first, and other
// tests build on some of these values, such as 8400 and 4098.
TEST_F(RuntimeSettingsTest, EmptyProfileGivesTheDefaults)
{
    LoadAll();

    EXPECT_TRUE(g_globalData.Motion().BeeperOn());
    EXPECT_TRUE(g_globalData.Display().HitsShown());
    // 8400 is 0x20D0, bits 4, 6, 7 and 13. Bits 0, 1, 2 and 11, which have entries of their own,
    // are clear.
    EXPECT_EQ(g_formatFlags.GetWord(), 8400u);
    EXPECT_EQ(g_dateFormat, 0);
    EXPECT_EQ(m_frame->m_crossHatch, 4);
    EXPECT_EQ(g_reportCompanyName, "");
    EXPECT_FALSE(g_globalData.Display().TolerancingOn());
    EXPECT_FALSE(g_droOn);
    EXPECT_FALSE(g_globalData.Display().FullScreen());
    EXPECT_FALSE(m_frame->m_machine->Motion().GetReverseHitVector());
    // 4098 is 0x1002, bits 1 and 12.
    EXPECT_EQ(g_optionFlags.GetWord(), 4098u);
    EXPECT_DOUBLE_EQ(g_multipointErrorLimit, 0.001);
    EXPECT_DOUBLE_EQ(g_ipGeneration, 0.1);
    EXPECT_DOUBLE_EQ(g_positionalTol, 0.002);
    EXPECT_DOUBLE_EQ(g_globalData.Laser().Exposure(), 0.008333333333333);
    EXPECT_EQ(g_globalData.Laser().Sensor(), 0);
    EXPECT_EQ(g_globalData.Laser().Density(), 240);
    EXPECT_EQ(g_globalData.Display().ToleranceColumn(), 4);
    // Checked against the string table and then against the literal, so a change to the table
    // entry fails too.
    EXPECT_EQ(g_inspectionDir, LoadString(6));
    EXPECT_EQ(g_inspectionDir, "c:\\My Documents\\Kalvex\\Part Inspections\\");

    // Fixed run-time values.
    EXPECT_EQ(m_frame->m_machine->Session().Measuring().Approach(), '5');
    EXPECT_TRUE(m_frame->m_machine->Session().Measuring().inside);
    EXPECT_FALSE(m_frame->m_machine->Session().Measuring().radius);
    EXPECT_EQ(m_frame->m_machine->Session().Measuring().Plane(), '3');
    EXPECT_FALSE(m_frame->m_run->engine.Context().IsRunning());
    EXPECT_DOUBLE_EQ(g_resultValueLimit, 5000.0);
    // The text depends on the clock, so only its length is compared: 10 characters of date, 2 of
    // separator and 8 of time make 20, which requires two-digit fields.
    EXPECT_EQ(g_globalData.Header().InspectionDate().size(), std::string("01/02/2024, 10:11:12").size());

    // Rack, compensation and DCC.
    EXPECT_EQ(g_scrFlagsWord.GetWord(), 0u);
    EXPECT_EQ(g_globalData.RackTip().LoadedBay(), 0);
    EXPECT_EQ(g_globalData.RackTip().RequestedBay(), 0);
    EXPECT_FALSE(g_motorisedHead);
    // An absent A entry gives 1.0 like the other axes. A stored 0 is where A differs, see
    // AxisScaleOfZeroMeansNoScaling.
    for (double scale : {g_axisScaleX, g_axisScaleY, g_axisScaleZ, g_axisScaleA})
        EXPECT_DOUBLE_EQ(scale, 1.0);
    EXPECT_FALSE(g_globalData.Motion().NonLinearCompensation());
    EXPECT_EQ(g_globalData.m_compTableX.GetSize(), 0);
    EXPECT_EQ(m_frame->m_machine->Motion().GetDccMachine(), 0);
    EXPECT_DOUBLE_EQ(g_globalData.Motion().StandOff(), 0.2);
    EXPECT_DOUBLE_EQ(g_globalData.Motion().VectorPointStandOff(), 0.15);
    EXPECT_DOUBLE_EQ(g_globalData.Motion().OverTravel(), 0.1);
    EXPECT_DOUBLE_EQ(g_globalData.Motion().TraverseSpeed(), 10.0);
    EXPECT_DOUBLE_EQ(g_globalData.Motion().ProbingSpeed(), 0.2);
    EXPECT_FALSE(g_globalData.Motion().Blending());
    EXPECT_FALSE(m_frame->m_motionRibbon);

    // Loading an empty profile writes nothing.
    EXPECT_FALSE(std::filesystem::exists(m_profileDir + "/Kalvex.ini"));
}

// Checks the built-in presets row by row. Each minus tolerance is the negated plus tolerance, so
// one magnitude per row covers both signs.
TEST_F(RuntimeSettingsTest, EmptyProfileGivesThePresetTable)
{
    m_frame->m_runtimeSettings->LoadSystemSettings();
    struct Preset {
        double linear, radial, angle, vordel;
        int metric, inch, angular;
    };
    // The row's position is the preset number. The loop below runs to kTolerancePresets and not to
    // the size of this array, so a further preset needs a further row here.
    const Preset expected[] = {
        {0.003984063745, 0.005905511811, 0.5, 0.003984063745, 2, 3, 2},
        {0.001968503937, 0.005905511811, 0.5, 0.001968503937, 3, 5, 3},
        {0.01, 0.005, 1.0, 0.01, 3, 2, 1},
        {0.005, 0.002, 0.5, 0.01, 3, 4, 3},
        {0.005, 0.002, 0.5, 0.01, 4, 4, 4},
    };
    for (int n = 0; n < kTolerancePresets; ++n) {
        SCOPED_TRACE(n);
        const Preset& p = expected[n];
        // X, Y, Z and diameter share the row's linear value; radial and angle have their own.
        for (const double* plus : {g_tolPlusX, g_tolPlusY, g_tolPlusZ, g_tolPlusDiameter})
            EXPECT_DOUBLE_EQ(plus[n], p.linear);
        for (const double* minus : {g_tolMinusX, g_tolMinusY, g_tolMinusZ, g_tolMinusDiameter})
            EXPECT_DOUBLE_EQ(minus[n], -p.linear);
        EXPECT_DOUBLE_EQ(g_tolPlusRadial[n], p.radial);
        EXPECT_DOUBLE_EQ(g_tolMinusRadial[n], -p.radial);
        EXPECT_DOUBLE_EQ(g_tolPlusAngle[n], p.angle);
        EXPECT_DOUBLE_EQ(g_tolMinusAngle[n], -p.angle);
        EXPECT_DOUBLE_EQ(g_vordelTol[n], p.vordel);
        EXPECT_EQ(g_metricPrecision[n], p.metric);
        EXPECT_EQ(g_inchPrecision[n], p.inch);
        EXPECT_EQ(g_anglePrecision[n], p.angular);
    }
}

// An entry's name is the label, a space and the preset number. Four different numbers are used, so
// a reader that mixed up the index would put a value in the wrong slot.
TEST_F(RuntimeSettingsTest, PresetsAreReadUnderTheirNumberedNames)
{
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "+Tol X Axis 0", "0.5"));
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "-Tol of Angles 3", "-2.25"));
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Vordel 2", "0.125"));
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "Angle Precision 4", 6));
    m_frame->m_runtimeSettings->LoadSystemSettings();
    EXPECT_DOUBLE_EQ(g_tolPlusX[0], 0.5);
    // The minus side keeps its default although the plus side of the same preset was changed:
    // neither is derived from the other.
    EXPECT_DOUBLE_EQ(g_tolMinusX[0], -0.003984063745);
    EXPECT_DOUBLE_EQ(g_tolMinusAngle[3], -2.25);
    EXPECT_DOUBLE_EQ(g_vordelTol[2], 0.125);
    EXPECT_EQ(g_anglePrecision[4], 6);
}

// The bits with entries of their own are masked out of the stored word and then set from those
// entries, so the separate entries win over whatever the word holds.
TEST_F(RuntimeSettingsTest, FormatBitsComeFromTheirOwnEntries)
{
    // 0x807 sets bits 0, 1, 2 and 11 in the stored word; only "uom" keeps its bit.
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "default settings", 8400 | 0x807));
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "uom", 1));
    m_frame->m_runtimeSettings->LoadSystemSettings();
    // The stored word is 10455, yet the result is 8401: bits 1, 2 and 11 are dropped as their
    // entries are absent, and bit 0 comes from "uom".
    EXPECT_EQ(g_formatFlags.GetWord(), 8400u | 0x1u);

    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "uom", 0));
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "dms", 1));
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "pol", 7));
    m_frame->m_runtimeSettings->LoadSystemSettings();
    // The stored word still carries 0x807, but "uom" at 0 clears bit 0. The 7 under "pol" counts
    // as a plain yes and sets no extra bits: 8400 + 2048 + 2 = 10450.
    EXPECT_EQ(g_formatFlags.GetWord(), 8400u | 0x800u | 0x2u);
}

// A non-zero value under the integer key is taken over once, rewritten as decimal text and then
// zeroed. Unlike a load of an empty profile, this load writes to the profile.
TEST_F(RuntimeSettingsTest, OldIntegerOptionWordMovesToTheDecimalKey)
{
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "cflags settings", 5));
    m_frame->m_runtimeSettings->LoadSystemSettings();
    EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "cflags"), "5.0");
    // The zero marks the move as done. Were the 5 left in place, the next load would put it over
    // the 6.0 written below.
    EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "cflags settings"), "0");
    EXPECT_EQ(g_optionFlags.GetWord(), 5u);

    // Once moved, the integer key no longer overrides the decimal one.
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "cflags", "6.0"));
    m_frame->m_runtimeSettings->LoadSystemSettings();
    EXPECT_EQ(g_optionFlags.GetWord(), 6u);
}

// The word is stored as decimal text because its upper half does not fit a signed 32-bit integer.
// This covers both directions, load and save.
TEST_F(RuntimeSettingsTest, OptionWordKeepsAllThirtyTwoBits)
{
    UseController(4);  // senses directions; bit 29 is set, so 17 and 28 stay
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "cflags", "4294967295.0"));
    m_frame->m_runtimeSettings->LoadSystemSettings();
    EXPECT_EQ(g_optionFlags.GetWord(), 0xFFFFFFFFu);

    g_optionFlags.ClearOption(optionbit::kEditLock);
    EXPECT_TRUE(m_frame->m_runtimeSettings->SaveSystemSettings());
    // The cleared option is bit 4: 4294967295 - 16 = 4294967279.
    EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "cflags"), "4294967279.0");
}

// Both states are tried, since one of them equals the default and would pass even if nothing were
// saved.
TEST_F(RuntimeSettingsTest, TolerancingOnOrOffOutlivesTheSession)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        g_globalData.Display().SetTolerancing(on);
        EXPECT_TRUE(m_frame->m_runtimeSettings->SaveSystemSettings());
        // Flips the value in memory, so that only the load can bring the saved one back.
        g_globalData.Display().SetTolerancing(!on);
        m_frame->m_runtimeSettings->LoadSystemSettings();
        EXPECT_EQ(g_globalData.Display().TolerancingOn(), on);
    }
}

// Separates text that converts to a number from text whose number is too large. Letters read as 0,
// and only the value beyond 64 bits falls back to 4098.
TEST_F(RuntimeSettingsTest, OptionWordTextsOutsideAnyWordGiveTheDefault)
{
    struct Case {
        const char* name;
        const char* text;
        std::uint32_t word;
    };
    // -1.0 wraps to 0xFFFFFFFF and then loses bits 17 and 28, as no controller that senses
    // directions is attached, which leaves 0xEFFDFFFF. 4294967298 is 2^32 + 2, so its low word is
    // 2.
    const Case cases[] = {
        {"fraction truncated", "4098.9", 4098u},
        {"negative wraps", "-1.0", 0xFFFFFFFFu & ~((1u << 17) | (1u << 28))},
        {"above 32 bits keeps the low word", "4294967298.0", 2u},
        {"beyond 64 bits", "1e300", 4098u},
        {"letters", "abc", 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "cflags", c.text));
        m_frame->m_runtimeSettings->LoadSystemSettings();
        EXPECT_EQ(g_optionFlags.GetWord(), c.word);
    }
}

// Two independent limits share each load. The IP generation is raised to its minimum of 0.01,
// whereas a column outside 0 to 4 is not clamped to the nearer end: -1 gives 4, just as 5 does.
TEST_F(RuntimeSettingsTest, LimitsOfIpGenerationAndToleranceColumn)
{
    struct Case {
        const char* name;
        const char* ipGeneration;
        int tolColumn;
        double expectedIp;
        int expectedColumn;
    };
    const Case cases[] = {
        {"below the minimum", "0.005", -1, 0.01, 4},
        {"at the minimum", "0.01", 5, 0.01, 4},
        {"ordinary", "0.25", 0, 0.25, 0},
        {"last column", "1", 4, 1.0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "IP Generation", c.ipGeneration));
        ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "Tol Col", c.tolColumn));
        m_frame->m_runtimeSettings->LoadSystemSettings();
        EXPECT_DOUBLE_EQ(g_ipGeneration, c.expectedIp);
        EXPECT_EQ(g_globalData.Display().ToleranceColumn(), c.expectedColumn);
    }
}

// Bits 17 and 28 survive a load only if bit 29 is set and the controller's type senses directions.
// The millimetre flag follows type 35 alone, whatever bit 29 says.
TEST_F(RuntimeSettingsTest, InterfaceTypeRule)
{
    struct Case {
        const char* name;
        short type;
        bool autoEnabled;  // bit 29
        bool keepsSensing; // bits 17 and 28 stay
        bool mmController;
    };
    const Case cases[] = {
        {"type 35 enabled", 35, true, true, true},
        {"type 35 not enabled", 35, false, false, true},
        {"type 2 even when enabled", 2, true, false, false},
        {"type 17 enabled", 17, true, true, false},
        {"type 13", 13, true, false, false},
        {"outside the range", 36, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseController(c.type);
        // 0x1002 adds the default bits as a control. With bit 29 the text is "805441538.0",
        // without it "268570626.0".
        const std::uint32_t word = (1u << 17) | (1u << 28) | (c.autoEnabled ? 1u << 29 : 0u) | 0x1002u;
        ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "cflags", std::to_string(word) + ".0"));
        m_frame->m_runtimeSettings->LoadSystemSettings();
        EXPECT_EQ(g_optionFlags.IsBitSet(17), c.keepsSensing);
        EXPECT_EQ(g_optionFlags.IsBitSet(28), c.keepsSensing);
        // Bit 29 and, below, bit 12 must come through unchanged: the rule clears the two sensing
        // bits and not the permission itself.
        EXPECT_EQ(g_optionFlags.IsBitSet(29), c.autoEnabled);
        EXPECT_TRUE(g_optionFlags.IsBitSet(12));
        EXPECT_EQ(m_frame->m_machine->MmController(), c.mmController);
    }

    // A frame without a controller keeps no automatic direction sensing.
    m_jostrel.Attach(nullptr);
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "cflags", std::to_string((1u << 17) | (1u << 29)) + ".0"));
    m_frame->m_runtimeSettings->LoadSystemSettings();
    EXPECT_FALSE(g_optionFlags.IsBitSet(17));
    EXPECT_FALSE(m_frame->m_machine->MmController());
}

// Covers the head models that count as motorised, 17 to 19 with a neighbour on each side, and then
// the rack state, which also reaches into the option word.
TEST_F(RuntimeSettingsTest, ProbeRackSettings)
{
    struct Case {
        const char* name;
        int headModel;  // -1: absent
        bool motorised;
    };
    const Case cases[] = {{"absent", -1, false}, {"16", 16, false}, {"17", 17, true},
                          {"18", 18, true},      {"19", 19, true},   {"20", 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry of the previous case would otherwise still be there, and a case marked absent
        // would not test absence.
        DeleteProfileEntry("PROBE SYSTEM", "Probe Head Model");
        if (c.headModel != -1) {
            ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "Probe Head Model", c.headModel));
        }
        m_frame->m_runtimeSettings->LoadProbeRackSettings();
        EXPECT_EQ(g_motorisedHead, c.motorised);
    }

    ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "SCR200", 0x41));
    ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "SCR200 Bay Loaded", 3));
    ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "SCR200 Bay Requested", 5));
    ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "SCR200 Tip Loaded", 3));
    m_frame->m_runtimeSettings->LoadProbeRackSettings();
    EXPECT_EQ(g_scrFlagsWord.GetWord(), 0x41u);
    EXPECT_EQ(g_globalData.RackTip().LoadedBay(), 3);
    EXPECT_EQ(g_globalData.RackTip().RequestedBay(), 5);
    // Tip 3 with bay 3 loaded sets bit 7. Tip 2 with bay 3 still loaded clears it again below, so
    // the load writes the bit both ways.
    EXPECT_TRUE(g_optionFlags.IsBitSet(7));
    ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "SCR200 Tip Loaded", 2));
    m_frame->m_runtimeSettings->LoadProbeRackSettings();
    EXPECT_FALSE(g_optionFlags.IsBitSet(7));
}

// A scale of 0 would flatten an axis, so X reads it as 1.0. The A axis is the exception and keeps
// a stored 0.
TEST_F(RuntimeSettingsTest, AxisScaleOfZeroMeansNoScaling)
{
    // "Liner" is how the key is spelled in the profile. The saver writes the same spelling, and
    // correcting it here would leave the loader with an absent key.
    ASSERT_TRUE(WriteProfileString("COMP SETTINGS", "X Axis Liner Error Comp", "0"));
    ASSERT_TRUE(WriteProfileString("COMP SETTINGS", "Y Axis Liner Error Comp", "1.0001"));
    ASSERT_TRUE(WriteProfileString("COMP SETTINGS", "A Axis Liner Error Comp", "0"));
    ASSERT_TRUE(WriteProfileInt("COMP SETTINGS", "NonLinear", 1));
    m_frame->m_runtimeSettings->LoadCompSettings();
    EXPECT_DOUBLE_EQ(g_axisScaleX, 1.0);
    EXPECT_DOUBLE_EQ(g_axisScaleY, 1.0001);
    EXPECT_DOUBLE_EQ(g_axisScaleZ, 1.0);
    EXPECT_DOUBLE_EQ(g_axisScaleA, 0.0);
    EXPECT_TRUE(g_globalData.Motion().NonLinearCompensation());
}

// The ribbon entry counts only together with DCC. Without it the load turns the ribbon off, and
// the next save stores that, replacing the 1 that was in the profile.
TEST_F(RuntimeSettingsTest, MotionRibbonNeedsADccMachine)
{
    ASSERT_TRUE(WriteProfileInt("DCC Settings", "Motion Ribbon", 1));
    m_frame->m_runtimeSettings->LoadDccSettings();
    EXPECT_FALSE(m_frame->m_motionRibbon);
    EXPECT_TRUE(m_frame->m_runtimeSettings->SaveDccSettings());
    EXPECT_EQ(GetProfileString("DCC Settings", "Motion Ribbon"), "0");

    ASSERT_TRUE(WriteProfileInt("DCC Settings", "DCC", 1));
    // Written again because the save above left a 0 here.
    ASSERT_TRUE(WriteProfileInt("DCC Settings", "Motion Ribbon", 1));
    m_frame->m_runtimeSettings->LoadDccSettings();
    EXPECT_TRUE(m_frame->m_motionRibbon);
}

// Compares the complete file, so key order, section order, number formats and an unexpected extra
// key are all caught.
TEST_F(RuntimeSettingsTest, SaversWriteTheirKeysInOrder)
{
    g_globalData.RackTip().Restore(2, 3);
    // 0x81 is written in decimal, 129.
    g_scrFlagsWord = SCRflags::FromStored(0x81);
    // The exposure is saved with six decimals, so 0.008333333333333 becomes 0.008333 and the
    // digits beyond are lost. The scales, speeds and distances get eight.
    g_globalData.Laser().SetExposure(0.008333333333333);
    g_globalData.Laser().ChooseScanner(1, 240);
    m_frame->m_machine->Motion().SetDccMachine(1);
    g_globalData.Motion().SetStandOff(0.2);
    g_globalData.Motion().SetOverTravel(0.1);
    g_globalData.Motion().SetTraverseSpeed(10.0);
    g_globalData.Motion().SetProbingSpeed(0.2);
    g_globalData.Motion().SetBlending(true);
    m_frame->m_motionRibbon = true;
    g_axisScaleX = g_axisScaleY = g_axisScaleZ = 1.0;
    g_axisScaleA = 0.0;
    g_globalData.Motion().SetNonLinearCompensation(true);
    // The order of these three calls gives the order of the sections, as each new section is added
    // at the end of the file after a blank line.
    EXPECT_TRUE(m_frame->m_runtimeSettings->SaveProbeSystemSettings());
    EXPECT_TRUE(m_frame->m_runtimeSettings->SaveCompSettings());
    EXPECT_TRUE(m_frame->m_runtimeSettings->SaveDccSettings());
    EXPECT_EQ(ReadText(m_profileDir + "/Kalvex.ini"),
              "[PROBE SYSTEM]\n"
              "SCR200 Bay Loaded=2\nSCR200 Bay Requested=3\nSCR200=129\n"
              "Exposure=0.008333\nSensor=1\nDensity=240\n"
              "\n[COMP SETTINGS]\n"
              "X Axis Liner Error Comp=1.00000000\nY Axis Liner Error Comp=1.00000000\n"
              "Z Axis Liner Error Comp=1.00000000\nA Axis Liner Error Comp=0.00000000\nNonLinear=1\n"
              "\n[DCC Settings]\n"
              "DCC=1\nStandOff=0.20000000\nOverTravel=0.10000000\nTraverse Speed=10.00000000\n"
              "Probing Speed=0.20000000\nBlending=1\nMotion Ribbon=1\n");
}

// Loads first so that the globals hold known defaults, then changes some of them. The expected
// list therefore mixes changed values with untouched defaults.
TEST_F(RuntimeSettingsTest, SystemSaverWritesTheGlobalsBack)
{
    m_frame->m_runtimeSettings->LoadSystemSettings();
    g_globalData.Display().SetPrecision(3);
    g_globalData.Motion().SetBeeperOn(false);
    g_dateFormat = 1;
    g_tolPlusRadial[2] = 0.0075;
    g_inchPrecision[1] = 6;
    g_globalData.Display().ChooseToleranceColumn(1);
    m_frame->m_machine->Motion().SetReverseHitVector(true);
    // A key of the saver's list changed behind the global's back gets the global's value.
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Multipoint Error Limit", "9"));
    EXPECT_TRUE(m_frame->m_runtimeSettings->SaveSystemSettings());

    // The minus radial tolerance stays at its default although the plus side changed. Eight
    // decimals round 0.003984063745 to 0.00398406, so a saved preset does not come back exactly.
    const std::pair<const char*, const char*> expected[] = {
        {"Variable Precision", "3"},       {"Beeper On", "0"},
        {"Display Hits", "1"},             {"cflags", "4098.0"},
        {"Multipoint Error Limit", "0.00100000"}, {"date format", "1"},
        {"Vector", "1"},                   {"+Tol of Radial 2", "0.00750000"},
        {"-Tol of Radial 2", "-0.00500000"}, {"Inch Precision 1", "6"},
        {"Tol Col", "1"},                  {"+Tol X Axis 0", "0.00398406"},
    };
    for (const auto& [key, text] : expected) {
        SCOPED_TRACE(key);
        EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", key), text);
    }
    // Keys outside the saver's list stay unwritten.
    EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "IP Generation", "absent"), "absent");
}

// Each saver has to return false by itself when its entries cannot be stored.
TEST_F(RuntimeSettingsTest, SaversReportAProfileThatCannotBeWritten)
{
    // A directory under the profile's name cannot be opened as a file, which makes the writes fail
    // without relying on access rights.
    std::filesystem::create_directories(m_profileDir + "/Kalvex.ini");
    EXPECT_FALSE(m_frame->m_runtimeSettings->SaveSystemSettings());
    EXPECT_FALSE(m_frame->m_runtimeSettings->SaveProbeSystemSettings());
    EXPECT_FALSE(m_frame->m_runtimeSettings->SaveCompSettings());
    EXPECT_FALSE(m_frame->m_runtimeSettings->SaveDccSettings());
}

// A point's slope is the step in actual divided by the step in nominal from the point before it;
// the first point is measured from zero. A nominal step of 0 gives 1.0 in place of a division by
// zero.
TEST_F(RuntimeSettingsTest, LinearErrorTableSlopes)
{
    struct Case {
        const char* name;
        const char* file;
        std::vector<double> slopes;  // of the X table
    };
    // Worked: (10.001 - 0) / (10 - 0) = 1.0001, a first point 5.0005 / 5 = 1.0001, and (2.002 - 1)
    // / (2 - 1) = 1.002. Missing actual values read as 0, so 0 / 4 gives a slope of 0. A count
    // that is absent, zero or negative gives an empty table.
    const Case cases[] = {
        {"two points from zero",
         "[Number of Entries]\nNumber of Entries 0=2\n"
         "[Nominal Data 0]\nvalue 0=0\nvalue 1=10\n[Actual Data 0]\nvalue 0=0\nvalue 1=10.001\n",
         {1.0, 1.0001}},
        {"first point away from zero",
         "[Number of Entries]\nNumber of Entries 0=1\n[Nominal Data 0]\nvalue 0=5\n[Actual Data 0]\nvalue 0=5.0005\n",
         {1.0001}},
        {"missing value keys read as 0", "[Number of Entries]\nNumber of Entries 0=2\n[Nominal Data 0]\nvalue 1=4\n",
         {1.0, 0.0}},
        {"count of 0", "[Number of Entries]\nNumber of Entries 0=0\n", {}},
        {"no count", "[Nominal Data 0]\nvalue 0=1\n", {}},
        {"negative count", "[Number of Entries]\nNumber of Entries 0=-3\n", {}},
        {"repeated nominal scales nothing",
         "[Number of Entries]\nNumber of Entries 0=3\n"
         "[Nominal Data 0]\nvalue 0=1\nvalue 1=2\nvalue 2=2\n[Actual Data 0]\nvalue 0=1\nvalue 1=2.002\nvalue 2=2.004\n",
         {1.0, 1.002, 1.0}},
        {"missing file", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file, which the "missing file" case would otherwise read.
        std::filesystem::remove(m_profileDir + "/Lerror.DAT");
        if (c.file)
            WriteLerror(c.file);
        m_frame->m_runtimeSettings->LoadNonLinearComp();
        const CCompTable& x = g_globalData.m_compTableX;
        // Stops the test on a wrong size before GetAt is used with an index the table may not
        // have. For the empty cases it also shows that the previous case's entries are gone.
        ASSERT_EQ(x.GetSize(), static_cast<int>(c.slopes.size()));
        for (size_t i = 0; i < c.slopes.size(); ++i)
            EXPECT_NEAR(x.GetAt(static_cast<int>(i))->m_slope, c.slopes[i], 1e-12);
        EXPECT_EQ(g_globalData.m_compTableY.GetSize(), 0);
    }
}

// The number at the end of a section name selects the axis: 0 for X, 1 for Y, 2 for Z.
TEST_F(RuntimeSettingsTest, LinearErrorTablesAreRebuiltPerAxis)
{
    // X has a count of 1 but no data sections, so its single point is 0 against 0 and still takes
    // a place in the table.
    WriteLerror("[Number of Entries]\nNumber of Entries 0=1\nNumber of Entries 1=2\nNumber of Entries 2=1\n"
                "[Nominal Data 1]\nvalue 0=2\nvalue 1=4\n[Actual Data 1]\nvalue 0=2.002\nvalue 1=4.002\n"
                "[Nominal Data 2]\nvalue 0=0\n[Actual Data 2]\nvalue 0=0.5\n");
    m_frame->m_runtimeSettings->LoadCompSettings();
    m_frame->m_runtimeSettings->LoadNonLinearComp();  // a second load replaces, never appends
    // Entries appended by a second load would show up as 2, 4 and 2.
    ASSERT_EQ(g_globalData.m_compTableX.GetSize(), 1);
    ASSERT_EQ(g_globalData.m_compTableY.GetSize(), 2);
    ASSERT_EQ(g_globalData.m_compTableZ.GetSize(), 1);
    const CLinErrorEntry* y1 = g_globalData.m_compTableY.GetAt(1);
    EXPECT_DOUBLE_EQ(y1->m_nominal, 4.0);
    EXPECT_DOUBLE_EQ(y1->m_actual, 4.002);
    // Y runs 0.002 off at both points, so the slope from 2 to 4 is (4.002 - 2.002) / 2 = 1, while
    // the first point gives 2.002 / 2 = 1.001.
    EXPECT_NEAR(y1->m_slope, 1.0, 1e-12);
    EXPECT_NEAR(g_globalData.m_compTableY.GetAt(0)->m_slope, 1.001, 1e-12);
    EXPECT_DOUBLE_EQ(g_globalData.m_compTableZ.GetAt(0)->m_slope, 1.0);  // nominal 0
}

// An oversized count is cut to a fixed limit, so a bad file cannot make the loader build a hundred
// million entries.
TEST_F(RuntimeSettingsTest, LinearErrorCountIsReadFromNineCharacters)
{
    // Ten digits: the reader takes "123456789" and stops at its limit of points.
    WriteLerror("[Number of Entries]\nNumber of Entries 0=1234567890\n");
    m_frame->m_runtimeSettings->LoadNonLinearComp();
    // The file has no value sections, so these 10000 points all come from keys that read as 0.
    EXPECT_EQ(g_globalData.m_compTableX.GetSize(), 10000);
}

// One bad value drops its own axis only: X ends up empty while Y, read from the same file, keeps
// its point.
TEST_F(RuntimeSettingsTest, LinearErrorAxisWithAValueThatIsNotFiniteIsNotUsed)
{
    // Has to exist before the load, so that the message the load shows is recorded here for the
    // check at the end.
    CScriptedDriver script;
    WriteLerror("[Number of Entries]\nNumber of Entries 0=1\nNumber of Entries 1=1\n"
                "[Nominal Data 0]\nvalue 0=inf\n[Actual Data 0]\nvalue 0=1\n"
                "[Nominal Data 1]\nvalue 0=2\n[Actual Data 1]\nvalue 0=2.002\n");
    m_frame->m_runtimeSettings->LoadNonLinearComp();
    EXPECT_EQ(g_globalData.m_compTableX.GetSize(), 0);
    EXPECT_EQ(g_globalData.m_compTableY.GetSize(), 1);
    // The message names the section, the key and the text as it stands in the file, which is
    // enough to find the entry.
    EXPECT_EQ(script.LastMessage(), "Lerror.DAT [Nominal Data 0] value 0: \"inf\" is not a finite number\n"
                                    "The axis is not compensated.");
}
