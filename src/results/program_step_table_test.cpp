// Command codes to program steps: sub-ids, texts, values, and the codes and values that
// make no step.
#include "results/program_step_table.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/settings_globals.h"
#include "model/step_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

// Runs command codes through MakeProgramStepPlan and checks the sub-id, text, value and PCS fields
// of the plan it fills. The fixture resets the program globals around a test, then sets four
// decimals and three PCS entries with entry 2 selected, so texts that mention the current PCS say
// "PCS 2". One test walks a table of codes and expected results, another walks StepTable itself so
// that the table and the plan maker stay in step. The last two cover a PCS whose serial differs
// from its entry, and the cut of long texts.
class ProgramStepTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        // The expected texts depend on this: 0.0005 must print as "Circularity=0.0005", and the
        // metric case as "Flatness=0.0254".
        g_globalData.Display().SetPrecision(4);
        // Serial and entry number agree for these three, so the code table cannot tell them apart;
        // CompletionStepNamesItsSerialNotItsEntry builds entries where they differ.
        Pcs().Build(1).m_serial = 1;
        Pcs().Build(2).m_serial = 2;
        Pcs().Build(3).m_serial = 3;
        Pcs().Select(2);
    }
    void TearDown() override { ResetProgramGlobals(); }
};

// What a made step must hold. The completion flag is not listed here, because the loop derives it
// from the code.
struct Expected {
    std::int16_t subId;
    std::string text;
    std::int16_t value;
};

