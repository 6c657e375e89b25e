// Coordinate System Details: a fixture slot's or a table entry's rows and origin, reached
// from the FCS Manager's Details button, Up and Down stepping through the table.
#include "geometry/coordsys/cs_details.h"

#include "geometry/coordsys/fcs_manager.h"
#include "geometry/coordsys/fcs_store.h"
#include "geometry/coordsys/pcs_commands.h"
#include "geometry/coordsys/pcs_test_host.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/settings_globals.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

// Prepares one table entry and one fixture with known values, plus a command host for opening the
// FCS Manager as the program does. Scripted dialogs are checked for errors and leftovers after
// each test.
class CsDetailsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        // Profile data goes to a temporary folder. The cache is reset after each change of folder,
        // here and in TearDown, so that it doesn't carry over from one to the other.
        SetProfileFolder(testsupport::MakeTempDir("cs_details"));
        ResetProfileCache();
        PcsCommands::ResetCoordinateSystems(false);
        g_globalData.Display().SetPrecision(4);
        // Entry 9, serial 1: turned a quarter about Z, origin (1.5, -2, 0.25).
        view_tp& e = Pcs().Build(9);
        // The matrix is deliberately not symmetric: if rows and columns were swapped, the second
        // value would read -1 instead of 1.
        const double rows[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                e.m_axes[i][j] = rows[i][j];
        e.m_origin[0] = 1.5, e.m_origin[1] = -2, e.m_origin[2] = 0.25;
        // The entry was built directly, so the table's counters are brought into line with it:
        // highest entry 9, last serial 1. The current and active numbers are passed back
        // unchanged.
        Pcs().RestoreNumbers({.current = Pcs().Current(), .active = Pcs().Active(), .max = 9, .serial = 1});
        e.m_serial = 1;
        const std::string label = "Vise";
        // The fixture is written from entry 9, so both display modes must show the same nine axis
        // values and the same origin.
        WriteFcs(1, e, &label, 1);
    }
    void TearDown() override
    {
        EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
        // A handler still waiting means that an expected dialog never opened, which would
        // otherwise go unnoticed.
        EXPECT_EQ(m_script.Remaining(), 0u);
        SetProfileFolder("");
        ResetProfileCache();
        ResetProgramGlobals();
    }

    CScriptedDriver m_script;
    FeatureStore m_store;
    // Members are initialised in the order of declaration. The store must come before the host,
    // and the host before the commands, because each is built from the one above it.
    PcsTestHost m_host{m_store};
    PcsCommands m_commands{m_host, m_host.status, m_host.document, m_host.window, m_host.dialogs, m_host.measured, m_host.run};
};

