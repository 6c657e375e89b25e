/*
 * Checks the code-to-name table directly and then the whole box, opened through a scripted driver
 * that reads the fields and presses OK. The expected names are literal texts, so a change in the
 * string table shows up here as well as a change in the code table.
 */
#include "shell/help/about_box.h"

#include "platform/string_table.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(CAboutBoxTest, NamesTheInterfaceByItsTypeCode)
{
    struct Case {
        const char* name;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"tallimeter", 1, "Tallimeter Interface"},
        {"PMAC", 4, "PMAC Interface"},
        {"PMAC mini", 12, "PMAC Mini with Sound Card Joystick"},
        {"PMAC mini, second code", 35, "PMAC Mini with Sound Card Joystick"},
        {"PC-104", 17, "PMAC PC-104 with USB"},
        {"no controller", 0, "n/a"},
        {"unknown code", 99, "n/a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InterfaceTypeName(c.code), c.text);
    }
}

TEST(CAboutBoxTest, ShowsTitleVersionAndInterface)
{
    CScriptedDriver driver;
    CAboutBox box;
    box.m_productTitle = LoadString(101);
    box.m_interfaceType = 4;
    // The script has to be in place before DoModal, which returns only once the dialog is closed;
    // the click on OK ends it.
    driver.OnDialog([](CDialogScript& d) {
        EXPECT_EQ(d.Text(CAboutBox::kTitle), LoadString(101));
        EXPECT_EQ(d.Text(CAboutBox::kVersion), "v.5.00.001.001");
        EXPECT_EQ(d.Text(CAboutBox::kInterface), "PMAC Interface");
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/about_box.png"));
        d.Click(IDOK);
    });
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_EQ(box.m_interfaceName, "PMAC Interface");
    EXPECT_EQ(driver.Remaining(), 0u);
}

} // namespace
