// The wrapper of the motion-controller control, as far as the settings need it: the
// interface type code of the controller it drives. The main window attaches the control.
#pragma once

class CJostrel {
public:
    /// The controller's interface type code (1 to 35; 0 while no controller is attached).
    [[nodiscard]] short GetInterfaceType() const { return m_interfaceType; }
    /// Set when the control is created for a controller.
    void SetInterfaceType(short type) { m_interfaceType = type; }

private:
    short m_interfaceType = 0;
};
