// "Graphic Resolution" (dialog 2409): Low, Medium or High chord factor of the CAD
// tessellation; a choice applies at once and closes the dialog.
#pragma once
#include "controls/dialog_default.h"

class GraphicsManager;

class CGraphRes : public CDialogDefault {
    DECLARE_DYNAMIC(CGraphRes)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 2409;
    static constexpr UINT kLow = 5021;
    static constexpr UINT kMedium = 5035;
    static constexpr UINT kHigh = 5036;

    explicit CGraphRes(GraphicsManager& graphics, CWnd* parent = nullptr);

    /// High below chord factor 10, Medium at 10, Low above.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnLow() { Choose(20.0); }
    void OnMedium() { Choose(10.0); }
    void OnHigh() { Choose(5.0); }

    int m_resolution = -1; ///< 0 Low, 1 Medium, 2 High

private:
    void Choose(double chordFactor);
    GraphicsManager& m_graphics;
};
