// The scanning area's host: the program's clock (the simulator's while it runs).
// The frame owns it with the area's object.
#pragma once
#include "scanning/scan_commands.h"

class CMainFrame;

class CScanHost : public IScanHost {
public:
    double Now() override;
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
