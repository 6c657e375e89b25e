// Recalling coordinate systems: an earlier PCS, a fixture slot, the machine system, the
// rotary system on or off; saving a PCS into a fixture slot; setting up the rotary system.
#include "geometry/coordsys/pcs_commands.h"

#include "geometry/coordsys/fcs_manager.h"
#include "geometry/coordsys/fcs_store.h"
#include "geometry/coordsys/pcs_host.h"
#include "model/services/main_window_service.h"
#include "model/services/measured_command.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "geometry/coordsys/pcs_recall.h"
#include "geometry/coordsys/pick_wcs_dlg.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/step_table.h"
#include "model/text_format.h"
#include "model/wcs_tp.h"
#include "model/services/run_progress.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"

#include <limits>

namespace {

// RecallPcs treats this number as a table index as well as a serial, so it skips the lookup by
// serial.
constexpr int kRadiusScanPcs = 404;

// Copies a frame into a recorded step, so the step carries the origin and axes along with its
// number.
void StoreFrame(ent_tp& step, const view_tp& entry)
{
    for (int i = 0; i < 3; ++i)
        step.m_location[i] = entry.m_origin[i];
    // The three vector fields of a point record hold the axis rows.
    for (int i = 0; i < 3; ++i) {
        // Row 0 goes to direction, row 1 to position and row 2 to position2; whatever reads the
        // step back must keep that order.
        step.m_geometry.point.direction[i] = entry.m_axes[0][i];
        step.m_geometry.point.position[i] = entry.m_axes[1][i];
        step.m_geometry.point.position2[i] = entry.m_axes[2][i];
    }
}

} // namespace

bool PcsCommands::RecallPcs(int serial)
{
    int entry = serial == kRadiusScanPcs ? kRadiusScanPcs : Pcs().EntryOfSerial(serial);
    // A serial that no entry carries falls back to entry 0 instead of failing the recall.
    if (entry < 0)
        entry = 0;
    return RecallPcsEntry(entry);
}

// Takes a table index, not a serial. Replay of a kUsePcs step passes its stored value straight in,
// so the value is range-checked here.
bool PcsCommands::RecallPcsEntry(int entry)
{
    // -1 has to be handled before the range check, which would refuse it as negative. This path
    // switches the rotary system on and records no step.
    if (entry == -1) {
        m_document.EditPcs().SwitchRotaryOn();
        return true;
    }
    if (entry < 0 || entry >= kPcsTableSize)
        return false;
    m_document.EditPcs().Recall(entry);
    view_tp& recalled = m_document.EditPcs().Build(entry);
    for (int i = 0; i < 3; ++i) {
        recalled.m_axisFlags[i] = 1;
        recalled.m_originFlags[i] = 1;
    }
    const int code = RecordingCode(StepId::kUsePcs);
    m_measured.SetCommand(code);
    // The step stores the table index, since that is what replay hands back to this method.
    ent_tp* step = m_document.AddProgramStep(code, entry, std::string());
    if (!step)
        return false;
    m_host.ShowStep(step);
    m_host.RedrawAndZoom();
    m_window.RebuildResultList(true);
    m_status.SetStatusText(std::string());
    return true;
}

void PcsCommands::ApplyWcsState(bool on)
{
    if (on)
        m_document.EditPcs().SwitchRotaryOn();
    else
        m_document.EditPcs().SwitchRotaryOff();
    // The command code alone tells on from off; the step's value is 0 in both cases.
    const int code = on ? 189 : 190;
    m_measured.SetCommand(code);
    if (ent_tp* step = m_document.AddProgramStep(code, 0, std::string()))
        m_host.ShowStep(step);
    m_host.RedrawAndZoom();
    m_status.SetStatusText(std::string());
}

// Builds a new table entry from the fixture slot, so each successful recall uses up one entry and
// leaves the earlier ones as they were.
bool PcsCommands::RecallFcs(int fcsNumber)
{
    const int slot = FindFcsSlot(fcsNumber);
    // A deleted slot keeps its old values, which no longer describe any fixture.
    if (slot == 0 || FcsLabel(slot) == kFcsNotAssigned)
        return false;
    // Checked before RaiseMax, so the last entry of a full table is not overwritten. ReserveCopy
    // is called for the message it shows, and its result is not needed.
    if (Pcs().Max() >= kMaxPcsNumber) {
        (void)ReserveCopy();
        return false;
    }
    const int n = m_document.EditPcs().RaiseMax();
    view_tp& entry = m_document.EditPcs().Build(n);
    ReadFcs(slot, entry.m_origin, entry.m_axes);
    // ReadFcs is given only the origin and axes to fill, so the flags and the type are set by
    // hand.
    for (int i = 0; i < 3; ++i) {
        entry.m_axisFlags[i] = 1;
        entry.m_originFlags[i] = 1;
    }
    entry.m_type = 'F';
    // Taken after RaiseMax and before Establish, so restoring it undoes what Establish changed but
    // not the raised maximum.
    const PcsNumbers before = Pcs().Numbers();
    m_document.EditPcs().Establish(n);
    const int code = RecordingCode(StepId::kFixtureRecall);
    // The value is the fixture number, so a replay reads the slot again and follows a fixture that
    // has since been changed.
    ent_tp* step = m_document.AddProgramStep(code, fcsNumber, std::string());
    if (!step) {
        m_document.EditPcs().RestoreNumbers(before);
        Release(0);
        return false;
    }
    StoreFrame(*step, entry);
    m_host.ShowStep(step);
    // The recalled system is complete at once, so nothing stays pending; replay of kPcsComplete
    // clears the same flag.
    g_globalData.Format().SetPcsPending(false);
    m_measured.SetCommand(code);
    m_window.RebuildResultList(true);
    return true;
}

