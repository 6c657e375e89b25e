// The System Options page "Tolerance Codes": the default percentages of the tolerance that
// the three process-control zones take, and whether the zones dialog applies them on
// opening. Profile section "TOLERANCE".
#pragma once
#include "platform/ui/property_page.h"

#include <string>

class CTolCodeOptions : public CPropertyPage {
    DECLARE_MESSAGE_MAP()

public:
    enum : unsigned { IDD = 836, kCodeA = 5022, kCodeB = 5023, kCodeC = 5024, kHelp = 5147, kReset = 5432,
                      kApplyDefaults = 5048, kWhat = 1000 };
    CTolCodeOptions();

    /// 0 <= A <= B <= C <= 100; otherwise message 599 on the help line.
    [[nodiscard]] static bool CodesValid(double a, double b, double c);

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_codeA = 70.0;
    double m_codeB = 80.0;
    double m_codeC = 90.0;
    int m_applyDefaults = 0;
    std::string m_help;

private:
    bool Validate();
    void OnReset();
    void OnWhat();
    void OnFocusCode(UINT id);
};
