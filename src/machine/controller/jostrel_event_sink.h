// The main frame's event sink for the controller control (child id 6): the controller's
// events, delivered from the event loop, go to the frame's handlers.
#pragma once
#include "devices/jostrel_events.h"

class CMainFrame;

class CJostrelEventSink : public CJostrelEvents {
public:
    /// The frame must outlive the sink.
    explicit CJostrelEventSink(CMainFrame& frame) : m_frame(frame) {}

    /// Event 1: `CMainFrame::OnJostrelProbeHit`.
    bool OnJostrelProbeHit(double x, double y, double z, double rotaryAngle, short code, double tag, double i,
                           double j, double k) override;
    /// Event 2: `CMainFrame::OnJostrelPosition`.
    bool OnJostrelPosition(double x, double y, double z, double rotaryAngle) override;
    /// Events 3 to 5 (DCC errors, pendant keys, path codes) belong to the DCC error dialog
    /// and the run engine; until the frame handles them they are reported unhandled (false).
    bool OnJostrelError(short code, double tag) override;
    bool OnJostrelButton(short key) override;
    bool OnJostrelPathCode(double value1, double value2, double value3, double value4, double value5,
                           double pathCode) override;

private:
    CMainFrame& m_frame;
};
