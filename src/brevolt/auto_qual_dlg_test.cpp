// The auto-qualification parameters through their dialog, as the operator types them:
// metric display, the limits of stand-off and points, unit toggling and what is stored.
#include "brevolt/auto_qual_dlg.h"

#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Gives each test a settings folder of its own, so that no stored entry carries over from one test
// to the next.
class CAutoQualDlgTest : public ::testing::Test {
protected:
    void SetUp() override { SetProfileFolder(testsupport::MakeTempDir("brevolt")); }
    void TearDown() override { SetProfileFolder(""); }

    // The marker "<absent>" tells an entry that was never written from one that holds an empty
    // text.
    static std::string Stored(const char* entry) { return GetProfileString("PROBE SYSTEM", entry, "<absent>"); }

    CScriptedDriver m_script;
};

// The stored 0.25 in is shown as 0.25 x 25.4 = 6.3500 mm and has to return to the same inches.
// "Hits per Ring" is not written beforehand, so the 4 found after OK is the default.
TEST_F(CAutoQualDlgTest, MetricTagShowsMillimetresAndOkStoresTheSameInches)
{
    ASSERT_TRUE(WriteProfileString("PROBE SYSTEM", "Standoff", "0.2500"));
    ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "mm tag", 1));
    std::string shown;
    // Neither state of a check box, so the test fails if the script never ran.
    int ticked = -1;
    // The script is registered before DoModal, which does not return until the dialog is closed.
    m_script.OnDialog([&](CDialogScript& d) {
        shown = d.Text(CAutoQualDlg::kStandoffEdit);
        ticked = d.GetCheck(CAutoQualDlg::kMetricCheck);
        d.Click(IDOK);
    });
    CAutoQualDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, "6.3500");
    EXPECT_EQ(ticked, 1);
    EXPECT_EQ(Stored("Standoff"), "0.2500");
    EXPECT_EQ(Stored("Hits per Ring"), "4");
    EXPECT_EQ(Stored("mm tag"), "1");
}

