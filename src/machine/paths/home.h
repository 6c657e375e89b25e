// "Motor Controls" (dialog 260): the drive motors on and off, the home sequence, abort and
// the controller's configuration, with the motors' and the homing state shown and polled
// every 200 ms while the dialog is open.
#pragma once
#include "controls/dialog_default.h"

#include <functional>
#include <string>

class CJostrel;

class CHome : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 260;
    static constexpr UINT kMotorsOn = 5247;
    static constexpr UINT kMotorsOff = 5248;
    static constexpr UINT kStartHome = 5246;
    static constexpr UINT kAbort = 5277;
    static constexpr UINT kPauseContinue = 1000;
    static constexpr UINT kConfigure = 1001;
    static constexpr UINT kStatus = 5147;
    static constexpr UINT_PTR kPollTimer = 1;
    static constexpr UINT kPollMs = 200;

    /// The controller may be null: every button then does nothing.
    explicit CHome(CJostrel* controller, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    /// Timer 1: reads the motors and the homing state and shows them.
    void OnTimer(UINT_PTR id);
    /// "Motors are On/Off\nCMM is Homed/Not Homed" from the last reading.
    [[nodiscard]] std::string StatusText() const;

    void OnMotorsOn();
    void OnMotorsOff();
    /// With the motors off (as last read) message 59211 and nothing else; otherwise the
    /// operator confirms a safe probe position first.
    void OnStartHome();
    /// Stops the machine, then tells m_aborted (what waited on the stopped motion ends).
    void OnAbort();
    void OnPauseContinue() {}
    void OnConfigure();

    bool m_motorsOn = false;
    bool m_homed = false;
    std::function<void()> m_aborted;

private:
    void ShowStatus();

    CJostrel* m_controller;
};