TEST_F(ProgramStepTableTest, MakesTheStepOfEachCode)
{
    // An empty expected means the code or its value must be refused. The metric flag sets the
    // format word for the case, and text is the argument that comment, CAD import and stored PCS
    // steps carry through.
    struct Case {
        const char* name;
        int code;
        double value;
        std::string text;
        bool metric;
        std::optional<Expected> expected;
    };
    const Case cases[] = {
        {"circularity", 10631, 0.0005, "", false, Expected{301, "Circularity=0.0005", 0}},
        {"flatness, metric", 10633, 0.001, "", true, Expected{303, "Flatness=0.0254", 0}},
        {"sphericity", 10634, 0.002, "", false, Expected{304, "Sphericity=0.0020", 0}},
        {"form code without a step", 10636, 0.001, "", false, std::nullopt},
        {"angularity records no step", 10638, 0.001, "", false, std::nullopt},
        // The completion step keeps the serial its text names.
        {"PCS established", 1115, 1.0, "", false, Expected{100, "PCS 1 Established", 1}},
        {"PCS entry beyond the table", 1115, 405.0, "", false, std::nullopt},
        {"negative PCS entry", 1360, -1.0, "", false, std::nullopt},
        {"PCS rotated", 10044, 3.0, "", false, Expected{102, "PCS 3 Established", 0}},
        {"pivot about Y", 10046, 1.0, "", false,
         Expected{103, "PCS 2 Created ( Pivot to feature 7 around Y axis ).", 0}},
        {"pivot about an unknown axis", 10046, 5.0, "", false,
         Expected{103, "PCS 2 Created ( Pivot to feature 7 around Undefined axis ).", 0}},
        {"offset alignment", 40212, 0.5, "", false,
         Expected{104, "Offset Alignment ( Offset 0.5000 from feature 7 ).", 0}},
        {"Z axis oriented", 1116, 2.0, "", false, Expected{110, "Z Axis Oriented", 0}},
        {"orientation beyond the three axes", 1116, 3.0, "", false, std::nullopt},
        {"Y / Z aligned", 1117, 0.0, "", false, Expected{120, "Y / Z Axes Aligned", 0}},
        {"X Z origin", 1118, 5.0, "", false, Expected{135, "X Z Origin Set", 0}},
        {"origin mask beyond the seven", 1118, 9.0, "", false, std::nullopt},
        {"origin mask 0", 1118, 0.0, "", false, std::nullopt},
        {"machine coordinates", 1213, 0.0, "", false, Expected{140, "MCS now being used", 0}},
        {"PCS made current", 1213, 3.0, "", false, Expected{140, "PCS 3 now being used.", 3}},
        {"fixture recalled", 1597, 4.0, "", false, Expected{139, "Recalled FCS 4 and established as PCS 2.", 4}},
        {"comment", 1148, 0.0, "Check the fixture", false, Expected{750, "Check the fixture", 0}},
        {"tolerancing on", 1194, 0.0, "", false, Expected{710, "Tolerancing On", 0}},
        {"switched to metric", 1190, 0.0, "", false, Expected{730, "Switched To MM", 0}},
        {"out-of-tolerance print", 180, 0.0, "", false, Expected{922, "Print out only Out of Tolerance Values.", 0}},
        {"loop keeps its target", 10120, 3.0, "", false, Expected{901, "Loop to # 3", 3}},
        {"CAD mirror", 1924, 0.0, "", false, Expected{1924, "Mirror the CAD Model about the X Axis.", 0}},
        {"CAD import", 10005, 0.0, "C:\\CAD\\part.igs", false, Expected{950, "C:\\CAD\\part.igs", 0}},
        {"wobble on", 189, 0.0, "", false, Expected{141, "The Wobble Coordinate System is now active.", 0}},
        {"stored PCS keeps its entry", 59205, 5.0, "Fixture A", false, Expected{143, "Fixture A", 5}},
        {"stored PCS entry beyond 16 bits", 59205, 40000.0, "Fixture A", false, std::nullopt},
        {"unknown code", 99999, 0.0, "", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, not just the metric one, because the flag is global and would
        // otherwise carry over: sphericity follows the metric flatness case and expects 0.0020 in
        // inches.
        g_formatFlags.SetFormat(formatbit::kMetric, c.metric);
        ProgramStepPlan plan;
        // A sub-id no expected step has, so a refused call that still wrote to the plan shows up.
        plan.subId = -7;
        const bool made = MakeProgramStepPlan(c.code, c.value, c.text, 7, plan);
        // Must stop the test on a mismatch, since the lines below dereference expected, which is
        // empty for a refused case.
        ASSERT_EQ(made, c.expected.has_value());
        if (!made) {
            EXPECT_EQ(plan.subId, -7); // left as it was
            continue;
        }
        EXPECT_EQ(plan.subId, c.expected->subId);
        EXPECT_EQ(plan.text, c.expected->text);
        EXPECT_EQ(plan.value, c.expected->value);
        // Of these codes only 1115 completes a PCS. Code 10044 also produces a text ending in
        // "Established" but must leave the flag false.
        EXPECT_EQ(plan.establishesPcs, c.code == 1115);
    }
}

TEST_F(ProgramStepTableTest, EveryCodeTheStepTableNamesMakesItsStep)
{
    std::set<int> codes;
    // Rows with recordedBy 0 belong to no command code and are skipped; the check after the loop
    // makes sure that looking up 0 does not find one of them.
    for (const StepInfo& row : StepTable()) {
        if (row.recordedBy == 0)
            continue;
        SCOPED_TRACE(row.text);
        EXPECT_TRUE(codes.insert(row.recordedBy).second) << "code " << row.recordedBy << " records two steps";
        // Compares addresses, so the lookup has to return the row inside the table, not a copy of
        // it.
        EXPECT_EQ(FindStepRecordedBy(row.recordedBy), &row);
        ProgramStepPlan plan;
        // The argument 1.0 has to be acceptable to every recording code at once: as a PCS entry it
        // is one the fixture built, and it is also a valid axis choice and origin mask.
        ASSERT_TRUE(MakeProgramStepPlan(row.recordedBy, 1.0, "text", 7, plan));
        EXPECT_EQ(plan.subId, ToInt(row.id));
    }
    EXPECT_EQ(FindStepRecordedBy(0), nullptr);
}

// The completion step names the serial, not the table entry: its text, its value and the
// run's switch to DCC on PCS 1 agree.
TEST_F(ProgramStepTableTest, CompletionStepNamesItsSerialNotItsEntry)
{
    // Entry 9 carries serial 1 and entry 10 serial 2, so a plan that used the entry number would
    // say "PCS 9 Established" and fail.
    Pcs().Build(9).m_serial = 1;
    Pcs().Build(10).m_serial = 2;
    struct Case { const char* name; double entry; std::string text; std::int16_t serial; };
    const Case cases[] = {{"first system at entry 9", 9.0, "PCS 1 Established", 1},
                          {"second system at entry 10", 10.0, "PCS 2 Established", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramStepPlan plan;
        ASSERT_TRUE(MakeProgramStepPlan(1115, c.entry, "", 0, plan));
        EXPECT_EQ(plan.text, c.text);
        EXPECT_EQ(plan.value, c.serial);
        EXPECT_TRUE(plan.establishesPcs);
        EXPECT_EQ(plan.pcsNumber, c.serial) << "the run's switch to DCC follows serial 1";
    }
}

TEST_F(ProgramStepTableTest, CutsLongTextsTo80Characters)
{
    ProgramStepPlan plan;
    ASSERT_TRUE(MakeProgramStepPlan(1148, 0.0, std::string(100, 'c'), 0, plan));
    EXPECT_EQ(plan.text, std::string(80, 'c'));
}

} // namespace
