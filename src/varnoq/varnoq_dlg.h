// Varnoq's main window: the menu bar and the feature tree of the working database. It
// owns the two databases and the command objects, routes the menu commands to them and
// answers their host questions (selection, refresh, title). The charts and the panel of
// the statistics window come beside the tree.
#pragma once
#include "platform/ui/frame_wnd.h"
#include "platform/ui/static.h"
#include "platform/ui/tree_ctrl.h"
#include "varnoq/ascii_commands.h"
#include "varnoq/chart.h"
#include "varnoq/chart_view.h"
#include "varnoq/file_commands.h"
#include "varnoq/record_commands.h"
#include "varnoq/varnoq_document.h"
#include "varnoq/varnoq_host.h"

#include <string>

class CCmdUI;

class CVarnoqDlg : public CFrameWnd, public IVarnoqHost {
    DECLARE_DYNAMIC(CVarnoqDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kMenu = 130;
    static constexpr UINT kTree = 1001;
    static constexpr UINT kChart = 1000;
    static constexpr UINT kPanel = 1010;
    static constexpr UINT kPrintCurrentChart = 57607;
    static constexpr UINT kPrintXBarAndRange = 32820;
    static constexpr UINT kPrecisionFirst = 32794; ///< 2 decimal places, to 32798 for 6
    static constexpr UINT kPrecisionLast = 32798;
    static constexpr UINT kDrawControlLevels = 32800;
    static constexpr UINT kUseLimitsTests = 32801;
    static constexpr UINT kPrintHeavyLines = 32802;
    static constexpr UINT kShowGraphBars = 32803;
    static constexpr UINT kAbout = 16;
    static constexpr UINT kExit = 57665;
    static constexpr UINT kManageSpcCodes = 32787;
    static constexpr UINT kHelpTopics = 32830;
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
    [[nodiscard]] int DisplayPrecision() const override { return m_precision; }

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
    [[nodiscard]] UINT CurrentChart() const { return m_currentChart; }
    [[nodiscard]] const ChartPanel& Panel() const { return m_panel; }
    /// The panel as shown below the chart.
    [[nodiscard]] std::string PanelText() const;
    /// A point of the chart was clicked: its measurement is selected in the tree.
    bool OnChartPointClicked(short index);

    void OnClose();

private:
    void OnSize(UINT type, int cx, int cy);
    void OnChartSelection(UINT id) { ShowChart(id); }
    void OnUpdateChartSelection(CCmdUI* ui);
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

    void OnUpdateSave(CCmdUI* ui);
    void OnUpdateNeedsDatabase(CCmdUI* ui);
    void OnUpdateNeedsSelection(CCmdUI* ui);
    void OnUpdateNeedsMeasurement(CCmdUI* ui);
    void OnUpdateRecentFile(CCmdUI* ui);

    [[nodiscard]] HTREEITEM SelectedHeaderItem() const;

    VarnoqDocument m_document;
    FileCommands m_file;
    RecordCommands m_records;
    AsciiCommands m_ascii;
    CTreeCtrl m_tree;
    CChart m_chart;
    CStatic m_panelText;
    ChartPanel m_panel;
    ChartSettings m_chartSettings;
    UINT m_currentChart = chart_id::kXBar;
    std::string m_chartedHeader;
    bool m_printHeavyLines = false;
    bool m_useLimitsTests = false;
    bool m_showGraphBars = false;
    int m_precision = 5;
};
