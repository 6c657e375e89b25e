/*
 * Runs the main window: a tree of headers and their measurements beside a chart, with a panel and
 * a status bar below. Menu, button and tree messages come in through the message map; file, record
 * and text import or export commands go to three helper objects that work on the same document.
 * The tree's selection is what the rest hangs on: it picks the header to chart, the point to mark
 * and the commands to enable. When the working copy changes, RefreshViews rebuilds the tree and
 * then ShowChart redraws, while m_building holds back chart updates from a half-built tree.
 */
#include "varnoq/varnoq_dlg.h"

#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_target.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "varnoq/about_dlg.h"
#include "varnoq/auto_update.h"
#include "varnoq/auto_update_dlg.h"
#include "platform/typed_profile.h"
#include "varnoq/measurement_list.h"
#include "varnoq/time_stamp_text.h"
#include "varnoq/edit_lock.h"
#include "varnoq/file_locations_dlg.h"
#include "varnoq/help_viewer_dlg.h"
#include "varnoq/notes_dlg.h"
#include "varnoq/varnoq_strings.h"

#include <algorithm>

namespace {

using V = CVarnoqDlg;
using F = FileCommands;
using R = RecordCommands;
using A = AsciiCommands;
constexpr UINT kAutoUpdateSetup = 32816;
constexpr UINT kAutoUpdateExecute = 32818;

// The user guide test looks up the guide's menu paths in this menu, so renaming or moving an item
// may call for a change in the guide as well.
const CMenuRegistration kMenuResource(V::kMenu, [] {
    using namespace menu;
    return std::vector<Item>{
        Popup("&File", {Command(F::kNew, "&New"), Command(F::kOpen, "&Open"),
                        Popup("Recent Files", {Command(F::kRecentFirst, "1"), Command(F::kRecentFirst + 1, "2"),
                                               Command(F::kRecentFirst + 2, "3"), Command(F::kRecentLast, "4")}),
                        Command(F::kSave, "&Save"), Command(F::kSaveAs, "Save &As..."), Command(F::kAppend, "Appe&nd"),
                        Separator(), Command(V::kPageSetup, "Page &Setup..."),
                        Popup("Print", {Command(V::kPrintCurrentChart, "Print Current Chart...\tCtrl+p"),
                                        Command(V::kPrintXBarAndRange, "Print X-Bar and Range")}),
                        Command(V::kBatchPrint, "&Batch Print..."), Separator(), Command(A::kExportDatabase, "Export Database"),
                        Command(A::kExportSelectedRecord, "Export Selected Record"),
                        Popup("Import Tools", {Command(A::kImportData, "Import Data"),
                                               Command(A::kSubgroupImport, "Subgroup Import")}),
                        Popup("Sort Records", {Command(R::kSortOnDate, "Sort on Date Ascending"),
                                               Command(R::kSortOnOperator, "Sort on Operator"),
                                               Command(R::kSortOnLocatorIndex, "Sort on Locator Index")}),
                        Separator(), Command(kAutoUpdateSetup, "Auto &Update - Setup"),
                        Command(kAutoUpdateExecute, "Auto Update - Execute"), Separator(), Command(V::kExit, "E&xit")}),
        Popup("&Data", {Command(R::kEnterNewHeader, "&Enter New Varnoq Header"),
                        Command(R::kEditHeader, "Edit &Header Record"),
                        Command(R::kEnterNewDataPoints, "Enter &New Data Points"),
                        Command(R::kEditDataPoint, "Edit Data Point"), Separator(),
                        Command(R::kRemoveRecord, "&Remove Record"),
                        Command(R::kRemoveAllMeasurements, "Remove All Measurements")}),
        Popup("Cha&rt Selection", {Command(chart_id::kXBar, "&X-Bar"), Command(chart_id::kRawData, "Raw &Data"),
                                   Command(chart_id::kHistogram, "&Histogram"), Command(chart_id::kRange, "&Range"),
                                   Command(chart_id::kMovingAverage, "&Moving Average"),
                                   Command(chart_id::kMovingRange, "M&oving Range"),
                                   Command(chart_id::kSigma, "&Sigma")}),
        Popup("Control &Attributes",
              {Popup("Digital Readout Precision",
                     {Command(V::kPrecisionFirst, "2"), Command(V::kPrecisionFirst + 1, "3"),
                      Command(V::kPrecisionFirst + 2, "4"), Command(V::kPrecisionFirst + 3, "5"),
                      Command(V::kPrecisionLast, "6")}),
               Command(V::kDrawControlLevels, "Draw 3 Control Levels"), Command(V::kUseLimitsTests, "Use Limits Tests"),
               Command(V::kUseSixSigma, "Use 6 Sigma (default 3)"),
               Command(V::kPrintHeavyLines, "Print Heavy Lines"), Command(V::kShowGraphBars, "Show &Graph Bars"),
               Separator(), Command(R::kBatchPrintingSetup, "Batch &Printing")}),
        Popup("&Selection Control", {Command(V::kSetDateRange, "Set &Date Range"),
                                     Command(V::kSetMovingAverage, "Set &Moving Average"),
                                     Command(V::kHistogramCellCount, "&Histogram Cell Count")}),
        Popup("&Varnoq Options", {Command(V::kActivateFixtures, "Activate &Fixtures"),
                                  Command(V::kStatusBar, "Activate Status &Bar"),
                                  Command(A::kConfigureExportFields, "Configure &Export Fields"),
                                  Command(V::kManageSpcCodes, "Manage &SPC Codes db"),
                                  Command(V::kFileLocations, "File &Locations")}),
        Popup("&Help", {Command(V::kHelpTopics, "Help &Topics"), Command(V::kAbout, "&About")}),
    };
});

} // namespace

