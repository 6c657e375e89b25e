/*
 * Turns the probe command ids into wizard sheets, a quick diameter entry or the database dialog.
 * The wizards are built on the stack and run modally, so a command returns only when its sheet has
 * closed. The pages, the quick entry, a run's stylus change and the status text all work on the
 * one StylusDb held in m_ctx. Its m_qualifyTip is the tip being worked on; the manager wizard
 * clears it after closing, because the pages may leave a new tip there that was never stored.
 */
#include "probes/probes_manager.h"

#include "model/command_ids.h"
#include "probes/laser_qualify_page.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "probes/probe_sheet.h"
#include "machine/measuring_session.h"
#include "probes/probes_host.h"
#include "probes/stylus_capture_pts.h"
#include "probes/stylus_db_store.h"
#include "probes/scr200_def_geo.h"
#include "probes/stylus_name.h"
#include "probes/stylus_ph9_ctrl.h"
#include "probes/stylus_scr200.h"
#include "probes/stylus_scr200_geo.h"
#include "probes/stylus_scr200_setup.h"
#include "machine/rack/rack_settings.h"
#include "probes/stylus_qualify.h"
#include "probes/stylus_select.h"
#include "probes/tip_activation.h"
#include "probes/stylus_texts.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"

namespace {

constexpr char kCaption[] = "Probes / Sensor Manager";
constexpr std::uint32_t kReducedManagerOption = 0x8;
// While this bit is set, CanRunProbeManager refuses; the database dialog does not look at it.
constexpr std::uint32_t kEditLockOption = 0x10;

} // namespace

// ProbesContext is filled by position, so the order here must match the order it expects.
ProbesManager::ProbesManager(StylusDb& db, IProbesHost& host, IStatusLine& status, IProgramDocument& document,
                             IMainWindowService& window, IOperatorDialogs& dialogs, IMeasuringSession& session,
                             IMotionService& motion, IRunProgress& run)
    : m_ctx{db, host, status, document, window, dialogs, session, motion, run}
{
}

void ProbesManager::LoadDatabase()
{
    (void)LoadStylusDb(m_ctx.db);
}

bool ProbesManager::SaveDatabase()
{
    return SaveStylusDb(m_ctx.db);
}

