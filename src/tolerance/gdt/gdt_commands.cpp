/*
 * Connects the form tolerance command to the wizard, and the stored result steps of a run to their
 * evaluation. The menu state and the command share one check, which settles on a feature of the
 * current PCS; the wizard then gets that feature and the measurable one before it. Both the wizard
 * and the replay create their results through the one GdtResults object held here.
 */
#include "tolerance/gdt/gdt_commands.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "platform/ob_list.h"
#include "platform/string_table.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "tolerance/gdt/gdt_host.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "tolerance/gdt/vordel_compat.h"
#include "tolerance/gdt/vordel_wizard.h"

namespace {

constexpr unsigned kNothingCompatible = 1242;

} // namespace

GdtCommands::GdtCommands(IGdtHost& host, IStatusLine& status, IProgramDocument& document, IMainWindowService& window,
                         IOperatorDialogs& dialogs, IRunProgress& run)
    : m_host(host), m_document(document), m_dialogs(dialogs), m_run(run),
      m_results(host, status, document, window, dialogs, run)
{
}

// A selected number that matches no live, countable entry is not an error: the walk ends and the
// last measurable feature is taken. previous may be null when the caller does not need it, and can
// receive null when nothing precedes the feature.
ent_tp* GdtCommands::ToleratedFeature(ent_tp** previous) const
{
    FeatureStore& store = m_document.GetStore();
    const MainObject* program = store.Program();
    const int selected = m_host.GetSelectedFeatureNumber();
    if (selected > 0 && program && program->m_featureList) {
        // The feature the operator selected in the results list, and the measurable one before it.
        ent_tp* before = nullptr;
        for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
            auto* f = static_cast<ent_tp*>(program->m_featureList->GetNext(pos));
            if (!f || f->m_formatFlags.IsBitSet(formatbit::kDeleted) || !CountsAsFeature(*f))
                continue;
            if (f->m_featureNumber == selected) {
                if (previous)
                    *previous = before;
                return f;
            }
            // Only entries that pass the filter get here, so with features 1, 2 (deleted) and 3
            // and number 3 selected, previous becomes feature 1.
            before = f;
        }
    }
    if (previous)
        *previous = store.GetNthFeature(-2, true);
    return store.GetNthFeature(-1, true);
}

bool GdtCommands::CanTolerance() const
{
    FeatureStore& store = m_document.GetStore();
    if (!store.Program() || !store.Program()->m_featureList || store.Program()->m_featureList->GetCount() == 0)
        return false;
    if (g_optionFlags.IsBitSet(optionbit::kEditLock) || m_run.Context().IsRunning())
        return false;
    const ent_tp* f = ToleratedFeature(nullptr);
    return f && TakesFormTolerance(*f) && f->m_pcsNumber == Pcs().Current();
}

void GdtCommands::OnVordelFormTolerance()
{
    // OnCommand comes here without looking at the menu state, so the conditions are tested again.
    if (!CanTolerance())
        return;
    FeatureStore& store = m_document.GetStore();
    ent_tp* previous = nullptr;
    ent_tp* feature = ToleratedFeature(&previous);
    if (!feature || GetCompatibleCharacteristics(gdt::kPcsChoice, feature, nullptr) == 0) {
        AfxMessageBox(kNothingCompatible, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CVordelWizard wizard(m_dialogs.GetMainWindow(), m_results, feature, previous, store.Program());
    (void)wizard.DoModal();
}

bool GdtCommands::ReplayResultStep(const ent_tp& step)
{
    std::string message;
    const bool created = m_results.ReplayResultStep(step, message);
    // The message is filled only when a concentricity datum is missing; other skipped steps stay
    // silent here.
    if (!message.empty())
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return created;
}

StepReplay GdtCommands::ReplayStep(const ent_tp& step)
{
    (void)ReplayResultStep(step);
    return StepReplay::kDone;
}

bool GdtCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    if (id != cmd::kVordelFormTolerance)
        return false;
    enabled = CanTolerance();
    return true;
}

bool GdtCommands::OnCommand(unsigned id)
{
    if (id != cmd::kVordelFormTolerance)
        return false;
    // True means the id was handled, even when the wizard did not open.
    OnVordelFormTolerance();
    return true;
}
