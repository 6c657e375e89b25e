/*
 * Handles the feature and circular profile commands, opens a profile from a program record and
 * replays print-profile steps during a run. The viewer sits in a slot the host provides, and
 * MakeViewer empties that slot before filling it, so one profiler is open at a time. Given a
 * feature, the viewer shows that feature; given none, it subscribes to the measuring session.
 * Circular profiles use a local dialog object instead, run modally for the command and driven
 * straight to a printer or PDF for a step. A step that cannot be shown or printed brings a warning
 * and still counts as done.
 */
#include "profiles/profile_commands.h"

#include "machine/measuring_session.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/unit_scale.h"
#include "model/services/run_progress.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "profiles/circular_profile_dialog.h"
#include "profiles/feature_profiler.h"
#include "platform/ui/printer_dc.h"
#include "results/report/report_commands.h"
#include "results/report/report_pdf_device.h"
#include "results/report/report_printer_device.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include "profiles/profile_host.h"
#include "profiles/profile_print.h"

ProfileCommands::ProfileCommands(IProfileCommandsHost& host, IProgramDocument& document, IMainWindowService& window,
                                 IStatusLine& status, IOperatorDialogs& dialogs, IRunProgress& run)
    : m_host(host), m_document(document), m_window(window), m_status(status), m_dialogs(dialogs), m_run(run)
{
}

ProfileCommands::~ProfileCommands() = default;

// The return value tells whether the id belongs to this class, and enabled is written just in that
// case. Both commands are off while a program runs.
bool ProfileCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    if (id != cmd::kFeatureProfiler && id != cmd::kCircularProfile)
        return false;
    enabled = !m_run.IsRunning();
    return true;
}

bool ProfileCommands::OnCommand(unsigned id)
{
    if (id == cmd::kFeatureProfiler)
        OnFeatureProfiler();
    else if (id == cmd::kCircularProfile)
        OnCircularProfile();
    else
        return false;
    return true;
}

// The slot holds the base type, so the cast gives null for an empty slot and also for a profiler
// of another kind.
CFeatureProfiler* ProfileCommands::GetViewer() const
{
    return dynamic_cast<CFeatureProfiler*>(m_host.ProfilerSlot());
}

bool ProfileCommands::CloseProfiler()
{
    // A reference to the host's own pointer, so that clearing it below leaves no dangling pointer
    // in the slot. The result tells the caller whether there was a profiler to close.
    CProfiler*& slot = m_host.ProfilerSlot();
    if (!slot)
        return false;
    delete slot;
    slot = nullptr;
    return true;
}

