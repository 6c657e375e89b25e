// The main window's panel below the chart: the statistics texts, the record filters
// (fixtures and date range), the tree buttons, the selection-control settings, and the
// printing of chart pages (current chart, X-bar and range, batch) with their margins.
#include "varnoq/varnoq_dlg.h"

#include "platform/text.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/pdf_dc.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "varnoq/page_setup_dlg.h"
#include "varnoq/varnoq_profile.h"
#include "varnoq/time_stamp_text.h"
#include "varnoq/value_entry_dlg.h"
#include "varnoq/varnoq_strings.h"

#include <algorithm>

namespace {

using B = CVarnoqPanelBar;

// Page layouts are computed in hundredths of an inch, and this factor turns them into units of the
// PDF context. The division is an integer one, so a kUnitsPerInch that is no multiple of 100 would
// shrink each page slightly.
constexpr int kUnitsPerHundredth = CPdfDC::kUnitsPerInch / 100;

/// The batch pages in print order with the header flag bit that selects each.
struct BatchPage {
    UINT chart;
    int bit;
};
constexpr BatchPage kBatchPages[] = {
    {chart_id::kHistogram, 2}, {chart_id::kMovingAverage, 3}, {chart_id::kMovingRange, 4},
    {chart_id::kRange, 5},     {chart_id::kRawData, 6},       {chart_id::kXBar, 7},
    {chart_id::kSigma, 8},
};
// The combined page has no chart id of its own, so it stands outside the table: BatchCharts
// reports it through a separate flag and OnBatchPrint adds it after the single charts.
constexpr int kXBarRangeBit = 9;

// The cast is unchecked, so id has to name a combo box. A control the bar lacks gives null, which
// the callers test for.
CComboBox* Combo(CWnd& bar, UINT id)
{
    return static_cast<CComboBox*>(bar.GetDlgItem(static_cast<int>(id)));
}

} // namespace

// Gives an empty text while the bar has no window, the same as for an empty control.
std::string CVarnoqDlg::PanelItemText(UINT id) const
{
    return m_panelBar.m_hWnd ? m_panelBar.GetDlgItemText(static_cast<int>(id)) : std::string();
}

// Runs the OnUpdate handlers at once, so that the buttons follow a change of m_filterChanged or of
// the filter made just before the call.
void CVarnoqDlg::UpdatePanelControls()
{
    if (m_panelBar.m_hWnd)
        m_panelBar.OnUpdateCmdUI(this, TRUE);
}

void CVarnoqDlg::ShowPanel()
{
    if (!m_panelBar.m_hWnd)
        return;
    // SetDlgItemText takes an int while the bar's ids are UINT; the helper keeps that cast in one
    // place.
    auto set = [&](UINT id, const std::string& text) { m_panelBar.SetDlgItemText(static_cast<int>(id), text); };
    set(B::kTitle, m_panel.title);
    set(B::kSelection, m_chartedHeader);
    set(B::kDateRange, m_panel.dateRange);
    // The panel's ten label and value pairs fill two columns of five rows: with r = 2, entry 2
    // goes left and entry 7 goes right. The ids of each column must therefore be consecutive.
    for (UINT r = 0; r < 5; ++r) {
        set(B::kLeftLabel + r, m_panel.labels[r]);
        set(B::kLeftValue + r, m_panel.values[r]);
        set(B::kRightLabel + r, m_panel.labels[r + 5]);
        set(B::kRightValue + r, m_panel.values[r + 5]);
    }
    // During a date entry this control holds the entry's prompt or its error text, which a redraw
    // must not overwrite.
    if (!m_dateEntry)
        set(B::kMessage, m_panel.message);
}

// Builds the three lists anew and then selects what the filter holds. The texts are those of the
// last RebuildWorking, so after a change of the measurements the rebuild has to come first.
void CVarnoqDlg::FillFixtureFilters()
{
    if (!m_panelBar.m_hWnd)
        return;
    const RecordFilter& filter = m_document.Filter();
    CComboBox* combos[3] = {};
    for (int k = 0; k < 3; ++k) {
        combos[k] = Combo(m_panelBar, B::kFixture1 + static_cast<UINT>(k));
        if (!combos[k])
            continue;
        combos[k]->ResetContent();
        // The order of these two entries matters: the selection further down falls back to index
        // 1, which has to be "ANY".
        combos[k]->AddString("NONE");
        combos[k]->AddString("ANY");
    }
    // The document gathers the texts as it rebuilds the working copy, in one pass over the
    // measurements with its own.
    for (int k = 0; k < 3; ++k)
        if (combos[k])
            for (const std::string& text : m_document.FixtureTexts()[static_cast<std::size_t>(k)])
                if (combos[k]->FindStringExact(-1, text) == CB_ERR)
                    combos[k]->AddString(text);
    for (int k = 0; k < 3; ++k) {
        if (!combos[k])
            continue;
        // An empty filter text constrains nothing in PassesFixtures either, so it is shown as
        // "ANY".
        const std::string chosen = filter.fixtures[k].empty() ? "ANY" : filter.fixtures[k];
        const int index = combos[k]->FindStringExact(-1, chosen);
        combos[k]->SetCurSel(index == CB_ERR ? 1 : index);
    }
}

