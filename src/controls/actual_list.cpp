/*
 * Keeps a set of numbered measurement rows with their running mean, and mirrors them in a list box
 * and a summary text when the window exists. SetRowCount sizes the storage, AddValue fills one row
 * and refreshes the display, and the mean skips rows whose number is still -1. The storage works
 * without a window. ShowActualList creates and deletes the one shared window held in g_actualList.
 */
#include "controls/actual_list.h"

#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/dialog_template.h"

CActualList* g_actualList = nullptr;

namespace {

constexpr UINT kTitle = 787;   // "Feature Averaging"
constexpr UINT kSummaryText = 784;
constexpr int kDefaultRows = 5;
constexpr int kMinRows = 2;
constexpr int kMaxRows = 25;

const CDialogTemplateRegistration kActualListTemplate(CActualList::kTemplate, [] {
    using namespace dlg;
    return CDialogTemplate(CActualList::kTemplate, "Feature Averaging", Column{
        ListBox(CActualList::kList, LBS_NOINTEGRALHEIGHT).Size(260, 96),
        Static(CActualList::kSummary).Size(260, 70),
    }, WS_POPUP | WS_CAPTION);
});

std::string Number(double v)
{
    return Format("%.*lf", 6, v);
}

} // namespace

CActualList::CActualList() : CDialog(kTemplate)
{
    SetRowCount(kDefaultRows);
    ClearRows();
}

BOOL CActualList::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(kList, this);
    m_list.ResetContent();
    m_currentRow = 0;
    SetWindowText(LoadString(kTitle));
    CenterWindow();
    return TRUE;
}

void CActualList::SetRowCount(int count)
{
    // A count outside the limits falls back to the default, not to the nearest limit: 26 gives 5
    // rows, not 25.
    if (count < kMinRows || count > kMaxRows)
        count = kDefaultRows;
    // Replaces every row, so stored values are dropped even when the count stays the same.
    m_rows.assign(static_cast<std::size_t>(count), Row{});
}

void CActualList::ClearRows()
{
    for (Row& row : m_rows)
        row = Row{};
}

int CActualList::AddValue(double value, int n)
{
    m_currentRow = n;
    if (n < 1 || n > GetRowCount())
        return -1;
    m_rows[static_cast<std::size_t>(n - 1)] = {value, n};
    if (m_list.GetSafeHwnd()) {
        m_list.AddString(Format("< %d > %s", n, Number(value).c_str()));
        // Keeps the newest line in view: with 7 lines the top index becomes 7 - 6 = 1.
        if (m_list.GetCount() > kVisibleLines)
            m_list.SetTopIndex(m_list.GetCount() - kVisibleLines);
    }
    // The argument order must match the placeholders of the string resource: run, row count, lower
    // target, upper target, mean of rows 1 to n.
    if (GetSafeHwnd())
        SetDlgItemText(kSummary, Format(LoadString(kSummaryText).c_str(), n, GetRowCount(),
                                        Number(m_lowerTarget).c_str(), Number(m_upperTarget).c_str(),
                                        Number(MeanOfFirst(n)).c_str()));
    // Judged by the row number alone: with 3 rows, n = 2 returns 1 and n = 3 returns 0.
    return n == GetRowCount() ? 0 : 1;
}

BOOL CActualList::GetRowValue(int index, double& value) const
{
    // The index is 0-based here while AddValue counts from 1, so row n is read at index n - 1.
    if (index < 0 || index >= GetRowCount())
        return FALSE;
    const Row& row = m_rows[static_cast<std::size_t>(index)];
    value = row.number == -1 ? 0.0 : row.value;
    return row.number != -1 ? TRUE : FALSE;
}

double CActualList::MeanOfFirst(int count) const
{
    double sum = 0.0;
    int filled = 0;
    for (int i = 0; i < count && i < GetRowCount(); ++i)
        if (m_rows[static_cast<std::size_t>(i)].number != -1) {
            sum += m_rows[static_cast<std::size_t>(i)].value;
            ++filled;
        }
    // Divides by the filled rows, not by count, and the check avoids dividing by zero when none is
    // filled.
    return filled ? sum / filled : 0.0;
}

double CActualList::GetAverage() const
{
    return MeanOfFirst(GetRowCount());
}

void ShowActualList(bool show, CWnd* parent)
{
    if (show) {
        if (g_actualList)
            return;
        auto* window = new CActualList;
        if (!window->Create(CActualList::kTemplate, parent)) {
            // The global is set only after a successful Create, so a failed window must be freed
            // here.
            delete window;
            return;
        }
        window->ShowWindow(SW_SHOWNOACTIVATE);
        g_actualList = window;
        return;
    }
    if (!g_actualList)
        return;
    // The window is destroyed before its object is deleted, and clearing the pointer lets a later
    // call create a new one.
    g_actualList->DestroyWindow();
    delete g_actualList;
    g_actualList = nullptr;
}
