/*
 * Connects the text-step commands to the main frame: the host passes each request on to the
 * results view or the measuring commands and hands back their answer.
 */
#include "shell/comment_link.h"

#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "model/ent_tp.h"
#include "results/results_view.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/services/frame_services.h"

// The commands keep working through the host, which the struct declares first so that it is built
// before them.
CProgramTextLink::CProgramTextLink(CMainFrame& frame) : host(frame), commands(host, frame.m_machine->Session(), frame.m_services->run, &frame) {}

bool CCommentHost::AddTextStep(int code, const std::string& text, bool printException)
{
    ent_tp* step = m_frame.m_resultsView->AddProgramStep(code, 0.0, text);
    // Without a recorded step there is nothing to flag or show, and the caller learns it from the
    // false.
    if (!step)
        return false;
    // The flag is set before the view shows the step.
    if (printException)
        step->m_printFlags.Select(printbit::kText);
    m_frame.m_resultsView->ShowFeatureResult(step);
    return true;
}

bool CCommentHost::CanRunProbeCommand(unsigned id)
{
    return m_frame.m_measure.CanRunProbeCommand(id);
}
