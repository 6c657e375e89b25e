// The owner-drawn lists on a parent window, driven through their messages and clicks.
#include "controls/feature_sort_list_ctrl.h"
#include "controls/full_sel_list_ctrl.h"
#include "controls/sort_list_ctrl.h"
#include "controls/tree_ctrl_sub.h"

#include "platform/ui/bitmap_resource.h"
#include "platform/ui/dc.h"
#include "platform/ui/image_list.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// A parent window with a list of three columns.
template <typename List>
class ListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.Create(nullptr, "Lists", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 420, 260), nullptr, 0));
        // LVS_SHOWSELALWAYS keeps the selection visible while the list lacks the focus, which the
        // test that reads pixels of a selected row relies on.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(5, 5, 405, 245), &parent, 401));
        list.InsertColumn(0, "Feat", LVCFMT_LEFT, 60);
        list.InsertColumn(1, "Num", LVCFMT_RIGHT, 60);
        list.InsertColumn(2, "Description", LVCFMT_LEFT, 200);
    }
    CWnd parent;
    List list;
};

using CFeatureSortListCtrlTest = ListFixture<CFeatureSortListCtrl>;

// Appends a row whose first column has an icon and no text. The later calls use the index
// InsertItem returned, so the texts and data land on the new row.
void AddFeature(CListCtrl& list, int image, const char* number, const char* description, LPARAM data)
{
    const int row = list.InsertItem(list.GetItemCount(), "", image);
    list.SetItemText(row, 1, number);
    list.SetItemText(row, 2, description);
    list.SetItemData(row, static_cast<DWORD_PTR>(data));
}

std::vector<std::string> ColumnTexts(CListCtrl& list, int column)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetItemCount(); ++i)
        texts.push_back(list.GetItemText(i, column));
    return texts;
}

TEST_F(CFeatureSortListCtrlTest, NumColumnSortsNumericallyAndTurnsRoundOnASecondClick)
{
    // The sort state is static and outlives a single list, so it is reset before the first click.
    // Column 0 as the last one makes the click on column 1 count as a change of column.
    CFeatureSortListCtrl::s_lastSortedColumn = 0;
    CFeatureSortListCtrl::s_descending = false;
    AddFeature(list, 3, "10", "Circle", 100);
    AddFeature(list, 1, "2", "plane", 200);
    AddFeature(list, 2, "1", "Line", 300);
    CScriptedDriver::ClickColumnHeader(list, 1);
    // Sorted as text, "10" would come before "2"; this order shows that the numbers are compared.
    EXPECT_EQ(ColumnTexts(list, 1), (std::vector<std::string>{"1", "2", "10"}));
    CScriptedDriver::ClickColumnHeader(list, 1);
    EXPECT_EQ(ColumnTexts(list, 1), (std::vector<std::string>{"10", "2", "1"}));
    EXPECT_TRUE(CFeatureSortListCtrl::s_descending);
    CScriptedDriver::ClickColumnHeader(list, 2);
    EXPECT_FALSE(CFeatureSortListCtrl::s_descending);
    EXPECT_EQ(ColumnTexts(list, 2), (std::vector<std::string>{"Circle", "Line", "plane"})) << "byte order: capitals first";
    CScriptedDriver::ClickColumnHeader(list, 0);
    // The icons 3, 1 and 2 belong to the numbers 10, 2 and 1, so ordering by icon gives 2, 1, 10.
    EXPECT_EQ(ColumnTexts(list, 1), (std::vector<std::string>{"2", "1", "10"})) << "by kind icon";
    EXPECT_EQ(list.GetItemData(0), 200u) << "the data moves with its row";
}

TEST_F(CFeatureSortListCtrlTest, SelectionMovesWithItsRow)
{
    AddFeature(list, 1, "3", "c", 1);
    AddFeature(list, 1, "1", "a", 2);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    CFeatureSortListCtrl::s_lastSortedColumn = 0;
    CScriptedDriver::ClickColumnHeader(list, 1);
    // The selected row "3" starts at index 0 and moves behind "1", so the selection has to be
    // found at index 1.
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED), 0u);
}

// State images 1 (unchecked) and 2 (checked), 16 pixels wide.
class CheckBoxList : public ListFixture<CFullSelListCtrl> {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        // The bitmap is cut into two images 16 pixels wide, and only the right one is filled.
        // State images count from 1, so the filled half is image 2, the checked box.
        RegisterBitmapResource(9401, 32, 16, [](CDC& dc) { dc.FillSolidRect(CRect(16, 0, 32, 16), RGB(0, 128, 0)); });
        ASSERT_TRUE(states.Create(9401, 16, 0, CLR_NONE));
        list.SetImageList(&states, LVSIL_STATE);
        list.SetCheckBoxes(TRUE);
        list.EnableFullRowSelection(TRUE);
        for (int i = 0; i < 5; ++i) {
            AddFeature(list, 0, std::to_string(i + 1).c_str(), "Point", i);
            // Gives each row state image 1. With image 0 a row has no box, and a click there would
            // be handled as a click on the row.
            list.SetItemCheck(i, FALSE);
        }
    }
    // A point on an item's box: left of its icon.
    CPoint BoxOf(int item)
    {
        CRect bounds;
        list.GetItemRect(item, &bounds, LVIR_BOUNDS);
        // Five pixels from the left edge lies within the 16 pixel state image, and half the height
        // keeps the point inside the row.
        return {bounds.left + 5, (bounds.top + bounds.bottom) / 2};
    }
    CImageList states;
};

