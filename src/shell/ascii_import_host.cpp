/*
 * Connects the ASCII import to the main frame by handing its requests on to the frame's file,
 * machine, results and store objects. Progress goes to one shared message box: ShowProgress opens
 * it, SetProgressLine changes its second line and CloseProgress closes it. Hits are added and
 * cleared through the machine link and read back from its session. Once features are stored,
 * FeaturesAdded rebuilds the results list and saves the recovery copy.
 */
#include "shell/ascii_import_host.h"

#include "machine/probing/gen_msg_box.h"
#include "model/global_data.h"
#include "model/stylus_db.h"
#include "machine/machine_link.h"
#include "results/results_view.h"
#include "shell/mainframe.h"
#include "shell/services/frame_services.h"
#include "shell/program_files.h"

namespace {

constexpr char kPolylineHitCode = 53;

} // namespace

CAsciiImportLink::CAsciiImportLink(CMainFrame& frame) : host(frame), import(host, frame.m_services->status) {}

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
    // Without a box the text is dropped and the import carries on.
    if (g_genMsgBox)
        g_genMsgBox->SetText("", line2);
}

void CAsciiImportHost::CloseProgress()
{
    m_frame.m_machine->CloseGenMsgBox();
}

bool CAsciiImportHost::IsMeasureCommandActive()
{
    return m_frame.m_machine->Session().Command() != 0;
}

// The tip number is read afresh for each hit and narrowed to 16 bits.
void CAsciiImportHost::AddHit(const double point[3])
{
    m_frame.m_machine->AddHit(static_cast<std::int16_t>(g_stylusDb.GetCurrentTipNumber()), kPolylineHitCode, point, false);
}

IHitSource& CAsciiImportHost::GetHits()
{
    return m_frame.m_machine->Session();
}

void CAsciiImportHost::ClearHits()
{
    m_frame.m_machine->ClearHits();
}

FeatureStore& CAsciiImportHost::GetFeatureStore()
{
    return m_frame.m_store;
}

void CAsciiImportHost::FeaturesAdded()
{
    m_frame.m_resultsView->RebuildResultList(false, false);
    m_frame.m_files->SaveRecoveryCopy();
}
