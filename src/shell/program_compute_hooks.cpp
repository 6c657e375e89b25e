/*
 * Puts the questions and reports of the feature computations before the operator, through the
 * window's dialogs, result list and graphics. The object wraps itself in m_run, and it is m_run
 * that the frame's pointer is set to, so a computation meets the run's hooks before these. What
 * the operator answers goes back as a return value; only the choice to measure again also changes
 * the feature store.
 */
#include "shell/program_compute_hooks.h"

#include "geometry/construct/axis_button_labels.h"
#include "geometry/construct/pierce_axis_dlg.h"
#include "machine/machine_link.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/settings_globals.h"
#include "model/unit_scale.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "graphics/graphics_manager.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "model/pmac_array.h"
#include "tolerance/out_of_tol.h"
#include "shell/pcs_link.h"
#include "shell/services/frame_services.h"


// m_run receives *this while the object is still being built, and is the last member initialised,
// after the references. The frame's machine and services are dereferenced here, so both must exist
// before the hooks are made.
CProgramComputeHooks::CProgramComputeHooks(CMainFrame& frame)
    : m_frame(frame), m_measured(frame.m_machine->Session()),
      m_run(*this, frame.m_services->run, frame.m_machine->Motion(), frame.m_services->dialogs)
{
}

void CProgramComputeHooks::ShowMessage(const std::string& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

bool CProgramComputeHooks::AskFormLimitExceeded(double formError)
{
    // The frame serves as parent window only once it has a window handle; before that the prompt
    // gets none. Accepting the measurement returns here and keeps the recorded path.
    if (!::AskFormLimitExceeded(formError, m_frame.GetSafeHwnd() ? &m_frame : nullptr))
        return false;
    // Measuring again: the path recorded for this feature goes with it.
    m_frame.m_store.DiscardTaughtPath();
    return true;
}

int CProgramComputeHooks::AskPierceAxis(const AxisButtonLabels& labels, const std::string& prompt)
{
    CPierceAxisDlg dialog;
    for (int i = 0; i < 3; ++i) {
        dialog.m_captions[i] = labels.captions[i];
        dialog.m_enabled[i] = labels.enabled[i] ? 1 : 0;
    }
    dialog.m_prompt = prompt;
    const int result = dialog.DoModal();
    if (result == IDOK)
        return 0;
    // The dialog ends with the character code of the chosen button, which is passed on unchanged.
    // IDOK has become 0 above, and any other result, IDCANCEL among them, becomes -1.
    if (result == '6' || result == '9' || result == '8')
        return result;
    return -1;
}

ent_tp* CProgramComputeHooks::EditFeatureTolerance(ent_tp* record)
{
    return m_editTolerance ? m_editTolerance(record) : record;
}

void CProgramComputeHooks::FeatureStored(ent_tp* record)
{
    m_frame.m_resultsView->ShowFeatureResult(record);
    // The PCS commands are optional: when none are found, the result list is still brought up to
    // date.
    if (PcsCommands* pcs = FindPcsCommands(m_frame))
        pcs->OnMacroFeatureStored(m_measured.Command());
}

int CProgramComputeHooks::EvaluateSizeAveraging(double&)
{
    return -1;
}

void CProgramComputeHooks::Refresh()
{
    // The new feature is drawn now: the window only catches up when something else paints it.
    if (GraphicsManager* graphics = m_frame.m_graphicWin ? m_frame.m_graphicWin->GetGraphics() : nullptr)
        graphics->RefreshIfProgramChanged();
}

std::unique_ptr<CProgramComputeHooks> InstallProgramComputeHooks(CMainFrame& frame)
{
    auto hooks = std::make_unique<CProgramComputeHooks>(frame);
    // The frame gets a plain pointer into the returned object and owns nothing, so the pointer
    // must be cleared or replaced before that object is destroyed.
    frame.m_computeHooks = &hooks->Installed();
    return hooks;
}