void ProbesManager::RunRackBays()
{
    // Without a rack the operator gets a message and no sheet opens; RunProbeManager still returns
    // true.
    if (!IsRackInstalled()) {
        AfxMessageBox("No stylus-change rack is enabled. Enable it with the Probes/Sensors page of the System "
                      "Options.",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A plain sheet: the bay page records no stylus change, and Cancel adds nothing.
    StylusSCR200 bays(m_ctx, false);
    CPropertySheet sheet("SCR200/MCR20 Bay Assignments", m_ctx.dialogs.GetMainWindow());
    sheet.AddPage(&bays);
    // Wizard mode has to be set before DoModal, which creates the window with it.
    sheet.SetWizardMode();
    sheet.DoModal();
}

void ProbesManager::RunHead()
{
    if (!IsHeadMotorised()) {
        AfxMessageBox("No motorised probe head is configured. Choose one with the Probes/Sensors page of the System "
                      "Options.",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    StylusPH9Ctrl head(m_ctx);
    // Tells the page which command opened it; RunRackSetup and the manager wizard pass other
    // values.
    head.m_command = kHead;
    ProbeSheet sheet("PH9 Controls", m_ctx.dialogs.GetMainWindow(), m_ctx);
    sheet.AddPage(&head);
    sheet.SetWizardMode();
    sheet.DoModal();
}

// headCommand picks the sheet title and is handed on to the head page. Any id other than
// kHeadRackScr200 gives the MCR20 title.
void ProbesManager::RunRackSetup(unsigned headCommand)
{
    // The head's home angles for rack changes first (with a motorised head), then the
    // standard position of the rack and its motion paths.
    StylusPH9Ctrl head(m_ctx);
    head.m_command = static_cast<int>(headCommand);
    head.m_rackSetup = true;
    // The pages are declared before the sheet, so they are destroyed after it; the sheet holds
    // only pointers to them.
    SCR200DefGeo defaults(m_ctx);
    StylusSCR200Geo paths(m_ctx);
    StylusSCR200SetUp measure(m_ctx);
    ProbeSheet sheet(headCommand == kHeadRackScr200 ? "SCR200 Setup" : "MCR20 Setup", m_ctx.dialogs.GetMainWindow(),
                     m_ctx);
    // Without a motorised head the wizard opens on the defaults page instead.
    if (IsHeadMotorised())
        sheet.AddPage(&head);
    sheet.AddPage(&defaults);
    sheet.AddPage(&paths);
    sheet.AddPage(&measure);
    sheet.SetWizardMode();
    sheet.DoModal();
}

bool ProbesManager::RunProbeManager(unsigned id)
{
    // Must come before the switch, which works on the changed id.
    if (g_optionFlags.HasAny(kReducedManagerOption) && id == kStylusManager)
        id = kReducedManager;
    switch (id) {
    case kStylusManager:
    case kReducedManager: {
        // The rack's bay page and the head page join when fitted.
        StylusSelect select(m_ctx);
        StylusQualify qualify(m_ctx);
        LDI laser(m_ctx);
        StylusCapturePts capture(m_ctx);
        StylusEnterDia enterDiameter(m_ctx);
        StylusReQualify reQualify(m_ctx);
        StylusSCR200 bays(m_ctx, true);
        StylusPH9Ctrl head(m_ctx);
        head.m_command = 10028;
        {
            // The inner block ends the sheet before the tip is cleaned up, while the pages it
            // points to are still alive.
            ProbeSheet sheet(kCaption, m_ctx.dialogs.GetMainWindow(), m_ctx);
            // The order of adding is the page order, so the select page is the one the sheet opens
            // on.
            for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&select, &qualify, &laser, &capture,
                                                                             &enterDiameter, &reQualify})
                sheet.AddPage(page);
            if (IsRackInstalled())
                sheet.AddPage(&bays);
            if (IsHeadMotorised())
                sheet.AddPage(&head);
            sheet.SetWizardMode();
            sheet.DoModal();
            m_cancelled = select.m_cancelled;
            // The capture page is a local about to go out of scope, so a global pointer to it must
            // not stay behind. A pointer to some other page is left alone.
            if (g_capturePage == &capture)
                g_capturePage = nullptr;
        }
        StylusDb& db = m_ctx.db;
        // A tip numbered -1 that the database does not hold has no other owner and is deleted
        // here. A tip the database holds must not be, since the database still uses it.
        if (db.m_qualifyTip && db.m_qualifyTip->m_tipNumber == -1 && !db.Find(db.m_qualifyTip))
            delete db.m_qualifyTip;
        db.m_qualifyTip = nullptr;
        // Closing the sheet in the middle of a qualification measurement would leave the session
        // on that command, so it is aborted.
        if (IsQualificationCommandActive()) {
            m_ctx.session.Abort();
            m_ctx.session.Publish();
        }
        break;
    }
    case kEnterDiameterTip:
        EnterDiameterTip();
        break;
    case kRackBay:
        RunRackBays();
        break;
    case kHead:
        RunHead();
        break;
    case kRackSetupScr200:
    case kHeadRackScr200:
    case kRackSetupMcr20:
    case kHeadRackMcr20:
        // The sheet is the configured rack's, whichever page set the options asked for.
        RunRackSetup(ConfiguredRackType() == RackType::Scr200 ? kHeadRackScr200 : kHeadRackMcr20);
        break;
    default:
        break;
    }
    return true;
}

// Three single ids are tested by name, the rest as a range that includes both ends. The range test
// needs the ids between kQualifyBallFirst and kQualifyTipLast to stay in sequence.
bool ProbesManager::IsQualificationCommandActive() const
{
    const int command = m_ctx.session.Command();
    return command == cmd::kQualifyVideoCrossHair || command == cmd::kDigitizeRefSphere ||
           command == cmd::kCaptureAlongNormal ||
           (command >= static_cast<int>(cmd::kQualifyBallFirst) && command <= static_cast<int>(cmd::kQualifyTipLast));
}

void ProbesManager::EnterDiameterTip()
{
    double value = 0.0;
    // Leaves before Clear, so a cancelled entry keeps the database as it was.
    if (!m_ctx.dialogs.AskValue(0, 0, 10, 0, 1355, 624, value))
        return;
    StylusDb& db = m_ctx.db;
    db.Clear();
    if (!db.m_qualifyTip)
        db.m_qualifyTip = new Stylus_tp();
    Stylus_tp* tip = db.m_qualifyTip;
    tip->m_diameter = value;
    tip->m_centre[0] = tip->m_centre[1] = tip->m_centre[2] = 0.0;
    tip->m_probeType = probe_type::kEnteredDiameter;
    tip->m_tipNumber = 1;
    db.ReplaceTip(tip);
    // Goes by tip number, so tip 1 has to be in the database first.
    SetActiveTip(db, m_ctx.host, 1, probe_type::kEnteredDiameter);
    // Drops only the working pointer; the tip itself now stands in the database.
    db.m_qualifyTip = nullptr;
    (void)SaveStylusDb(db);
    m_ctx.session.SetCommand(0);
    m_ctx.window.RedrawMainWindow();
    ActivateTip(m_ctx, 1, false);
}

StepReplay ProbesManager::ReplayStep(ent_tp& entry)
{
    if (entry.m_kind != Kind::StylusChange)
        return StepReplay::kNotBuilt;
    const int tip = entry.m_geometry.stylus.tipNumber;
    // Looked up before activation, so a missing tip fails the step and leaves the active tip
    // alone.
    if (!m_ctx.db.FindTip(tip))
        return StepReplay::kFailed;
    ActivateTip(m_ctx, tip, true);
    return StepReplay::kDone;
}

// The id is ignored and the full manager is asked for. The result tells whether a tip is active,
// not how the wizard ended: cancelling with an earlier tip still active gives true.
bool ProbesManager::OpenProbeManager(unsigned)
{
    RunProbeManager(kStylusManager);
    return m_ctx.db.GetCurrentTip() != nullptr;
}

void ProbesManager::OnStylusDbManager()
{
    CStylusName dialog(m_ctx, m_ctx.dialogs.GetMainWindow());
    dialog.DoModal();
}

bool ProbesManager::CanRunProbeManager() const
{
    if (g_optionFlags.HasAny(kEditLockOption) || m_ctx.run.Context().IsRunning())
        return false;
    // Hits count only with hard-probe support: one hit then blocks the manager, while without that
    // support it does not.
    return !(g_hardProbeSupport && m_ctx.session.HitCount() > 0);
}

bool ProbesManager::OnCommand(unsigned id)
{
    switch (id) {
    case kStylusManager:
    case kReducedManager:
    case kEnterDiameterTip:
    case kRackBay:
    case kHead:
        // The result is not used: the command counts as handled even if only a message was shown.
        RunProbeManager(id);
        return true;
    case kStylusDbManager:
        OnStylusDbManager();
        return true;
    default:
        return false;
    }
}

bool ProbesManager::OnUpdateCommand(unsigned id, bool& enabled) const
{
    switch (id) {
    case kStylusManager:
    case kReducedManager:
    case kEnterDiameterTip:
    case kRackBay:
    case kHead:
        enabled = CanRunProbeManager();
        return true;
    case kStylusDbManager:
        enabled = !m_ctx.run.Context().IsRunning();
        return true;
    default:
        // enabled is left as the caller set it.
        return false;
    }
}

std::string ProbesManager::ActiveTipText() const
{
    const Stylus_tp* tip = m_ctx.db.GetCurrentTip();
    if (!tip)
        return std::string();
    // The temporary strings live until the whole expression ends, so their c_str() pointers hold
    // during Format.
    return Format("Tip %d %s %s", tip->m_tipNumber, TipTypeText(tip).c_str(),
                  TipDiameterText(tip).c_str());
}
