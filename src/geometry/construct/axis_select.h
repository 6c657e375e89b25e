// "Select Axis": the operator picks X, Y or Z, and the caller gets the axis code; the
// alignment commands ask this for the axis to pivot around.
#pragma once
#include "platform/ui/dialog.h"

#include <string>

class CAxisSelect : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    /// Template 4016, result 0, texts empty; the caller sets captions and prompt.
    explicit CAxisSelect(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Enter: no axis (result code 0), ends with OK.
    void OnOK() override;

    int m_resultCode = 0;      ///< '6' X, '9' Y, '8' Z; 0 none
    std::string m_captionX;    ///< button texts
    std::string m_captionY;
    std::string m_captionZ;
    std::string m_prompt;

private:
    void OnAxisX();
    void OnAxisY();
    void OnAxisZ();
    /// The axis code becomes the result and the dialog's return value.
    void Choose(char code);
};
