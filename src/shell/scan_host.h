// The scanning area's host over the main frame: the scanned-points feature through the
// measure commands, and the clock.
// The frame owns it with the area's object.
#pragma once
#include "scanning/scan_commands.h"

class CMainFrame;

class CScanHost : public IScanHost {
public:
    explicit CScanHost(CMainFrame& frame) : m_frame(frame) {}

    ent_tp* CreateScanFeature(int code, bool clip, double clipZ) override;
    double Now() override;

private:
    CMainFrame& m_frame;
};

/// The scanning area in the frame: its host and its object, which takes the machine
/// link's scan events while it lives.
struct CScanLink {
    explicit CScanLink(CMainFrame& frame);
    ~CScanLink();
    CScanLink(const CScanLink&) = delete;
    CScanLink& operator=(const CScanLink&) = delete;

    CMainFrame& frame;
    CScanHost host;
    ScanCommands commands;
};
