// The wrapper through which the main frame calls the motion-controller control. The
// control (a simulated machine or a real controller, devices/jostrel_control.h) is
// attached when the frame creates it; without one the calls report nothing.
#pragma once

class CJostrelControl;

class CJostrel {
public:
    /// Attaches the control (not owned); null detaches.
    void Attach(CJostrelControl* control) { m_control = control; }
    [[nodiscard]] CJostrelControl* GetControl() const { return m_control; }

    /// The controller's interface type code; 0 without a control.
    [[nodiscard]] short GetInterfaceType() const;

private:
    CJostrelControl* m_control = nullptr;
};
