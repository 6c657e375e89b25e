/*
 * Serves the ASCII import from the main frame: it asks for the file, shows progress in the shared
 * message box, hands out the frame's feature store and rebuilds the results list after features
 * were added.
 */
#include "shell/ascii_import_link.h"

#include "machine/probing/gen_msg_box.h"
#include "model/global_data.h"
#include "machine/machine_link.h"
#include "results/results_view.h"
#include "shell/mainframe.h"
#include "shell/services/frame_services.h"
#include "shell/program_files.h"

// The host is declared before the import object, so it is already built when passed on. The
// frame's services and machine link must exist by now, because both are dereferenced here.
CAsciiImportLink::CAsciiImportLink(CMainFrame& frame)
    : host(frame), import(host, frame.m_services->status, frame.m_machine->Session(), frame.m_services->run)
{
}

bool CAsciiImportHost::PromptImportFile(std::string& path)
{
    return m_frame.m_files->PromptFileName(true, path, 'A');
}

void CAsciiImportHost::ShowProgress(const std::string& line1)
{
    m_frame.m_machine->ShowGenMsgBox(0, 0, false, false);
    if (g_genMsgBox)
        g_genMsgBox->SetText(line1, "");
}

void CAsciiImportHost::SetProgressLine(const std::string& line2)
{
    if (g_genMsgBox)
        g_genMsgBox->SetText("", line2);
}

void CAsciiImportHost::CloseProgress()
{
    m_frame.m_machine->CloseGenMsgBox();
}

FeatureStore& CAsciiImportHost::GetFeatureStore()
{
    return m_frame.m_store;
}

void CAsciiImportHost::FeaturesAdded()
{
    m_frame.m_resultsView->RebuildResultList(false, false);
}
