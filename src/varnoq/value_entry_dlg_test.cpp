/*
 * Tests the entry check first as a plain function over a table of texts, then the dialog around it
 * through a scripted driver. A script is registered before DoModal and plays the operator while
 * the dialog is open; after it closes, the test reads the result from the dialog object.
 */
#include "varnoq/value_entry_dlg.h"

#include "platform/ui/scripted_driver.h"
#include "varnoq/varnoq_strings.h"

#include <gtest/gtest.h>

TEST(CheckValueEntryTest, RangeAndOddness)
{
    struct Case {
        const char* name;
        const char* text;
        double minimum, maximum;
        bool integerMode;
        double value;
        std::string message;
    };
    // The expected messages come from the same string table as the dialog's, so a reworded string
    // does not break the cases.
    const std::string outOfRange = VarnoqString(204), even = VarnoqString(205);
    const Case cases[] = {
        {"even window", "4", 3, 1056, true, 4, even},
        {"below the minimum", "1", 3, 1056, true, 1, outOfRange},
        {"above and even", "1058", 3, 1056, true, 1058, outOfRange + "\n" + even},
        {"whole part of a decimal", "7.9", 3, 1056, true, 7, ""},
        {"odd window", "5", 3, 1056, true, 5, ""},
        {"negative even", "-2", -10, 10, true, -2, even},
        {"decimal cell count", "12.5", 4, 200, false, 12.5, ""},
        {"letters are no number", "abc", 4, 200, false, 0, outOfRange},
        {"a decimal comma is no number", "12,5", 4, 200, false, 0, outOfRange},
        {"trailing text is no number", "12x", 4, 200, false, 0, outOfRange},
        {"an odd window with a comma is no number", "5,0", 3, 1056, true, 0, outOfRange},
        {"infinite", "inf", 4, 200, false, 0, outOfRange},
        {"the maximum itself", "200", 4, 200, false, 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -99, so a check that left the value unset would fail, also for refused
        // texts.
        double value = -99;
        EXPECT_EQ(CheckValueEntry(c.text, c.minimum, c.maximum, c.integerMode, value), c.message);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(CValueEntryDlgTest, StaysOpenUntilTheValueIsValid)
{
    CScriptedDriver script;
    script.OnDialog(CValueEntryDlg::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CValueEntryDlg::kMinimum), "3");
        EXPECT_EQ(d.Text(CValueEntryDlg::kMaximum), "1056");
        EXPECT_EQ(d.Text(CValueEntryDlg::kValue), "3");
        EXPECT_EQ(d.Text(CValueEntryDlg::kPrompt), VarnoqString(207));
        d.Type(CValueEntryDlg::kValue, "4");
        d.Click(IDOK);
        // The even 4 is within 3 to 1056, so oddness alone keeps the dialog open; going on with a
        // closed dialog would make no sense.
        ASSERT_TRUE(d.IsOpen());
        EXPECT_EQ(d.Text(CValueEntryDlg::kNote), VarnoqString(205));
        EXPECT_EQ(d.FocusId(), CValueEntryDlg::kValue);
        d.Type(CValueEntryDlg::kValue, "9");
        EXPECT_EQ(d.Text(CValueEntryDlg::kNote), VarnoqString(208)) << "typing shows the note again";
        d.Click(IDOK);
    });
    CValueEntryDlg dialog;
    // Precision 0 makes the limits read "3" and "1056", without decimals.
    dialog.SetValues(3, 3, 1056, 0, 207, 208, true);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetIntValue(), 9);
    for (const std::string& e : script.Errors())
        ADD_FAILURE() << e;
}

TEST(CValueEntryDlgTest, DecimalEntryRoundsDown)
{
    CScriptedDriver script;
    script.OnDialog(CValueEntryDlg::IDD, [](CDialogScript& d) {
        d.Type(CValueEntryDlg::kValue, "12.7");
        d.Click(IDOK);
    });
    CValueEntryDlg dialog;
    // Precision 0 shapes only the texts shown at the start. The typed 12.7 is still taken as a
    // decimal, since integer mode is off, and only GetIntValue cuts it to 12.
    dialog.SetValues(4, 10, 200, 0, 207, 32813, false);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetIntValue(), 12);
}