TEST_F(CAutoQualDlgTest, TypedValuesAreStoredOrRefusedWithTheFieldFocused)
{
    // One row of typed input with its outcome. Refused rows leave storedStandoff null, as only the
    // accepted branch reads it.
    struct Case {
        const char* name;
        const char* standoff;
        bool metric;
        const char* points;
        UINT refusedField; // 0: accepted
        const char* storedStandoff;
        const char* said = ""; // the refusal's message
    };
    // The rows sit on both sides of each limit, in both units: 2.54 mm is exactly 0.1 in, while
    // 2.5 mm is about 0.0984 in. The last row has both fields out of range and expects the
    // stand-off message alone, which fixes the order of the checks.
    const Case cases[] = {
        {"2.54 mm is the minimum exactly", "2.54", true, "4", 0, "0.1000"},
        {"2.5 mm is under the minimum", "2.5", true, "4", CAutoQualDlg::kStandoffEdit, nullptr,
         "The Standoff Distance 2.5 mm lies outside 2.5400 to 50.8000 mm."},
        {"0.1 in accepted", "0.1", false, "4", 0, "0.1000"},
        {"0.0999 in refused", "0.0999", false, "4", CAutoQualDlg::kStandoffEdit, nullptr,
         "The Standoff Distance 0.0999 in lies outside 0.1000 to 2.0000 in."},
        {"2 in is the maximum", "2", false, "4", 0, "2.0000"},
        {"50.8 mm is the maximum", "50.8", true, "4", 0, "2.0000"},
        {"2.0001 in refused", "2.0001", false, "4", CAutoQualDlg::kStandoffEdit, nullptr,
         "The Standoff Distance 2.0001 in lies outside 0.1000 to 2.0000 in."},
        {"1e59 in refused", "1e59", false, "4", CAutoQualDlg::kStandoffEdit, nullptr,
         "The Standoff Distance 1e59 in lies outside 0.1000 to 2.0000 in."},
        {"3 points accepted", "0.25", false, "3", 0, "0.2500"},
        {"9 points accepted", "0.25", false, "9", 0, "0.2500"},
        {"2 points refused", "0.25", false, "2", CAutoQualDlg::kPointsEdit, nullptr,
         "The Number of Points per Ring \"2\" is not a whole number from 3 to 9."},
        {"10 points refused", "0.25", false, "10", CAutoQualDlg::kPointsEdit, nullptr,
         "The Number of Points per Ring \"10\" is not a whole number from 3 to 9."},
        {"-7 points refused", "0.25", false, "-7", CAutoQualDlg::kPointsEdit, nullptr,
         "The Number of Points per Ring \"-7\" is not a whole number from 3 to 9."},
        {"stand-off not a number", "abc", false, "4", CAutoQualDlg::kStandoffEdit, nullptr,
         "The Standoff Distance \"abc\" is not a number."},
        {"points not a number", "0.25", false, "4x", CAutoQualDlg::kPointsEdit, nullptr,
         "The Number of Points per Ring \"4x\" is not a whole number from 3 to 9."},
        {"stand-off tested first", "0.05", false, "12", CAutoQualDlg::kStandoffEdit, nullptr,
         "The Standoff Distance 0.05 in lies outside 0.1000 to 2.0000 in."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the defaults, with the metric box unticked. Removing the entries
        // also lets "<absent>" prove that a refused row stored nothing.
        for (const char* entry : {"Standoff", "mm tag", "Hits per Ring"})
            ASSERT_TRUE(DeleteProfileEntry("PROBE SYSTEM", entry));
        bool stayedOpen = false;
        UINT focus = 0;
        // The driver's list of messages grows over all rows, so a row compares against the count
        // at its start.
        const std::size_t shown = m_script.MessageBoxes().size();
        m_script.OnDialog([&](CDialogScript& d) {
            // The unit is switched before typing because a click converts the text shown: 2.54
            // typed first would become 64.5160.
            if (c.metric)
                d.Click(CAutoQualDlg::kMetricCheck);
            d.Type(CAutoQualDlg::kStandoffEdit, c.standoff);
            d.Type(CAutoQualDlg::kPointsEdit, c.points);
            // The refusal opens inside the click on OK, so its answer has to be ready beforehand.
            if (c.refusedField != 0)
                m_script.AnswerMessageBox(IDOK);
            d.Click(IDOK);
            // Open state and focus are read while the dialog still exists, before Cancel closes
            // it.
            stayedOpen = d.IsOpen();
            focus = d.FocusId();
            // A refused dialog stays open, and without this Cancel the modal loop would have no
            // end.
            if (stayedOpen)
                d.Click(IDCANCEL);
        });
        CAutoQualDlg dialog;
        const int result = dialog.DoModal();
        if (c.refusedField == 0) {
            EXPECT_EQ(result, IDOK);
            EXPECT_FALSE(stayedOpen);
            EXPECT_EQ(Stored("Standoff"), c.storedStandoff);
            EXPECT_EQ(Stored("Hits per Ring"), c.points);
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(focus, c.refusedField);
            EXPECT_EQ(Stored("Standoff"), "<absent>") << "a refused value is never stored";
            // An ASSERT, as back() on the next line needs at least one message in the list.
            ASSERT_EQ(m_script.MessageBoxes().size(), shown + 1);
            EXPECT_EQ(m_script.MessageBoxes().back().text, c.said);
        }
        EXPECT_TRUE(m_script.Errors().empty());
    }
}

// 0.3333 in is 8.46582 mm, shown as 8.4658; dividing that by 25.4 gives 0.333299, which rounds
// back to 0.3333. The four decimals therefore absorb the loss of one round trip.
TEST_F(CAutoQualDlgTest, TogglingMetricTwiceShowsTheStartValueAndCancelStoresNothing)
{
    ASSERT_TRUE(WriteProfileString("PROBE SYSTEM", "Standoff", "0.3333"));
    std::vector<std::string> shown;
    m_script.OnDialog([&](CDialogScript& d) {
        shown.push_back(d.Text(CAutoQualDlg::kStandoffEdit));
        d.Click(CAutoQualDlg::kMetricCheck);
        shown.push_back(d.Text(CAutoQualDlg::kStandoffEdit));
        d.Click(CAutoQualDlg::kMetricCheck);
        shown.push_back(d.Text(CAutoQualDlg::kStandoffEdit));
        // Gives Cancel a changed field to discard; the entry has to be absent afterwards.
        d.Type(CAutoQualDlg::kPointsEdit, "7");
        d.Click(IDCANCEL);
    });
    CAutoQualDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"0.3333", "8.4658", "0.3333"}));
    EXPECT_EQ(Stored("Hits per Ring"), "<absent>");
    EXPECT_EQ(Stored("Standoff"), "0.3333");
}

