// "Data Entry" (dialog 133): one measurement's value, date and time, serial number,
// SPC codes, operator and fixtures; new or edited, and deleted behind the edit lock.
#pragma once
#include "platform/ole_date_time.h"
#include "platform/ui/dialog.h"

#include <string>

class CDataEntryDlg : public CDialog {
    DECLARE_DYNAMIC(CDataEntryDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 133;
    static constexpr UINT kFeatureId = 1047;
    static constexpr UINT kPrompt = 1048;
    static constexpr UINT kValue = 1052;
    static constexpr UINT kDate = 1011;
    static constexpr UINT kTime = 1053;
    static constexpr UINT kSerial = 1054;
    static constexpr UINT kComment = 1055;
    static constexpr UINT kOperator = 1056;
    static constexpr UINT kFixture1 = 1057;
    static constexpr UINT kFixture2 = 1058;
    static constexpr UINT kFixture3 = 1059;
    static constexpr UINT kMessage = 1010;
    static constexpr UINT kPickCode = 57636;
    static constexpr UINT kDelete = 1080;

    explicit CDataEntryDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// The value must be a number, the date "mm/dd/yy(yy)" and the time "hh:mm(:ss)";
    /// otherwise the message shows in line 1010, the field gets the focus and the dialog
    /// stays open. The time stamp becomes date plus time of day.
    void OnOK() override;

    std::string m_featureName;
    double m_value = 0.0;
    std::string m_comment, m_operator, m_serial, m_fixture1, m_fixture2, m_fixture3;
    COleDateTime m_timeStamp;
    /// Handed in and out: the database's edit lock state.
    bool m_editUnlocked = false;
    /// Shows "Delete" (editing a stored measurement).
    bool m_allowDelete = false;
    bool m_deleteRequested = false;

private:
    void OnPickCode();
    void OnDelete();
    bool Refuse(const std::string& text, UINT focusId);

    std::string m_valueText, m_dateText, m_timeText;
    std::string m_shownValue, m_shownDate, m_shownTime; ///< as first shown
};
