/*
 * Routes the PCS menu: reports which commands are enabled, says why a datum command is greyed, and
 * dispatches the chosen one. It also holds the helpers the commands share. A command that makes a
 * system reserves a table entry, fills it, records a program step and establishes the entry once
 * it is complete, or hands it back through Release when it gives up. Prompting separates the
 * operator's own commands from replays, which take their choices from StoredStep instead of a
 * dialog.
 */
#include "geometry/coordsys/pcs_commands.h"

#include "geometry/coordsys/pcs_host.h"
#include "geometry/coordsys/pcs_layer.h"
#include "model/services/main_window_service.h"
#include "model/services/measured_command.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "model/option_bits.h"
#include "model/services/run_progress.h"
#include "platform/string_table.h"
#include "platform/ui/message_box.h"

namespace {

// A coordinate system made when every entry is taken would overwrite one that features
// and steps still name.
constexpr const char* kTableFull =
    "The coordinate system table is full.\nNo further coordinate system can be made in this program.";

} // namespace

// Keeps references only, and binds the store once, so the document has to go on using the same
// store object.
PcsCommands::PcsCommands(IPcsHost& host, IStatusLine& status, IProgramDocument& document, IMainWindowService& window,
                         IOperatorDialogs& dialogs, IMeasuredCommand& measured, IRunProgress& run)
    : m_host(host), m_status(status), m_document(document), m_window(window), m_dialogs(dialogs), m_measured(measured),
      m_run(run), m_store(document.GetStore())
{
}

bool PcsCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    // The return value says whether the id belongs to this area; enabled is written only then.
    switch (id) {
    case cmd::kOrient: enabled = CanOrient(); return true;
    case cmd::kAlign:
    case cmd::kOffsetAlign: enabled = CanAlign(); return true;
    case cmd::kPivotAlign: enabled = CanPivotAlign(); return true;
    case cmd::kOrigin: enabled = CanSetOrigin(); return true;
    case cmd::kRotatePcs:
    case cmd::kTranslatePcs: enabled = HasFeatures() && EditAllowed(); return true;
    case cmd::kIcsToPcs: {
        enabled = !Pcs().CurrentIsComplete() && EditAllowed();
        return true;
    }
    case cmd::kPcsManager:
    case cmd::kFcsManager:
    case cmd::kEstablishWcs: enabled = EditAllowed(); return true;
    case cmd::kPcsLayers:
    case cmd::kJoystickPcsVectoring: enabled = !m_run.Context().IsRunning(); return true;
    default: break;
    }
    if (id >= cmd::kQuickPcsFirst && id <= cmd::kQuickPcsLast) {
        // The macro is offered only while no part system has been established; once a serial is
        // given, its ids are greyed.
        enabled = !m_store.IsInserting() && Pcs().Serial() == 0 && EditAllowed();
        return true;
    }
    return false;
}

std::string PcsCommands::WhyDisabled(unsigned id) const
{
    std::string name;
    std::string needs;
    switch (id) {
    case cmd::kOrient:
        name = "Orient";
        needs = "a plane, a 3-D line, a cylinder or a cone, or two 3-D points or spheres";
        break;
    case cmd::kAlign:
    case cmd::kOffsetAlign:
        name = id == cmd::kAlign ? "Align" : "Offset Align";
        needs = "a line, a plane, a cylinder or a cone, or two points, circles or spheres probed in one plane";
        break;
    case cmd::kPivotAlign:
        name = "Pivot Align";
        needs = "a complete PCS and a point, circle, sphere, cylinder or cone";
        break;
    case cmd::kOrigin:
        name = "Origin";
        needs = "a feature that fixes a position: a point, a circle, a sphere, a plane or a line";
        break;
    default: return {};
    }
    bool enabled = true;
    // The causes are then tried in order, run or lock first, then no feature, then the wrong kind,
    // so a locked program is reported as locked even when nothing has been measured.
    OnUpdateCommand(id, enabled);
    if (enabled)
        return {};
    if (!EditAllowed())
        return name + ": not while a run is going on or the program is locked for editing.";
    if (!DatumFeature(-1))
        return name + ": measure a feature first.";
    const bool selected = !m_host.GetSelectedFeatures().empty();
    return name + ": it takes " + needs + "; " + (selected ? "the selection is not one" : "the last feature is not one")
         + ". Select the feature in the results list or the 3-D view.";
}