namespace {

// The operator reads why a profile was not shown or printed; the run goes on after OK.
void ShowWarning(const std::string& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// The feature a profile step names by its unique id; a step that names none (id 0) or a
// record that is no feature has nothing to show.
ent_tp* ReferencedFeature(MainObject* program, const ent_tp& step)
{
    if (!program || step.m_referenceNumber == 0)
        return nullptr;
    ent_tp* feature = program->FindById(static_cast<std::uint32_t>(step.m_referenceNumber));
    return feature && feature->IsGeometryFeature() ? feature : nullptr;
}

} // namespace

CFeatureProfiler* ProfileCommands::MakeViewer(ent_tp* feature)
{
    // Whatever profiler was open goes first, so if the new window then fails to open, the slot
    // stays empty and the old one is not restored.
    CloseProfiler();
    IMeasuringSession* session = m_host.Session();
    // The feature on show becomes the measuring plane: other parts read it from there.
    if (feature && session)
        session->Measuring().SetWorkingPlane(feature->m_planeCode);
    auto viewer = std::make_unique<CFeatureProfiler>(m_host, session, m_document, m_window, m_status, m_run, feature,
                                                     m_dialogs.GetMainWindow());
    // The callback captures the session and the viewer as raw pointers, so the session has to
    // outlive a viewer that follows it.
    if (!feature && session) {
        session->Subscribe(*viewer);
        // The frame may delete the viewer itself: it stops following the hits then.
        viewer->m_onDestroy = [session, raw = viewer.get()] { session->Unsubscribe(*raw); };
    }
    if (!viewer->CreateWindowed(m_dialogs.GetMainWindow())) {
        ShowWarning("The Feature Profile window could not be opened.");
        return nullptr;
    }
    // Until here the unique_ptr deletes the viewer on failure. From now on the slot keeps it for
    // CloseProfiler to delete, and the returned pointer is valid only until then.
    CFeatureProfiler* raw = viewer.release();
    m_host.ProfilerSlot() = raw;
    return raw;
}

void ProfileCommands::OnFeatureProfiler()
{
    // The command is a toggle: if a profiler of any kind is open, this use closes it and opens
    // nothing.
    if (CloseProfiler())
        return;
    if (CFeatureProfiler* viewer = MakeViewer(nullptr)) {
        // Shown without activation and with the focus handed back, so keyboard input stays with
        // the main window.
        viewer->ShowWindow(SW_SHOWNOACTIVATE);
        m_host.FocusMainWindow();
    }
}

bool ProfileCommands::OpenProfile(ent_tp& record)
{
    ent_tp* feature = &record;
    // The record may be a feature or a planar print step. A step leads to the feature it names,
    // but its units and options are still read from the step record itself.
    const bool step = record.m_kind == Kind::PlanarProfileStep;
    if (step) {
        feature = ReferencedFeature(m_document.GetProgram(), record);
        if (!feature) {
            ShowWarning(Format("The feature that print-profile step %d shows is no longer in the program.",
                                      record.m_featureNumber));
            return false;
        }
    }
    CFeatureProfiler* viewer = MakeViewer(feature);
    if (!viewer)
        return false;
    viewer->m_unitFactor = UnitScale(step ? &record.m_formatFlags : &feature->m_formatFlags);
    double band[3];
    // A step's stored options take the place of the feature's own tolerance. A feature without the
    // zone attribute leaves the viewer's limits as they are.
    if (step)
        viewer->ApplyStep(ReadPrintStep(record), viewer->m_unitFactor);
    else if (feature->m_attributes && feature->m_attributes->GetTriple(attr::kProfileZone, attr::kProfileZone, band))
        viewer->SetLimits(band[0], band[1]); // the profile tolerance set on the feature
    // Set before the button is updated, so that the update sees the final value; a profile opened
    // from a step cannot be attached again.
    viewer->m_attachAllowed = !step;
    viewer->UpdateAttachButton();
    viewer->ShowWindow(SW_SHOW);
    viewer->OnViewChanged();
    return true;
}

// kNotBuilt is returned for kinds other than the two profile steps. kDone means the step was dealt
// with, not that something was printed, so a missing feature or a failed window does not stop the
// run.
StepReplay ProfileCommands::ReplayStep(ent_tp& step)
{
    if (step.m_kind == Kind::CircleProfileStep)
        return ReplayCircularStep(step);
    if (step.m_kind != Kind::PlanarProfileStep)
        return StepReplay::kNotBuilt;
    ent_tp* feature = ReferencedFeature(m_document.GetProgram(), step);
    if (!feature) {
        // Nothing to print: the operator hears why and the run goes on.
        m_status.SetStatusText(Format("Print-profile step %d skipped: its feature is no longer in the program.",
                                    step.m_featureNumber));
        ShowWarning(Format("Feature %d prints the profile of a feature that is no longer in the program; "
                                  "the step is skipped.",
                                  step.m_featureNumber));
        return StepReplay::kDone;
    }
    CFeatureProfiler* viewer = MakeViewer(feature);
    if (!viewer)
        return StepReplay::kDone;
    // The options have to be in place before the profile is updated, and the update has to come
    // before the print, or the page would show the viewer's earlier state.
    viewer->ApplyStep(ReadPrintStep(step), UnitScale(&step.m_formatFlags));
    viewer->UpdateProfile(false);
    (void)viewer->OnFilePrint();
    viewer->OnAttachPrintStep();
    // Deletes the viewer, so the local pointer must not be used after this call.
    CloseProfiler();
    return StepReplay::kDone;
}

void ProfileCommands::OnCircularProfile()
{
    MainObject* program = m_document.GetProgram();
    const int last = m_document.GetStore().LastFeatureNumber();
    if (!program || last < 1) {
        ShowWarning("Warning! There are no features compatible with your request!");
        return;
    }
    // The highest feature number is the starting value of the question. If AskFeatureNumber
    // returns false, an open profiler is left alone, since closing it is up to
    // ShowCircularProfile.
    int number = last;
    if (!m_host.AskFeatureNumber(last, number))
        return;
    ShowCircularProfile(number);
}

void ProfileCommands::ShowCircularProfile(int number)
{
    MainObject* program = m_document.GetProgram();
    if (!program || !program->m_featureList)
        return;
    // The circular dialog lives on the stack and never enters the slot, so the slot stays empty
    // while the dialog is open.
    CloseProfiler();
    CCircularProfileDialog dialog(m_document, m_window, program->FindByNumber(number), m_dialogs.GetMainWindow());
    dialog.DoModal();
}

StepReplay ProfileCommands::ReplayCircularStep(ent_tp& step)
{
    ent_tp* feature = ReferencedFeature(m_document.GetProgram(), step);
    m_status.SetStatusText("Preparing to Print Circle Profile");
    CCircularProfileDialog dialog(m_document, m_window, feature, m_dialogs.GetMainWindow());
    // The step's options and the run flag go in before Analyze, whose result decides whether there
    // is a profile to print. DoModal is not called on this path, so no operator input is needed
    // unless a warning appears.
    dialog.m_options = ReadCircularStep(step);
    dialog.m_runStep = true;
    if (!dialog.Analyze()) {
        ShowWarning(Format("Feature %d prints the circular profile of a feature that is not a measured circle "
                                  "in the program; the step is skipped.",
                                  step.m_featureNumber));
        return StepReplay::kDone;
    }
    // The plot's first drawing sizes the maximum; the step keeps its own super elevation.
    dialog.ChooseSuperElevation(300);
    const std::vector<std::string> printers = GetPrinterNames();
    std::string where;
    std::unique_ptr<IReportDevice> device;
    // With printers installed the first in the list is used; with none the profile is written as a
    // PDF in the report folder. Both branches fill in where, so the closing status text can name
    // the printer or the file.
    if (printers.empty()) {
        std::error_code ec;
        // The error_code overload reports a file system failure through ec instead of throwing it
        // into the run.
        std::filesystem::create_directories(ReportCommands::ReportFolder(), ec);
        const std::time_t now = std::time(nullptr);
        char when[32];
        // The stamp takes 15 characters, eight for the date, a dash and six for the time, so it
        // fits the 32-byte buffer with its terminator.
        std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", std::localtime(&now));
        where = ReportCommands::ReportFolder() + "/Circle-Profile-" + when + ".pdf";
        device = std::make_unique<ReportPdfDevice>(where);
    } else {
        where = printers.front();
        device = std::make_unique<ReportPrinterDevice>(where, 1);
    }
    if (!dialog.PrintTo(*device)) {
        ShowWarning("The circular profile was not printed.\n" + dialog.m_lastError);
        return StepReplay::kDone;
    }
    m_status.SetStatusText("Circle profile printed to " + where + ".");
    return StepReplay::kDone;
}
