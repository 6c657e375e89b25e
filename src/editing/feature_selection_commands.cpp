/*
 * Opens the Feature Selection dialog in one of two modes and acts on what the operator chose. In
 * browse mode the dialog leaves the collected ids in the document, and the construction command
 * then runs through the host. In jump mode the single chosen id becomes a feature number, records
 * are undone from the tail down to it, and the run continues there. The two modes exclude a shared
 * state: browse needs an idle run, the restart a proceeding one.
 */
#include "editing/feature_selection_commands.h"

#include "editing/edit_commands.h"
#include "editing/feature_selection.h"
#include "editing/feature_selection_host.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/services/main_window_service.h"
#include "model/services/measured_command.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "model/view_tp.h"
#include "platform/ob_list.h"
#include "platform/ui/win_constants.h"

namespace {

constexpr unsigned kRestartFromFeature = 423;

int CurrentPcsSerial()
{
    return Pcs().CurrentSerial();
}

// The number of the last numbered record; 0 when there is none.
std::int32_t LastNumber(const CObList& list)
{
    // Walks from the tail because null entries and records without a positive number may follow
    // the last numbered one.
    for (POSITION pos = list.GetTailPosition(); pos;) {
        const auto* f = static_cast<const ent_tp*>(list.GetPrev(pos));
        if (f && f->m_featureNumber > 0)
            return f->m_featureNumber;
    }
    return 0;
}

} // namespace

FeatureSelectionCommands::FeatureSelectionCommands(IFeatureSelectionHost& host, IProgramDocument& document,
                                                   IMainWindowService& window, IOperatorDialogs& dialogs,
                                                   IRunProgress& run, IMeasuredCommand& measured, EditCommands& edits)
    : m_host(host), m_document(document), m_window(window), m_dialogs(dialogs), m_run(run), m_measured(measured),
      m_edits(edits)
{
}

bool FeatureSelectionCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    if (id != cmd::kViewFeatureSelection)
        return false;
    enabled = !m_run.Context().IsRunning() && m_document.GetProgram() != nullptr;
    return true;
}

bool FeatureSelectionCommands::OnCommand(unsigned id)
{
    bool enabled = false;
    // An id of another command area returns false; the view command returns true even while
    // disabled, so it counts as handled though nothing opens.
    if (!OnUpdateCommand(id, enabled))
        return false;
    if (enabled)
        OnViewFeatureSelection();
    return true;
}

void FeatureSelectionCommands::OnViewFeatureSelection()
{
    CFeatureSelection dialog(m_host, m_document, m_window, m_document.GetProgram(), Pcs().Serial(), CurrentPcsSerial(),
                             false, m_dialogs.GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    const unsigned command = dialog.GetCommand();
    switch (command) {
    case CFeatureSelection::kBisector: case CFeatureSelection::kDistance: case CFeatureSelection::kIntersect:
    case CFeatureSelection::kAngle:
        m_host.RunCommand(command);
        break;
    case CFeatureSelection::kFitLine: case CFeatureSelection::kFitCircle: case CFeatureSelection::kFitPlane:
        // The count has to be set before RunCommand, which carries the fit out at once.
        m_measured.Measuring().constructCount = dialog.GetCollected();
        m_host.RunCommand(command);
        break;
    default: // OK without a construction
        break;
    }
}

void FeatureSelectionCommands::OnRestartRunFromFeature()
{
    MainObject* program = m_document.GetProgram();
    if (!m_run.Context().IsProceeding() || !program || !program->m_featureList)
        return;
    // Picks left in the graphic window would replace the PCS filter and hide rows, so they go
    // before the dialog is built.
    m_host.ClearGraphicPicks();
    CFeatureSelection dialog(m_host, m_document, m_window, program, Pcs().Serial(), CurrentPcsSerial(), true,
                             m_dialogs.GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    m_measured.Measuring().constructCount = 1;
    std::vector<std::uint32_t>& ids = m_document.GetSelectedIds();
    // The id is resolved before the clear below, since ids refers to the document's own list and
    // not to a copy.
    const ent_tp* chosen = ids.empty() ? nullptr : program->FindById(ids.front());
    // The entry only names the restart point: no construction may take it as an operand.
    ids.clear();
    if (!chosen || chosen->m_featureNumber <= 0)
        return;
    const std::int32_t number = chosen->m_featureNumber;
    // Undo from the end back to and including the chosen feature. A refused undo (one
    // whose state cannot be restored) ends the loop; the run then stays where it was.
    CObList& list = *program->m_featureList;
    bool removed = false;
    for (;;) {
        // With records 1 to 5 and 3 chosen, the last number goes 5, 4, 3, 2, and 2 < 3 ends the
        // loop.
        const std::int32_t last = LastNumber(list);
        if (last < number)
            break;
        // An undo that leaves the count unchanged was refused; without this test the loop would
        // never end.
        const int before = list.GetCount();
        (void)m_edits.OnUndoLastAction(kRestartFromFeature);
        if (list.GetCount() == before)
            break;
        removed = true;
    }
    if (removed)
        m_window.RebuildResultList(false);
    // After a refusal the last number is still at least the chosen one, so the run is not moved.
    if (LastNumber(list) < number)
        (void)m_run.ContinueRunAt(number);
}
