/*
 * Drives the interface dialog through a scripted operator and checks what it shows and what it
 * leaves in the profile. Each test queues its script before DoModal, which then runs the script's
 * clicks while the dialog is open.
 */
#include "shell/cmm_interface.h"

#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

class CCmmInterfaceTest : public ::testing::Test {
protected:
    // A fresh profile folder for each test keeps a stored interface from reaching the next one.
    void SetUp() override { SetProfileFolder(testsupport::MakeTempDir("interface")); }
    void TearDown() override
    {
        // Script errors are gathered in the driver, so they are turned into test failures here.
        for (const std::string& e : m_script.Errors())
            ADD_FAILURE() << e;
        SetProfileFolder("");
    }
    CScriptedDriver m_script;
};

} // namespace

TEST_F(CCmmInterfaceTest, ShowsTheStoredChoiceAndOffersWhatTheProgramCarries)
{
    WriteProfileInt("SYSTEM SETTINGS", "Interface", 14);
    m_script.OnDialog(CCmmInterface::kTemplate, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CmmInterfaceButton(14)), "UCC1 - Fiber Optic");
        for (int i = 0; i < 17; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(d.GetCheck(CmmInterfaceButton(i)), i == 14 ? 1 : 0);
            const bool offered = !((i >= 10 && i <= 13) || i == 15);
            EXPECT_EQ(d.IsEnabled(CmmInterfaceButton(i)), offered);
        }
        // Moving from 14 to 3 also tests the clearing of the other buttons: with 14 still checked,
        // 14 would be stored.
        d.Click(CmmInterfaceButton(3));
        d.Click(IDOK);
    });
    CCmmInterface dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Interface", 99), 3);
}

TEST_F(CCmmInterfaceTest, CancelWritesNothing)
{
    m_script.OnDialog(CCmmInterface::kTemplate, [](CDialogScript& d) {
        // The profile is empty here, so no button may start checked.
        for (int i = 0; i < 17; ++i)
            EXPECT_EQ(d.GetCheck(CmmInterfaceButton(i)), 0);
        d.Click(CmmInterfaceButton(16));
        d.Click(IDCANCEL);
    });
    CCmmInterface dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Getting the caller's own default back shows that no entry was written.
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Interface", 99), 99);
    EXPECT_EQ(CmmInterfaceButton(17), 0u);
    EXPECT_EQ(CmmInterfaceButton(-1), 0u);
}
