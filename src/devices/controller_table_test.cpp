// The fixed interface table and the simulator's settings in the profile.
#include "devices/controller_table.h"

#include "devices/ambrit_control.h"
#include "devices/manual_scheduler.h"
#include "devices/pivorel_control.h"
#include "devices/simulated_machine.h"
#include "platform/profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Points the profile at a fresh temporary folder before a test, so stored values cannot leak in
// from another test. The clock is a fixture member and therefore outlives the controls created in
// a test body, as the scheduler must.
class ControllerTableTest : public ::testing::Test {
protected:
    void SetUp() override { SetProfileFolder(testsupport::MakeTempDir("controller-table")); }
    void TearDown() override { SetProfileFolder(""); }

    CManualScheduler clock;
};

} // namespace

TEST_F(ControllerTableTest, OnlyTheSimulatorInterfaceHasAController)
{
    ASSERT_EQ(ControllerEntries().size(), 1u);
    const SControllerEntry* entry = FindControllerEntry(16);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->name, "CMM Simulator");
    // Includes both neighbours of 16, zero and a negative value, since the lookup needs an exact
    // match. Creation must return null for them and not call through a missing entry.
    for (int value : {-1, 0, 5, 14, 15, 17, 98, 99}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(FindControllerEntry(value), nullptr);
        EXPECT_EQ(CreateControllerControl(value, clock), nullptr);
    }
}

// Covers two paths: settings saved and loaded directly, and the load that the factory does on its
// own when it builds the machine.
TEST_F(ControllerTableTest, TheSimulatorTakesItsSettingsFromTheProfile)
{
    SSimulatedMachineSettings s;
    s.interfaceType = 35;
    s.partFile = "example:gauge_set";
    s.tipRadius = 0.0625;
    s.noise = 0.0002;
    // Above 2147483647, the largest signed 32-bit value, so this shows that seeds in the upper
    // half of the unsigned range survive the profile.
    s.seed = 4000000000u;
    // Marks the seed as chosen; a seed that was merely drawn is not kept by a save.
    s.seedFixed = true;
    s.stepMs = 10;
    s.startHomed = true;
    s.startMotorsOn = true;
    ASSERT_TRUE(SaveSimulatorSettings(s));

    const SSimulatedMachineSettings back = LoadSimulatorSettings();
    EXPECT_EQ(back.interfaceType, 35);
    EXPECT_EQ(back.partFile, "example:gauge_set");
    EXPECT_DOUBLE_EQ(back.tipRadius, 0.0625);
    EXPECT_DOUBLE_EQ(back.noise, 0.0002);
    EXPECT_EQ(back.seed, 4000000000u);
    EXPECT_EQ(back.stepMs, 10);
    EXPECT_TRUE(back.startHomed);
    EXPECT_TRUE(back.startMotorsOn);

    std::unique_ptr<CJostrelControl> control = CreateControllerControl(kSimulatorInterface, clock);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetInterfaceType(), 35);
    EXPECT_TRUE(control->IsHomed());
    EXPECT_TRUE(control->AreMotorsOn());
    // The table hands out the abstract control, so the cast is needed to reach the simulator's
    // part and part error.
    auto* machine = dynamic_cast<CSimulatedMachine*>(control.get());
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(machine->GetPart());
    EXPECT_EQ(machine->GetPartError(), "");
}