// The range entries hand a whole run of ids to one handler, which works out the choice from the
// distance to the first id. Recent files and precisions must therefore keep consecutive ids in
// menu order. An ON_UPDATE_COMMAND_UI entry decides whether its item is enabled or checked, apart
// from the entry that carries the command out.
BEGIN_MESSAGE_MAP(CVarnoqDlg, CFrameWnd)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_INITMENUPOPUP()
    ON_COMMAND(CVarnoqDlg::kPageSetup, OnPageSetup)
    ON_COMMAND(CVarnoqDlg::kBatchPrint, OnBatchPrint)
    ON_UPDATE_COMMAND_UI(CVarnoqDlg::kBatchPrint, OnUpdateNeedsSelection)
    ON_COMMAND(CVarnoqDlg::kSetDateRange, OnSetDateRange)
    ON_UPDATE_COMMAND_UI(CVarnoqDlg::kSetDateRange, OnUpdateNeedsSelection)
    ON_COMMAND(CVarnoqDlg::kSetMovingAverage, OnSetMovingAverage)
    ON_COMMAND(CVarnoqDlg::kHistogramCellCount, OnHistogramCellCount)
    ON_COMMAND(CVarnoqDlg::kActivateFixtures, OnActivateFixtures)
    ON_UPDATE_COMMAND_UI(CVarnoqDlg::kActivateFixtures, OnUpdateActivateFixtures)
    ON_COMMAND(CVarnoqDlg::kStatusBar, OnStatusBar)
    ON_UPDATE_COMMAND_UI(CVarnoqDlg::kStatusBar, OnUpdateStatusBar)
    ON_UPDATE_COMMAND_UI(CVarnoqDlg::kUseSixSigma, OnUpdateUseSixSigma)
    ON_CONTROL_RANGE(CBN_SELCHANGE, CVarnoqPanelBar::kFixture1, CVarnoqPanelBar::kFixture1 + 2, OnFixtureFilterChanged)
    ON_BN_CLICKED(CVarnoqPanelBar::kAndComparison, OnAndComparison)
    ON_BN_CLICKED(CVarnoqPanelBar::kUpdate, OnUpdateButton)
    ON_UPDATE_COMMAND_UI(CVarnoqPanelBar::kUpdate, OnUpdateUpdateButton)
    ON_BN_CLICKED(CVarnoqPanelBar::kFinish, ApplyDateRange)
    ON_BN_CLICKED(CVarnoqPanelBar::kClear, OnClearDateRange)
    ON_UPDATE_COMMAND_UI(CVarnoqPanelBar::kClear, OnUpdateClearDateRange)
    ON_BN_CLICKED(CVarnoqPanelBar::kEdit, OnEditButton)
    ON_UPDATE_COMMAND_UI(CVarnoqPanelBar::kEdit, OnUpdateNeedsSelection)
    ON_BN_CLICKED(CVarnoqPanelBar::kQPrint, OnQPrint)
    ON_UPDATE_COMMAND_UI(CVarnoqPanelBar::kQPrint, OnUpdateNeedsSelection)
    ON_BN_CLICKED(CVarnoqPanelBar::kCollapseAll, OnCollapseAll)
    ON_BN_CLICKED(CVarnoqPanelBar::kHelp, OnHelpCheck)
    ON_MESSAGE(CVarnoqDlg::kShowHelpMessage, OnShowHelp)
    ON_COMMAND(FileCommands::kNew, OnFileNew)
    ON_COMMAND(FileCommands::kOpen, OnFileOpen)
    ON_COMMAND_RANGE(FileCommands::kRecentFirst, FileCommands::kRecentLast, OnRecentFile)
    ON_COMMAND(FileCommands::kSave, OnFileSave)
    ON_COMMAND(FileCommands::kSaveAs, OnFileSaveAs)
    ON_COMMAND(FileCommands::kAppend, OnAppend)
    ON_COMMAND(CVarnoqDlg::kExit, OnExit)
    ON_COMMAND(AsciiCommands::kExportDatabase, OnExportDatabase)
    ON_COMMAND(AsciiCommands::kExportSelectedRecord, OnExportSelectedRecord)
    ON_COMMAND(AsciiCommands::kImportData, OnImportData)
    ON_COMMAND(AsciiCommands::kSubgroupImport, OnSubgroupImport)
    ON_COMMAND(AsciiCommands::kConfigureExportFields, OnConfigureExportFields)
    ON_COMMAND(kAutoUpdateSetup, OnAutoUpdateSetup)
    ON_COMMAND(kAutoUpdateExecute, OnAutoUpdateExecute)
    ON_COMMAND(RecordCommands::kEnterNewHeader, OnEnterNewHeader)
    ON_COMMAND(RecordCommands::kEditHeader, OnEditHeader)
    ON_COMMAND(RecordCommands::kEnterNewDataPoints, OnEnterNewDataPoints)
    ON_COMMAND(RecordCommands::kEditDataPoint, OnEditDataPoint)
    ON_COMMAND(RecordCommands::kRemoveRecord, OnRemoveRecord)
    ON_COMMAND(RecordCommands::kRemoveAllMeasurements, OnRemoveAllMeasurements)
    ON_COMMAND(RecordCommands::kBatchPrintingSetup, OnBatchPrintingSetup)
    ON_COMMAND(RecordCommands::kSortOnDate, OnSortOnDate)
    ON_COMMAND(RecordCommands::kSortOnOperator, OnSortOnOperator)
    ON_COMMAND(RecordCommands::kSortOnLocatorIndex, OnSortOnLocatorIndex)
    ON_COMMAND(CVarnoqDlg::kManageSpcCodes, OnManageSpcCodes)
    ON_COMMAND(CVarnoqDlg::kHelpTopics, OnHelpTopics)
    ON_COMMAND(CVarnoqDlg::kAbout, OnAbout)
    ON_COMMAND(CVarnoqDlg::kFileLocations, OnFileLocations)
    ON_COMMAND_RANGE(chart_id::kXBar, chart_id::kSigma, OnChartSelection)
    ON_UPDATE_COMMAND_UI_RANGE(chart_id::kXBar, chart_id::kSigma, OnUpdateChartSelection)
    ON_NOTIFY(TVN_SELCHANGED, CVarnoqDlg::kTree, OnTreeSelChanged)
    ON_NOTIFY(TVN_ITEMEXPANDED, CVarnoqDlg::kTree, OnTreeItemExpanded)
    ON_COMMAND(CVarnoqDlg::kPrintCurrentChart, OnPrintCurrentChart)
    ON_COMMAND(CVarnoqDlg::kPrintXBarAndRange, OnPrintXBarAndRange)
    ON_UPDATE_COMMAND_UI(CVarnoqDlg::kPrintXBarAndRange, OnUpdateNeedsSelection)
    ON_COMMAND_RANGE(CVarnoqDlg::kPrecisionFirst, CVarnoqDlg::kPrecisionLast, OnPrecision)
    ON_UPDATE_COMMAND_UI_RANGE(CVarnoqDlg::kPrecisionFirst, CVarnoqDlg::kPrecisionLast, OnUpdatePrecision)
    ON_COMMAND(CVarnoqDlg::kDrawControlLevels, OnDrawControlLevels)
    ON_COMMAND(CVarnoqDlg::kUseLimitsTests, OnUseLimitsTests)
    ON_COMMAND(CVarnoqDlg::kPrintHeavyLines, OnPrintHeavyLines)
    ON_COMMAND(CVarnoqDlg::kShowGraphBars, OnShowGraphBars)
    ON_UPDATE_COMMAND_UI_RANGE(CVarnoqDlg::kDrawControlLevels, CVarnoqDlg::kShowGraphBars, OnUpdateDisplaySwitch)
    ON_UPDATE_COMMAND_UI(CVarnoqDlg::kPrintCurrentChart, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(FileCommands::kSave, OnUpdateSave)
    ON_UPDATE_COMMAND_UI(FileCommands::kSaveAs, OnUpdateNeedsDatabase)
    ON_UPDATE_COMMAND_UI(FileCommands::kAppend, OnUpdateNeedsDatabase)
    ON_UPDATE_COMMAND_UI(kAutoUpdateSetup, OnUpdateNeedsDatabase)
    ON_UPDATE_COMMAND_UI(kAutoUpdateExecute, OnUpdateNeedsDatabase)
    ON_UPDATE_COMMAND_UI(AsciiCommands::kExportDatabase, OnUpdateNeedsDatabase)
    ON_UPDATE_COMMAND_UI_RANGE(FileCommands::kRecentFirst, FileCommands::kRecentLast, OnUpdateRecentFile)
    ON_UPDATE_COMMAND_UI(AsciiCommands::kExportSelectedRecord, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(AsciiCommands::kImportData, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(AsciiCommands::kSubgroupImport, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(RecordCommands::kEditHeader, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(RecordCommands::kEnterNewDataPoints, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(RecordCommands::kRemoveRecord, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(RecordCommands::kRemoveAllMeasurements, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(RecordCommands::kBatchPrintingSetup, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(RecordCommands::kSortOnDate, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(RecordCommands::kSortOnOperator, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(RecordCommands::kSortOnLocatorIndex, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(RecordCommands::kEditDataPoint, OnUpdateNeedsMeasurement)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CVarnoqDlg, CFrameWnd)

CVarnoqDlg::CVarnoqDlg() : m_file(m_document, *this), m_records(m_document, *this), m_ascii(m_document, *this) {}

// The window must go while this class is still whole: OnDestroy saves m_settings, and from the
// base destructor it could no longer be reached. When CVarnoqApp::ExitInstance deletes the window,
// m_pMainWnd is already null, so no second quit message is posted.
CVarnoqDlg::~CVarnoqDlg()
{
    if (m_hWnd)
        DestroyWindow();
}

// Builds the window from the outside in: settings, frame, tree, chart, bars, then the first layout
// and texts. Any failed step returns FALSE at once; the caller then deletes the object, and the
// destructor takes down whatever was already created.
BOOL CVarnoqDlg::CreateMainWindow()
{
    // Comes before the frame exists because OnDestroy saves these settings even when a later step
    // fails; without loading them first, that would write defaults over the operator's profile.
    m_settings.Load();
    // The filter is copied, changed in one field and set again, so its other conditions stay as
    // they are.
    RecordFilter filter = m_document.Filter();
    filter.andComparison = m_settings.andComparison;
    m_document.SetFilter(filter);
    // The title is the same format string as in UpdateTitle, here with an empty path since no
    // database is open yet.
    if (!Create(nullptr, Format(VarnoqString(188).c_str(), ""), WS_OVERLAPPEDWINDOW, CRect(0, 0, 1100, 900), nullptr,
                kMenu))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    // The selection stays visible without the focus (TVS_SHOWSELALWAYS), since chart and commands
    // follow it. The rectangle is only a first size; LayoutChildren sets the real one.
    if (!m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                           TVS_SHOWSELALWAYS,
                       client, this, kTree))
        return FALSE;
    if (!m_chart.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, client, this, kChart))
        return FALSE;
    m_chart.SetPointClickedHandler([this](int index) { return OnChartPointClicked(index); });
    if (!m_panelBar.Create(this))
        return FALSE;
    // The order here gives the pane numbers used elsewhere: 0 for messages, 1 for the clock.
    static const UINT kIndicators[] = {ID_SEPARATOR, kClockPane};
    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBar) ||
        !m_statusBar.SetIndicators(kIndicators, 2))
        return FALSE;
    // The message pane takes up all spare width, while the clock keeps its fixed 150.
    m_statusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH, 0);
    m_statusBar.SetPaneInfo(1, kClockPane, SBPS_NORMAL, 150);
    m_statusBar.SetPaneText(0, VarnoqString(102));
    m_panelBar.CheckDlgButton(CVarnoqPanelBar::kAndComparison, m_settings.andComparison ? 1 : 0);
    FillFixtureFilters();
    EnableFixtureFilters();
    // Read again, now that the panel and the status bar have been created.
    GetClientRect(&client);
    LayoutChildren(client.Width(), client.Height());
    SetTimer(1, 1000);
    // Called directly so that the clock shows at once and not only after the first second.
    OnTimer(1);
    UpdateTitle();
    return TRUE;
}

// Runs when the operator closes the window and also when the destructor takes it down. A failed
// save is reported but can not stop the closing. During a failed start m_pMainWnd is not set yet,
// so no quit message is posted then.
void CVarnoqDlg::OnDestroy()
{
    KillTimer(1);
    KillTimer(kLayoutTimer);
    if (!m_settings.Save())
        AfxMessageBox(ProfileWriteErrorText(), MB_ICONEXCLAMATION);
    // The program ends with its main window.
    if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this)
        AfxPostQuitMessage(0);
}

// Serves two timers: number 1 ticks every second for the clock, and kLayoutTimer does the delayed
// layout that OnSize asks for.
void CVarnoqDlg::OnTimer(UINT_PTR id)
{
    if (id == kLayoutTimer) {
        // A timer repeats until it is killed; this one is wanted once for each resize.
        KillTimer(kLayoutTimer);
        CRect client;
        GetClientRect(&client);
        LayoutChildren(client.Width(), client.Height());
        return;
    }
    // The clock needs its status bar, which may not have been created.
    if (id == 1 && m_statusBar.m_hWnd)
        m_statusBar.SetPaneText(1, FormatCurrentTimeStamp(2, false));
}

void CVarnoqDlg::OnSize(UINT, int, int)
{
    // The size given is the whole frame's, and the bars take their part only after this
    // message: the children are placed again once that is done.
    CRect client;
    GetClientRect(&client);
    LayoutChildren(client.Width(), client.Height());
    // Setting a timer that is already pending replaces it, so a quick run of size messages ends in
    // one late layout, not in one for each.
    SetTimer(kLayoutTimer, 0);
}

// The tree gets a third of the width but at most 280, and a gap of 4 stays between the two. A
// width of 1100 gives a chart of 816 and a tree from 820 on; a width of 600 gives 396 and a tree
// of 200 from 400 on. Size messages can arrive before the children exist, hence the window checks,
// and the lower bound of 0 keeps a very narrow window from giving negative sizes.
void CVarnoqDlg::LayoutChildren(int cx, int cy)
{
    // The chart on the left, the feature tree beside it on the right; the panel and the
    // status bar are bars below.
    const int treeWidth = std::min(280, cx / 3);
    if (m_chart.m_hWnd)
        m_chart.MoveWindow(0, 0, std::max(0, cx - treeWidth - 4), cy);
    if (m_tree.m_hWnd)
        m_tree.MoveWindow(std::max(0, cx - treeWidth), 0, treeWidth, cy);
}

// Draws the given chart for the selected header, or clears chart and panel when there is none, and
// returns whether a header was charted. An id without a chart name keeps the current chart. A
// known id is remembered even with nothing selected, so the next selected header is drawn with it.
bool CVarnoqDlg::ShowChart(UINT id)
{
    // RefreshViews calls this again once the tree is whole, so nothing is lost by leaving here.
    if (m_building)
        return false;
    const std::string name = SelectedHeaderName();
    const CVarnoqDb* working = m_document.Working();
    CVarnoqObject* header = working && !name.empty() ? working->FindHeader(name) : nullptr;
    if (!ChartName(id).empty())
        m_settings.currentChart = id;
    if (!header) {
        m_panel = ChartPanel{};
        // The hint to choose something is shown only when nothing is selected; a selected name
        // that is not in the working copy leaves the message empty.
        m_panel.message = name.empty() ? VarnoqString(102) : std::string();
        m_chart.ClearPoints();
        m_chart.HighlightPoint(-1, 0);
        // With no charted header, the next selection counts as a change in OnTreeSelChanged and is
        // drawn in full.
        m_chartedHeader.clear();
    } else {
        m_chart.SetGraphBars(m_settings.showGraphBars);
        m_chart.SetGraphBarsEx(m_settings.showGraphBars);
        m_panel = DrawChart(m_settings.currentChart, *header, m_chart, m_settings.chart);
        m_chartedHeader = name;
        (void)WriteProfileInt("Varnoq", "Current Chart", static_cast<int>(m_settings.currentChart));
        // The box comes with every redraw that yields a warning, but only while the limits tests
        // are switched on.
        if (m_settings.useLimitsTests && !m_panel.warning.empty())
            AfxMessageBox(m_panel.warning, MB_ICONEXCLAMATION);
        // Only possible after DrawChart, whose panel holds the numbers that turn a measurement
        // into a point.
        HighlightSelection();
    }
    ShowPanel();
    return header != nullptr;
}

// Marks the point that contains the selected measurement, or removes the mark when a header is
// selected or the measurement lies before the charted part.
void CVarnoqDlg::HighlightSelection()
{
    const int position = SelectedMeasurement() - 1;
    // The test for the subgroup also keeps the division below from dividing by zero, as with the
    // empty panel that ShowChart sets when nothing is charted.
    if (position < 0 || m_panel.subgroup <= 0 || position < m_panel.skip) {
        m_chart.HighlightPoint(-1, 0);
        return;
    }
    // Whole-number division puts all members of a subgroup on one point. With firstIndex 0, skip 2
    // and subgroups of 5, measurement 9 is position 8, and (8 - 2) / 5 gives point 1.
    const int index = m_panel.firstIndex + (position - m_panel.skip) / m_panel.subgroup;
    m_chart.HighlightPoint(index, 2);
}

// Gives the panel as plain text: title and date range on one line, up to five rows of two columns,
// then the message. Empty parts leave no blank line.
std::string CVarnoqDlg::PanelText() const
{
    std::string text = m_panel.title;
    if (!m_panel.dateRange.empty())
        text += (text.empty() ? "" : "    ") + m_panel.dateRange;
    for (int row = 0; row < 5; ++row) {
        std::string line;
        if (!m_panel.labels[row].empty())
            line = m_panel.labels[row] + " " + m_panel.values[row];
        // Entries 0 to 4 form the left column and 5 to 9 the right, so row 2 pairs entry 2 with
        // entry 7.
        if (!m_panel.labels[row + 5].empty()) {
            // Pads the left part to 44 characters so that the right column lines up, also when the
            // left is empty. The maximum keeps a longer left part from being cut off.
            line.resize(std::max<std::size_t>(line.size(), 44), ' ');
            line += "  " + m_panel.labels[row + 5] + " " + m_panel.values[row + 5];
        }
        if (!line.empty())
            text += "\n" + line;
    }
    if (!m_panel.message.empty())
        text += "\n" + m_panel.message;
    return text;
}

bool CVarnoqDlg::OnChartPointClicked(int index)
{
    // Raw data points are measurement positions; other charts mark no single measurement.
    if (m_settings.currentChart == chart_id::kRawData && !m_chartedHeader.empty()) {
        // Points count from 0 and measurements from 1, so point 0 selects measurement 1. The
        // selection notice then moves the mark, without a redraw, since the header stays the same.
        SelectInTree(m_chartedHeader, index + 1);
        m_tree.SetFocus();
    }
    return true;
}

void CVarnoqDlg::OnPrecision(UINT id)
{
    // The first id stands for 2 decimals and each following id for one more, up to 6 for the
    // fifth. OnUpdatePrecision uses the same sum for its check mark, so both must change together.
    m_settings.chart.precision = 2 + static_cast<int>(id - kPrecisionFirst);
    RefreshViews(); // the tree's value texts and the chart use the precision
}

void CVarnoqDlg::OnUpdatePrecision(CCmdUI* ui)
{
    ui->SetCheck(m_settings.chart.precision == 2 + static_cast<int>(ui->m_nID - kPrecisionFirst));
}

void CVarnoqDlg::OnDrawControlLevels()
{
    m_settings.chart.threeControlLevels = !m_settings.chart.threeControlLevels;
    ShowChart(m_settings.currentChart);
}

void CVarnoqDlg::OnUseLimitsTests()
{
    m_settings.useLimitsTests = !m_settings.useLimitsTests;
    ShowChart(m_settings.currentChart);
}

// Unlike the switches around it, this one is written to the profile at once and does not redraw
// the chart.
void CVarnoqDlg::OnPrintHeavyLines()
{
    m_settings.printHeavyLines = !m_settings.printHeavyLines;
    if (!WriteProfileBool("Varnoq", "Prt Heavy", m_settings.printHeavyLines))
        AfxMessageBox(ProfileWriteErrorText(), MB_ICONEXCLAMATION);
}

void CVarnoqDlg::OnShowGraphBars()
{
    m_settings.showGraphBars = !m_settings.showGraphBars;
    ShowChart(m_settings.currentChart);
}

// One handler serves the whole id range; an id in it that is not listed here is left as it is.
void CVarnoqDlg::OnUpdateDisplaySwitch(CCmdUI* ui)
{
    switch (ui->m_nID) {
    case kDrawControlLevels: ui->SetCheck(m_settings.chart.threeControlLevels); break;
    case kUseLimitsTests: ui->SetCheck(m_settings.useLimitsTests); break;
    case kPrintHeavyLines: ui->SetCheck(m_settings.printHeavyLines); break;
    case kShowGraphBars: ui->SetCheck(m_settings.showGraphBars); break;
    default: break;
    }
}

void CVarnoqDlg::OnUpdateChartSelection(CCmdUI* ui)
{
    // Set before the early returns, so the current chart keeps its mark even while its item is
    // disabled.
    ui->SetCheck(ui->m_nID == m_settings.currentChart);
    if (ChartName(ui->m_nID).empty()) {
        ui->Enable(FALSE);
        return;
    }
    // A chart is offered when the selected feature has the measurements it needs.
    const CVarnoqDb* working = m_document.Working();
    const std::string name = SelectedHeaderName();
    const CVarnoqObject* header = working && !name.empty() ? working->FindHeader(name) : nullptr;
    if (!header) {
        ui->Enable(FALSE);
        return;
    }
    const int count = header->GetCount();
    // A subgroup counts as at least 2 here. With subgroups of 5, raw data needs 5 measurements and
    // the charts under default need 10, two full subgroups; with a subgroup size of 1 these become
    // 2 and 4. The histogram and the moving charts need just one measurement.
    const int n = std::max(2, static_cast<int>(header->m_subgroupSize));
    switch (ui->m_nID) {
    case chart_id::kHistogram: ui->Enable(count >= 1); break;
    case chart_id::kMovingAverage:
    case chart_id::kMovingRange: ui->Enable(count >= 1); break;
    case chart_id::kRawData: ui->Enable(count >= std::max(2, static_cast<int>(header->m_subgroupSize))); break;
    default: ui->Enable(count >= 2 * n); break;
    }
}

void CVarnoqDlg::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu)
{
    // The base call runs the update handlers, so check marks and enabled items are worked out anew
    // each time a menu opens.
    CFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
    if (m_dateEntry)
        EndDateEntry(); // opening a menu cancels a pending date entry
}

void CVarnoqDlg::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    // In help mode a click in the tree asks for help. The message is posted, not sent, so the
    // modal viewer opens only after the tree has finished its own notice.
    if (m_helpMode) {
        PostMessage(kShowHelpMessage, kTreeHelpTopic);
        return;
    }
    if (m_building)
        return;
    const std::string name = SelectedHeaderName();
    // Another measurement of the charted header only moves the mark, which spares a full redraw
    // and a repeated limits warning. An empty name always goes to ShowChart, which then clears the
    // chart.
    if (name != m_chartedHeader || name.empty())
        ShowChart(m_settings.currentChart);
    else
        HighlightSelection();
    UpdatePanelControls();
}

void CVarnoqDlg::OnClose()
{
    if (!m_file.QueryClose())
        return; // unsaved data stays, and so does the window
    // This leads to OnDestroy, which saves the settings and ends the program; the object itself is
    // freed later, in CVarnoqApp::ExitInstance.
    DestroyWindow();
}

void CVarnoqDlg::UpdateTitle()
{
    const CVarnoqDb* open = m_document.Open();
    SetWindowText(Format(VarnoqString(188).c_str(), open ? open->GetPath().c_str() : ""));
}

// Rebuilds the tree from the working copy, selects again what was selected, and redraws. Only
// headers are inserted here; measurements follow when a header is opened or one of them is
// selected, which keeps large databases quick to show.
void CVarnoqDlg::RefreshViews()
{
    if (!m_tree.m_hWnd)
        return;
    // Both are read from the tree and so must be taken before its items are deleted. They are kept
    // as name and number because the item handles do not survive the rebuild.
    const std::string selectedName = SelectedHeaderName();
    const int selectedMeasurement = SelectedMeasurement();
    m_building = true; // the tree's selection notices wait until it is whole
    m_tree.DeleteAllItems();
    FillFixtureFilters();
    const CVarnoqDb* working = m_document.Working();
    // Headers are numbered from kHeaderBase in list order, and a measurement's number is its
    // header's plus its position from 1. Numbers of different headers overlap: measurement 1 of
    // the first header has the same number as the second header. A number therefore means
    // something only together with its top-level item.
    DWORD_PTR number = kHeaderBase;
    const CObList* list = working ? working->GetHeaders() : nullptr;
    if (!list) {
        // Cleared before ShowChart, which does nothing while it is set.
        m_building = false;
        ShowChart(m_settings.currentChart);
        return;
    }
    const CObList& headers = *list;
    for (POSITION pos = headers.GetHeadPosition(); pos; ++number) {
        const auto* header = static_cast<const CVarnoqObject*>(headers.GetNext(pos));
        HTREEITEM root = m_tree.InsertItem(header->GetName());
        m_tree.SetItemData(root, number);
        // Shows the expand sign although no children are there yet; OnTreeItemExpanded fills them
        // in.
        m_tree.SetItemHasChildren(root, header->GetCount() > 0);
    }
    // A header that has left the working copy is not found, and then nothing gets selected here.
    if (!selectedName.empty())
        SelectInTree(selectedName, selectedMeasurement);
    m_building = false;
    ShowChart(m_settings.currentChart);
    UpdatePanelControls();
}

// Turns a top-level item's number back into a place in the working copy's list. This holds only
// while the tree and that list are in step, so a rebuilt working copy must be followed by
// RefreshViews. Returns null for no item, no list or a number outside it.
const CVarnoqObject* CVarnoqDlg::HeaderOfItem(HTREEITEM root) const
{
    const CVarnoqDb* working = m_document.Working();
    const CObList* list = working ? working->GetHeaders() : nullptr;
    const DWORD_PTR number = root ? m_tree.GetItemData(root) : 0;
    if (!list || number < kHeaderBase)
        return nullptr;
    POSITION pos = list->FindIndex(static_cast<int>(number - kHeaderBase));
    return pos ? static_cast<const CVarnoqObject*>(list->GetAt(pos)) : nullptr;
}

// Adds the measurements of a header the first time they are needed. Both OnTreeItemExpanded and
// SelectInTree come here, and an item that already has children is left alone, so a repeated call
// adds no duplicates.
void CVarnoqDlg::FillHeaderItem(HTREEITEM root)
{
    const CVarnoqObject* header = HeaderOfItem(root);
    if (!header || m_tree.GetChildItem(root))
        return;
    const DWORD_PTR number = m_tree.GetItemData(root);
    const std::vector<const CVarnoqData*> measurements = MeasurementsOf(*header);
    for (std::size_t i = 0; i < measurements.size(); ++i) {
        const CVarnoqData& d = *measurements[i];
        // A measurement with a comment stands out in bold.
        HTREEITEM item = InsertChildItem(root, d.FormatValue(m_settings.chart.precision),
                                         number + static_cast<DWORD_PTR>(i) + 1, !d.m_comment.empty());
        m_tree.SetItemHasChildren(item, TRUE); // its number and time stamp at least
    }
}

// Adds the detail lines below a measurement, once. The grandparent test keeps it to the second
// level: opening a detail line does nothing.
void CVarnoqDlg::FillMeasurementItem(HTREEITEM item)
{
    HTREEITEM root = m_tree.GetParentItem(item);
    const CVarnoqObject* header = root ? HeaderOfItem(root) : nullptr;
    if (!header || m_tree.GetParentItem(root) || m_tree.GetChildItem(item))
        return;
    const DWORD_PTR m = m_tree.GetItemData(item);
    // The difference of the two numbers is the position from 1, and GetMeasurement counts from 0,
    // hence the 1 taken off.
    const CVarnoqData* d = header->GetMeasurement(static_cast<int>(m - m_tree.GetItemData(root)) - 1);
    if (!d)
        return;
    // Every detail line carries its measurement's own number, so selecting one counts as selecting
    // the measurement. Empty texts get no line.
    auto detail = [&](const std::string& text) {
        if (!text.empty())
            InsertChildItem(item, text, m, false);
    };
    detail(d->m_comment);
    detail(Format("%d", static_cast<int>(m)));
    detail(d->FormatTimeStamp());
    detail(d->m_operator);
    detail(d->m_serialNumber);
    detail(d->GetFixtureText());
}

void CVarnoqDlg::OnTreeItemExpanded(NMHDR* header, LRESULT* result)
{
    *result = 0;
    HTREEITEM item = reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem;
    if (!item)
        return;
    // Only headers have no parent. The notice may come for an item that is already filled; both
    // fill methods then return without a change.
    if (m_tree.GetParentItem(item))
        FillMeasurementItem(item);
    else
        FillHeaderItem(item);
}

HTREEITEM CVarnoqDlg::InsertChildItem(HTREEITEM parent, const std::string& text, DWORD_PTR data, bool bold)
{
    // The bold bit is also given as the mask, so it is the only state this call sets. Adding at
    // the end keeps the children in the order of the calls.
    return m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_STATE, text, 0, 0, bold ? TVIS_BOLD : 0, TVIS_BOLD,
                             static_cast<LPARAM>(data), parent, TVI_LAST);
}

// Selects a header by name, or one of its measurements when the position from 1 is above 0, and
// returns whether the header was found. With equal names the first one wins. The selection sets
// off OnTreeSelChanged, which is what brings the chart up to date.
bool CVarnoqDlg::SelectInTree(const std::string& headerName, int measurement)
{
    for (HTREEITEM root = m_tree.GetRootItem(); root; root = m_tree.GetNextSiblingItem(root)) {
        if (m_tree.GetItemText(root) != headerName)
            continue;
        HTREEITEM target = root;
        if (measurement > 0) {
            // The measurements may not be in the tree yet, since the header was perhaps never
            // opened.
            FillHeaderItem(root);
            target = nullptr;
            for (HTREEITEM child = m_tree.GetChildItem(root); child; child = m_tree.GetNextSiblingItem(child))
                if (m_tree.GetItemData(child) == m_tree.GetItemData(root) + static_cast<DWORD_PTR>(measurement))
                    target = child;
            // A position that no longer exists, as after a removal, falls back to the header, so
            // the selection is not lost.
            if (!target)
                target = root;
        }
        m_tree.SelectItem(target);
        return true;
    }
    return false;
}

// Climbs from whatever is selected to its top-level item, so a measurement or a detail line stands
// for its header. Null when nothing is selected or the tree has no window.
HTREEITEM CVarnoqDlg::SelectedHeaderItem() const
{
    if (!m_tree.m_hWnd)
        return nullptr;
    HTREEITEM item = m_tree.GetSelectedItem();
    while (item && m_tree.GetParentItem(item))
        item = m_tree.GetParentItem(item);
    return item;
}

std::string CVarnoqDlg::SelectedHeaderName() const
{
    HTREEITEM root = SelectedHeaderItem();
    return root ? m_tree.GetItemText(root) : std::string();
}

// Gives the selected measurement's position from 1, or 0 for a header or no selection. For the
// second header, numbered kHeaderBase + 1, an item numbered kHeaderBase + 4 is measurement 3; its
// detail lines give 3 as well.
int CVarnoqDlg::SelectedMeasurement() const
{
    HTREEITEM root = SelectedHeaderItem();
    HTREEITEM item = m_tree.m_hWnd ? m_tree.GetSelectedItem() : nullptr;
    if (!root || item == root)
        return 0;
    return static_cast<int>(m_tree.GetItemData(item) - m_tree.GetItemData(root));
}

void CVarnoqDlg::OnAutoUpdateSetup()
{
    // The links are edited in the open database and not in the working copy, so neither the tree
    // nor the chart has to be rebuilt afterwards.
    CAutoUpdateDlg dialog(m_document.EnsureOpen(), this);
    dialog.DoModal();
    // The dialog's own record of changes decides, not the button that closed it; an unchanged
    // database is not marked for saving.
    if (dialog.Changed()) {
        m_document.Open()->m_modified = true;
        UpdateTitle();
    }
}

// Reads in the linked files. The database counts as modified only when something was copied, while
// links that could not be read are gathered into one message, shown after the views already hold
// the new data.
void CVarnoqDlg::OnAutoUpdateExecute()
{
    CVarnoqDb* open = m_document.Open();
    if (!open)
        return;
    const AutoUpdateReport report = ExecuteAutoUpdate(*open, {}, false);
    if (report.copied > 0)
        open->m_modified = true;
    // Must come before RefreshViews, which reads the working copy and not the open database.
    m_document.RebuildWorking();
    RefreshViews();
    UpdateTitle();
    if (!report.problems.empty()) {
        std::string text = "These links were not read:";
        for (const std::string& line : report.problems)
            text += "\n" + line;
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    }
}

void CVarnoqDlg::OnManageSpcCodes()
{
    CNotesDlg dialog(this);
    dialog.DoModal();
}

void CVarnoqDlg::OnHelpTopics()
{
    CHelpViewerDlg dialog(kFirstHelpTopic, this);
    // A folder set on this window replaces the viewer's own; when empty, the viewer keeps its
    // default.
    if (!m_helpFolder.empty())
        dialog.m_folder = m_helpFolder;
    dialog.DoModal();
}

void CVarnoqDlg::OnHelpCheck()
{
    // From here on OnTreeSelChanged posts a help request for a click in the tree and leaves the
    // chart as it is.
    m_helpMode = m_panelBar.IsDlgButtonChecked(static_cast<int>(CVarnoqPanelBar::kHelp)) != 0;
    // The question-mark cursor over the window says that clicks now ask for help.
    SetWindowCursor(m_helpMode ? LoadStandardCursor(IDC_HELP) : nullptr);
}

// Receives the posted help request; the topic number travels in the message's first parameter.
LRESULT CVarnoqDlg::OnShowHelp(WPARAM topic, LPARAM)
{
    CHelpViewerDlg dialog(static_cast<int>(topic), this);
    if (!m_helpFolder.empty())
        dialog.m_folder = m_helpFolder;
    dialog.DoModal();
    return 0;
}

void CVarnoqDlg::OnAbout()
{
    CAboutDlg dialog(this);
    dialog.DoModal();
}

void CVarnoqDlg::OnFileLocations()
{
    CFileLocationsDlg dialog(this);
    dialog.DoModal();
}

void CVarnoqDlg::OnUpdateUseSixSigma(CCmdUI* ui)
{
    // The limit comes from the "Sigma Limits" setting alone; the mark shows the one in force.
    ui->Enable(FALSE);
    ui->SetCheck(m_settings.chart.sigmaLimit == 6);
}

void CVarnoqDlg::OnUpdateSave(CCmdUI* ui)
{
    ui->Enable(m_document.IsModified());
}

void CVarnoqDlg::OnUpdateNeedsDatabase(CCmdUI* ui)
{
    ui->Enable(m_document.Open() != nullptr);
}

void CVarnoqDlg::OnUpdateNeedsSelection(CCmdUI* ui)
{
    // A selected measurement or detail line is enough, since the name is taken from the header
    // above it.
    ui->Enable(!SelectedHeaderName().empty());
}

void CVarnoqDlg::OnUpdateNeedsMeasurement(CCmdUI* ui)
{
    // A selected header gives 0, so the item stays disabled until a measurement or one of its
    // detail lines is chosen.
    ui->Enable(SelectedMeasurement() > 0);
}

// Fills one slot of the recent files list. The second id gives index 1 and shows "&2" and the
// file's text, where the ampersand makes the digit the access key; an empty slot shows a plain "2"
// and is disabled.
void CVarnoqDlg::OnUpdateRecentFile(CCmdUI* ui)
{
    const int index = static_cast<int>(ui->m_nID - FileCommands::kRecentFirst);
    const std::string text = m_file.RecentMenuText(index);
    ui->SetText(text.empty() ? Format("%d", index + 1) : Format("&%d %s", index + 1, text.c_str()));
    ui->Enable(!text.empty());
}
