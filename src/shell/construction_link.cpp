/*
 * Gives the construction commands what they need from the main frame: picks, fits, storing of
 * results and the operator's dialogs. The host methods mostly forward, and they translate each
 * dialog's cancel into the value that the caller expects. The link struct builds the host first
 * and the commands on top of it, then registers the commands as a source of reasons for greyed
 * menu items until it is destroyed.
 */
#include "shell/construction_link.h"

#include "controls/intersect_dialog.h"
#include "controls/number_pad.h"
#include "geometry/construct/axis_button_labels.h"
#include "geometry/construct/bisect_dlg.h"
#include "machine/compute/compute_hooks.h"
#include "machine/compute/feature_computations.h"
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/globals.h"
#include "platform/string_table.h"
#include "platform/ui/command_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "results/results_view.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/run_link.h"
#include "shell/services/frame_services.h"


std::vector<std::uint32_t> CConstructionHost::GetPickCodes()
{
    return m_frame.m_resultsView->m_pickNames;
}

void CConstructionHost::FeatureStored(ent_tp* record)
{
    // When the compute hooks exist they take over the whole job. Otherwise the two steps below
    // copy the run's settings to the record and then show it, in that order, so the result is
    // shown with its settings in place.
    if (m_frame.m_computeHooks) {
        m_frame.m_computeHooks->FeatureStored(record);
        return;
    }
    MeasureCommands::CopyRunFeatureSettings(m_frame.m_services->run.Context(), record);
    m_frame.m_resultsView->ShowFeatureResult(record);
}


void CConstructionHost::ComputeFit(std::int16_t kind, FitMode mode, bool addReferences)
{
    // Only the kinds a fit through features makes; the row names the fit.
    const FeatureKindInfo* row = FindFeatureKind(kind);
    // An unknown kind, or one whose row has no fit command, is ignored without a message.
    if (!row || row->fitCommand == 0)
        return;
    FeatureComputations& fits = *m_frame.m_computations;
    switch (row->fit) {
    case KindFit::kLine: fits.ComputeLine(mode, addReferences); break;
    case KindFit::kCircle: fits.ComputeCircle(mode, addReferences); break;
    case KindFit::kPlane: fits.ComputePlane(mode, addReferences); break;
    // From here on the fits take no reference flag, so addReferences has no effect for spheres,
    // cylinders and cones.
    case KindFit::kSphere: fits.ComputeSphere(mode); break;
    case KindFit::kCylinder: fits.ComputeCylinder(mode); break;
    case KindFit::kCone: fits.ComputeCone(mode); break;
    // No fit through features makes these.
    case KindFit::kNone:
    case KindFit::kPoint:
    case KindFit::kCloud: break;
    }
}

void CConstructionHost::AskAbortRun()
{
    IRunProgress& run = m_frame.m_services->run;
    // The question is put only while a run is proceeding; the && keeps the message box from
    // opening otherwise. Any answer but Yes lets the run go on.
    if (run.Context().IsProceeding() && AfxMessageBox(1346, MB_YESNO | MB_ICONQUESTION) == IDYES)
        run.RequestAbort();
}




char CConstructionHost::AskNumberPadChoice(int preselection)
{
    // Any nonzero return counts as no choice and becomes 0. The preselection only matters as zero
    // or not zero.
    if (CNumberPad::AskChoice(preselection != 0) != 0)
        return 0;
    return g_numberPad.m_result;
}

char CConstructionHost::AskNumberPadPlane(bool firstVariant)
{
    // The four-size pad shows the size names; -2 is an answer too (automatic direction).
    const int result = firstVariant ? CNumberPad::AskSizeMode() : CNumberPad::AskPlane(true);
    // Only -1 counts as a cancel here. For other results the answer itself is read from the shared
    // number pad, so it must be fetched before the pad is used again.
    return result == -1 ? 0 : g_numberPad.m_result;
}


int CConstructionHost::ChooseIntersectionPoint(const std::string texts[5], const bool enabled[5], unsigned picture)
{
    CIntersectDialog dialog(texts, enabled, 5, picture, m_dialogs.GetMainWindow());
    // A cancel gives -1, which cannot be mistaken for the first candidate, index 0.
    if (dialog.DoModal() != IDOK)
        return -1;
    return dialog.m_result;
}

int CConstructionHost::AskPierceAxis(const AxisButtonLabels& labels, const std::string& prompt)
{
    // Without compute hooks nobody can be asked, and the answer is 0.
    return m_frame.m_computeHooks ? m_frame.m_computeHooks->AskPierceAxis(labels, prompt) : 0;
}

int CConstructionHost::ChooseBisector(const ent_tp& first, const ent_tp& second)
{
    CBisectDlg dialog(first, second, m_dialogs.GetMainWindow());
    // A cancel is -2 here, unlike the -1 of the intersection choice, so callers must not share one
    // test for both.
    if (dialog.DoModal() != IDOK)
        return -2;
    return dialog.m_choice;
}

CConstructionLink::CConstructionLink(CMainFrame& frame)
    : host(frame, frame.m_services->dialogs),
      commands(host, frame.m_services->status, frame.m_services->document, frame.m_services->window,
               frame.m_services->dialogs, frame.m_services->run, frame.m_machine->Session())
{
    // The callback holds this object's address and is registered under it, so the link has to stay
    // where it was built. Registering in the body means that commands is already complete.
    AddDisabledReasonSource(this, [this](UINT id) { return commands.WhyDisabled(id); });
}

CConstructionLink::~CConstructionLink()
{
    // Removed before the members are destroyed; otherwise the status line could call into commands
    // that no longer exist.
    RemoveDisabledReasonSource(this);
}