// The argument of LoadSimulatorSettings plays the seed drawn at a start, so 1234 and 98765 stand
// for two starts. With nothing stored the starts get those two seeds; with 77 stored both get 77.
TEST_F(ControllerTableTest, EachStartSeedsItsNoiseUnlessTheProfileNamesASeed)
{
    struct Case {
        const char* name;
        const char* stored; // nullptr: absent
        std::uint32_t first, second; // the seeds of two starts
        bool fixed;
    };
    const Case cases[] = {
        {"no seed in the profile", nullptr, 1234u, 98765u, false},
        {"a seed in the profile", "77", 77u, 77u, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for the case, so that a seed saved by the case before cannot be read here.
        SetProfileFolder(testsupport::MakeTempDir("controller-seed"));
        if (c.stored) {
            ASSERT_TRUE(WriteProfileString("Simulator", "Seed", c.stored));
        }
        const SSimulatedMachineSettings first = LoadSimulatorSettings(1234u);
        EXPECT_EQ(first.seed, c.first);
        EXPECT_EQ(first.seedFixed, c.fixed);
        // A save (the pendant's) keeps a chosen seed and does not fix a drawn one.
        ASSERT_TRUE(SaveSimulatorSettings(first));
        // If the save had stored the drawn 1234, this load would return it in place of 98765.
        EXPECT_EQ(LoadSimulatorSettings(98765u).seed, c.second);
    }
    // A session that names its seed gets it at every start.
    const char* before = std::getenv(kSimulatorSeedVariable);
    // Copied because setenv may invalidate the pointer from getenv. Afterwards `before` is only
    // tested for null, which tells an unset variable from an empty one.
    const std::string kept = before ? before : "";
    ::setenv(kSimulatorSeedVariable, "4242", 1);
    // The new profile holds no seed, so 4242 can only come from the environment.
    SetProfileFolder(testsupport::MakeTempDir("controller-seed"));
    EXPECT_EQ(SimulatorStartSeed(), 4242u);
    EXPECT_EQ(LoadSimulatorSettings().seed, 4242u);
    // The environment belongs to the whole process, so its earlier state, including unset, is put
    // back for the tests that follow.
    if (before)
        ::setenv(kSimulatorSeedVariable, kept.c_str(), 1);
    else
        ::unsetenv(kSimulatorSeedVariable);
}

// Unusable values are replaced one by one. The radius, step time and interface type fall back to
// their defaults, but "lots" reads as 0, which is a valid noise and is therefore kept.
TEST_F(ControllerTableTest, UnusableProfileValuesKeepTheDefaults)
{
    WriteProfileString("Simulator", "Tip Radius", "-3");
    WriteProfileString("Simulator", "Noise", "lots");
    WriteProfileInt("Simulator", "Step Time", 0);
    WriteProfileInt("Simulator", "Interface Type", 70000);
    const SSimulatedMachineSettings defaults;
    const SSimulatedMachineSettings s = LoadSimulatorSettings();
    EXPECT_EQ(s.tipRadius, defaults.tipRadius);
    EXPECT_EQ(s.noise, 0.0); // a text without a number reads as 0
    EXPECT_EQ(s.stepMs, defaults.stepMs);
    EXPECT_EQ(s.interfaceType, defaults.interfaceType);
}

TEST_F(ControllerTableTest, AFreshProfileGivesSmallNoiseAndAnExplicitZeroStays)
{
    struct Case {
        const char* name;
        const char* stored; // nullptr: absent
        double noise;
    };
    // Absent and zero must stay distinct: a missing entry gives the default noise, while a stored
    // zero is a choice and is kept in either spelling. The value 2 is out of range and gives the
    // default again.
    const Case cases[] = {
        {"fresh profile", nullptr, kDefaultSimulatorNoise},
        {"explicit zero", "0", 0.0},
        {"explicit zero written by the settings", "0.00000000", 0.0},
        {"chosen value", "0.0005", 0.0005},
        {"out of range", "2", kDefaultSimulatorNoise},
    };
    EXPECT_GT(kDefaultSimulatorNoise, 0.0);
    EXPECT_LT(kDefaultSimulatorNoise, 0.0001) << "small beside the tolerances an inspector checks";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfileFolder(testsupport::MakeTempDir("controller-noise"));
        if (c.stored) {
            ASSERT_TRUE(WriteProfileString("Simulator", "Noise", c.stored));
        }
        EXPECT_DOUBLE_EQ(LoadSimulatorSettings().noise, c.noise);
        // The factory loads the settings itself, so the noise is checked in the finished machine
        // too.
        std::unique_ptr<CJostrelControl> control = CreateControllerControl(kSimulatorInterface, clock);
        auto* machine = dynamic_cast<CSimulatedMachine*>(control.get());
        ASSERT_NE(machine, nullptr);
        EXPECT_DOUBLE_EQ(machine->GetSettings().noise, c.noise);
    }
    // The profile still holds the "2" of the last case, so the save has to overwrite it for zero
    // to come back.
    SSimulatedMachineSettings zero;
    zero.noise = 0.0;
    ASSERT_TRUE(SaveSimulatorSettings(zero));
    EXPECT_EQ(LoadSimulatorSettings().noise, 0.0) << "a saved zero reads back as zero";
}

// An unreadable part does not prevent the controller from being created. It comes up without a
// part, and the test looks only for the path in the error, leaving the wording free to change.
TEST_F(ControllerTableTest, AMissingPartFileLeavesTheTableEmptyAndSaysWhy)
{
    WriteProfileString("Simulator", "Part File", "/no/such/folder/part.part");
    std::unique_ptr<CJostrelControl> control = CreateControllerControl(kSimulatorInterface, clock);
    auto* machine = dynamic_cast<CSimulatedMachine*>(control.get());
    ASSERT_NE(machine, nullptr);
    EXPECT_FALSE(machine->GetPart());
    EXPECT_NE(machine->GetPartError().find("/no/such/folder/part.part"), std::string::npos);
}

TEST_F(ControllerTableTest, HeadAndTrackingAreBuiltIn)
{
    std::unique_ptr<CPivorelControl> head = CreateHeadControl(clock);
    ASSERT_NE(head, nullptr);
    // Only the acceptance of the move is checked; the clock is not advanced to carry it out.
    EXPECT_TRUE(head->MoveHeadTo(7.5, 0.0));
    std::unique_ptr<CAmbritControl> tracking = CreateTrackingControl();
    ASSERT_NE(tracking, nullptr);
    // Nothing has activated the new control, and in that state it must report that it is not
    // ready.
    EXPECT_FALSE(tracking->IsReady());
}
