/*
 * Connects the report commands and the report dialogs to a main frame. Each link enters itself in
 * a shared list when built and leaves it when destroyed, and FindReportCommands searches that list
 * by frame. The control host's methods turn dialog requests into calls on the frame's store,
 * results list, graphic window and saved placements, and most do nothing or give 0 when the window
 * they need is absent.
 */
#include "shell/report_link.h"

#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "model/globals.h"
#include "machine/machine_link.h"
#include "results/result_win.h"
#include "shell/graphic_win.h"
#include "results/results_view.h"
#include "shell/mainframe.h"
#include "shell/services/frame_services.h"
#include "shell/program_files.h"
#include "controls/window_placement.h"

#include <algorithm>
#include <vector>

namespace {

/// The report areas of the frames with a window (one in the program, more in tests).
std::vector<CReportLink*>& Links()
{
    // Created at first use, so it is ready whenever the first link is built. The pointers do not
    // own the links.
    static std::vector<CReportLink*> links;
    return links;
}

} // namespace

// Reads the owner's services and machine session at once, so the frame must have created both
// before it builds the link.
CReportLink::CReportLink(CMainFrame& owner)
    : frame(owner),
      commands(std::make_unique<CReportHost>(owner), owner.m_services->status, owner.m_services->document,
               owner.m_services->window, owner.m_services->dialogs, owner.m_services->run),
      controls(std::make_unique<CReportControlHost>(owner, commands), owner.m_services->document,
               owner.m_services->window, owner.m_services->dialogs, owner.m_services->run, owner.m_machine->Session())
{
    // Entered only after the members are built, so a search cannot return half-built commands.
    Links().push_back(this);
}

CReportLink::~CReportLink()
{
    std::erase(Links(), this);
}

// Matches the frame by address and gives null if it has no link. The result points into the link
// and must not be kept beyond its life.
ReportCommands* FindReportCommands(const CMainFrame& frame)
{
    const auto& links = Links();
    const auto it = std::find_if(links.begin(), links.end(), [&](const CReportLink* l) { return &l->frame == &frame; });
    return it == links.end() ? nullptr : &(*it)->commands;
}




bool CReportHost::IsOutOfToleranceFeature(int number)
{
    const CResultWin* list = m_frame.m_resultsView ? m_frame.m_resultsView->m_resultWin : nullptr;
    return list && list->IsOotFeature(number);
}

bool CReportHost::IsPrintSelectedMode()
{
    const CResultWin* list = m_frame.m_resultsView ? m_frame.m_resultsView->m_resultWin : nullptr;
    return list && list->m_printSelectedMode;
}

bool CReportHost::IsSelectedForPrint(std::uint32_t id)
{
    const CResultWin* list = m_frame.m_resultsView ? m_frame.m_resultsView->m_resultWin : nullptr;
    return list && list->IsSelectedForPrint(id);
}

namespace {

CResultWin* ResultList(CMainFrame& frame)
{
    return frame.m_resultsView ? frame.m_resultsView->m_resultWin : nullptr;
}

} // namespace

int CReportControlHost::GetHighestFeatureNumber()
{
    // The number of the last feature: the record count includes the program's header entries.
    return m_frame.m_store.LastFeatureNumber();
}

// Gives a number only when all known picks belong to one feature. Picks 30000 and 30002 both
// divide to id 3 and give that feature's number; 30000 and 40000 name two features and give 0.
int SelectedFeatureNumber(CMainFrame& frame)
{
    MainObject* program = frame.m_store.Program();
    if (!program || !frame.m_resultsView)
        return 0;
    // A pick name is the feature's unique id times 10000 plus the picked item.
    const ent_tp* one = nullptr;
    for (const std::uint32_t pick : frame.m_resultsView->m_pickNames) {
        const ent_tp* f = program->FindById(pick / 10000);
        // Picks whose id is no longer in the program are passed over, as are further items of the
        // same feature.
        if (!f || f == one)
            continue;
        if (one)
            return 0;
        one = f;
    }
    return one ? one->m_featureNumber : 0;
}

int CReportControlHost::GetSelectedFeatureNumber()
{
    return SelectedFeatureNumber(m_frame);
}

int CReportControlHost::GetResultTopIndex()
{
    const CResultWin* list = ResultList(m_frame);
    return list ? list->GetTopIndex() : 0;
}

void CReportControlHost::SetResultTopIndex(int index)
{
    if (CResultWin* list = ResultList(m_frame))
        list->SetTopIndex(index);
}

void CReportControlHost::ClearOutOfToleranceSet()
{
    if (CResultWin* list = ResultList(m_frame))
        list->ClearOotFeatures();
}

void CReportControlHost::ZoomToFit()
{
    // The graphic window draws what the filter leaves at its next paint.
    if (m_frame.m_graphicWin && m_frame.m_graphicWin->GetSafeHwnd())
        m_frame.m_graphicWin->Invalidate();
}

void CReportControlHost::PrintFullReport()
{
    m_report.PrintReport(kFullReport);
}

// With no stored placement the dialog stays where it is.
void CReportControlHost::RestoreDialogPlacement(CWnd& dialog, const char* entry)
{
    CWindowPlacement placement;
    if (ReadWindowPlacement(placement, "Settings", entry))
        ApplyWindowPlacement(dialog, placement);
}

// Needs a live window, so call it before the dialog is destroyed. A failed write is ignored and
// only costs the remembered position.
void CReportControlHost::SaveDialogPlacement(const CWnd& dialog, const char* entry)
{
    if (dialog.GetSafeHwnd())
        (void)WriteWindowPlacement(GetWindowPlacementOf(dialog), "Settings", entry);
}
