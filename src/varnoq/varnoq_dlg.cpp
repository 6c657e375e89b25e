#include "varnoq/varnoq_dlg.h"

#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/cmd_target.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "varnoq/auto_update.h"
#include "varnoq/auto_update_dlg.h"
#include "varnoq/chart_print.h"
#include "varnoq/edit_lock.h"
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

const CMenuRegistration kMenuResource(V::kMenu, [] {
    using namespace menu;
    return std::vector<Item>{
        Popup("&File", {Command(F::kNew, "&New"), Command(F::kOpen, "&Open"),
                        Popup("Recent Files", {Command(F::kRecentFirst, "1"), Command(F::kRecentFirst + 1, "2"),
                                               Command(F::kRecentFirst + 2, "3"), Command(F::kRecentLast, "4")}),
                        Command(F::kSave, "&Save"), Command(F::kSaveAs, "Save &As..."), Command(F::kAppend, "Appe&nd"),
                        Command(V::kPrintCurrentChart, "Print Current Chart...\tCtrl+p"),
                        Command(V::kPrintXBarAndRange, "Print X-Bar and Range"),
                        Separator(), Command(A::kExportDatabase, "Export Database"),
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
               Command(V::kPrintHeavyLines, "Print Heavy Lines"), Command(V::kShowGraphBars, "Show &Graph Bars"),
               Separator(), Command(R::kBatchPrintingSetup, "Batch &Printing")}),
        Popup("&Varnoq Options", {Command(A::kConfigureExportFields, "Configure &Export Fields"),
                                  Command(V::kManageSpcCodes, "Manage &SPC Codes db")}),
        Popup("&Help", {Command(V::kHelpTopics, "Help &Topics"), Command(V::kAbout, "&About")}),
    };
});

} // namespace

BEGIN_MESSAGE_MAP(CVarnoqDlg, CFrameWnd)
    ON_WM_CLOSE()
    ON_WM_SIZE()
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
    ON_COMMAND_RANGE(chart_id::kXBar, chart_id::kSigma, OnChartSelection)
    ON_UPDATE_COMMAND_UI_RANGE(chart_id::kXBar, chart_id::kSigma, OnUpdateChartSelection)
    ON_NOTIFY(TVN_SELCHANGED, CVarnoqDlg::kTree, OnTreeSelChanged)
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

CVarnoqDlg::~CVarnoqDlg()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CVarnoqDlg::CreateMainWindow()
{
    if (!Create(nullptr, Format(VarnoqString(188).c_str(), ""), WS_OVERLAPPEDWINDOW, CRect(0, 0, 760, 560), nullptr,
                kMenu))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    if (!m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                           TVS_SHOWSELALWAYS,
                       client, this, kTree))
        return FALSE;
    if (!m_chart.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, client, this, kChart))
        return FALSE;
    m_chart.SetPointClickedHandler([this](short index) { return OnChartPointClicked(index); });
    if (!m_panelText.Create("", WS_CHILD | WS_VISIBLE | SS_LEFT, client, this, kPanel))
        return FALSE;
    LayoutChildren(client.Width(), client.Height());
    m_printHeavyLines = GetProfileInt("Varnoq", "Prt Heavy", 0) != 0;
    const UINT stored = static_cast<UINT>(GetProfileInt("Varnoq", "Current Chart", chart_id::kXBar));
    m_currentChart = ChartName(stored).empty() ? chart_id::kXBar : stored;
    m_chartSettings.histogramCells = std::clamp(GetProfileInt("Varnoq", "Histogram Cnt", 10), 4, 200);
    const int lookback = GetProfileInt("Varnoq", "Moving Average Lookback", 3);
    m_chartSettings.movingWindow = lookback >= 3 && lookback <= 1056 && lookback % 2 == 1 ? lookback : 3;
    UpdateTitle();
    return TRUE;
}

void CVarnoqDlg::OnSize(UINT, int cx, int cy)
{
    LayoutChildren(cx, cy);
}

void CVarnoqDlg::LayoutChildren(int cx, int cy)
{
    // The tree on the left; the chart beside it with the statistics panel below.
    const int treeWidth = std::min(260, cx / 3);
    const int panelHeight = 150;
    if (m_tree.m_hWnd)
        m_tree.MoveWindow(0, 0, treeWidth, cy);
    if (m_chart.m_hWnd)
        m_chart.MoveWindow(treeWidth + 4, 0, std::max(0, cx - treeWidth - 4), std::max(0, cy - panelHeight));
    if (m_panelText.m_hWnd)
        m_panelText.MoveWindow(treeWidth + 8, std::max(0, cy - panelHeight) + 4, std::max(0, cx - treeWidth - 12),
                               panelHeight - 8);
}

