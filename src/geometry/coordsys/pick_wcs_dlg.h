// "Wobble Coordinate System": the PCS whose axes give the rotary table's axis, and which
// of its axes the table turns about.
#pragma once
#include "controls/dialog_default.h"

#include <string>

class CPickWCSDlg : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4020;
    static constexpr UINT kAxisX = 1001;
    static constexpr UINT kAxisY = 1002;
    static constexpr UINT kAxisZ = 381;
    static constexpr UINT kActivate = 5048;
    static constexpr UINT kPrompt = 5147;
    static constexpr UINT kPcsNumber = 5315;

    explicit CPickWCSDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_axis = 0;        ///< 0 X, 1 Y, 2 Z
    int m_activate = 0;
    int m_pcsNumber = 0;   ///< a PCS serial
    std::string m_prompt;

private:
    void OnPcsNumberFocus();
    void OnPcsNumberChange();
    void OnAxis(UINT id);
};
