// The pierce-axis dialog: which axis pierce point a new line or plane reports. Its
// buttons show the pierce points, or why an axis has none; the choice is the dialog's
// result (the axis code, IDOK for none).
#pragma once
#include "platform/ui/dialog.h"

#include <string>

class CPierceAxisDlg : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    /// Template 4016, texts empty, every button disabled until labelled.
    explicit CPierceAxisDlg(CWnd* parent = nullptr);

    /// For a line in the working plane `planeCode`: the pierce point (PCS, inches) and
    /// which axes the line runs parallel to (non-zero flags).
    void LabelAxisButtons(const double piercePoint[3], const double parallelFlags[3], bool showValues,
                          char planeCode);
    /// For a plane: its intercepts (inches), which exceed the limit (non-zero flags), and
    /// the prompt.
    void EnableAxisButtons(const double intercepts[3], const double limitFlags[3], const std::string& prompt,
                           bool showValues);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Enter: no axis, ends with OK.
    void OnOK() override;

    std::string m_prompt;
    std::string m_captions[3];
    int m_enabled[3] = {0, 0, 0};

private:
    void OnAxisX();
    void OnAxisY();
    void OnAxisZ();
    void Choose(char code);
};