bool CVarnoqDlg::ShowChart(UINT id)
{
    const std::string name = SelectedHeaderName();
    const CVarnoqDb* working = m_document.Working();
    CVarnoqObject* header = working && !name.empty() ? working->FindHeader(name) : nullptr;
    m_currentChart = id;
    m_chartSettings.precision = m_precision;
    if (!header) {
        m_panel = ChartPanel{};
        m_panel.message = VarnoqString(102);
        m_chart.ClearPoints();
        m_chartedHeader.clear();
    } else {
        m_chart.SetGraphBars(m_showGraphBars);
        m_chart.SetGraphBarsEx(m_showGraphBars);
        m_panel = DrawChart(id, *header, m_chart, m_chartSettings);
        m_chartedHeader = name;
        WriteProfileInt("Varnoq", "Current Chart", static_cast<int>(id));
        if (m_useLimitsTests && !m_panel.warning.empty())
            AfxMessageBox(m_panel.warning, MB_ICONEXCLAMATION);
    }
    if (m_panelText.m_hWnd)
        m_panelText.SetWindowText(PanelText());
    return header != nullptr;
}

std::string CVarnoqDlg::PanelText() const
{
    std::string text = m_panel.title;
    if (!m_panel.dateRange.empty())
        text += (text.empty() ? "" : "    ") + m_panel.dateRange;
    for (int row = 0; row < 5; ++row) {
        std::string line;
        if (!m_panel.labels[row].empty())
            line = m_panel.labels[row] + " " + m_panel.values[row];
        if (!m_panel.labels[row + 5].empty()) {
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

bool CVarnoqDlg::OnChartPointClicked(short index)
{
    // Raw data points are measurement positions; other charts mark no single measurement.
    if (m_currentChart == chart_id::kRawData && !m_chartedHeader.empty())
        SelectInTree(m_chartedHeader, index + 1);
    return true;
}

void CVarnoqDlg::OnPrint(UINT id)
{
    // No printer stands behind the platform: the page goes to a PDF file the operator names.
    CFileDialog dialog(FALSE, "pdf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "PDF Document (*.pdf)|*.pdf|",
                       this);
    if (dialog.DoModal() != IDOK)
        return;
    ShowChart(m_currentChart);
    std::string error;
    bool printed = false;
    if (id == kPrintXBarAndRange) {
        const CVarnoqDb* working = m_document.Working();
        const CVarnoqObject* header = working ? working->FindHeader(SelectedHeaderName()) : nullptr;
        if (!header)
            return;
        printed = PrintXBarRangeToPdf(dialog.GetPathName(), *header, m_chartSettings, m_printHeavyLines, error);
    } else {
        printed = PrintChartToPdf(dialog.GetPathName(), m_chart, m_panel, m_printHeavyLines, error);
    }
    if (!printed)
        AfxMessageBox(error, MB_ICONEXCLAMATION);
}

void CVarnoqDlg::OnPrecision(UINT id)
{
    m_precision = 2 + static_cast<int>(id - kPrecisionFirst);
    RefreshViews(); // the tree's value texts and the chart use the precision
}

void CVarnoqDlg::OnUpdatePrecision(CCmdUI* ui)
{
    ui->SetCheck(m_precision == 2 + static_cast<int>(ui->m_nID - kPrecisionFirst));
}

void CVarnoqDlg::OnDrawControlLevels()
{
    m_chartSettings.threeControlLevels = !m_chartSettings.threeControlLevels;
    ShowChart(m_currentChart);
}

void CVarnoqDlg::OnUseLimitsTests()
{
    m_useLimitsTests = !m_useLimitsTests;
    ShowChart(m_currentChart);
}

void CVarnoqDlg::OnPrintHeavyLines()
{
    m_printHeavyLines = !m_printHeavyLines;
    WriteProfileInt("Varnoq", "Prt Heavy", m_printHeavyLines ? 1 : 0);
}

void CVarnoqDlg::OnShowGraphBars()
{
    m_showGraphBars = !m_showGraphBars;
    ShowChart(m_currentChart);
}

void CVarnoqDlg::OnUpdateDisplaySwitch(CCmdUI* ui)
{
    switch (ui->m_nID) {
    case kDrawControlLevels: ui->SetCheck(m_chartSettings.threeControlLevels); break;
    case kUseLimitsTests: ui->SetCheck(m_useLimitsTests); break;
    case kPrintHeavyLines: ui->SetCheck(m_printHeavyLines); break;
    case kShowGraphBars: ui->SetCheck(m_showGraphBars); break;
    default: break;
    }
}

void CVarnoqDlg::OnUpdateChartSelection(CCmdUI* ui)
{
    ui->Enable(!ChartName(ui->m_nID).empty());
    ui->SetCheck(ui->m_nID == m_currentChart);
}

void CVarnoqDlg::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const std::string name = SelectedHeaderName();
    if (name != m_chartedHeader)
        ShowChart(m_currentChart);
    const int measurement = SelectedMeasurement();
    if (m_currentChart == chart_id::kRawData && measurement > 0)
        m_chart.HighlightPoint(static_cast<short>(measurement - 1), 2);
    else
        m_chart.HighlightPoint(-1, 0);
}

void CVarnoqDlg::OnClose()
{
    if (!m_file.QueryClose())
        return; // unsaved data stays, and so does the window
    DestroyWindow();
}

void CVarnoqDlg::UpdateTitle()
{
    const CVarnoqDb* open = m_document.Open();
    SetWindowText(Format(VarnoqString(188).c_str(), open ? open->GetPath().c_str() : ""));
}

void CVarnoqDlg::RefreshViews()
{
    if (!m_tree.m_hWnd)
        return;
    const std::string selectedName = SelectedHeaderName();
    const int selectedMeasurement = SelectedMeasurement();
    m_tree.DeleteAllItems();
    const CVarnoqDb* working = m_document.Working();
    if (!working || !working->GetHeaders())
        return;
    DWORD_PTR number = kHeaderBase;
    const CObList& headers = *working->GetHeaders();
    for (POSITION pos = headers.GetHeadPosition(); pos; ++number) {
        const auto* header = static_cast<const CVarnoqObject*>(headers.GetNext(pos));
        HTREEITEM root = m_tree.InsertItem(header->GetName());
        m_tree.SetItemData(root, number);
        for (int i = 0; i < header->GetCount(); ++i) {
            const CVarnoqData& d = *header->GetMeasurement(i);
            const DWORD_PTR m = number + static_cast<DWORD_PTR>(i) + 1;
            HTREEITEM item = m_tree.InsertItem(d.FormatValue(m_precision), root);
            m_tree.SetItemData(item, m);
            auto detail = [&](const std::string& text) {
                if (!text.empty())
                    m_tree.SetItemData(m_tree.InsertItem(text, item), m);
            };
            detail(d.m_comment);
            detail(Format("%d", static_cast<int>(m)));
            detail(d.FormatTimeStamp());
            detail(d.m_operator);
            detail(d.m_serialNumber);
            detail(d.GetFixtureText());
        }
    }
    if (!selectedName.empty())
        SelectInTree(selectedName, selectedMeasurement);
    ShowChart(m_currentChart);
}

bool CVarnoqDlg::SelectInTree(const std::string& headerName, int measurement)
{
    for (HTREEITEM root = m_tree.GetRootItem(); root; root = m_tree.GetNextSiblingItem(root)) {
        if (m_tree.GetItemText(root) != headerName)
            continue;
        HTREEITEM target = root;
        if (measurement > 0) {
            target = nullptr;
            for (HTREEITEM child = m_tree.GetChildItem(root); child; child = m_tree.GetNextSiblingItem(child))
                if (m_tree.GetItemData(child) == m_tree.GetItemData(root) + static_cast<DWORD_PTR>(measurement))
                    target = child;
            if (!target)
                target = root;
        }
        m_tree.SelectItem(target);
        return true;
    }
    return false;
}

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
    CAutoUpdateDlg dialog(m_document.EnsureOpen(), this);
    dialog.DoModal();
    if (dialog.Changed()) {
        m_document.Open()->m_modified = true;
        UpdateTitle();
    }
}

void CVarnoqDlg::OnAutoUpdateExecute()
{
    CVarnoqDb* open = m_document.Open();
    if (!open)
        return;
    const AutoUpdateReport report = ExecuteAutoUpdate(*open, {}, false);
    if (report.copied > 0)
        open->m_modified = true;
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
    CHelpViewerDlg dialog(0, this);
    dialog.DoModal();
}

void CVarnoqDlg::OnAbout()
{
    AfxMessageBox("Varnoq\xA9 SPC\nStatistical process control for the statistics databases of Kalvex.",
                  MB_ICONINFORMATION);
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
    ui->Enable(!SelectedHeaderName().empty());
}

void CVarnoqDlg::OnUpdateNeedsMeasurement(CCmdUI* ui)
{
    ui->Enable(SelectedMeasurement() > 0);
}

void CVarnoqDlg::OnUpdateRecentFile(CCmdUI* ui)
{
    const int index = static_cast<int>(ui->m_nID - FileCommands::kRecentFirst);
    const std::string text = m_file.RecentMenuText(index);
    ui->SetText(text.empty() ? Format("%d", index + 1) : Format("&%d %s", index + 1, text.c_str()));
    ui->Enable(!text.empty());
}
