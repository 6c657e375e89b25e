// Varnoq's main window: the menu bar, the chart with the feature tree beside it, the panel
// below (statistics, record filters, date-range entry, message line) and the status bar
// with its clock. It owns the two databases and the command objects, routes the menu
// commands to them and answers their host questions (selection, refresh, title).
#pragma once
#include "platform/ui/frame_wnd.h"
#include "platform/ui/pdf_dc.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tree_ctrl.h"
#include "varnoq/ascii_commands.h"
#include "varnoq/chart.h"
#include "varnoq/chart_page.h"
#include "varnoq/chart_view.h"
#include "varnoq/file_commands.h"
#include "varnoq/record_commands.h"
#include "varnoq/varnoq_document.h"
#include "varnoq/varnoq_host.h"
#include "varnoq/varnoq_panel_bar.h"
#include "varnoq/varnoq_settings.h"

#include <functional>
#include <string>
#include <vector>

class CCmdUI;
class CDC;

class CVarnoqDlg : public CFrameWnd, public IVarnoqHost {
    DECLARE_DYNAMIC(CVarnoqDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kMenu = 130;
    static constexpr UINT kTree = 1001;
    static constexpr UINT kChart = 1000;
    static constexpr UINT kPageSetup = 32771;
    static constexpr UINT kBatchPrint = 32772;
    static constexpr UINT kSetDateRange = 32779;
    static constexpr UINT kActivateFixtures = 32786;
    static constexpr UINT kSetMovingAverage = 32812;
    static constexpr UINT kHistogramCellCount = 32813;
    static constexpr UINT kStatusBar = 59393;
    static constexpr UINT kClockPane = 101;
    static constexpr UINT_PTR kLayoutTimer = 2;
    static constexpr UINT kPrintCurrentChart = 57607;
    static constexpr UINT kPrintXBarAndRange = 32820;
    static constexpr UINT kPrecisionFirst = 32794; ///< 2 decimal places, to 32798 for 6
    static constexpr UINT kPrecisionLast = 32798;
    static constexpr UINT kDrawControlLevels = 32800;
    static constexpr UINT kUseLimitsTests = 32801;
    static constexpr UINT kPrintHeavyLines = 32802;
    static constexpr UINT kShowGraphBars = 32803;
    static constexpr UINT kUseSixSigma = 32799;
    static constexpr UINT kAbout = 16;
    static constexpr UINT kExit = 57665;
    static constexpr UINT kManageSpcCodes = 32787;
    static constexpr UINT kFileLocations = 32811;
    static constexpr UINT kHelpTopics = 32830;
    /// Private message: run the help viewer on the topic in wParam.
    static constexpr UINT kShowHelpMessage = 1000;
    /// Help topics of help mode: the feature tree and the Edit button.
    static constexpr int kTreeHelpTopic = 10;
    static constexpr int kEditHelpTopic = 13;
    /// The topic Help > Help Topics opens with.
    static constexpr int kFirstHelpTopic = 15;
    /// Item numbers of the tree: header k is kHeaderBase + k, its measurement m (from 1)
    /// kHeaderBase + k + m; detail lines carry their measurement's number.
    static constexpr DWORD_PTR kHeaderBase = 100000000;

    CVarnoqDlg();
    ~CVarnoqDlg() override;

    /// Makes the window (hidden until shown) with its menu and tree.
    BOOL CreateMainWindow();
    /// The start-up open of the command line's database path.
    void OpenCommandLineDatabase(const std::string& path) { m_file.OpenCommandLineDatabase(path); }

    // IVarnoqHost
    CWnd* HostWindow() override { return this; }
    void RefreshViews() override;
    void UpdateTitle() override;
    [[nodiscard]] std::string SelectedHeaderName() const override;
    [[nodiscard]] int SelectedMeasurement() const override;
    [[nodiscard]] int DisplayPrecision() const override { return m_settings.chart.precision; }

    /// Selects the header (and, from 1, its measurement) in the tree; false when absent.
    bool SelectInTree(const std::string& headerName, int measurement = 0);

    VarnoqDocument& Document() { return m_document; }
    FileCommands& File() { return m_file; }
    RecordCommands& Records() { return m_records; }
    AsciiCommands& Ascii() { return m_ascii; }
    CTreeCtrl& Tree() { return m_tree; }
    CChart& Chart() { return m_chart; }

    /// Draws chart `id` (a chart selection command) for the selected feature and makes it
    /// current; false when no feature is selected.
    bool ShowChart(UINT id);
    [[nodiscard]] UINT CurrentChart() const { return m_settings.currentChart; }
    [[nodiscard]] const ChartPanel& Panel() const { return m_panel; }
    /// The panel as shown below the chart.
    [[nodiscard]] std::string PanelText() const;
    /// A point of the chart was clicked: its measurement is selected in the tree.
    bool OnChartPointClicked(int index);
    [[nodiscard]] const VarnoqSettings& Settings() const { return m_settings; }
    CVarnoqPanelBar& PanelBar() { return m_panelBar; }
    CStatusBar& StatusBar() { return m_statusBar; }
    /// Page margins of printing, thousandths of an inch.
    [[nodiscard]] const PageMargins& Margins() const { return m_margins; }
    /// The paper of printed pages and whether it is turned to landscape.
    [[nodiscard]] PaperSize Paper() const { return m_paper; }
    [[nodiscard]] bool Landscape() const { return m_landscape; }
    [[nodiscard]] bool InDateEntry() const { return m_dateEntry; }
    /// The text of a control of the panel below the chart.
    [[nodiscard]] std::string PanelItemText(UINT id) const;

    void OnClose();
    /// Help mode ("Help" below the chart): the tree and the buttons ask for help topics
    /// instead of acting.
    [[nodiscard]] bool InHelpMode() const { return m_helpMode; }
    /// Where the help viewer finds "Index.csv" and the topics (the program's "help" folder).
    void SetHelpFolder(std::string folder) { m_helpFolder = std::move(folder); }
    /// Runs the update handlers of the panel's buttons, as when the window is idle.
    void UpdatePanelControls();

private:
    void OnSize(UINT type, int cx, int cy);
    void OnChartSelection(UINT id) { ShowChart(id); }
    void OnUpdateChartSelection(CCmdUI* ui);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    // The panel and its filters (varnoq_dlg_panel.cpp).
    void ShowPanel();
    void FillFixtureFilters();
    void EnableFixtureFilters();
    void OnFixtureFilterChanged(UINT id);
    void OnAndComparison();
    void OnUpdateButton();
    void OnUpdateUpdateButton(CCmdUI* ui);
    void OnActivateFixtures();
    void OnUpdateActivateFixtures(CCmdUI* ui);
    void OnSetDateRange();
    void ApplyDateRange();
    void EndDateEntry();
    /// "Clear": every date counts again.
    void OnClearDateRange();
    void OnUpdateClearDateRange(CCmdUI* ui);
    void OnEditButton();
    void OnQPrint();
    void OnHelpCheck();
    LRESULT OnShowHelp(WPARAM topic, LPARAM);
    /// The batch charts of the selected feature from its flag bits 2 to 8, and bit 9 (the
    /// X-bar and range page) in `xbarRange`.
    [[nodiscard]] std::vector<UINT> BatchCharts(bool& xbarRange) const;
    void OnCollapseAll();
    void OnSetMovingAverage();
    void OnHistogramCellCount();
    void OnPageSetup();
    void OnBatchPrint();
    void OnStatusBar();
    void OnUpdateStatusBar(CCmdUI* ui);
    void RebuildAndRedraw();
    void HighlightSelection();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Printing (varnoq_dlg_panel.cpp): pages go to a PDF file the operator names.
    [[nodiscard]] std::string FixtureText() const;
    [[nodiscard]] std::string CaretItemText() const;
    void PrintCurrentChartPage(CDC& dc);
    bool PrintXBarRangePage(CDC& dc);
    bool PrintPages(const std::string& path, const std::string& title,
                    const std::vector<std::function<bool(CDC&)>>& pages);
    std::string AskPdfPath(const std::string& suggestedName);
    void OnPrintCurrentChart() { OnPrint(kPrintCurrentChart); }
    void OnPrintXBarAndRange() { OnPrint(kPrintXBarAndRange); }
    void OnPrint(UINT id);
    void OnPrecision(UINT id);
    void OnUpdatePrecision(CCmdUI* ui);
    void OnDrawControlLevels();
    void OnUseLimitsTests();
    void OnPrintHeavyLines();
    void OnShowGraphBars();
    void OnUpdateDisplaySwitch(CCmdUI* ui);
    void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    void OnTreeItemExpanded(NMHDR* header, LRESULT* result);
    // The tree gets a header's measurements, and a measurement's detail lines, when the
    // item is first expanded or a measurement under it is selected: a database of a
    // million values opens without a million tree items.
    void FillHeaderItem(HTREEITEM root);
    void FillMeasurementItem(HTREEITEM item);
    [[nodiscard]] const CVarnoqObject* HeaderOfItem(HTREEITEM root) const;
    void LayoutChildren(int cx, int cy);
    void OnFileNew() { m_file.OnFileNew(); }
    void OnFileOpen() { m_file.OpenDatabase(FileCommands::kOpen); }
    void OnRecentFile(UINT id) { m_file.OpenDatabase(id); }
    void OnFileSave() { m_file.OnFileSave(); }
    void OnFileSaveAs() { m_file.OnFileSaveAs(); }
    void OnAppend() { m_file.OnAppend(); }
    void OnExit() { OnClose(); }
    void OnEnterNewHeader() { m_records.OnEnterNewHeader(); }
    void OnEditHeader() { m_records.OnEditHeader(); }
    void OnEnterNewDataPoints() { m_records.OnEnterNewDataPoints(); }
    void OnEditDataPoint() { m_records.OnEditDataPoint(); }
    void OnRemoveRecord() { m_records.OnRemoveRecord(); }
    void OnRemoveAllMeasurements() { m_records.OnRemoveAllMeasurements(); }
    void OnBatchPrintingSetup() { m_records.OnBatchPrintingSetup(); }
    void OnSortOnDate() { m_records.OnSort(RecordCommands::kSortOnDate); }
    void OnSortOnOperator() { m_records.OnSort(RecordCommands::kSortOnOperator); }
    void OnSortOnLocatorIndex() { m_records.OnSort(RecordCommands::kSortOnLocatorIndex); }
    void OnExportDatabase() { m_ascii.ExportDatabase(); }
    void OnExportSelectedRecord() { m_ascii.ExportSelectedRecord(); }
    void OnImportData() { m_ascii.ImportData(); }
    void OnSubgroupImport() { m_ascii.OnSubgroupImport(); }
    void OnConfigureExportFields() { m_ascii.OnConfigureExportFields(); }
    void OnAutoUpdateSetup();
    void OnAutoUpdateExecute();
    void OnManageSpcCodes();
    void OnHelpTopics();
    void OnAbout();
    void OnFileLocations();

    void OnUpdateSave(CCmdUI* ui);
    void OnUpdateUseSixSigma(CCmdUI* ui);
    void OnUpdateNeedsDatabase(CCmdUI* ui);
    void OnUpdateNeedsSelection(CCmdUI* ui);
    void OnUpdateNeedsMeasurement(CCmdUI* ui);
    void OnUpdateRecentFile(CCmdUI* ui);

    [[nodiscard]] HTREEITEM SelectedHeaderItem() const;
    /// Appends the text under the parent with the item data, bold when asked.
    HTREEITEM InsertChildItem(HTREEITEM parent, const std::string& text, DWORD_PTR data, bool bold);

    VarnoqDocument m_document;
    FileCommands m_file;
    RecordCommands m_records;
    AsciiCommands m_ascii;
    CTreeCtrl m_tree;
    CChart m_chart;
    CVarnoqPanelBar m_panelBar;
    CStatusBar m_statusBar;
    ChartPanel m_panel;
    VarnoqSettings m_settings;
    std::string m_chartedHeader;
    /// Subgroup size and left-out oldest measurements of the chart drawn, for the
    /// highlight of a measurement selected in the tree.
    int m_chartSubgroup = 1;
    int m_chartSkip = 0;
    bool m_filterChanged = false;
    bool m_dateEntry = false;
    std::string m_startText, m_endText;
    PageMargins m_margins;
    PaperSize m_paper = PaperSize::Letter;
    bool m_landscape = false;
    /// The printable page in hundredths of an inch, as the paper is turned.
    [[nodiscard]] PageLayout PrintLayout() const;
    bool m_building = false;
    bool m_helpMode = false;
    std::string m_helpFolder;
};
