/*
 * Checks the row storage first without a window, then the shared window with its scrolling and
 * summary text. The window test opens and closes it through ShowActualList, because g_actualList
 * outlives a single test.
 */
#include "controls/actual_list.h"

#include "platform/ui/list_box.h"

#include <gtest/gtest.h>

namespace {

TEST(CActualListTest, RowCountOutsideTwoToTwentyFiveGivesFive)
{
    struct Case {
        const char* name;
        int asked;
        int rows;
    };
    // Covers both sides of each limit: 1 and 26 fall back to 5, while 2 and 25 are kept.
    const Case cases[] = {{"one", 1, 5}, {"zero", 0, 5}, {"twenty-six", 26, 5}, {"two", 2, 2}, {"twenty-five", 25, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CActualList list;
        list.SetRowCount(c.asked);
        EXPECT_EQ(list.GetRowCount(), c.rows);
    }
}

TEST(CActualListTest, AddValueFillsRowsAndSaysWhenTheSetIsComplete)
{
    CActualList list;
    list.SetRowCount(3);
    list.ClearRows();
    EXPECT_EQ(list.AddValue(1.0, 1), 1);
    EXPECT_EQ(list.AddValue(2.0, 2), 1);
    // Row 4 of 3 is refused before anything is stored, so the mean stays (1 + 2) / 2 = 1.5.
    EXPECT_EQ(list.AddValue(6.0, 4), -1);
    EXPECT_DOUBLE_EQ(list.GetAverage(), 1.5);
    EXPECT_EQ(list.AddValue(6.0, 3), 0);
    EXPECT_DOUBLE_EQ(list.GetAverage(), 3.0);
}

TEST(CActualListTest, GetRowValueTellsEmptyFromMissingRows)
{
    CActualList list;
    list.SetRowCount(5);
    list.ClearRows();
    list.AddValue(2.5, 2);
    // The 9.0 is a marker: an empty row overwrites it with 0, while an index past the end leaves
    // it alone.
    double value = 9.0;
    EXPECT_TRUE(list.GetRowValue(1, value));
    EXPECT_DOUBLE_EQ(value, 2.5);
    EXPECT_FALSE(list.GetRowValue(0, value));
    EXPECT_DOUBLE_EQ(value, 0.0);
    value = 9.0;
    EXPECT_FALSE(list.GetRowValue(5, value));
    EXPECT_DOUBLE_EQ(value, 9.0);
}

TEST(CActualListTest, TheWindowScrollsOnlyPastSixLinesAndExistsOnce)
{
    ShowActualList(true);
    ASSERT_NE(g_actualList, nullptr);
    CActualList* first = g_actualList;
    ShowActualList(true);
    EXPECT_EQ(g_actualList, first);
    EXPECT_EQ(first->GetWindowText(), "Feature Averaging");

    first->SetRowCount(10);
    first->ClearRows();
    // The targets must be set before AddValue, which formats them into the summary on each call.
    first->m_lowerTarget = 0.999;
    first->m_upperTarget = 1.001;
    auto* list = dynamic_cast<CListBox*>(first->GetDlgItem(CActualList::kList));
    ASSERT_NE(list, nullptr);
    // Six lines just fit, so the top index stays 0 until the seventh line moves it to 1.
    for (int n = 1; n <= 6; ++n)
        first->AddValue(1.0, n);
    EXPECT_EQ(list->GetTopIndex(), 0);
    first->AddValue(1.0005, 7);
    EXPECT_EQ(list->GetTopIndex(), 1);
    EXPECT_EQ(list->GetCount(), 7);
    std::string line;
    // List lines count from 0, so index 6 is the seventh value, shown with six decimals.
    list->GetText(6, line);
    EXPECT_EQ(line, "< 7 > 1.000500");
    const std::string summary = first->GetDlgItemText(CActualList::kSummary);
    EXPECT_NE(summary.find("Current Run : 7 / 10"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Tol. Target 0.999000 / 1.001000"), std::string::npos) << summary;

    ShowActualList(false);
    EXPECT_EQ(g_actualList, nullptr);
}

} // namespace
