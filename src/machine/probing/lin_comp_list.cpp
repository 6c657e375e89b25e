/*
 * Keeps calibration points in step with the rows that show them. Each row's item data holds the
 * address of a point owned by m_points, and that address, not the row index, identifies the point.
 * Sorting therefore moves rows only: m_points stays in order of insertion, and reading in row
 * order has to go through the item data.
 */
#include "machine/probing/lin_comp_list.h"

#include <algorithm>

void CLinCompList::SetupColumns()
{
    InsertColumn(0, "DRO Values", LVCFMT_LEFT, 150);
    InsertColumn(1, "Laser Values", LVCFMT_LEFT, 150);
}

int CLinCompList::AddPoint(const SCompPoint& point)
{
    // Each point has its own heap allocation, so the address stored in the row stays valid when
    // the vector grows.
    m_points.push_back(std::make_unique<SCompPoint>(point));
    const int row = InsertItem(GetItemCount(), CompValueText(point.nominal));
    SetItemText(row, 1, CompValueText(point.actual));
    SetItemData(row, reinterpret_cast<DWORD_PTR>(m_points.back().get()));
    return row;
}

void CLinCompList::SetPoint(int row, const SCompPoint& point)
{
    if (row < 0 || row >= GetItemCount())
        return;
    auto* stored = reinterpret_cast<SCompPoint*>(GetItemData(row));
    if (!stored)
        return;
    *stored = point;
    SetItemText(row, 0, CompValueText(point.nominal));
    SetItemText(row, 1, CompValueText(point.actual));
}

void CLinCompList::RemovePoint(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    // The address must be read before the row goes, as it is the only link to the owned point; the
    // row index does not match the vector index after a sort.
    const auto* stored = reinterpret_cast<const SCompPoint*>(GetItemData(row));
    DeleteItem(row);
    std::erase_if(m_points, [stored](const std::unique_ptr<SCompPoint>& p) { return p.get() == stored; });
}

void CLinCompList::RemoveAll()
{
    // Rows go first, so none is left holding the address of a freed point.
    DeleteAllItems();
    m_points.clear();
}

SCompPoint CLinCompList::PointAt(int row) const
{
    if (row < 0 || row >= GetItemCount())
        return {};
    const auto* stored = reinterpret_cast<const SCompPoint*>(GetItemData(row));
    return stored ? *stored : SCompPoint{};
}

std::vector<SCompPoint> CLinCompList::Points() const
{
    std::vector<SCompPoint> points;
    for (int row = 0; row < GetItemCount(); ++row)
        points.push_back(PointAt(row));
    return points;
}

// Column 1 compares the laser values, any other column the DRO values.
int CLinCompList::Compare(const SCompPoint& a, const SCompPoint& b, int column)
{
    const double x = column == 1 ? a.actual : a.nominal;
    const double y = column == 1 ? b.actual : b.nominal;
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Sort callback: the list passes the item data of two rows, here point addresses, and the column
// given to SortItems.
int CLinCompList::CompareItems(LPARAM item1, LPARAM item2, LPARAM column)
{
    const auto* a = reinterpret_cast<const SCompPoint*>(item1);
    const auto* b = reinterpret_cast<const SCompPoint*>(item2);
    if (!a || !b)
        return 0;
    return Compare(*a, *b, static_cast<int>(column));
}

void CLinCompList::SortByColumn(int column)
{
    // The selected point stays the only selected row, wherever the sort puts it.
    const int selected = GetNextItem(-1, LVNI_SELECTED);
    // The point is remembered by address because its row index may change in the sort.
    const DWORD_PTR point = selected >= 0 ? GetItemData(selected) : 0;
    SortItems(&CompareItems, static_cast<DWORD_PTR>(column == 1 ? 1 : 0));
    // Index -1 addresses all rows, clearing the selection before the one row is selected again.
    SetItemState(-1, 0, LVIS_SELECTED);
    if (point)
        SetItemState(RowOf(point), LVIS_SELECTED, LVIS_SELECTED);
}

int CLinCompList::RowOf(DWORD_PTR point) const
{
    for (int row = 0; row < GetItemCount(); ++row)
        if (GetItemData(row) == point)
            return row;
    return -1;
}
