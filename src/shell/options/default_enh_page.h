// "Enhanced Features": program-wide switches (tool tips, fast access menus, DCC motors,
// I/O cards, non-linear compensation, recovery copy, fixture reporting, automatic direction
// sensing, the large read-out, IP generation and its zone, full-precision GD&T). Read when
// shown, in force as soon as the page is left.
#pragma once
#include "shell/options/options_page.h"

#include <string>

class DefaultEnhPage : public OptionsPage {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4025;
    explicit DefaultEnhPage(OptionsContext& context) : OptionsPage(IDD, context) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    void OnToolTipsClicked() { MarkModified(); }
    void OnOptionClicked();
    void OnDccMotors();
    /// Unticks automatic sensing on a controller that cannot sense directions.
    void OnAutoSensing();
    /// A motorised controller with the DCC motors on generates no IP: the box is cleared
    /// and greyed with its zone.
    void UpdateIpControls();

    int m_toolTips = 0;
    int m_fastAccess = 0;
    int m_dccMotors = 0;
    int m_niDio96 = 0;
    int m_pdiso8 = 0;
    int m_nonLinear = 0;
    int m_skipRecover = 0;
    int m_fixtureReporting = 0;
    int m_autoSensing = 0;
    int m_fullDro = 0;
    int m_ipGeneration = 0;
    std::string m_ipZone; ///< display units
    int m_fullPrecision = 0;
};

/// Whether a controller interface type can sense probing directions by itself.
[[nodiscard]] bool InterfaceSensesDirection(int interfaceType);
