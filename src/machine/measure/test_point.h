// "Manual Test Points": the operator types X, Y, Z and a probe number; each "Add / Cont."
// sends that reading to the probe-hit handler and keeps the values for the next one.
#pragma once
#include "platform/ui/dialog.h"

#include <string>

class MachineLink;

class CTestPoint : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 900;
    static constexpr UINT kX = 5022;
    static constexpr UINT kY = 5023;
    static constexpr UINT kZ = 5024;
    static constexpr UINT kProbe = 5025;
    static constexpr UINT kAddPoint = 1000;

    /// The machine link receives the readings and must outlive the dialog.
    explicit CTestPoint(MachineLink& link, CWnd* parent = nullptr);
    ~CTestPoint() override;

    void DoDataExchange(CDataExchange* pDX) override;
    /// The probe field starts with the active tip's number.
    BOOL OnInitDialog() override;
    /// Sends the reading, then closes.
    void OnOK() override;
    /// "Add / Cont.": sends the reading; the dialog stays open with the values.
    void OnAddPoint();
    /// The members into the controls, the focus into X with its text selected.
    void FocusFirstField();

    std::string m_x;
    std::string m_y;
    std::string m_z;
    std::string m_probe;

private:
    MachineLink& m_link;
};