TEST_F(CAutoQualDlgTest, StoredValuesOutOfRangeAreNamedAndTheirDefaultsShown)
{
    struct Case {
        const char* name;
        const char* standoff;
        const char* points;
        const char* shownStandoff;
        const char* shownPoints;
        std::string said; // empty: no message
    };
    const std::string lead = "The stored auto-qualification values out of their range are not used:\n";
    const std::string tail = "\nThe defaults are shown in their place; OK stores what the dialog shows.";
    const Case cases[] = {
        {"a damaged profile", "1e59", "-7", "0.2500", "4",
         lead + "\"Hits per Ring\" -7 lies outside 3 to 9.\n\"Standoff\" 1e59 lies outside 0.1000 to 2.0000 inches." + tail},
        {"too large a stand-off alone", "1e300", "5", "0.2500", "5",
         lead + "\"Standoff\" 1e300 lies outside 0.1000 to 2.0000 inches." + tail},
        {"too small a stand-off", "0.01", "9", "0.2500", "9",
         lead + "\"Standoff\" 0.01 lies outside 0.1000 to 2.0000 inches." + tail},
        {"values in range", "1.5", "3", "1.5000", "3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are written as raw text straight to the profile, past the checks that OK
        // would make.
        ASSERT_TRUE(WriteProfileString("PROBE SYSTEM", "Standoff", c.standoff));
        ASSERT_TRUE(WriteProfileString("PROBE SYSTEM", "Hits per Ring", c.points));
        const std::size_t before = m_script.MessageBoxes().size();
        // This message opens in OnInitDialog, so the answer is queued before DoModal is called.
        if (!c.said.empty())
            m_script.AnswerMessageBox(IDOK);
        std::string standoff, points;
        m_script.OnDialog([&](CDialogScript& d) {
            standoff = d.Text(CAutoQualDlg::kStandoffEdit);
            points = d.Text(CAutoQualDlg::kPointsEdit);
            d.Click(IDCANCEL);
        });
        // A new dialog for each row, since the stored values are loaded when it initializes.
        CAutoQualDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(standoff, c.shownStandoff);
        EXPECT_EQ(points, c.shownPoints);
        if (c.said.empty()) {
            EXPECT_EQ(m_script.MessageBoxes().size(), before);
        } else {
            ASSERT_EQ(m_script.MessageBoxes().size(), before + 1);
            EXPECT_EQ(m_script.MessageBoxes().back().text, c.said);
        }
        EXPECT_EQ(Stored("Standoff"), c.standoff) << "Cancel leaves the stored text as it was";
        // The streamed front() is evaluated only if the check fails, and then the list has an
        // entry.
        EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
    }
}

// The whole text has to be a number: blanks around it and an exponent are accepted, but a decimal
// comma, trailing letters or an empty text give no value.
TEST(AutoQualValuesTest, ParsesWholeNumbersOnlyWhateverTheLocale)
{
    EXPECT_EQ(ParseDecimal(" 2.54 "), 2.54);
    EXPECT_EQ(ParseDecimal("1.5e-3"), 1.5e-3);
    EXPECT_FALSE(ParseDecimal("2,54"));
    EXPECT_FALSE(ParseDecimal("1.5x"));
    EXPECT_FALSE(ParseDecimal(""));
    // A leading plus is allowed, whereas "7.0" is refused although its value is whole.
    EXPECT_EQ(ParseWholeNumber("+7"), 7);
    EXPECT_FALSE(ParseWholeNumber("7.0"));
    EXPECT_EQ(FormatStandoff(0.25, true), "6.3500");
    // The largest double in fixed notation: its 309 digits and four decimals, nothing else.
    const std::string largest = FormatStandoff(1.7976931348623157e308, false);
    // The 5 is the decimal point and the four decimals after it.
    EXPECT_EQ(largest.size(), 309u + 5u);
    // Rules out a sign, an exponent and any grouping mark between the digits.
    EXPECT_EQ(largest.find_first_not_of("0123456789."), std::string::npos);
    EXPECT_EQ(largest.substr(largest.size() - 5), ".0000");
    // An empty text does not parse as a number, and OnOK relies on this to refuse a stand-off that
    // is not finite.
    EXPECT_EQ(FormatStandoff(std::numeric_limits<double>::infinity(), false), "");
}

} // namespace
