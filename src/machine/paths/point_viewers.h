// The two viewers of what the machine interface collected: "Data Point Viewer" (dialog
// 833), every program feature's hits, and "Motion Map Viewer" (dialog 4064), the items of
// the motion path being taught. Both show inches with 5 decimals whatever the display
// unit, in machine or part coordinates.
#pragma once
#include "controls/tree_ctrl_sub.h"
#include "platform/ui/dialog.h"

class CPmacArray;
class MainObject;

class CHitPointViewer : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 833;
    static constexpr UINT kTree = 5711;
    static constexpr UINT kMcs = 5021, kPcs = 5035;

    /// The program may be null.
    explicit CHitPointViewer(const MainObject* program, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// OK keeps the coordinate-system choice ("SYSTEM SETTINGS"/"Viewer").
    void OnOK() override;
    /// One root per feature numbered 1 or more with a description; one child per hit.
    void FillTree();
    void OnFrameClicked();

    CTreeCtrlSub m_tree;
    int m_frame = 0; ///< 0 machine, 1 the feature's PCS

private:
    const MainObject* m_program;
};

class CMotionMapViewer : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4064;
    static constexpr UINT kTree = 5711;
    static constexpr UINT kMcs = 5021, kPcs = 5035;
    static constexpr UINT kNormal = 5036, kExpandAll = 5037;

    /// The path may be null.
    explicit CMotionMapViewer(const CPmacArray* path, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// OK keeps the coordinate-system choice ("SYSTEM SETTINGS"/"MMap Viewer").
    void OnOK() override;
    /// One root per path item (its index as item data): a motion point with its position
    /// and its probe and PCS, or a motion attribute with its values.
    void FillTree();
    void OnChoiceClicked();

    CTreeCtrlSub m_tree;
    int m_frame = 0; ///< 0 machine, 1 the point's own PCS
    int m_view = 0;  ///< 0 normal, 1 expand all

private:
    const CPmacArray* m_path;
};
