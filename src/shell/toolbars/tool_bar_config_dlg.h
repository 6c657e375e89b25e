// "ToolBar Configuration": which of the main frame's bars and strips are shown and whether
// the large read-out replaces the graphic view. Its placement is kept in the profile.
#pragma once
#include "controls/dialog_default.h"

class CToolBarConfigDlg : public CDialogDefault {
public:
    static constexpr UINT kTemplate = 824;
    static constexpr UINT kFullDro = 5742;
    static constexpr UINT kGraphicTools = 5743; ///< three-state
    static constexpr UINT kPcsTools = 5744;
    static constexpr UINT kFeatureTools = 5745;
    static constexpr UINT kConstructTools = 5746;
    static constexpr UINT kEditTools = 2211;
    static constexpr UINT kRunTools = 2212;
    static constexpr UINT kInterfaceStrip = 2213;
    static constexpr UINT kMotionRibbon = 146;

    explicit CToolBarConfigDlg(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    /// Tool tips, then the placement stored as "Settings"/"ToolControlPos" when it reads back.
    BOOL OnInitDialog() override;
    /// Both store the placement; only OK takes the boxes.
    void OnOK() override;
    void OnCancel() override;

    int m_fullDro = 0;
    int m_graphicTools = 0; ///< 0, 1, or 2 (indeterminate)
    int m_pcsTools = 0;
    int m_featureTools = 0;
    int m_constructTools = 0;
    int m_editTools = 0;
    int m_runTools = 0;
    int m_interfaceStrip = 0;
    int m_motionRibbon = 0;

private:
    void StorePlacement();
};
