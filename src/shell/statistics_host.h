// The statistics output's host over the main frame: the main window, the
// general message box and posted commands. The frame owns it with the area's object.
#pragma once
#include "statsout/statistics_output.h"

class CMainFrame;

class CStatisticsHost : public IStatisticsOutputHost {
public:
    explicit CStatisticsHost(CMainFrame& frame) : m_frame(frame) {}

    void PostCommand(unsigned commandId) override;

private:
    CMainFrame& m_frame;
};

/// The statistics output in the frame: its host and its object.
struct CStatisticsLink {
    explicit CStatisticsLink(CMainFrame& frame);
    CStatisticsHost host;
    StatisticsOutput output;
};
