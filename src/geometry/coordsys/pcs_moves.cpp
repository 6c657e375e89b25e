// Systems made from typed values, from the current system as it stands, from CAD picks,
// the Quick PCS macro, the table's start state and the replay of stored PCS steps.
#include "geometry/coordsys/pcs_commands.h"

#include "geometry/coordsys/pcs_frames.h"
#include "geometry/coordsys/pcs_host.h"
#include "model/services/main_window_service.h"
#include "model/services/measured_command.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "geometry/coordsys/pcs_translate.h"
#include "geometry/coordsys/rotate_box.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/services/run_progress.h"
#include "model/step_table.h"
#include "platform/ui/message_box.h"

#include <cmath>

namespace {

// Pi divided by 180. RotateRows and the stored step both take radians, so a typed 90 is kept as
// about 1.5708.
constexpr double kDegreesToRadians = 0.01745329251994329;

// Keeps the numbers a move was made from: for a shift, the distances along the axes that were
// current; for a turn, the angle in radians in the slot of its axis. RotateTranslatePcs takes the
// same layout.
void SetStepLocation(ent_tp& step, const double v[3])
{
    for (int i = 0; i < 3; ++i)
        step.m_location[i] = v[i];
}

// Marks the three directions and the three origin coordinates as fixed, for systems that get their
// axes and origin at once rather than from measured features.
void SetAllFixed(view_tp& entry)
{
    for (int i = 0; i < 3; ++i) {
        entry.m_axisFlags[i] = 1;
        entry.m_originFlags[i] = 1;
    }
}

// Words 7-9 of a system that never had a datum: Z the primary and normal axis, Y second.
void DefaultAxisWords(view_tp& entry)
{
    // A negative word means that no axis was chosen yet. Words already set are kept, so a system
    // copied from one with a datum does not lose its choice.
    if (entry.m_thirdAxis < 0)
        entry.m_thirdAxis = 2;
    if (entry.m_primaryAxis < 0)
        entry.m_primaryAxis = 2;
    // Depends on the primary axis, so it has to come after it. The second axis must differ from
    // the first: primary 2 gives 1, primary 0 or 1 gives 2.
    if (entry.m_secondaryAxis < 0)
        entry.m_secondaryAxis = entry.m_primaryAxis == 2 ? 1 : 2;
}

} // namespace

void PcsCommands::ResetCoordinateSystems(bool keepEntries)
{
    ResetPcsTable(Pcs(), keepEntries);
}

// Makes a new system from the current one with a value typed in a dialog. The table number is
// reserved first, so a full table is refused before the operator types. From then on an exit
// without a system has to call Release, or the number would stay taken.
void PcsCommands::OnPcsRotateTranslate(unsigned id)
{
    const int n = ReserveCopy();
    if (n < 0)
        return;
    double v[3] = {0.0, 0.0, 0.0};
    int stepId = 0;
    std::uint32_t mask = 0;
    view_tp& entry = m_document.EditPcs().Build(n);
    // Taken after the reservation but before MakeEstablished, so that a failed step can put the
    // numbers back to this point and leave the reservation itself to Release.
    const PcsNumbers before = Pcs().Numbers();
    if (id == cmd::kRotatePcs) {
        CRotateBox dialog(m_dialogs.GetMainWindow());
        if (dialog.DoModal() != IDOK) {
            Release(0);
            return;
        }
        int axis = 0;
        double degrees = 0.0;
        dialog.GetRotation(axis, degrees);
        // An exact comparison is enough, since a zero turn would merely add a copy of the current
        // system to the table.
        if (degrees == 0.0) {
            AfxMessageBox(1331, MB_ICONQUESTION);
            Release(0);
            return;
        }
        const double angle = degrees * kDegreesToRadians;
        RotateRows(entry.m_axes, Pcs().CurrentEntry().m_axes, axis, angle);
        // One slot is filled and the others stay 0. RotateTranslatePcs finds the axis again from
        // the slot that is not 0.
        v[axis] = angle;
        stepId = cmd::kRotatePcs;
    } else {
        CPcsTranslate dialog(&m_store, m_dialogs.GetMainWindow());
        if (dialog.DoModal() != IDOK) {
            Release(0);
            return;
        }
        // A result other than 0 gives no values to use. On success the dialog also chooses the
        // step code and the mask stored with the step.
        if (dialog.GetValues(v[0], v[1], v[2], stepId, mask) != 0) {
            Release(0);
            return;
        }
        double shift[3];
        // The typed distances run along the current axes and have to be turned into machine
        // directions before they are added to the origin. After a turn of 90 degrees about Z, a
        // typed X of 1 becomes the machine shift (0, 1, 0).
        PcsToMachine(shift, v, Pcs().Current(), false);
        for (int i = 0; i < 3; ++i)
            entry.m_origin[i] = Pcs().CurrentEntry().m_origin[i] + shift[i];
    }
    // A turned or shifted system counts as complete.
    SetAllFixed(entry);
    MakeEstablished(n);
    ent_tp* step = m_document.AddProgramStep(stepId, n, std::string());
    if (!step) {
        // Without a step the program could not repeat the system, so it is undone: the entry
        // becomes a copy of the system that was current, then the numbers go back, then the
        // reservation.
        m_document.EditPcs().Build(n) = m_document.Pcs().Entry(before.current);
        m_document.EditPcs().RestoreNumbers(before);
        Release(0);
        return;
    }
    step->m_stepParameter = static_cast<std::int32_t>(mask);
    SetStepLocation(*step, v);
    m_host.ShowStep(step);
    m_status.SetStatusText(step->m_geometry.step.text);
    m_window.UpdateToolBarImages(cmd::kToolBarMeasure);
    m_host.RedrawAndZoom();
}