bool PcsCommands::UpdateFcsEntry(int pcsSerial, int fcsNumber, const std::string& text)
{
    const int e = Pcs().LastEntryOfSerial(pcsSerial);
    const int slot = FindFcsSlot(fcsNumber);
    if (e < 0 || slot == 0) {
        AfxMessageBox(Format(LoadResString(59206).c_str(), pcsSerial, fcsNumber), MB_ICONEXCLAMATION);
        return false;
    }
    // The step keeps both numbers in one 16-bit word: fixture x 1000 + serial.
    const long value = static_cast<long>(fcsNumber) * 1000 + pcsSerial;
    // Fixture 32 with serial 1 gives 32001, which fits; fixture 33 gives 33001, above 32767. A
    // serial over 999 would spill into the fixture digits. The check precedes WriteFcs, so a
    // refused pair leaves the slot unchanged.
    if (pcsSerial < 0 || pcsSerial > 999 || value > std::numeric_limits<std::int16_t>::max()) {
        AfxMessageBox(Format("FCS %d with PCS %d does not fit an attach step. Step not attached!", fcsNumber,
                             pcsSerial),
                      MB_ICONEXCLAMATION);
        return false;
    }
    WriteFcs(slot, Pcs().Entry(e), nullptr, 0);
    ent_tp* step = m_document.AddProgramStep(RecordingCode(StepId::kPcsStoredEntry), static_cast<double>(value), text);
    if (!step)
        return false;
    StoreFrame(*step, Pcs().Entry(e));
    m_host.ShowStep(step);
    return true;
}

void PcsCommands::OnPcsManager()
{
    CPcsRecall dialog(*this, m_dialogs.GetMainWindow());
    dialog.Prepare();
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog carries out the recalls through the reference it is given; only the joystick
    // choice is left to do here, and it records no step.
    if (dialog.m_type == CPcsRecall::kTypeVector) {
        const int e = Pcs().EntryOfSerial(dialog.m_vectorNumber);
        if (e >= 0)
            m_host.SetJoystickMatrix(&Pcs().Entry(e).m_axes[0][0]);
    }
    m_host.RedrawAndZoom();
}

void PcsCommands::OnFcsManager()
{
    m_window.UpdateToolBarImages(cmd::kToolBarMeasure);
    CFcs dialog(*this, m_dialogs.GetMainWindow());
    const int serial = Pcs().CurrentEntry().m_serial;
    dialog.m_pcsNumberText = Format("%d", serial < 0 ? 0 : serial);
    dialog.DoModal();
}

void PcsCommands::OnEstablishWcs()
{
    if (m_run.Context().IsRunning())
        return;
    if (!Pcs().CurrentEntry().IsComplete()) {
        AfxMessageBox("You must have a complete PCS before you can establish a WCS!", MB_ICONINFORMATION);
        return;
    }
    // The box offers only OK, so the operator backs out by cancelling the dialog that follows.
    if (Pcs().Rotary().IsActive())
        AfxMessageBox("You have already established a WCS. If you continue to set-up another WCS, you will "
                      "invalidate the results of your inspection.",
                      MB_ICONEXCLAMATION);
    CPickWCSDlg dialog(m_dialogs.GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    EstablishWcs(dialog.m_pcsNumber, dialog.m_axis);
}

// Serves both the command and replay. An unknown serial is refused before the rotary system is
// touched.
bool PcsCommands::EstablishWcs(int pcsSerial, int axis)
{
    const int e = Pcs().EntryOfSerial(pcsSerial);
    if (e < 0) {
        AfxMessageBox(Format("The PCS (%d) you were looking for does not exist!", pcsSerial), MB_ICONEXCLAMATION);
        return false;
    }
    m_document.EditPcs().SaveRotaryFrom(e, axis);
    m_host.RedrawAndZoom();
    ent_tp* step = m_document.AddProgramStep(RecordingCode(StepId::kWcsEstablished), pcsSerial, std::string());
    // The rotary system is already set by now, so the call succeeds even when no step was
    // recorded.
    if (!step)
        return true;
    // The step's value holds the serial, so the axis travels in m_referenceNumber, where replay
    // looks for it.
    step->m_referenceNumber = axis;
    m_host.ShowStep(step);
    m_status.SetStatusText(step->m_geometry.step.text);
    return true;
}
