// "Report Control Center" (252): what the report shows. Its boxes set the report switches
// at once (the results list follows), Print Report prints with them, Attach Step ends the
// dialog so the caller records them as a report step; Cancel puts back the full report.
#pragma once
#include "controls/dialog_default.h"

class IMainWindowService;
class IProgramDocument;
class IReportControlHost;

/// The command code of the report step for the chosen switches (1423 full report, 40052
/// tags, 180 out of tolerance, 40028 SPC, 199, 200, 201 two of them, 203 all three).
[[nodiscard]] unsigned ReportStepCode(bool tags, bool outOfTolerance, bool spcTags);

class CPrintOptions : public CDialogDefault {
    DECLARE_DYNAMIC(CPrintOptions)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 252;
    static constexpr UINT kFullReport = 5048;
    static constexpr UINT kTags = 5049;
    static constexpr UINT kOutOfTolerance = 5050;
    static constexpr UINT kSpcTags = 5051;
    static constexpr UINT kPrintReport = 1936;
    static constexpr UINT kAttachStep = 153;

    CPrintOptions(IReportControlHost& host, IProgramDocument& document, IMainWindowService& window,
                  CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnFullReport();
    void OnPrintTags();
    void OnOutOfTolerance();
    void OnSpcTags();
    void OnPrintReport();
    void OnAttachStep();

    bool m_attachStep = false;
    int m_fullReport = 1;
    int m_tags = 0;
    int m_outOfTolerance = 0;
    int m_spcTags = 0;

private:
    void Finish();

    IReportControlHost& m_host;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
};
