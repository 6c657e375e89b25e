/*
 * Turns the report-control command ids into dialogs, program steps and changes to feature records.
 * OnUpdateCommand decides whether an id is enabled and OnCommand passes it to its handler; the
 * handlers test their own conditions again, so a call that bypasses the update rule meets the same
 * locks. Those that work on one feature take it from TargetNumber, and those that insert steps go
 * through AddStep and then save the recovery copy.
 */
#include "results/report_controls/report_control_commands.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/services/main_window_service.h"
#include "model/services/measured_command.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/option_bits.h"
#include "model/services/run_progress.h"
#include "platform/ob_list.h"
#include "results/report_controls/apply_offset.h"
#include "results/report_controls/feat_default_tags.h"
#include "results/report_controls/feat_label.h"
#include "results/report_controls/print_exception.h"
#include "results/report_controls/print_options.h"
#include "results/report_controls/report_control_host.h"
#include "results/report_controls/report_filter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The words the Feature Tags dialog writes into each record: print, SPC and offset flags.
std::vector<std::uint32_t> TagWords(const MainObject& program)
{
    // Three words per feature in list order, so two snapshots compare equal only if no flag word
    // changed and the list kept its length; 4 features give 12 words. A missing list gives an
    // empty vector.
    std::vector<std::uint32_t> words;
    if (!program.m_featureList)
        return words;
    words.reserve(static_cast<std::size_t>(program.m_featureList->GetCount()) * 3);
    for (POSITION pos = program.m_featureList->GetHeadPosition(); pos;)
        if (const auto* f = static_cast<const ent_tp*>(program.m_featureList->GetNext(pos))) {
            words.push_back(f->m_printFlags.GetWord());
            words.push_back(f->m_spcFlags.GetWord());
            words.push_back(f->m_offsetFlags.GetWord());
        }
    return words;
}

} // namespace

// The host is owned here; the services are held by reference and must outlive this object.
ReportControlCommands::ReportControlCommands(std::unique_ptr<IReportControlHost> host, IProgramDocument& document,
                                             IMainWindowService& window, IOperatorDialogs& dialogs, IRunProgress& run,
                                             IMeasuredCommand& measured)
    : m_host(std::move(host)), m_document(document), m_window(window), m_dialogs(dialogs), m_run(run),
      m_measured(measured)
{
}

// Defined here because the header only forward-declares IReportControlHost, and unique_ptr needs
// the complete type to delete it.
ReportControlCommands::~ReportControlCommands() = default;

bool ReportControlCommands::IsEditingLocked() const
{
    return m_run.IsRunning() || g_optionFlags.IsBitSet(optionbit::kEditLock);
}

// Neither tests the lock nor saves the recovery copy; both are left to the callers.
void ReportControlCommands::AddStep(int code)
{
    m_measured.SetCommand(code);
    m_window.ShowFeatureResult(m_document.AddProgramStep(code, 1.0, std::string()));
}

bool ReportControlCommands::HasFeatures() const
{
    const MainObject* program = m_document.GetProgram();
    // The order of the tests keeps a null program or list from being dereferenced. A true result
    // also lets the handlers use GetProgram() without a null test of their own.
    return program && program->m_featureList && !program->m_featureList->IsEmpty();
}

// Zero or a negative number means no such feature. With context 0, selection 7 and highest 12 the
// result is 7; with context 3 it is 3 whatever is selected.
int ReportControlCommands::TargetNumber() const
{
    // The line the context menu was opened on, else the one feature the operator selected,
    // else the last feature.
    if (const int context = m_document.GetContextFeatureNumber(); context > 0)
        return context;
    if (const int selected = m_host->GetSelectedFeatureNumber(); selected > 0)
        return selected;
    return m_host->GetHighestFeatureNumber();
}

bool ReportControlCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    switch (id) {
    case cmd::kApplyReportOffset: case cmd::kFeatureLabel: case cmd::kFeatureTags: case cmd::kFeatureTag:
    case cmd::kFeatureTagStep:
        // These commands work on an existing feature, so an empty list disables them.
        enabled = HasFeatures() && !IsEditingLocked();
        return true;
    case cmd::kConciseReport: case cmd::kInsertSaveStep: case cmd::kInsertSaveStepAlt:
        // A step can be added to a program that has no features yet, so a loaded program is
        // enough.
        enabled = m_document.GetProgram() != nullptr && !IsEditingLocked();
        return true;
    case cmd::kApplyFilters: case cmd::kReportControlCenter:
        // The edit lock alone does not disable these two; OnReportControlCenter tests it later,
        // when a step is to be attached.
        enabled = !m_run.IsRunning();
        return true;
    case cmd::kFeatureTagDefaults:
        enabled = true; // the defaults live in the profile, not in the program
        return true;
    default:
        // False tells the caller that the id belongs elsewhere, and enabled is left untouched.
        return false;
    }
}

