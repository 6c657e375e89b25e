// "Auto-Qualification Parameter Setup" (dialog 129): the stand-off distance, the points
// per ring and whether the values are typed in millimetres.
#pragma once
#include "brevolt/auto_qual_values.h"
#include "platform/ui/dialog.h"

#include <string>

class CAutoQualDlg : public CDialog {
    DECLARE_DYNAMIC(CAutoQualDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 129;
    /// Registered by name: the loading program has dialogs of its own numbers.
    static constexpr char kTemplateName[] = "BREVOLT_AUTOQUAL";
    static constexpr UINT kStandoffEdit = 1000;
    static constexpr UINT kPointsEdit = 1001;
    static constexpr UINT kMetricCheck = 1002;

    explicit CAutoQualDlg(CWnd* parent = nullptr);

    /// Shows the stored values (the stand-off in millimetres when "mm tag" is set); values
    /// out of range are named in a message and their defaults shown.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Refuses a stand-off outside 0.1 to 2 in, then points outside 3..9, naming the value
    /// and the range and focusing the field with its text selected; otherwise stores the
    /// values and closes. A text that is not a number is refused. When the profile cannot
    /// be written it says so and stays open.
    void OnOK() override;
    /// Converts the shown stand-off to the new unit.
    void OnMetricClicked();

    /// The values stored by OK.
    [[nodiscard]] const AutoQualValues& Values() const { return m_values; }

private:
    void RefuseField(UINT id, const std::string& why);

    std::string m_standoffText;
    std::string m_pointsText;
    int m_metric = 0;
    int m_previousMetric = 0;
    AutoQualValues m_values;
};
