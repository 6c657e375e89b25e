// The statistics output in the main frame, made over the shared services.
#pragma once
#include "statsout/statistics_output.h"

class CMainFrame;

/// The statistics output in the frame.
struct CStatisticsLink {
    explicit CStatisticsLink(CMainFrame& frame);
    StatisticsOutput output;
};
