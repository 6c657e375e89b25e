// The report header prompt (dialog 4013) the run shows before each run of a program: the
// operator confirms or completes the serial number, the operator, the note and the fixture
// texts; the drawing number and part name are shown only.
#pragma once
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/tool_tip_ctrl.h"

#include <string>

class CMainFrame;

class CProgheadPrompt : public CDialog {
    DECLARE_DYNAMIC(CProgheadPrompt)

public:
    static constexpr UINT IDD = 4013;
    static constexpr UINT kSerialNumber = 2041;
    static constexpr UINT kOperator = 2042;
    static constexpr UINT kFixtureGroup = 5690;

    explicit CProgheadPrompt(CMainFrame& frame, CWnd* parent = nullptr);

    /// Texts from header texts 1 to 4, 6 and 7 to 9; the serial number is read-only while
    /// no run header is pending. Shows the dialog; on OK the texts become the header texts
    /// and the profile keys are written. Returns the dialog's result.
    int Run();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Ends with IDCANCEL; with the fast-start option the new program that follows brings
    /// the launcher back.
    void OnCancel() override;

    /// As CProghead: drawing number, part name, serial, operator, date (shown empty), note,
    /// fixture 1 to 3.
    std::string m_texts[9];
    bool m_serialReadOnly = false;

private:
    CMainFrame& m_frame;
    CEdit m_serialEdit;
    CToolTipCtrl m_toolTips;
};
