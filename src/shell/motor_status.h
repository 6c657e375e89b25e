// The motor controls bar of the main frame (template and bar id 840): motors, program or
// joystick motion, single step, the brakes and homing, drawn from the controller's state.
// The buttons send their commands to the frame.
#pragma once
#include "platform/ui/dialog_bar.h"

class CMainFrame;

class CMotorStatus : public CDialogBar {
public:
    static constexpr UINT kTemplate = 840;

    /// The frame whose controller the bar shows.
    void SetFrame(CMainFrame* frame) { m_frame = frame; }
    /// The button faces.
    void InitButtons();
    /// Redraws the buttons from the controller: motors on or off, program or joystick
    /// motion, brakes, single step, homed.
    void Refresh();

private:
    CMainFrame* m_frame = nullptr;
};
