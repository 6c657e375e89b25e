// "CMM Characteristics": the in-position zone, the reverse-vector switch and the way to the
// machine-interface choice. Filled before the sheet opens, stored only after OK.
#pragma once
#include "shell/options/options_page.h"

class DefaultCMMPage : public OptionsPage {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4030;
    explicit DefaultCMMPage(OptionsContext& context) : OptionsPage(IDD, context) {}

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnKillActive() override;

    /// The zone from "In Position" (inches, default 1) in display units, and the switch.
    void LoadSettings(bool reverseVector);
    /// "In Position" (inches, 8 decimals) and "Vector"; false when the profile refused.
    [[nodiscard]] bool StoreSettings();
    void OnInterface();
    void OnVectorClicked() { SetModified(); }

    double m_inPosition = 0.0; ///< display units
    int m_vectorReverse = 0;
};

/// "Digital I/O": the CMM-to-robot healthy signal, stored only after OK.
class DefaultIOPage : public OptionsPage {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4045;
    explicit DefaultIOPage(OptionsContext& context) : OptionsPage(IDD, context) {}

    void DoDataExchange(CDataExchange* pDX) override;
    void LoadSettings();
    /// `g_cmmHealthy` and "CMM Healthy"; false when the profile refused.
    [[nodiscard]] bool StoreSettings();
    void OnHealthyClicked() { SetModified(); }

    int m_cmmHealthy = 0;
};
