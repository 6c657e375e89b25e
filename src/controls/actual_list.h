// The modeless "Feature Averaging" window (894): the successive results of an averaged
// measurement, one line each, with the tolerance targets and the running mean.
#pragma once
#include "platform/ui/dialog.h"
#include "platform/ui/list_box.h"

#include <vector>

class CActualList : public CDialog {
public:
    static constexpr UINT kTemplate = 894;
    static constexpr UINT kList = 5230;
    static constexpr UINT kSummary = 5147;
    static constexpr int kVisibleLines = 6;

    CActualList();
    BOOL OnInitDialog() override;

    /// Values below 2 or above 25 give 5 rows; the rows are empty until ClearRows.
    void SetRowCount(int count);
    void ClearRows();
    /// Stores the value in row n (1-based) and shows it: -1 when n is not a row, 0 when
    /// it completes the set, else 1.
    int AddValue(double value, int n);
    /// TRUE with the value of a filled row; FALSE with 0 for an empty one; FALSE with the
    /// output untouched for an index at or beyond the row count.
    BOOL GetRowValue(int index, double& value) const;
    /// Mean of the filled rows; 0 when none is filled.
    [[nodiscard]] double GetAverage() const;
    [[nodiscard]] int GetRowCount() const { return static_cast<int>(m_rows.size()); }

    double m_lowerTarget = 0.0; ///< nominal plus minus tolerance, set by the caller
    double m_upperTarget = 0.0; ///< nominal plus plus tolerance

private:
    struct Row {
        double value = 0.0;
        int number = -1;
    };
    /// Mean of the filled rows among the first `count`.
    [[nodiscard]] double MeanOfFirst(int count) const;

    int m_currentRow = 0;
    std::vector<Row> m_rows;
    CListBox m_list;
};

/// The one averaging window, null while closed.
extern CActualList* g_actualList;

/// With show: creates the window when none exists (shown without taking the focus);
/// without: destroys it and clears `g_actualList`.
void ShowActualList(bool show, CWnd* parent = nullptr);
