// The main window's event sink for the controller control (child id 6): the controller's
// events, delivered from the event loop, go to the machine link's handlers.
#pragma once
#include "devices/jostrel_events.h"

#include <functional>

class MachineLink;

class CJostrelEventSink : public CJostrelEvents {
public:
    /// The link must outlive the sink.
    explicit CJostrelEventSink(MachineLink& link) : m_link(link) {}

    /// Event 1: `MachineLink::OnJostrelProbeHit`.
    bool OnJostrelProbeHit(double x, double y, double z, double rotaryAngle, short code, double tag, double i,
                           double j, double k) override;
    /// Event 2: `MachineLink::OnJostrelPosition`.
    bool OnJostrelPosition(double x, double y, double z, double rotaryAngle) override;
    /// Event 3: `MachineLink::OnJostrelError`.
    bool OnJostrelError(short code, double tag) override;
    /// Event 4: `MachineLink::OnJostrelButton`.
    bool OnJostrelButton(short key) override;
    /// Event 5 (path codes) goes to the run engine's handler; without one it is reported
    /// unhandled (false).
    bool OnJostrelPathCode(double value1, double value2, double value3, double value4, double value5,
                           double pathCode) override;

    /// The run engine's handler of event 5, given the decoded path code.
    std::function<void(int)> m_pathCodeHandler;

private:
    MachineLink& m_link;
};
