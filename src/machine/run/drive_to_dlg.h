// "Drive To..." (dialog 132): a target in machine or part coordinates, absolute or relative
// to where the probe stands. A DCC machine drives there; on a manual machine the dialog
// counts the remaining distance down while the operator drives.
#pragma once
#include "controls/dialog_default.h"

#include <functional>
#include <string>

class CJostrel;

class CDriveToDlg : public CDialogDefault {
public:
    static constexpr UINT IDD = 132;
    static constexpr UINT kCurrentX = 5137;
    static constexpr UINT kCurrentY = 5138;
    static constexpr UINT kCurrentZ = 5139;
    static constexpr UINT kCurrentR = 1009;
    static constexpr UINT kTargetX = 1002;
    static constexpr UINT kTargetY = 296;
    static constexpr UINT kTargetZ = 1004;
    static constexpr UINT kTargetR = 1008;
    static constexpr UINT kAbsolute = 1025;
    static constexpr UINT kRelative = 1026;
    static constexpr UINT kMcs = 1022;
    static constexpr UINT kPcs = 5122;
    static constexpr UINT kPrompt = 5147;
    static constexpr UINT kCaption = 5386;
    static constexpr UINT kMove = 28;

    explicit CDriveToDlg(CWnd* parent = nullptr) : CDialogDefault(IDD, parent) {}

    bool Create(CWnd* parent);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { OnMove(); }
    void OnCancel() override;

    /// A position event (machine inches, degrees).
    void UpdatePosition(double x, double y, double z, double r);
    /// DCC Move: drives a DCC machine to the target, or starts the count-down by hand.
    void OnMove();
    void OnAbsolute();
    void OnRelative();
    void OnCoordinateSystem();

    CJostrel* m_controller = nullptr;
    bool m_dccMachine = false;
    /// Cancel asks the owner to close the dialog.
    std::function<void()> m_onClose;

    int m_reference = 0;        ///< 0 absolute, 1 relative
    int m_system = 1;           ///< 0 machine, 1 current PCS
    bool m_manualDrive = false;
    bool m_refillTargets = true;
    double m_current[4] = {};   ///< display units (R degrees)
    double m_machinePosition[4] = {}; ///< the last position event: machine inches, degrees
    double m_target[4] = {};    ///< display units (R degrees), as entered or worked out
    std::string m_targetTexts[4] = {"0", "0", "0", "0"};

private:
    void RefreshLabels();
    void ShowCurrent();
    void ReadTargets();
    void WriteTargets();
};