bool PcsCommands::OnCommand(unsigned id)
{
    switch (id) {
    case cmd::kOrient: OnPcsOrient(); return true;
    case cmd::kAlign:
    case cmd::kOffsetAlign:
    case cmd::kPivotAlign: return OnPcsAlign(id);
    case cmd::kOrigin: EstablishOrigin(0); return true;
    case cmd::kRotatePcs:
    case cmd::kTranslatePcs: OnPcsRotateTranslate(id); return true;
    case cmd::kIcsToPcs: OnIcsToPcs(); return true;
    case cmd::kPcsManager: OnPcsManager(); return true;
    case cmd::kFcsManager: OnFcsManager(); return true;
    case cmd::kEstablishWcs: OnEstablishWcs(); return true;
    case cmd::kPcsLayers: OnPcsLayers(); return true;
    case cmd::kJoystickPcsVectoring: OnJoystickPcsVectoring(); return true;
    default: break;
    }
    if (id >= cmd::kQuickPcsFirst && id <= cmd::kQuickPcsLast) {
        OnQuickPcs(id);
        return true;
    }
    return false;
}

bool PcsCommands::Prompting() const
{
    // A run, a library insertion, a copy of an entry and a single replayed step each rule out
    // dialogs; one of them is enough.
    return !m_run.Context().IsRunning() && !m_store.IsLibraryInsert() && !m_store.IsCopyingEntry() && m_replayStep == nullptr;
}

const ent_tp* PcsCommands::StoredStep() const
{
    // A step replayed outside a run takes precedence over the run's current feature.
    return m_replayStep ? m_replayStep : m_run.Context().Feature();
}

char PcsCommands::StoredChoice() const
{
    const ent_tp* step = StoredStep();
    // 0 stands for no step or no recorded choice, which AskAxis takes as a refusal.
    return step ? step->m_directionCode : 0;
}

bool PcsCommands::EditAllowed() const
{
    return !m_run.Context().IsRunning() && !g_optionFlags.IsBitSet(optionbit::kEditLock);
}

bool PcsCommands::HasFeatures() const
{
    return m_store.Program() && m_store.Program()->m_featureList && !m_store.Program()->m_featureList->IsEmpty();
}

int PcsCommands::ReserveCopy()
{
    if (Pcs().Max() >= kMaxPcsNumber) {
        Refuse(kTableFull);
        return -1;
    }
    // From here the number is taken: a caller that gives up must return it through Release, or the
    // table loses an entry.
    const int entry = m_document.EditPcs().RaiseMax();
    m_document.EditPcs().Build(entry) = m_document.Pcs().CurrentEntry();
    return entry;
}

void PcsCommands::Release(unsigned messageId)
{
    Refuse(messageId);
    // Gives back the newest reservation, so call it only after RaiseMax; refusals before that use
    // Refuse.
    m_document.EditPcs().GiveBackMax();
}

void PcsCommands::Refuse(unsigned messageId)
{
    Refuse(messageId != 0 ? LoadString(messageId) : std::string());
}

void PcsCommands::Refuse(const std::string& message)
{
    // Set before the empty-text test, so a silent refusal such as Refuse(0) still counts as a
    // failed command.
    m_refused = true;
    if (message.empty())
        return;
    // In a quiet replay the first text is kept and later ones are dropped.
    if (!m_quietRefusals)
        AfxMessageBox(message, MB_ICONEXCLAMATION);
    else if (m_refusal.empty())
        m_refusal = message;
}

void PcsCommands::MakeEstablished(int entry)
{
    // Establish comes first: it gives the entry its serial, which the test for the first part
    // system below reads.
    m_document.EditPcs().Establish(entry);
    g_globalData.Format().SetPcsPending(false);
    // From the first part system on, the features measured before it are labelled as machine
    // values: their lines are written again, in a run as well.
    if (Pcs().Serial() == 1)
        m_window.RebuildResultList(true);
}

ent_tp* PcsCommands::AddShownStep(int code, double value, const std::string& text)
{
    // Null means the step was refused; callers then have to undo what they changed in the table.
    ent_tp* step = m_document.AddProgramStep(code, value, text);
    if (!step)
        return nullptr;
    m_host.ShowStep(step);
    m_status.SetStatusText(step->m_label.empty() ? std::string(step->m_geometry.step.text) : step->m_label);
    return step;
}

void PcsCommands::OnPcsLayers()
{
    const int current = Pcs().CurrentSerial();
    CPcsLayer dialog(m_host, m_document, m_window, m_status, m_measured, m_host.GetPcsLayerFilter(), current,
                     m_dialogs.GetMainWindow());
    if (dialog.DoModal() == IDOK)
        m_host.ShowPcsLayer(dialog.m_viewFilter);
}

void PcsCommands::OnJoystickPcsVectoring()
{
    // A system not yet established can carry serial -1; the dialog then starts at 0.
    int current = Pcs().CurrentSerial();
    if (current < 0)
        current = 0;
    CPcsVectorDlg dialog(current, Pcs().Serial(), m_dialogs.GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    double rows[9];
    // rows is uninitialized until this succeeds, so nothing may be sent to the controller
    // otherwise.
    if (JoystickRowsForSerial(dialog.m_number, rows))
        m_host.SetJoystickMatrix(rows);
}
