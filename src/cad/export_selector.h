// "Export Selector" (dialog 2438): the features of the program in a tree with check
// boxes, by program order or by feature type; the format (ASCII, IGES, DXF), the ASCII
// precision and the IGES coordinate system; Export Now runs the chosen writer.
#pragma once
#include "controls/dialog_default.h"
#include "controls/tree_ctrl_sub.h"

#include <string>
#include <vector>

class CadCommands;
class FeatureStore;

class CExportSelector : public CDialogDefault {
    DECLARE_DYNAMIC(CExportSelector)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 2438;
    static constexpr UINT kTree = 5711;
    static constexpr UINT kPrecisionText = 2039;
    static constexpr UINT kPrecisionLabel = 1487;
    static constexpr UINT kFormatAscii = 5021;
    static constexpr UINT kFormatIges = 5023;
    static constexpr UINT kFormatDxf = 5024;
    static constexpr UINT kSortNumber = 5036;
    static constexpr UINT kSortType = 5037;
    static constexpr UINT kStatus = 5147;
    static constexpr UINT kPcs = 5022;
    static constexpr UINT kExportNow = 1000;
    static constexpr UINT kClearAll = 1001;
    static constexpr UINT kSelectAll = 1002;
    static constexpr UINT kConfigure = 1004;

    CExportSelector(CadCommands& writers, FeatureStore& store, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    /// Reads the controls and refills the tree from the program.
    void RefreshTree();
    void OnTreeItemChanged(NMHDR* header, LRESULT* result);
    void OnExport();
    void OnClearAll();
    void OnSelectAll();
    void OnConfigure();
    void OnSortChanged();
    void OnDestroy();

    int m_format = 0;    ///< 0 ASCII, 1 IGES, 2 DXF
    int m_sort = 0;      ///< 0 program order, 1 feature type
    int m_precision = 5; ///< ASCII decimals, 2 to 8
    /// One flag per unique feature id (ticked = 1); empty when no id was handed out.
    std::vector<int> m_selection;

private:
    void ReadControls();
    /// The PCS table index whose serial number the PCS text names; 0 (machine) for none.
    [[nodiscard]] short ExportPcs() const;

    CadCommands& m_writers;
    FeatureStore& m_store;
    CTreeCtrlSub m_tree;
    bool m_filling = false;
};
