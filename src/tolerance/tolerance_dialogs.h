// The two small dialogs of the Tolerances menu: "Tolerance Format", where choosing a
// radio button is the confirmation, and "Out-of-Tolerance Notification".
#pragma once
#include "controls/dialog_default.h"

class CTolFormat : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    enum : unsigned { IDD = 158, kBilateral = 2201, kMmc = 2202, kLmc = 2203, kRfs = 2204 };
    explicit CTolFormat(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    /// 0 Bilateral, 1 MMC, 2 LMC, 3 RFS: from the program's format on opening, the
    /// operator's choice after IDOK.
    int m_choice = 0;

private:
    void OnChoose(UINT id);
};

class CTolStep : public CDialogDefault {
public:
    enum : unsigned { IDD = 380, kFlash = 5048, kPort = 5049, kPrint = 5050 };
    explicit CTolStep(CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    int m_flash = 0;
    int m_port = 0;
    int m_print = 0;
};
