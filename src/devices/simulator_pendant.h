// The simulated machine's pendant, standing in for a machine's joystick box: a small window
// that jogs the probe, probes along an axis, sends the controller's keys and signals (IP and
// the others), shows the position and places the part. Its moves are the operator's
// (CSimulatedMachine::Operator...), so a touch comes back through the controller's events
// exactly as a trip of a real probe would.
#pragma once
#include "devices/sim_vector.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tool_tip_ctrl.h"

#include <string>

class CSimulatedMachine;

class CSimulatorPendant : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    /// Control ids of the pendant window.
    enum : UINT {
        kPositionX = 2101, kPositionY, kPositionZ,
        kJogXMinus = 2111, kJogXPlus, kJogYMinus, kJogYPlus, kJogZMinus, kJogZPlus,
        kSlow = 2121, kFast,
        kProbeDirection = 2131, kProbeTravel, kProbe,
        kPartChoice = 2141, kPartX, kPartY, kPartZ, kPartRotation, kPlacePart,
        kOpenAtStart = 2151, kStatus, kTestHits,
        // The controller's signals: a point at the probe's position (event 1), then the keys
        // (event 4); each also by its letter key while no field has the focus.
        kSignalIp = 2161, kSignalEnd, kSignalStopRun,
        kKeyAccept, kKeyOk, kKeyTakePoint, kKeyAbortMove, kKeyAbortPoint,
    };
    /// Jog steps, inches.
    static constexpr double kSlowStep = 0.1;
    static constexpr double kFastStep = 1.0;

    /// The machine must outlive the pendant (it owns it).
    explicit CSimulatorPendant(CSimulatedMachine& machine);
    ~CSimulatorPendant() override;

    /// Creates the window on first use and shows it in front.
    void Open();

    /// Jogs by the slow or fast step along axis 0 (X), 1 (Y), 2 (Z), `sign` +1 or -1.
    /// False (with the reason on the status line) when the machine does not take it.
    bool Jog(int axis, int sign, bool fast);
    /// Drives the probe from where it stands along the chosen direction, at most the travel
    /// in the window; the touch comes back through the controller's events.
    bool Probe();
    /// The Test key (also Shift+1 here): the machine's host takes the hits the current
    /// measurement needs from the part, or says on its status line why not. Works while a
    /// dialog of the program waits for hits.
    void TestHits();
    /// Sends the controller signal of a kSignal... or kKey... button, as that button does.
    /// False for any other id.
    bool SendSignal(UINT id);
    /// Loads the part chosen in the window and places it as the window says; the choice is
    /// kept in the profile. False, nothing changed and the reason on the status line, on a
    /// value that is not a number or a part that cannot be loaded.
    bool PlacePart();

    /// The machine moved: the read-outs follow.
    void ShowPosition();
    /// A probe touch at that ball centre (inches), for the status line.
    void ShowHit(SSimVector centre);
    /// The operator's probing move ended after its whole travel (inches) without a touch.
    void ShowNoSurface(double travel);

    [[nodiscard]] std::string GetStatus() const;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override;

private:
    void OnJogButton(UINT id);
    void OnProbe() { Probe(); }
    void OnDirectionPicked();
    void OnTestHits() { TestHits(); }
    void OnPlacePart() { PlacePart(); }
    void OnSignalButton(UINT id) { SendSignal(id); }
    void OnOpenAtStart();
    void SetStatus(const std::string& text);
    void FillPartChoice();
    /// A field takes the key itself; the direction list takes all but the jog keys.
    [[nodiscard]] bool EditHasFocus(bool jogKey) const;

    CSimulatedMachine& m_machine;
    std::string m_lastStatus;
    CToolTipCtrl m_toolTips;
};
