// The results view over the main frame: the program, the document, the main window, the
// measuring session and the computations the list's convert commands fit with.
#include "shell/mainframe.h"

#include "machine/machine_link.h"
#include "results/results_view.h"
#include "shell/services/frame_services.h"

std::unique_ptr<ResultsView> NewResultsView(CMainFrame& frame)
{
    return std::make_unique<ResultsView>(frame.m_store, frame.m_services->document, frame.m_services->window,
                                         frame.m_machine->Session(), frame.m_machine->Motion(), frame.m_services->run,
                                         frame.m_computations.get());
}
