// What only the main frame's window has: the bars, the child windows, the controls and
// their clock, in the order the frame builds them (they go in reverse). Shell-internal.
#pragma once
#include "kernel/context.h"
#include "machine/controller/jostrel.h"
#include "machine/controller/jostrel_event_sink.h"
#include "machine/controller/pivorel.h"
#include "machine/paths/machine_paths.h"
#include "shell/program_compute_hooks.h"
#include "platform/ui/app.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tool_bar.h"
#include "shell/ambrit.h"
#include "shell/construction_link.h"
#include "shell/cad_link.h"
#include "shell/library_link.h"
#include "shell/dialogs_link.h"
#include "shell/device_clock.h"
#include "shell/dro.h"
#include "shell/editing_link.h"
#include "shell/full_dro.h"
#include "shell/graphic_win.h"
#include "shell/graphics_link.h"
#include "results/result_win.h"
#include "shell/mainframe.h"
#include "shell/motor_status.h"
#include "shell/options_host.h"
#include "shell/pcs_link.h"
#include "shell/profile_link.h"
#include "shell/report_link.h"
#include "shell/scan_host.h"
#include "shell/services/frame_services.h"
#include "shell/vector_point_link.h"
#include "shell/results_splitter.h"
#include "shell/run_link.h"
#include "shell/statistics_host.h"
#include "shell/status_win.h"
#include "shell/tolerance_link.h"

#include <memory>

class CMainFrame;

struct CMainFrameParts {
    explicit CMainFrameParts(CMainFrame& frame)
        : sink(*frame.m_machine), options(frame), tolerance(frame), report(frame), dialogs(frame, displayStrip),
          construction(frame), graphics(frame), cad(frame), pcs(frame), editing(frame), library(frame), scan(frame),
          vectorPoints(frame), statistics(frame), paths(*frame.m_machine, frame.m_services->document), profiles(frame) {}

    CDeviceClock clock;
    CJostrelEventSink sink;
    CJostrel controller;
    CPivorel head;
    CStatusWin statusWin;
    CResultWin resultList;
    CResultsSplitter resultsBorder; ///< between the list and the graphic window
    int resultsWidth = 0;           ///< the list width dragged to (0: the default)
    CGraphicWin graphicWin;
    CStatusBar statusBar;
    CMotorStatus motorStatus;
    CAmbrit tracking;
    CFullDro fullDro;
    CToolBar graphicBar;       ///< 879
    CToolBar pcsBar;           ///< 308
    CToolBar featureBar;       ///< 310
    CToolBar constructionBar;  ///< 312
    CToolBar runBar;           ///< 314
    CToolBar editBar;          ///< 316
    HCURSOR arrowCursor = nullptr;
    HCURSOR waitCursor = nullptr;
    std::unique_ptr<IwContext> kernelContext;
    std::unique_ptr<CProgramComputeHooks> computeHooks;
    bool displayStrip = false; ///< "Display Strip" as read at creation
    CSystemOptionsLink options; ///< System Options
    CToleranceLink tolerance;   ///< the Tolerances menu and the Feature Tolerance sheet
    CReportLink report;         ///< the printed report's commands
    CDialogsLink dialogs;       ///< the shell's small command areas
    CConstructionLink construction; ///< the Construct menu, cone analysis and math functions
    CGraphicsLink graphics;     ///< the graphic window's area: view, lists, picking, commands
    CCadLink cad;               ///< the CAD model, its import, alignment and the exports
    CPcsLink pcs;               ///< the PCS menu: datums, recall, fixtures, rotary system
    CEditingLink editing;       ///< the Modify menu: insert, (un)delete, move, undo
    CLibraryLink library;       ///< the feature library and the linked blocks of programs
    CScanLink scan;             ///< the scan commands and their dialogs
    CVectorPointLink vectorPoints; ///< vector points: defaults, positioning, the file
    CStatisticsLink statistics; ///< the statistics database, SPC files, Gage R&R and the viewer
    MachinePaths paths;         ///< automatic probing paths and the machine's periphery
    CProfileLink profiles;      ///< the feature profile viewer, its printouts and print steps
};