void CVarnoqDlg::EnableFixtureFilters()
{
    const bool on = m_document.Filter().fixturesOn;
    // Walks the whole id range, so the controls from kFixture1 to kAndComparison must be numbered
    // without a foreign control between them. Ids without a control are skipped.
    for (UINT id = B::kFixture1; id <= B::kAndComparison; ++id)
        if (CWnd* control = m_panelBar.GetDlgItem(static_cast<int>(id)))
            control->EnableWindow(on);
}

// Stores the choice in the filter without rebuilding: the charts keep their records until "Update"
// is pressed, so several lists can be set at the cost of one rebuild.
void CVarnoqDlg::OnFixtureFilterChanged(UINT id)
{
    CComboBox* combo = Combo(m_panelBar, id);
    if (!combo || combo->GetCurSel() < 0)
        return;
    RecordFilter filter = m_document.Filter();
    // The id's distance from kFixture1 is the index into the filter, so only the three list ids,
    // giving 0 to 2, may arrive here.
    filter.fixtures[id - B::kFixture1] = combo->GetLBText(combo->GetCurSel());
    m_document.SetFilter(filter);
    m_filterChanged = true;
    UpdatePanelControls();
}

void CVarnoqDlg::OnAndComparison()
{
    RecordFilter filter = m_document.Filter();
    filter.andComparison = m_panelBar.IsDlgButtonChecked(static_cast<int>(B::kAndComparison)) != 0;
    // The settings hold the comparison mode as well as the filter, so both have to change
    // together.
    m_settings.andComparison = filter.andComparison;
    m_document.SetFilter(filter);
    m_filterChanged = true;
    UpdatePanelControls();
}

// "Update" needs a waiting change and active fixtures. While fixtures are off, PassesFixtures lets
// every record through and a rebuild for them would change nothing.
void CVarnoqDlg::OnUpdateUpdateButton(CCmdUI* ui)
{
    ui->Enable(m_filterChanged && m_document.Filter().fixturesOn);
}

void CVarnoqDlg::OnUpdateButton()
{
    if (m_filterChanged)
        RebuildAndRedraw();
}

// Puts the current filter into effect. The working copy is made first because the views show its
// records, and clearing the flag marks all waiting changes as applied.
void CVarnoqDlg::RebuildAndRedraw()
{
    m_filterChanged = false;
    m_document.RebuildWorking();
    m_chart.ClearPoints();
    RefreshViews();
}

// Switches the fixture filters on or off. Off takes effect at once; on only marks a waiting
// change, and only when some list constrains the records. With all three on "ANY" the same
// measurements pass as before, so nothing is left to update.
void CVarnoqDlg::OnActivateFixtures()
{
    if (!m_document.Open())
        return;
    RecordFilter filter = m_document.Filter();
    filter.fixturesOn = !filter.fixturesOn;
    m_document.SetFilter(filter);
    // "NONE" counts as chosen, since it keeps only records with an empty fixture.
    const bool chosen = std::any_of(filter.fixtures.begin(), filter.fixtures.end(),
                                    [](const std::string& f) { return !f.empty() && f != "ANY"; });
    if (!filter.fixturesOn)
        RebuildAndRedraw(); // every measurement counts again
    else if (chosen)
        m_filterChanged = true; // the lists chosen before apply at "Update"
    EnableFixtureFilters();
    UpdatePanelControls();
}

void CVarnoqDlg::OnUpdateActivateFixtures(CCmdUI* ui)
{
    ui->Enable(m_document.Open() != nullptr);
    ui->SetCheck(m_document.Filter().fixturesOn);
}