bool ReportControlCommands::OnCommand(unsigned id)
{
    // True means the id was recognised, not that anything was done: a handler may still refuse or
    // its dialog be cancelled.
    switch (id) {
    case cmd::kApplyReportOffset: OnApplyReportOffset(); return true;
    case cmd::kFeatureLabel: OnEditFeatureLabel(); return true;
    case cmd::kFeatureTags: case cmd::kFeatureTag: case cmd::kFeatureTagStep: OnFeatureTags(); return true;
    case cmd::kApplyFilters: OnApplyFilters(); return true;
    case cmd::kReportControlCenter: OnReportControlCenter(); return true;
    case cmd::kConciseReport: case cmd::kInsertSaveStep: case cmd::kInsertSaveStepAlt: OnInsertStep(id); return true;
    case cmd::kFeatureTagDefaults: OnFeatureTagDefaults(); return true;
    default: return false;
    }
}

void ReportControlCommands::OnApplyReportOffset()
{
    if (!HasFeatures() || IsEditingLocked())
        return;
    m_window.UpdateToolBarImages(cmd::kToolBarMeasure);
    CApplyOffset dialog(*m_host, m_document, m_window, TargetNumber(), m_host->GetHighestFeatureNumber(),
                        m_dialogs.GetMainWindow());
    dialog.DoModal();
}

void ReportControlCommands::OnEditFeatureLabel()
{
    if (!HasFeatures() || IsEditingLocked())
        return;
    // The number may match no record, and program steps are not given a name here, so both cases
    // end before the dialog opens.
    ent_tp* feature = m_document.GetProgram()->FindByNumber(TargetNumber());
    if (!feature || feature->m_kind == Kind::ProgramStep)
        return;
    CFeatLabel dialog(m_dialogs.GetMainWindow());
    dialog.m_name = feature->m_label;
    dialog.m_number = std::to_string(feature->m_featureNumber);
    if (dialog.DoModal() == IDCANCEL)
        return;
    // Compared before the assignment below, since afterwards the two names would always be equal.
    // Confirming an unchanged name does not mark the program modified.
    if (feature->m_label != dialog.m_name)
        m_document.GetProgram()->m_modified = 1;
    feature->m_label = dialog.m_name;
    // Read before the rebuild and put back after it, so the operator keeps the same place in the
    // list.
    const int top = m_host->GetResultTopIndex();
    m_window.RebuildResultList(true);
    m_host->SetResultTopIndex(top);
    m_document.SaveRecoveryCopy();
}

void ReportControlCommands::OnApplyFilters()
{
    if (m_run.IsRunning())
        return;
    CReportFilter dialog(m_dialogs.GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // Reached only after OK; any other answer leaves the list and the zoom as they were.
    m_window.RebuildResultList(true);
    m_host->ZoomToFit();
}

void ReportControlCommands::OnReportControlCenter()
{
    if (m_run.IsRunning()) {
        // A run asks nothing: the full report.
        g_globalData.Print().SetOutOfTolOnly(false);
        g_globalData.Print().SetTaggedOnly(false);
        // The arguments are tags, out of tolerance and SPC tags, in the same order as in the
        // dialog branch below; all false matches the two print options just cleared.
        AddStep(static_cast<int>(ReportStepCode(false, false, false)));
        m_document.SaveRecoveryCopy();
        return;
    }
    CPrintOptions dialog(*m_host, m_document, m_window, m_dialogs.GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // OK without an attached step adds nothing to the program, so it is allowed under the edit
    // lock and goes straight to the recovery copy.
    if (dialog.m_attachStep) {
        // Attaching a step changes the program: not under the edit lock.
        if (IsEditingLocked())
            return;
        AddStep(static_cast<int>(ReportStepCode(dialog.m_tags != 0, dialog.m_outOfTolerance != 0,
                                                               dialog.m_spcTags != 0)));
    }
    m_document.SaveRecoveryCopy();
}

void ReportControlCommands::OnInsertStep(unsigned id)
{
    if (!m_document.GetProgram() || IsEditingLocked())
        return;
    // The command id itself serves as the step code, which is why OnCommand passes it on.
    AddStep(static_cast<int>(id));
    m_document.SaveRecoveryCopy();
}

void ReportControlCommands::OnFeatureTags()
{
    if (!HasFeatures() || IsEditingLocked())
        return;
    m_window.UpdateToolBarImages(cmd::kToolBarMeasure);
    const int last = m_host->GetHighestFeatureNumber();
    MainObject& program = *m_document.GetProgram();
    // Must be taken before the dialog opens, as the comparison afterwards is the only sign here
    // that tags were changed.
    const std::vector<std::uint32_t> before = TagWords(program);
    CPrintException dialog(*m_host, m_document, m_window, m_run, TargetNumber(), last, m_dialogs.GetMainWindow());
    const int answer = dialog.DoModal();
    // Modify, Clear and the automatic tags store at once, so even Cancel may leave changes.
    const bool changed = TagWords(program) != before;
    // The mark is only ever set here, so earlier unsaved changes stay marked when no tag differs.
    if (changed)
        program.m_modified = 1;
    // Cancel saves the recovery copy only if a flag word differs, and does not rebuild the list;
    // any other answer does both, changed or not.
    if (answer == IDCANCEL) {
        if (changed)
            m_document.SaveRecoveryCopy();
        return;
    }
    m_document.SaveRecoveryCopy();
    m_window.RebuildResultList(true);
}

void ReportControlCommands::OnFeatureTagDefaults()
{
    // Needs no program and no lock test, and nothing here depends on how the dialog is closed.
    CFeatDefaultTags dialog(m_dialogs.GetMainWindow());
    dialog.DoModal();
}