TEST_F(CheckBoxList, AtMostOneItemIsChecked)
{
    list.SetItemCheck(1, TRUE);
    EXPECT_EQ(list.GetCheckedItem(), 1);
    // Checking item 3 by a click must also clear item 1, which was checked by a direct call.
    CScriptedDriver::ClickAt(list, BoxOf(3));
    EXPECT_EQ(list.GetCheckedItem(), 3);
    EXPECT_EQ(list.GetItemState(3, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(list.GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(list.GetSelectedCount(), 0) << "a click on a box leaves the selection";
    // A second click on the same box takes the check away and leaves no checked item.
    CScriptedDriver::ClickAt(list, BoxOf(3));
    EXPECT_EQ(list.GetCheckedItem(), -1);
    EXPECT_EQ(list.GetItemState(3, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
}

TEST_F(CheckBoxList, CheckOnSelectedOnlyIgnoresOtherBoxes)
{
    list.SetCheckSelectedOnly(TRUE);
    // Row 2 is not selected yet, so its box ignores the click; the same click works once the row
    // is selected.
    CScriptedDriver::ClickAt(list, BoxOf(2));
    EXPECT_EQ(list.GetCheckedItem(), -1);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    CScriptedDriver::ClickAt(list, BoxOf(2));
    EXPECT_EQ(list.GetCheckedItem(), 2);
}

TEST_F(CheckBoxList, SelectingAnotherRowUnchecksTheCheckedOne)
{
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemCheck(2, TRUE);
    CRect label;
    list.GetItemRect(4, &label, LVIR_LABEL);
    // The point lies in the label, so the click selects row 4 instead of reaching a box. Row 2
    // loses its selection and with it the check, though its own box was not touched.
    CScriptedDriver::ClickAt(list, CPoint(label.left + 20, label.top + 2));
    EXPECT_EQ(list.GetItemState(4, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(list.GetCheckedItem(), -1);
}

TEST_F(CheckBoxList, EnablingFullRowSelectionTwiceChangesNothing)
{
    // SetUp has already switched the style on, so asking for it again reports no change.
    EXPECT_FALSE(list.EnableFullRowSelection(TRUE));
    EXPECT_TRUE(list.EnableFullRowSelection(FALSE));
    EXPECT_FALSE(list.GetStyle() & LVS_OWNERDRAWFIXED);
    EXPECT_FALSE(list.IsFullRowSelection());
}

TEST_F(CheckBoxList, SelectedRowIsHighlightedAcrossAllColumns)
{
    // A background unlike the usual window colour lets the unselected row prove that the list's
    // own colour is drawn.
    list.SetTextBkColor(RGB(255, 255, 200));
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    CBitmap shot;
    ASSERT_TRUE(list.PrintWindow(shot));
    CRect selected, other;
    list.GetItemRect(1, &selected, LVIR_BOUNDS);
    list.GetItemRect(3, &other, LVIR_BOUNDS);
    const int x = selected.right - 10; // inside the last column, past every text
    EXPECT_EQ(shot.GetPixel(x, (selected.top + selected.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(shot.GetPixel(x, (other.top + other.bottom) / 2), RGB(255, 255, 200));
}

// A sorting list that owns ints and counts what it frees.
class CIntList : public CSortListCtrl {
public:
    // Column 1 compares in reverse, so a sort by it can be told from a sort by another column.
    int CompareItemData(LPARAM first, LPARAM second, int column) override
    {
        const int a = *reinterpret_cast<int*>(first), b = *reinterpret_cast<int*>(second);
        const int sign = column == 1 ? -1 : 1;
        return sign * (a < b ? -1 : a > b ? 1 : 0);
    }
    // The prefix shows which column asked: the value 7 reads "#7" in column 0 and "v7" in the
    // others.
    void GetItemDataText(LPARAM data, int column, std::string& text) override
    {
        text = (column == 0 ? "#" : "v") + std::to_string(*reinterpret_cast<int*>(data));
    }
    // The set holds distinct addresses and the counter holds calls, so freeing one address twice
    // would make the two differ.
    void FreeItemData(LPARAM data) override
    {
        freed.insert(data);
        ++frees;
        delete reinterpret_cast<int*>(data);
    }
    std::set<LPARAM> freed;
    int frees = 0;
};

using CSortListCtrlTest = ListFixture<CIntList>;

TEST_F(CSortListCtrlTest, TextsComeFromTheItemData)
{
    list.InsertDataItem(new int(7));
    // Inserted at position 0, the 3 goes ahead of the 7 that was added first.
    list.InsertDataItem(new int(3), 0);
    EXPECT_EQ(list.GetItemText(0, 0), "#3");
    EXPECT_EQ(list.GetItemText(1, 2), "v7");
    // Deletes the rows while the list is still a complete CIntList. Once its destructor has run, a
    // virtual call no longer reaches this FreeItemData.
    list.DeleteAllItems();
}

TEST_F(CSortListCtrlTest, ColumnClickSortsWithTheComparer)
{
    for (int v : {5, 1, 9, 3})
        list.InsertDataItem(new int(v));
    CScriptedDriver::ClickColumnHeader(list, 0);
    EXPECT_EQ(ColumnTexts(list, 0), (std::vector<std::string>{"#1", "#3", "#5", "#9"}));
    CScriptedDriver::ClickColumnHeader(list, 1);
    EXPECT_EQ(ColumnTexts(list, 0), (std::vector<std::string>{"#9", "#5", "#3", "#1"}));
    // Unlike the feature list, a second click on the same column does not turn the order round.
    CScriptedDriver::ClickColumnHeader(list, 1);
    EXPECT_EQ(ColumnTexts(list, 0), (std::vector<std::string>{"#9", "#5", "#3", "#1"})) << "always the comparer's order";
    list.DeleteAllItems();
}

TEST_F(CSortListCtrlTest, DeletingFreesEachItemsDataExactlyOnce)
{
    std::vector<LPARAM> data;
    for (int v = 0; v < 4; ++v) {
        auto* p = new int(v);
        data.push_back(reinterpret_cast<LPARAM>(p));
        list.InsertDataItem(p);
    }
    ASSERT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(list.frees, 1);
    // The rows are in insertion order, so row 1 holds the second pointer.
    EXPECT_TRUE(list.freed.count(data[1]));
    ASSERT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.frees, 4);
    EXPECT_EQ(list.freed.size(), 4u);
    EXPECT_EQ(list.GetItemCount(), 0);
    // Deleting from an empty list fails and must not free anything again.
    EXPECT_FALSE(list.DeleteItem(0));
    EXPECT_EQ(list.frees, 4);
}

TEST_F(CSortListCtrlTest, DestroyingTheWindowFreesWhatIsLeft)
{
    for (int v = 0; v < 3; ++v)
        list.InsertDataItem(new int(v));
    // Destroying the parent also destroys its child list, so the three values are freed without
    // any row being deleted by hand.
    parent.DestroyWindow();
    EXPECT_EQ(list.frees, 3);
    EXPECT_EQ(list.m_hWnd, nullptr);
}

TEST(CSortListCtrlCreateTest, CreationDropsTheSortAndHeaderStyles)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "Lists", WS_OVERLAPPED, CRect(0, 0, 200, 100), nullptr, 0));
    CIntList list;
    // Asks for sort and header styles on purpose; the created list must lack them and still be a
    // report list.
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT | LVS_SORTASCENDING | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER,
                            CRect(0, 0, 100, 50), &parent, 5));
    EXPECT_EQ(list.GetStyle() & DWORD{0xC030}, 0u);
    EXPECT_EQ(list.GetStyle() & LVS_TYPEMASK, LVS_REPORT);
}

TEST(CTreeCtrlSubTest, AddsRootsAndChildrenInOrder)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "Tree", WS_OVERLAPPED, CRect(0, 0, 200, 200), nullptr, 0));
    CTreeCtrlSub tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES, CRect(0, 0, 180, 180), &parent, 6));
    const HTREEITEM pcs1 = tree.AddRootItem("PCS 1", 1);
    const HTREEITEM pcs2 = tree.AddRootItem("PCS 2", 2);
    const HTREEITEM a = tree.AddChildItem(pcs1, "Plane 3", 30);
    const HTREEITEM b = tree.AddChildItem(pcs1, "Line 4", 40);
    EXPECT_EQ(tree.GetRootItem(), pcs1);
    EXPECT_EQ(tree.GetNextSiblingItem(pcs1), pcs2);
    EXPECT_EQ(tree.GetChildItem(pcs1), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetParentItem(b), pcs1);
    EXPECT_EQ(tree.GetItemText(b), "Line 4");
    EXPECT_EQ(tree.GetItemData(a), 30u);
    EXPECT_EQ(tree.GetItemData(pcs2), 2u);
    // The count takes in both levels: two roots and the two children of the first.
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_TRUE(tree.ItemHasChildren(pcs1));
    EXPECT_FALSE(tree.ItemHasChildren(pcs2));
}

} // namespace