// Starts a date entry: it shows the two fields and the finish button, which stay until
// EndDateEntry hides them. The filter is untouched until ApplyDateRange. Without a selected header
// in the open database there is no first date to offer, and nothing happens.
void CVarnoqDlg::OnSetDateRange()
{
    if (m_dateEntry)
        return;
    const CVarnoqDb* open = m_document.Open();
    const CVarnoqObject* header = open ? open->FindHeader(SelectedHeaderName()) : nullptr;
    if (!header)
        return;
    m_dateEntry = true;
    // Only empty texts get a default, the end from the current time and the start from the
    // header's first date. Otherwise the texts of the previous entry are offered again.
    if (m_endText.empty())
        m_endText = FormatCurrentTimeStamp(0, false);
    if (m_startText.empty())
        m_startText = FormatTimeStamp(header->GetFirstDate(), 0, false);
    m_panelBar.SetDlgItemText(static_cast<int>(B::kStartLabel), VarnoqString(133));
    m_panelBar.SetDlgItemText(static_cast<int>(B::kEndLabel), VarnoqString(134));
    m_panelBar.SetDlgItemText(static_cast<int>(B::kMessage), VarnoqString(135));
    m_panelBar.SetDlgItemText(static_cast<int>(B::kStartDate), m_startText);
    m_panelBar.SetDlgItemText(static_cast<int>(B::kEndDate), m_endText);
    for (UINT id : {B::kStartDate, B::kEndDate, B::kFinish})
        if (CWnd* control = m_panelBar.GetDlgItem(static_cast<int>(id)))
            control->ShowWindow(SW_SHOW);
    if (CWnd* start = m_panelBar.GetDlgItem(static_cast<int>(B::kStartDate)))
        start->SetFocus();
}

// Reads both fields and, if they form a range, sets the filter and rebuilds. Otherwise the entry
// stays open with an error text and the focus on the field to correct. The texts are stored before
// they are parsed, so a mistyped one is kept too.
void CVarnoqDlg::ApplyDateRange()
{
    if (!m_dateEntry)
        return;
    m_startText = PanelItemText(B::kStartDate);
    m_endText = PanelItemText(B::kEndDate);
    COleDateTime from, to;
    const bool startOk = from.ParseDate(m_startText);
    // The end is parsed only after a good start, so endOk also implies startOk and a bad start is
    // the first to be reported.
    const bool endOk = startOk && to.ParseDate(m_endText);
    // Equal dates pass: a range from the 4th to the 4th covers that one day, because
    // RebuildWorking extends the end to the day's last second.
    if (!startOk || !endOk || from.m_dt > to.m_dt) {
        m_panelBar.SetDlgItemText(static_cast<int>(B::kMessage), VarnoqString(169));
        // The focus goes to the end field only when the start parsed and the end did not. If both
        // parsed but stand in the wrong order, it goes to the start.
        if (CWnd* wrong = m_panelBar.GetDlgItem(static_cast<int>(startOk && endOk ? B::kStartDate
                                                                   : startOk  ? B::kEndDate
                                                                              : B::kStartDate)))
            wrong->SetFocus();
        RecordFilter filter = m_document.Filter();
        filter.dateOn = false;
        m_document.SetFilter(filter);
        return;
    }
    RecordFilter filter = m_document.Filter();
    filter.dateOn = true;
    filter.from = from;
    filter.to = to;
    m_document.SetFilter(filter);
    // The entry ends before the redraw: EndDateEntry blanks the message, and while m_dateEntry is
    // set ShowPanel does not write one. In the other order a message set by the redraw would be
    // lost.
    EndDateEntry();
    RebuildAndRedraw();
}

// Also leaves an entry in progress. The typed texts remain in m_startText and m_endText, so the
// next OnSetDateRange can offer them again.
void CVarnoqDlg::OnClearDateRange()
{
    if (m_dateEntry)
        EndDateEntry();
    RecordFilter filter = m_document.Filter();
    if (!filter.dateOn)
        return;
    filter.dateOn = false;
    m_document.SetFilter(filter);
    RebuildAndRedraw();
}

void CVarnoqDlg::OnUpdateClearDateRange(CCmdUI* ui)
{
    ui->Enable(m_document.Filter().dateOn);
}

// Restores only the panel. Whether the date filter is on afterwards is up to the caller:
// ApplyDateRange sets it, while Escape and OnClearDateRange turn it off.
void CVarnoqDlg::EndDateEntry()
{
    m_dateEntry = false;
    for (UINT id : {B::kStartDate, B::kEndDate, B::kFinish})
        if (CWnd* control = m_panelBar.GetDlgItem(static_cast<int>(id)))
            control->ShowWindow(SW_HIDE);
    m_panelBar.SetDlgItemText(static_cast<int>(B::kStartLabel), "");
    m_panelBar.SetDlgItemText(static_cast<int>(B::kEndLabel), "");
    m_panelBar.SetDlgItemText(static_cast<int>(B::kMessage), "");
}