TEST_F(CsDetailsTest, InitFillsTheValuesOrRefuses)
{
    const std::string empty;
    const std::string deleted = "gone";
    // Slot 2 exists but is marked unassigned, while number 7 has no slot at all. The two cases
    // reach different refusals in Init.
    WriteFcs(2, Pcs().Entry(9), &deleted, 2);
    MarkFcsUnassigned(2);
    struct Case { const char* name; int mode; int number; bool filled; std::string information; std::string caption; };
    // 999 and 1401 lie just outside the accepted range. Mode 1213 comes with a valid number, so
    // only the mode can cause that refusal.
    const Case cases[] = {
        {"fixture slot", CCsDetails::kFcsMode, 1, true, "Vise", "Fixture Coordinate System"},
        {"unassigned slot", CCsDetails::kFcsMode, 2, false, "", ""},
        {"no such slot", CCsDetails::kFcsMode, 7, false, "", ""},
        {"table entry", CCsDetails::kPcsMode, 1009, true, "Part Coordinate System < 1 >, matrix position < 9 >.",
         "PCS Vectors"},
        {"below the entries", CCsDetails::kPcsMode, 999, false, "", ""},
        {"above the entries", CCsDetails::kPcsMode, 1401, false, "", ""},
        {"other mode", 1213, 1009, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case keeps the texts of one from passing for those of the next.
        CCsDetails details;
        ASSERT_EQ(details.Init(c.mode, c.number), c.filled);
        if (!c.filled)
            continue;
        EXPECT_EQ(details.m_information, c.information);
        EXPECT_EQ(details.m_vectorCaption, c.caption);
        const char* rows[9] = {"0.0000", "1.0000", "0.0000", "-1.0000", "0.0000", "0.0000", "0.0000", "0.0000", "1.0000"};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(details.m_axisValues[i], rows[i]) << i;
        EXPECT_EQ(details.m_origin[0], "1.5000");
        EXPECT_EQ(details.m_origin[1], "-2.0000");
        EXPECT_EQ(details.m_origin[2], "0.2500");
    }
}

TEST_F(CsDetailsTest, UpAndDownStepThroughTheTableEntries)
{
    // Entry 10 starts as a copy of entry 9 and differs only in origin x and serial, so a step
    // between them is visible. The repeated Build calls return the same entry without clearing it:
    // the 7 survives the last one.
    Pcs().Build(10) = Pcs().Entry(9);
    Pcs().Build(10).m_origin[0] = 7;
    Pcs().Build(10).m_serial = 2;
    m_script.OnDialog(CCsDetails::IDD, [](CDialogScript& d) {
        EXPECT_TRUE(d.IsVisible(CCsDetails::kUp));
        EXPECT_EQ(d.Text(CCsDetails::kInformation), "Part Coordinate System < 1 >, matrix position < 9 >.");
        d.Click(CCsDetails::kUp);
        EXPECT_EQ(d.Text(CCsDetails::kInformation), "Part Coordinate System < 2 >, matrix position < 10 >.");
        EXPECT_EQ(d.Text(CCsDetails::kOriginX), "7.0000");
        // The two clicks go from 10 to 9 to 8. Entry 8 was never built, yet it is shown like any
        // other, with serial -1 and a zero origin.
        d.Click(CCsDetails::kDown);
        d.Click(CCsDetails::kDown);
        EXPECT_EQ(d.Text(CCsDetails::kInformation), "Part Coordinate System < -1 >, matrix position < 8 >.");
        EXPECT_EQ(d.Text(CCsDetails::kOriginX), "0.0000");
        d.Click(IDOK);
    });
    CCsDetails details;
    ASSERT_TRUE(details.Init(CCsDetails::kPcsMode, 1009));
    EXPECT_EQ(details.DoModal(), IDOK);

    // Past the table's last number the values stay; Down comes back to it.
    m_script.OnDialog(CCsDetails::IDD, [](CDialogScript& d) {
        d.Click(CCsDetails::kUp);
        EXPECT_EQ(d.Text(CCsDetails::kInformation), "Part Coordinate System < -1 >, matrix position < 400 >.");
        d.Click(CCsDetails::kUp);
        EXPECT_EQ(d.Text(CCsDetails::kInformation), "Part Coordinate System < -1 >, matrix position < 400 >.");
        // The second Up moved the number to 1401, so this Down only brings it back to 1400 and the
        // text doesn't change. The next one reaches 399.
        d.Click(CCsDetails::kDown);
        EXPECT_EQ(d.Text(CCsDetails::kInformation), "Part Coordinate System < -1 >, matrix position < 400 >.");
        d.Click(CCsDetails::kDown);
        EXPECT_EQ(d.Text(CCsDetails::kInformation), "Part Coordinate System < -1 >, matrix position < 399 >.");
        d.Click(IDOK);
    });
    // The same dialog object runs a second time. Init replaces the number left over from the first
    // run, 1008, with 1399.
    ASSERT_TRUE(details.Init(CCsDetails::kPcsMode, 1399));
    EXPECT_EQ(details.DoModal(), IDOK);
}

TEST_F(CsDetailsTest, FcsManagerShowsDetailsOfTheRowOrOfATableEntry)
{
    m_script.OnDialog(CFcs::IDD, [this](CDialogScript& d) {
        // With no row chosen and no number typed there is nothing to show details of, so the
        // button is hidden.
        EXPECT_FALSE(d.IsVisible(CFcs::kDetails));
        // 1000 + an entry number: the entry's details.
        d.Type(CFcs::kPcsNumber, "1009");
        EXPECT_TRUE(d.IsVisible(CFcs::kDetails));
        // Clicking Details opens a second modal dialog and returns only after it closes, so its
        // handler is registered here, while the manager's own handler is running.
        m_script.OnDialog(CCsDetails::IDD, [](CDialogScript& details) {
            EXPECT_EQ(details.Text(CCsDetails::kInformation), "Part Coordinate System < 1 >, matrix position < 9 >.");
            EXPECT_EQ(details.Text(CCsDetails::kVectorGroup), "PCS Vectors");
            details.Click(IDOK);
        });
        d.Click(CFcs::kDetails);
        // 1 is not in the form 1000 + entry, so the button disappears again. The field is then
        // cleared before a row is chosen.
        d.Type(CFcs::kPcsNumber, "1");
        EXPECT_FALSE(d.IsVisible(CFcs::kDetails));
        d.Type(CFcs::kPcsNumber, "");

        // A chosen row: its fixture's details, without Up and Down.
        d.Select(CFcs::kList, 0);
        EXPECT_TRUE(d.IsVisible(CFcs::kDetails));
        m_script.OnDialog(CCsDetails::IDD, [](CDialogScript& details) {
            EXPECT_EQ(details.Text(CCsDetails::kInformation), "Vise");
            EXPECT_EQ(details.Text(CCsDetails::kVectorGroup), "Fixture Coordinate System");
            // This is the second value of the X row: 1 for the quarter turn, 0 for an unturned
            // system. It shows that the fixture's own matrix arrived.
            EXPECT_EQ(details.Text(CCsDetails::kFirstAxisValue + 1), "1.0000");
            EXPECT_FALSE(details.IsVisible(CCsDetails::kUp));
            EXPECT_FALSE(details.IsVisible(CCsDetails::kDown));
            details.Click(IDOK);
        });
        d.Click(CFcs::kDetails);
        d.Click(IDCANCEL);  // ends the row's edit
        d.Click(IDCANCEL);
    });
    // Opens the manager through its menu command; the call returns once the script has closed the
    // dialog.
    m_commands.OnCommand(cmd::kFcsManager);
}

} // namespace
