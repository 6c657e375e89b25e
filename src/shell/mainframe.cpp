// The frame's making and unmaking: the area objects in the order they depend on each other.
#include "shell/mainframe.h"

#include "machine/commands/machine_commands.h"
#include "machine/compute/feature_computations.h"
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "model/feature_store.h"
#include "results/results_view.h"
#include "shell/external_program_commands.h"
#include "shell/program_files.h"
#include "shell/readouts.h"
#include "shell/runtime_settings.h"
#include "shell/screen_commands.h"
#include "shell/session_commands.h"

// Builds the frame's areas on one another: the services first, then the store over them, then the
// machine link that the measure and machine commands take. The order of the members in the class
// decides this, not the order written here, so each reference must be declared after the object it
// is bound to.
CMainFrame::CMainFrame()
    : m_services(NewFrameServices(*this)),
      m_storeObject(std::make_unique<FeatureStore>(&MainWindowOf(*m_services), &StatusLineOf(*m_services))),
      m_store(*m_storeObject),
      m_machine(NewMachineLink(*this)),
      m_computations(NewFrameComputations(*this)),
      m_resultsView(NewResultsView(*this)),
      m_measureObject(std::make_unique<MeasureCommands>(*m_machine)),
      m_measure(*m_measureObject),
      m_machineCommandsObject(std::make_unique<MachineCommands>(*m_machine)),
      m_machineCommands(*m_machineCommandsObject),
      m_runtimeSettings(NewRuntimeSettings(*this)),
      m_readouts(NewReadouts(*this)),
      m_files(NewProgramFiles(*this)),
      m_screen(NewScreenCommands(*this)),
      m_session(NewSessionCommands(*this)),
      m_run(NewRunLink(*this)),
      m_externalProgramsObject(std::make_unique<ExternalProgramCommands>([this] { return m_files->m_titlePath; })),
      m_externalPrograms(*m_externalProgramsObject),
      m_commandAreas{&m_measure, &m_machineCommands, m_readouts.get(), m_files.get()}
{
}

CMainFrame::~CMainFrame()
{
    // The window goes while every area still exists, as its destruction saves settings through the
    // frame.
    if (m_hWnd)
        DestroyWindow();
    m_parts.reset();
    // Freed by hand while m_commandAreas still exists; that list is declared later and would
    // otherwise be destroyed first.
    m_run.reset();
}