BOOL CVarnoqDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter completes a date entry and Escape leaves it with the date filter off.
    if (m_dateEntry && pMsg && pMsg->message == WM_KEYDOWN) {
        // Returning TRUE consumes the key, so the focused control does not act on it as well.
        // Outside a date entry both keys go on to the base class.
        if (pMsg->wParam == VK_RETURN) {
            ApplyDateRange();
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE) {
            EndDateEntry();
            RecordFilter filter = m_document.Filter();
            if (filter.dateOn) {
                filter.dateOn = false;
                m_document.SetFilter(filter);
                RebuildAndRedraw();
            }
            return TRUE;
        }
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

// In help mode the button explains itself instead of editing. Otherwise the level in the tree
// decides: an item with a parent is a data point, a root item is a header.
void CVarnoqDlg::OnEditButton()
{
    if (m_helpMode) {
        PostMessage(kShowHelpMessage, kEditHelpTopic);
        return;
    }
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;
    if (m_tree.GetParentItem(item))
        m_records.OnEditDataPoint();
    else
        m_records.OnEditHeader();
}

// Id 0 differs from kPrintXBarAndRange, so OnPrint takes its branch for the current chart.
void CVarnoqDlg::OnQPrint()
{
    if (!m_helpMode)
        OnPrint(0);
}

// Only root items are visited; collapsing them hides everything below.
void CVarnoqDlg::OnCollapseAll()
{
    for (HTREEITEM root = m_tree.GetRootItem(); root; root = m_tree.GetNextSiblingItem(root))
        m_tree.Expand(root, TVE_COLLAPSE);
}

void CVarnoqDlg::OnSetMovingAverage()
{
    CValueEntryDlg dialog(this);
    dialog.SetValues(3, GetProfileInt("Varnoq", "Moving Average Lookback", 3), 1056, 0, 207, 208, true);
    if (dialog.DoModal() != IDOK)
        return;
    // The setting changes before the profile is written, so after a failed write the new window
    // still applies to this session and only the stored value stays old.
    m_settings.chart.movingWindow = dialog.GetIntValue();
    if (!WriteProfileInt("Varnoq", "Moving Average Lookback", m_settings.chart.movingWindow))
        AfxMessageBox(ProfileWriteErrorText(), MB_ICONEXCLAMATION);
    ShowChart(m_settings.currentChart);
}

void CVarnoqDlg::OnHistogramCellCount()
{
    CValueEntryDlg dialog(this);
    dialog.SetValues(4, GetProfileInt("Varnoq", "Histogram Cnt", 10), 200, 0, 207, 32813, false);
    if (dialog.DoModal() != IDOK)
        return;
    m_settings.chart.histogramCells = dialog.GetIntValue();
    if (!WriteProfileInt("Varnoq", "Histogram Cnt", m_settings.chart.histogramCells))
        AfxMessageBox(ProfileWriteErrorText(), MB_ICONEXCLAMATION);
    // No other chart depends on the cell count, so only a displayed histogram is redrawn.
    if (m_settings.currentChart == chart_id::kHistogram)
        ShowChart(m_settings.currentChart);
}

void CVarnoqDlg::OnStatusBar()
{
    ShowControlBar(&m_statusBar, !m_statusBar.IsWindowVisible(), FALSE);
}

void CVarnoqDlg::OnUpdateStatusBar(CCmdUI* ui)
{
    ui->SetCheck(m_statusBar.m_hWnd && m_statusBar.IsWindowVisible());
}

void CVarnoqDlg::OnPageSetup()
{
    // The dialog works on its own copies of margins, paper and orientation, so Cancel leaves the
    // window's values alone.
    CPageSetupDlg dialog(m_margins, this);
    dialog.m_paper = m_paper;
    dialog.m_landscape = m_landscape;
    if (dialog.DoModal() != IDOK)
        return;
    m_margins = dialog.m_margins;
    m_paper = dialog.m_paper;
    m_landscape = dialog.m_landscape;
}

// PaperHundredths gives the upright sheet, and landscape swaps its sides: 850 by 1100 becomes 1100
// wide by 850 high. The margins are passed unchanged, so they refer to the page as it is read.
PageLayout CVarnoqDlg::PrintLayout() const
{
    const CSize upright = PaperHundredths(m_paper);
    return m_landscape ? ComputePageLayout(upright.cy, upright.cx, m_margins)
                       : ComputePageLayout(upright.cx, upright.cy, m_margins);
}

// "Not Used" needs both the setting and the filter to be off. With either on, the three filter
// texts are printed, for example "ANY / ANY / ANY".
std::string CVarnoqDlg::FixtureText() const
{
    const RecordFilter& filter = m_document.Filter();
    if (!m_settings.fixtureUsage && !filter.fixturesOn)
        return "Not Used";
    return filter.fixtures[0] + " / " + filter.fixtures[1] + " / " + filter.fixtures[2];
}

std::string CVarnoqDlg::CaretItemText() const
{
    HTREEITEM item = m_tree.m_hWnd ? m_tree.GetSelectedItem() : nullptr;
    return item ? m_tree.GetItemText(item) : std::string();
}

// Prints m_chart and m_panel as they stand, without computing the chart again. Whoever wants
// another chart on the page has to call ShowChart first, as the batch does.
void CVarnoqDlg::PrintCurrentChartPage(CDC& dc)
{
    ChartPageTexts texts;
    texts.chartId = m_settings.currentChart;
    texts.featureId = CaretItemText();
    texts.title = ChartPageTitle(texts.chartId, texts.featureId);
    texts.dateRange = m_panel.dateRange;
    texts.fixtures = FixtureText();
    texts.precision = m_settings.chart.precision;
    DrawChartPage(dc, kUnitsPerHundredth, PrintLayout(), m_chart, m_panel,
                  texts, m_settings.printHeavyLines);
}

// Takes the header from the working copy, so the date and fixture filters apply to this page too.
// False means that the header was not found and nothing was drawn, which lets PrintPages use the
// sheet for the next page.
bool CVarnoqDlg::PrintXBarRangePage(CDC& dc)
{
    const CVarnoqDb* working = m_document.Working();
    const CVarnoqObject* header = working ? working->FindHeader(SelectedHeaderName()) : nullptr;
    if (!header)
        return false;
    // Both charts are drawn into controls of their own: the window keeps the chart it shows.
    CChart xbar, range;
    xbar.SetGraphBars(m_settings.showGraphBars);
    range.SetGraphBars(m_settings.showGraphBars);
    const ChartPanel xbarPanel = DrawChart(chart_id::kXBar, *header, xbar, m_settings.chart);
    const ChartPanel rangePanel = DrawChart(chart_id::kRange, *header, range, m_settings.chart);
    ChartPageTexts texts;
    texts.chartId = chart_id::kXBar;
    texts.title = XBarRangePageTitle(CaretItemText());
    texts.featureId = header->GetName();
    texts.dateRange = xbarPanel.dateRange;
    texts.fixtures = FixtureText();
    texts.precision = m_settings.chart.precision;
    DrawXBarRangePage(dc, kUnitsPerHundredth, PrintLayout(), xbar, xbarPanel,
                      range, rangePanel, texts, m_settings.printHeavyLines);
    return true;
}

// Writes one PDF from a list of page functions, each returning whether it drew. They run between
// StartDoc and EndDoc, one after another, so a function may change the window's state for its own
// page.
bool CVarnoqDlg::PrintPages(const std::string& path, const std::string& title,
                            const std::vector<std::function<bool(CDC&)>>& pages)
{
    CPdfDC pdf;
    pdf.SetTitle(title);
    if (!pdf.StartDoc(path, m_landscape, m_paper)) {
        AfxMessageBox("Unable to create the file " + path + " (" + pdf.GetError() + ").", MB_ICONEXCLAMATION);
        return false;
    }
    bool first = true;
    for (const auto& page : pages) {
        if (!first && !pdf.NewPage())
            break;
        // StartDoc already provides the first sheet. It counts as used once a function has drawn:
        // with results false, true, true, the second function still draws on sheet one and NewPage
        // comes only before the third.
        first = !page(pdf) && first;
    }
    // Runs also after a failed NewPage has ended the loop, so the document is closed either way.
    if (!pdf.EndDoc()) {
        AfxMessageBox("Unable to write the file " + path + " (" + pdf.GetError() +
                          "). A file of that name that was there before is kept as it was.",
                      MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// An empty result means that the operator cancelled, and the callers then print nothing.
std::string CVarnoqDlg::AskPdfPath(const std::string& suggestedName)
{
    // No printer stands behind the platform: pages go to a PDF file the operator names,
    // offered beside the database under the feature's and the chart's name.
    std::string name;
    // Header names are free text, and a slash or colon in one would be taken as part of a path:
    // "BORE 1/2 Batch.pdf" is offered as "BORE 1_2 Batch.pdf".
    for (char c : suggestedName)
        name += (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"') ? '_' : c;
    CFileDialog dialog(FALSE, "pdf", name.empty() ? nullptr : name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "PDF Document (*.pdf)|*.pdf|", this);
    const CVarnoqDb* open = m_document.Open();
    const std::string path = open ? open->GetPath() : std::string();
    const std::size_t slash = path.find_last_of('/');
    // A database that has no path yet contains no slash, so the default database folder is offered
    // instead.
    dialog.m_ofn.lpstrInitialDir = slash != std::string::npos ? path.substr(0, slash + 1) : DatabaseFolder();
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::string();
}

void CVarnoqDlg::OnPrint(UINT id)
{
    // The two kinds of page depend on different headers: the X-bar and range page computes its
    // charts from the selected one, while the single page prints the chart already drawn for
    // m_chartedHeader.
    if (id == kPrintXBarAndRange ? SelectedHeaderName().empty() : m_chartedHeader.empty())
        return;
    const std::string chart = id == kPrintXBarAndRange ? std::string("X-Bar and Range") : ChartName(m_settings.currentChart);
    const std::string path = AskPdfPath(SelectedHeaderName() + " " + chart + ".pdf");
    if (path.empty())
        return;
    if (id == kPrintXBarAndRange)
        PrintPages(path, XBarRangePageTitle(CaretItemText()), {[this](CDC& dc) { return PrintXBarRangePage(dc); }});
    else
        PrintPages(path, ChartPageTitle(m_settings.currentChart, CaretItemText()),
                   {[this](CDC& dc) { PrintCurrentChartPage(dc); return true; }});
}

// Reads the choice from the selected header's flags in the open database. The result follows the
// table's order; bit 2, for example, is mask 4 and selects the histogram. Without a header the
// list is empty and xbarRange is false.
std::vector<UINT> CVarnoqDlg::BatchCharts(bool& xbarRange) const
{
    std::vector<UINT> charts;
    xbarRange = false;
    const CVarnoqDb* open = m_document.Open();
    const CVarnoqObject* header = open ? open->FindHeader(SelectedHeaderName()) : nullptr;
    if (!header)
        return charts;
    for (const BatchPage& page : kBatchPages)
        if (header->m_flags.IsSet(1u << page.bit))
            charts.push_back(page.chart);
    xbarRange = header->m_flags.IsSet(1u << kXBarRangeBit);
    return charts;
}

// Prints the chosen charts through the window's own chart control: each page function shows its
// chart and then prints it. What the window showed, and the limits tests setting, are therefore
// saved before and restored after.
void CVarnoqDlg::OnBatchPrint()
{
    const std::string name = SelectedHeaderName();
    if (name.empty())
        return;
    bool xbarRange = false;
    const std::vector<UINT> charts = BatchCharts(xbarRange);
    if (charts.empty() && !xbarRange) {
        AfxMessageBox(Format("No charts are chosen for the batch printing of %s.\nChoose them under Control "
                             "Attributes > Batch Printing.",
                             name.c_str()),
                      MB_ICONINFORMATION);
        return;
    }
    const std::string path = AskPdfPath(name + " Batch.pdf");
    if (path.empty())
        return;
    const UINT shown = m_settings.currentChart;
    // The functions run only inside PrintPages, after the loop below has ended, so each captures
    // its chart id by value.
    std::vector<std::function<bool(CDC&)>> pages;
    for (UINT chart : charts)
        pages.push_back([this, chart](CDC& dc) {
            ShowChart(chart);
            m_chart.HighlightPoint(-1, 0);
            PrintCurrentChartPage(dc);
            return true;
        });
    if (xbarRange)
        pages.push_back([this](CDC& dc) { return PrintXBarRangePage(dc); });
    // The warning boxes of the limits tests would stop the batch at every page.
    const bool tests = m_settings.useLimitsTests;
    m_settings.useLimitsTests = false;
    PrintPages(path, VarnoqString(105) + " [" + name + "]", pages);
    // Restored whether or not the printing succeeded, and before ShowChart, so that the operator's
    // chart is drawn again with the tests set as they were.
    m_settings.useLimitsTests = tests;
    ShowChart(shown);
}
