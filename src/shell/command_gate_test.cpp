// The command gate's two questions against the profile and the option word.
#include "shell/command_gate.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "platform/profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

// Both the profile and the program globals feed the gate, so both are reset before and after each
// test.
class CommandGateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProfileFolder(testsupport::MakeTempDir("gate"));
        ResetProgramGlobals();
    }
    void TearDown() override
    {
        SetProfileFolder("");
        ResetProgramGlobals();
    }
};

TEST_F(CommandGateTest, IndexingHeadNeedsTheModelAndOptionBit5)
{
    // Each row gives a head model, the state of the option bit and the expected answer. Models 7
    // and 12 sit just outside the range 8 to 11, and 15 stands apart from it.
    struct Case { const char* name; int model; bool bit5; bool allowed; };
    const Case cases[] = {
        {"model 8 with bit 5", 8, true, true},   {"model 11 with bit 5", 11, true, true},
        {"model 15 with bit 5", 15, true, true}, {"model 12 with bit 5", 12, true, false},
        {"model 7 with bit 5", 7, true, false},  {"model 9 without bit 5", 9, false, false},
        {"no model", -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row with -1 stands for a missing entry. The row before it left model 9 in the
        // profile, which would be allowed with the bit set, so the entry must be deleted.
        if (c.model >= 0)
            WriteProfileInt("PROBE SYSTEM", "Probe Head Model", c.model);
        else
            DeleteProfileEntry("PROBE SYSTEM", "Probe Head Model");
        // The flag outlasts a pass of the loop, so it is set or cleared for every row.
        g_optionFlags.SetOption(optionbit::kIndexingHead, c.bit5);
        EXPECT_EQ(IsCommandAllowed(GateQuestion::kIndexingHead), c.allowed);
    }
}

TEST_F(CommandGateTest, EditToolsLockFollowsKdm)
{
    // No entry has been written yet, so this covers the unlocked default.
    EXPECT_FALSE(IsCommandAllowed(GateQuestion::kEditToolsLocked));
    WriteProfileInt("SYSTEM SETTINGS", "KDM", 1);
    EXPECT_TRUE(IsCommandAllowed(GateQuestion::kEditToolsLocked));
    EXPECT_FALSE(IsCommandAllowed(40039)) << "the gate answers two questions only";
}

} // namespace
