/*
 * Carries out on the main frame what the editing commands ask for: resetting a measurement,
 * redrawing, showing the insertion prompt, continuing a run and reading the selected result line.
 * The methods reach the machine, results and graphics through the frame at each call. CEditingLink
 * joins this host to the commands and passes them the frame's services.
 */
#include "shell/editing_host.h"

#include "graphics/graphics_manager.h"
#include "machine/machine_link.h"
#include "machine/measuring_session.h"
#include "model/command_ids.h"
#include "platform/profile.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "shell/run_host.h"
#include "shell/services/frame_services.h"

namespace {

constexpr unsigned kInsertionActive = 1318;
constexpr unsigned kEscCancels = 1319;
constexpr int kPickScale = 10000;

} // namespace

void CEditingHost::EndMeasurement()
{
    MachineLink& machine = *m_frame.m_machine;
    machine.SetHitsToGo(-1);
    machine.Session().SetCommand(0);
    machine.ClearHits();
    machine.Session().SetRequiredHits(1);
}

void CEditingHost::RebuildResultList()
{
    m_frame.m_resultsView->RebuildResultList(false, false);
}

void CEditingHost::RefreshGraphics()
{
    if (GraphicsManager* graphics = m_frame.m_graphicWin ? m_frame.m_graphicWin->GetGraphics() : nullptr)
        graphics->RefreshGraphics();
}

void CEditingHost::ShowInsertionMode()
{
    m_frame.UseReducedAccelerators();
    m_frame.UpdateToolBarImages(cmd::kToolBarMeasure);
    // A message still up from an earlier step is closed first, so the insertion message takes its
    // place; EndInsertionMode takes it down with the same call.
    m_frame.m_machine->CloseGenMsgBox();
    m_frame.m_machine->ShowGenMsgBox(kInsertionActive, kEscCancels, false, false);
}

void CEditingHost::EndInsertionMode()
{
    m_frame.m_machine->CloseGenMsgBox();
    m_frame.RestoreMainMenu();
}

bool CEditingHost::IsDccMode()
{
    return m_frame.m_dccMachine != 0;
}

void CEditingHost::RecordUndoAsLastCommand()
{
    m_frame.m_resultsView->m_lastCommand = static_cast<int>(cmd::kUndo);
    m_frame.m_machine->Session().SetCommand(0);
}

void CEditingHost::InvalidateMainWindow()
{
    if (m_frame.GetSafeHwnd())
        m_frame.Invalidate();
}

void CEditingHost::ContinueRunAt(std::int32_t number)
{
    (void)m_frame.m_run->engine.ContinueAtFeature(number);
}

// Returns the number of the first selected line whose data is a positive multiple of 10000: 70000
// gives 7, while 70003 and 500 are passed over. 0 means that no feature line is selected.
std::int32_t CEditingHost::GetSelectedResultFeature()
{
    const CResultWin* list = m_frame.m_resultsView->m_resultWin;
    if (!list)
        return 0;
    for (int index : list->GetSelItems()) {
        const int itemData = list->GetItemData(index);
        // Feature lines carry the number times the pick scale; headers and listings do not.
        if (itemData >= kPickScale && itemData % kPickScale == 0)
            return itemData / kPickScale;
    }
    return 0;
}

bool CEditingHost::HasMotorisedHead()
{
    // A profile without the entry gives -1, which matches no listed model and so counts as not
    // motorised.
    const int model = GetProfileInt("PROBE SYSTEM", "Probe Head Model", -1);
    return model == 8 || model == 9 || model == 10 || model == 11 || model == 15;
}

// Dereferences the frame's services and machine, so the frame must have created both before it
// builds this link.
CEditingLink::CEditingLink(CMainFrame& frame)
    : host(frame), commands(host, frame.m_services->document, frame.m_services->dialogs, frame.m_services->status,
                            frame.m_machine->Motion())
{
}
