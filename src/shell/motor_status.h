// The motor controls bar of the main frame (template and bar id 840): motors, program or
// joystick motion, homing, the DCC settings, single step and the brakes, drawn from the
// controller's state and the frame's single-step and brake flags. The buttons send their
// commands to the frame.
#pragma once
#include "platform/ui/dialog_bar.h"

class CMainFrame;

class CMotorStatus : public CDialogBar {
public:
    static constexpr UINT kTemplate = 840;
    static constexpr UINT kMotors = 5765;
    static constexpr UINT kMode = 5766;
    static constexpr UINT kHome = 5591;
    static constexpr UINT kDccSettings = 186;
    static constexpr UINT kSingleStep = 903;
    static constexpr UINT kBrakeX = 854; ///< 854-856: X, Y, Z

    /// What the mode button shows: motors off, joystick motion, program (DCC) motion.
    enum class Mode { MotorsOff = 0, Joystick = 1, Dcc = 2 };

    /// The frame whose controller the bar shows.
    void SetFrame(CMainFrame* frame) { m_frame = frame; }
    /// Single step (with the DCC setting on) and the brakes exist on interface types 10,
    /// 11, 12 and 17 only; the others hide them.
    void InitButtons();
    /// The buttons from the controller and the frame's flags; the home button shows only
    /// while the machine is not homed.
    void Refresh();

    [[nodiscard]] Mode GetShownMode() const { return m_mode; }
    /// Interface types whose controllers have single step and brakes.
    [[nodiscard]] static bool HasBrakes(int interfaceType);

private:
    CMainFrame* m_frame = nullptr;
    Mode m_mode = Mode::MotorsOff;
};
