/*
 * Checks the order rule of the codes directly, then drives the page inside a real sheet with a
 * scripted operator. The dialog cases start from an empty temporary profile folder, so what the
 * profile holds afterwards was written by the sheet under test.
 */
#include "tolerance/tol_code_options.h"

#include "controls/my_default_sheet.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

TEST(CTolCodeOptionsTest, CodesMustRiseWithinAHundred)
{
    struct Case { const char* name; double a, b, c; bool valid; };
    // The cases sit on both sides of each bound: equal codes and the limits 0 and 100 pass, while
    // 101 and -1 fail.
    const Case cases[] = {{"defaults", 70, 80, 90, true},     {"all at the bound", 100, 100, 100, true},
                          {"zeros", 0, 0, 0, true},           {"A above B", 80, 70, 90, false},
                          {"C above a hundred", 70, 80, 101, false}, {"negative A", -1, 80, 90, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CTolCodeOptions::CodesValid(c.a, c.b, c.c), c.valid);
    }
}

TEST(CTolCodeOptionsTest, RefusesFallingCodesAndStoresGoodOnes)
{
    SetProfileFolder(testsupport::MakeTempDir("tolcodes"));
    CScriptedDriver script;
    script.OnDialog([](CDialogScript& d) {
        // The new folder holds no codes, so the page shows its fallback of 70 with one decimal.
        EXPECT_EQ(d.Text(CTolCodeOptions::kCodeA), "70.0");
        d.Type(CTolCodeOptions::kCodeA, "80");
        d.Type(CTolCodeOptions::kCodeB, "70");
        d.Click(IDOK); // refused: the sheet stays with the message
        EXPECT_TRUE(d.IsOpen());
        EXPECT_NE(d.Text(CTolCodeOptions::kHelp).find("out-of-range"), std::string::npos);
        d.SaveImage(testsupport::OutputDir() + "/tolerance_codes_page.png");
        // 85 lies between the typed A of 80 and the untouched C of 90, so the same sheet can now
        // close.
        d.Type(CTolCodeOptions::kCodeB, "85");
        d.Click(CTolCodeOptions::kApplyDefaults);
        d.Click(IDOK);
    });
    CTolCodeOptions page;
    MyDefaultSheet sheet("System Options");
    sheet.AddPage(&page);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(script.Errors().empty());
    // The fallback 0 differs from the expected codes, so these checks pass only if the keys were
    // written.
    EXPECT_EQ(GetProfileDouble("TOLERANCE", "Code A", 0), 80.0);
    EXPECT_EQ(GetProfileDouble("TOLERANCE", "Code B", 0), 85.0);
    EXPECT_EQ(GetProfileDouble("TOLERANCE", "Code C", 0), 90.0);
    EXPECT_TRUE(GetProfileBool("TOLERANCE", "Apply Defaults", false));
    SetProfileFolder("");
}

TEST(CTolCodeOptionsTest, ACodeThatIsNoNumberIsRefusedAndNothingIsStored)
{
    struct Case { const char* name; UINT field; const char* text; };
    const Case cases[] = {{"a decimal comma", CTolCodeOptions::kCodeA, "7,5"},
                          {"letters after the number", CTolCodeOptions::kCodeC, "95%"},
                          {"a word", CTolCodeOptions::kCodeB, "eighty"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfileFolder(testsupport::MakeTempDir("tolcodes"));
        CScriptedDriver script;
        script.OnDialog([&](CDialogScript& d) {
            d.Type(c.field, c.text);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(script.LastMessage(), "Please enter a number.");
            // The focus returns to the refused field, which depends on the number check following
            // its own exchange.
            EXPECT_EQ(d.FocusId(), c.field);
            d.Click(IDCANCEL);
        });
        CTolCodeOptions page;
        MyDefaultSheet sheet("System Options");
        sheet.AddPage(&page);
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_TRUE(script.Errors().empty());
        // -1 is no valid code, so reading it back means the key is absent.
        EXPECT_EQ(GetProfileDouble("TOLERANCE", "Code A", -1), -1.0) << "nothing written";
        EXPECT_EQ(GetProfileDouble("TOLERANCE", "Code C", -1), -1.0);
        SetProfileFolder("");
    }
}