// The same moves without a dialog, from the vector of a stored step. A rotation expects radians
// with one component that is not 0; an id other than kTranslatePcs is taken as a rotation.
void PcsCommands::RotateTranslatePcs(const double v[3], unsigned id)
{
    const int n = ReserveCopy();
    if (n < 0)
        return;
    view_tp& entry = m_document.EditPcs().Build(n);
    const view_tp& current = Pcs().CurrentEntry();
    int stepId = cmd::kRotatePcs;
    if (id == cmd::kTranslatePcs) {
        double shift[3];
        PcsToMachine(shift, v, Pcs().Current(), false);
        for (int i = 0; i < 3; ++i)
            entry.m_origin[i] = current.m_origin[i] + shift[i];
        stepId = RecordingCode(StepId::kPcsTranslate);
    } else {
        // The first component that is not 0 names the axis: (0, 1.57, 0) turns about axis 1. With
        // three zeros it falls to axis 2 and angle 0, which copies the current system.
        const int axis = v[0] != 0.0 ? 0 : v[1] != 0.0 ? 1 : 2;
        RotateRows(entry.m_axes, current.m_axes, axis, v[axis]);
    }
    const PcsNumbers before = Pcs().Numbers();
    SetAllFixed(entry);
    MakeEstablished(n);
    ent_tp* step = m_document.AddProgramStep(stepId, n, std::string());
    if (!step) {
        m_document.EditPcs().RestoreNumbers(before);
        Release(0);
        return;
    }
    SetStepLocation(*step, v);
    m_host.ShowStep(step);
}

void PcsCommands::OnIcsToPcs()
{
    // Once a complete system exists there is nothing to take over, so a second call leaves the
    // table and the steps alone. Serial 0 means that no system was made yet, and the command goes
    // on.
    if (Pcs().CurrentEntry().IsComplete() && Pcs().Serial() != 0)
        return;
    m_measured.SetCommand(cmd::kIcsToPcs);
    if (Prompting() && m_host.GetPreviousCommand() == cmd::kIcsToPcs) {
        AfxMessageBox(1306, MB_ICONEXCLAMATION);
        return;
    }
    const int n = ReserveCopy();
    if (n < 0)
        return;
    view_tp& entry = m_document.EditPcs().Build(n);
    SetAllFixed(entry);
    DefaultAxisWords(entry);
    MakeEstablished(n);
    // The order matters: the step that makes the system comes before the one that completes it,
    // and the second is not added if the first fails.
    if (!AddShownStep(RecordingCode(StepId::kIcsToPcs), n) || !AddShownStep(RecordingCode(StepId::kPcsComplete), n))
        return;
    m_host.RedrawAndZoom();
    m_measured.SetCommand(0);
}

