// "Graphic Views Control" (dialog 2440): stores the graphic view under a name in the part
// program, lists, renames and deletes stored views, and shows or activates one.
#pragma once
#include "controls/dialog_default.h"
#include "controls/tree_ctrl_sub.h"

#include <string>

class GraphicsManager;
class MainObject;

class CGraphicLayer : public CDialogDefault {
    DECLARE_DYNAMIC(CGraphicLayer)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 2440;
    static constexpr UINT kTree = 5711;
    static constexpr UINT kCurrent = 5147;
    static constexpr UINT kName = 5148;
    static constexpr UINT kDelete = 1000;
    static constexpr UINT kAddNew = 1001;
    static constexpr UINT kSetActive = 1002;
    static constexpr UINT kShow = 1003;
    static constexpr UINT kRename = 1004;

    CGraphicLayer(GraphicsManager& graphics, MainObject* program, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDelete();
    void OnAddNew();
    void OnSetActive();
    void OnShow();
    /// Renames the selected view to the text of the name field.
    void OnRename();
    void FillViewTree();

    bool m_applied = false; ///< a view was applied: the caller redraws
    std::string m_currentText;

private:
    [[nodiscard]] int SelectedId() const;
    bool ApplyView();

    GraphicsManager& m_graphics;
    MainObject* m_program;
    CTreeCtrlSub m_tree;
};
