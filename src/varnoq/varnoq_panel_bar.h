// The lower part of Varnoq's main window: the title of the chart, the current selection
// and date range, the fixture filters, the statistics panel (five rows of two label and
// value pairs), the date-range entry, the message line and the tree buttons. Its
// controls' commands and update handlers are the main window's.
#pragma once
#include "platform/ui/dialog_bar.h"
#include "platform/ui/gdi_objects.h"

class CVarnoqPanelBar : public CDialogBar {
    DECLARE_DYNAMIC(CVarnoqPanelBar)

public:
    static constexpr UINT kTemplate = 10102;
    static constexpr UINT kMessage = 1002;
    static constexpr UINT kClear = 1003;
    static constexpr UINT kUpdate = 1004;
    static constexpr UINT kFinish = 1005;
    static constexpr UINT kEndDate = 1006;
    static constexpr UINT kEndLabel = 1007;
    static constexpr UINT kStartDate = 1008;
    static constexpr UINT kStartLabel = 1009;
    static constexpr UINT kTitle = 1010;
    static constexpr UINT kDateRange = 1011;
    static constexpr UINT kFixture1 = 1012; ///< to 1014
    static constexpr UINT kAndComparison = 1015;
    static constexpr UINT kFixtureLabel = 1016;
    /// Left labels 1017..1021 with values 1022..1026, right labels 1027..1031 with values
    /// 1032..1036, one per panel row.
    static constexpr UINT kLeftLabel = 1017;
    static constexpr UINT kLeftValue = 1022;
    static constexpr UINT kRightLabel = 1027;
    static constexpr UINT kRightValue = 1032;
    static constexpr UINT kSelection = 1079;
    static constexpr UINT kEdit = 1080;
    static constexpr UINT kQPrint = 1081;
    static constexpr UINT kCollapseAll = 1083;
    static constexpr UINT kHelp = 1062; ///< help mode

    /// Made at the bottom of the frame; its controls report to the frame.
    BOOL Create(CWnd* frame);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

private:
    CWnd* m_frame = nullptr;
    CFont m_titleFont;
};
