// The rack bay assignments page "SCR200/MCR20 Bay Assignments": the six bays and the probe,
// standalone for looking at and correcting the occupancy and for loading or unloading a
// bay by hand, and in the stylus wizard for choosing the bay of the tip being defined.
#pragma once
#include "platform/ui/tool_tip_ctrl.h"
#include "probes/stylus_page.h"

#include <string>

class StylusSCR200 : public StylusPage {
    DECLARE_MESSAGE_MAP()

public:
    enum : UINT {
        IDD = 419, kShowStatus = 5593, kWithoutBay = 5594, kMaintenance = 5595, kManualLoad = 5596,
        kManualUnload = 5597, kProbe = 5630, kFirstBay = 5177, kLastBay = 5182, kFirstBayKey = 1000,
        kLastBayKey = 1005, kLoadedLabel = 5629, kPrompt = 5147
    };
    /// How a bay is drawn.
    enum BayState { kClosed = 1, kOpenEmpty = 2, kOpenWithTip = 3 };

    explicit StylusSCR200(ProbesContext& context, bool wizard) : StylusPage(IDD, context), m_wizard(wizard) {}

    void DoDataExchange(CDataExchange* pDX) override;
    /// The tool tips of the buttons and bays (shown when tool tips are switched on).
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override { return probe_page::kQualify; }
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    void OnShowStatus();
    void OnWithoutBay();
    void OnMaintenance();
    void OnManualLoad() { Arm(true); }
    void OnManualUnload() { Arm(false); }
    void OnProbe();
    void OnBay(UINT id);

    /// The wizard's choice of a bay for the tip; true when the assignment changed.
    bool AssignBay(int bay);
    void Refresh();
    /// The loaded bay's label: its number, or "¤" (0xA4) when none.
    [[nodiscard]] std::string LoadedLabel() const;

    bool m_wizard;
    bool m_statusView = false;
    bool m_bayAssigned = false;
    bool m_withoutBay = false;
    bool m_maintenance = false;
    bool m_loadArmed = false;
    bool m_unloadArmed = false;
    int m_assignedBay = 0;
    int m_selectedBay = 0;
    int m_bayState[6] = {kClosed, kClosed, kClosed, kClosed, kClosed, kClosed};
    std::string m_prompt;

private:
    void Arm(bool load);
    void StatesFromOccupancy();
    void MaintenanceText();
    void ShowControls();
    /// The show-status button's and the bays' tips follow the status view and the occupancy.
    void UpdateToolTips();
    [[nodiscard]] bool RackRegistered() const;

    CToolTipCtrl m_toolTips;
};
