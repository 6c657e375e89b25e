// The auto-qualification parameters through their dialog, as the operator types them:
// metric display, the limits of stand-off and points, unit toggling and what is stored.
#include "brevolt/auto_qual_dlg.h"

#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

class CAutoQualDlgTest : public ::testing::Test {
protected:
    void SetUp() override { SetProfileFolder(testsupport::MakeTempDir("brevolt")); }
    void TearDown() override { SetProfileFolder(""); }

    static std::string Stored(const char* entry) { return GetProfileString("PROBE SYSTEM", entry, "<absent>"); }

    CScriptedDriver m_script;
};

TEST_F(CAutoQualDlgTest, MetricTagShowsMillimetresAndOkStoresTheSameInches)
{
    ASSERT_TRUE(WriteProfileString("PROBE SYSTEM", "Standoff", "0.2500"));
    ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "mm tag", 1));
    std::string shown;
    int ticked = -1;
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
    struct Case {
        const char* name;
        const char* standoff;
        bool metric;
        const char* points;
        UINT refusedField; // 0: accepted
        const char* storedStandoff;
    };
    const Case cases[] = {
        {"2.54 mm is the minimum exactly", "2.54", true, "4", 0, "0.1000"},
        {"2.5 mm is under the minimum", "2.5", true, "4", CAutoQualDlg::kStandoffEdit, nullptr},
        {"0.1 in accepted", "0.1", false, "4", 0, "0.1000"},
        {"0.0999 in refused", "0.0999", false, "4", CAutoQualDlg::kStandoffEdit, nullptr},
        {"3 points accepted", "0.25", false, "3", 0, "0.2500"},
        {"9 points accepted", "0.25", false, "9", 0, "0.2500"},
        {"2 points refused", "0.25", false, "2", CAutoQualDlg::kPointsEdit, nullptr},
        {"10 points refused", "0.25", false, "10", CAutoQualDlg::kPointsEdit, nullptr},
        {"stand-off not a number", "abc", false, "4", CAutoQualDlg::kStandoffEdit, nullptr},
        {"points not a number", "0.25", false, "4x", CAutoQualDlg::kPointsEdit, nullptr},
        {"stand-off tested first", "0.05", false, "12", CAutoQualDlg::kStandoffEdit, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* entry : {"Standoff", "mm tag", "Hits per Ring"})
            ASSERT_TRUE(DeleteProfileEntry("PROBE SYSTEM", entry));
        bool stayedOpen = false;
        UINT focus = 0;
        m_script.OnDialog([&](CDialogScript& d) {
            if (c.metric)
                d.Click(CAutoQualDlg::kMetricCheck);
            d.Type(CAutoQualDlg::kStandoffEdit, c.standoff);
            d.Type(CAutoQualDlg::kPointsEdit, c.points);
            d.Click(IDOK);
            stayedOpen = d.IsOpen();
            focus = d.FocusId();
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
        }
        EXPECT_TRUE(m_script.Errors().empty());
    }
}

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
        d.Type(CAutoQualDlg::kPointsEdit, "7");
        d.Click(IDCANCEL);
    });
    CAutoQualDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"0.3333", "8.4658", "0.3333"}));
    EXPECT_EQ(Stored("Hits per Ring"), "<absent>");
    EXPECT_EQ(Stored("Standoff"), "0.3333");
}

TEST(AutoQualValuesTest, ParsesWholeNumbersOnlyWhateverTheLocale)
{
    EXPECT_EQ(ParseDecimal(" 2.54 "), 2.54);
    EXPECT_EQ(ParseDecimal("1.5e-3"), 1.5e-3);
    EXPECT_FALSE(ParseDecimal("2,54"));
    EXPECT_FALSE(ParseDecimal("1.5x"));
    EXPECT_FALSE(ParseDecimal(""));
    EXPECT_EQ(ParseWholeNumber("+7"), 7);
    EXPECT_FALSE(ParseWholeNumber("7.0"));
    EXPECT_EQ(FormatStandoff(0.25, true), "6.3500");
}

} // namespace
