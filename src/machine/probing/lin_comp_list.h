// The two-column list of the compensation editor: each row one calibration point, its
// read-out ("DRO Values") and laser ("Laser Values") value shown with 8 decimals. The list
// owns the points; sorting orders the rows by either column.
#pragma once
#include "machine/probing/linear_comp_file.h"
#include "platform/ui/list_ctrl.h"

#include <memory>
#include <vector>

class CLinCompList : public CListCtrl {
public:
    CLinCompList() = default;
    ~CLinCompList() override = default;

    /// The two columns, 150 pixels each.
    void SetupColumns();
    /// Appends a row; returns its index.
    int AddPoint(const SCompPoint& point);
    /// Replaces the point of a row; a row out of range changes nothing.
    void SetPoint(int row, const SCompPoint& point);
    void RemovePoint(int row);
    void RemoveAll();
    [[nodiscard]] SCompPoint PointAt(int row) const;
    /// The points in row order.
    [[nodiscard]] std::vector<SCompPoint> Points() const;
    /// Orders the rows ascending by the nominal (column 0) or the actual (column 1) value;
    /// a selected row stays selected, and the only one.
    void SortByColumn(int column);
    /// The row that holds the point of that item data; -1 when none does.
    [[nodiscard]] int RowOf(DWORD_PTR point) const;
    /// -1, 0 or 1 as a orders before, with or after b in the column.
    [[nodiscard]] static int Compare(const SCompPoint& a, const SCompPoint& b, int column);

private:
    static int CompareItems(LPARAM item1, LPARAM item2, LPARAM column);

    std::vector<std::unique_ptr<SCompPoint>> m_points;
};
