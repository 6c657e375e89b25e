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
    /// Event 3: `CMainFrame::OnJostrelError`.
    bool OnJostrelError(short code, double tag) override;
    /// Event 4: `CMainFrame::OnJostrelButton`.
    bool OnJostrelButton(short key) override;
    /// Event 5 (path codes) belongs to the run engine; until the frame handles it, it is
    /// reported unhandled (false).
    bool OnJostrelPathCode(double value1, double value2, double value3, double value4, double value5,
                           double pathCode) override;

private:
    CMainFrame& m_frame;
};