void PcsCommands::OnQuickPcs(unsigned id)
{
    // Ids outside the macro's range are dropped before they can change the toolbar or the measured
    // command.
    if (id < cmd::kQuickPcsFirst || id > cmd::kQuickPcsLast)
        return;
    m_window.UpdateToolBarImages(cmd::kToolBarMeasure);
    m_measured.SetCommand(static_cast<int>(id));
    switch (id) {
    case cmd::kQuickPcsPlane: case cmd::kQuickPcsPoint1: case cmd::kQuickPcsPoint2: case cmd::kQuickPcsPoint3:
    case cmd::kQuickPcsPointOrigin:
        // Measuring steps; their completion posts the macro's next step.
        if (id == cmd::kQuickPcsPointOrigin)
            m_window.PostCommand(cmd::kOrigin);
        else
            m_measured.StartMeasure(id);
        break;
    case cmd::kQuickPcsOrient: m_window.PostCommand(cmd::kOrient); break;
    case cmd::kQuickPcsOrigin: case cmd::kQuickPcsLast: m_window.PostCommand(cmd::kOrigin); break;
    case cmd::kQuickPcsAlign: m_window.PostCommand(cmd::kAlign); break;
    default: break;
    }
}

// Moves the Quick PCS macro on after a stored feature: plane leads to orient, point 1 to point 2,
// point 2 to align, and point 3 to the origin step. Commands are posted, not called.
void PcsCommands::OnMacroFeatureStored(int command)
{
    // In a running program the steps themselves set the order, so a stored feature must not start
    // the next macro command.
    if (m_run.Context().IsRunning())
        return;
    switch (command) {
    case cmd::kQuickPcsPlane: m_window.PostCommand(cmd::kQuickPcsOrient); break;
    case cmd::kQuickPcsPoint1: m_window.PostCommand(cmd::kQuickPcsPoint2); break;
    case cmd::kQuickPcsPoint2: m_window.PostCommand(cmd::kQuickPcsAlign); break;
    case cmd::kQuickPcsPoint3: m_window.PostCommand(cmd::kQuickPcsPointOrigin); break;
    default: break;
    }
}

bool PcsCommands::CreatePcsFromCadPick(unsigned id, const double points[3][3], const double windowPos[3][2])
{
    const Vec3 p1 = Vec3::FromArray(points[0]);
    if (id == cmd::kEstablish3PtPcs) {
        double rows[3][3];
        // Checked before a table number is taken, so collinear picks such as (0,0,0), (1,1,1),
        // (2,2,2) leave nothing to undo.
        if (!ThreePointRows(p1, Vec3::FromArray(points[1]), Vec3::FromArray(points[2]), rows)) {
            AfxMessageBox(1242, MB_ICONEXCLAMATION);
            return false;
        }
        // ReserveCopy is called here for its message that the table is full; its result is not
        // needed.
        if (Pcs().Max() >= kMaxPcsNumber) {
            (void)ReserveCopy();
            return false;
        }
        const int n = m_document.EditPcs().RaiseMax();
        view_tp& entry = m_document.EditPcs().Build(n);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                entry.m_axes[i][j] = rows[i][j];
        p1.ToArray(entry.m_origin);
        SetAllFixed(entry);
        DefaultAxisWords(entry);
        MakeEstablished(n);
        ent_tp* step = m_document.AddProgramStep(cmd::kEstablish3PtPcs, n, std::string());
        if (step) {
            if (!step->m_attributes)
                step->m_attributes = new CDataArray();
            // Ids 973, 974 and 975 hold the pairs of the three picks in pick order, from which a
            // replay finds the points again.
            for (int k = 0; k < 3; ++k)
                step->m_attributes->SetTripleById(973 + k, windowPos[k][0], windowPos[k][1], 0.0);
            m_host.ShowStep(step);
            AddShownStep(RecordingCode(StepId::kPcsComplete), n);
        }
    } else if (id == cmd::kTranslateOrigin) {
        const int n = ReserveCopy();
        if (n < 0)
            return false;
        // Just the origin is replaced by the pick; the axes stay those of the copied system.
        p1.ToArray(m_document.EditPcs().Build(n).m_origin);
        m_document.EditPcs().Establish(n);
        ent_tp* step = m_document.AddProgramStep(cmd::kTranslateOrigin, n, std::string());
        if (step) {
            if (!step->m_attributes)
                step->m_attributes = new CDataArray();
            step->m_attributes->SetTripleById(978, windowPos[0][0], windowPos[0][1], 0.0);
            g_globalData.Format().SetPcsPending(false);
            m_host.ShowStep(step);
            AddShownStep(RecordingCode(StepId::kPcsComplete), n);
        }
    } else {
        return false;
    }
    m_host.RedrawAndZoom();
    m_measured.SetCommand(0);
    return true;
}
