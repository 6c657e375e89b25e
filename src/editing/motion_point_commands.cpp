/*
 * Opens the motion point editor for a feature and passes probe hits and live positions on to it. A
 * command goes through OnUpdateCommand first, and only an enabled one reaches EditMotionPoints,
 * which settles on a feature and then points the editor at it. The editor object is made on first
 * use and reused, so its existence does not mean that its window is open; TeachPoint and
 * OnPosition test both.
 */
#include "editing/motion_point_commands.h"

#include "editing/edit_point_dialog.h"
#include "editing/editing_host.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "machine/motion_service.h"
#include "platform/ob_list.h"

namespace {

constexpr unsigned kNoCompatibleFeature = 1242;
constexpr unsigned kEnterFeatureToEdit = 1408;
constexpr unsigned kEditFeaturePrompt = 1160;

} // namespace

MotionPointCommands::MotionPointCommands(IEditingHost& host, IProgramDocument& document, IOperatorDialogs& dialogs,
                                         IMotionService& motion, IRunProgress& run)
    : m_host(host), m_document(document), m_dialogs(dialogs), m_motion(motion), m_run(run)
{
}

MotionPointCommands::~MotionPointCommands() = default;

// The return value says whether the id belongs here; whether it can be used goes into enabled,
// which is left untouched for a foreign id.
bool MotionPointCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    if (id != cmd::kEditMotionPoints)
        return false;
    enabled = m_document.GetProgram() != nullptr && !m_run.Context().IsRunning() && !g_optionFlags.IsBitSet(optionbit::kEditLock) &&
              HasMotionPoints();
    return true;
}

bool MotionPointCommands::HasMotionPoints() const
{
    return m_motion.IsDccMachine() || g_optionFlags.IsBitSet(optionbit::kIpGeneration);
}

std::string MotionPointCommands::WhyDisabled(unsigned id) const
{
    // Explains only the missing motion points; a run, the edit lock or a missing program gives an
    // empty text.
    if (id != cmd::kEditMotionPoints || HasMotionPoints())
        return {};
    return "Edit Motion Points: a manual machine keeps motion points only with IP generation "
           "(System Options, Enhanced Features).";
}

bool MotionPointCommands::OnCommand(unsigned id)
{
    // The state is tested again here, and a disabled command is still reported as handled.
    bool enabled = false;
    if (!OnUpdateCommand(id, enabled))
        return false;
    // From the results list's context menu its feature; else the operator names one.
    if (enabled)
        EditMotionPoints(m_document.GetContextFeatureNumber());
    return true;
}

void MotionPointCommands::EditMotionPoints(std::int32_t number)
{
    // Happens before any check, so the measurement is dropped even if the operator then cancels.
    m_host.AbandonMeasurement();
    FeatureStore& store = m_document.GetStore();
    MainObject* program = m_document.GetProgram();
    if (!program || !program->m_featureList)
        return;
    if (number == 0) {
        // The store's last number need not be in the program: if 7 is missing and 6 is present, 6
        // is offered.
        std::int32_t last = store.LastFeatureNumber();
        while (last > 0 && !program->FindByNumber(last))
            --last;
        if (last <= 0) {
            m_dialogs.ShowMessage(kNoCompatibleFeature);
            return;
        }
        double value = last;
        if (!m_dialogs.AskValue(1, last, last, 0, kEnterFeatureToEdit, kEditFeaturePrompt, value))
            return;
        // The cast drops a fraction, so 4.9 selects feature 4.
        number = static_cast<std::int32_t>(value);
    }
    // Numbers can have gaps, so an entered number may still match nothing.
    POSITION position = program->FindPositionByNumber(number);
    if (!position) {
        m_dialogs.ShowMessage(kNoCompatibleFeature);
        return;
    }
    if (!m_editor)
        m_editor = std::make_unique<CEditPointDialog>(m_motion, m_dialogs);
    // Opening again on another feature drops the open copy unwritten, as re-targeting does.
    if (m_editor->GetSafeHwnd())
        m_editor->DestroyWindow();
    // The feature is set before Create, so the window has its data when it is built.
    m_editor->SetFeature(program->m_featureList, position);
    (void)m_editor->Create(m_dialogs.GetMainWindow());
}

bool MotionPointCommands::TeachPoint(double x, double y, double z, double angle, short code)
{
    if (!m_editor || !m_editor->IsOpen())
        return false;
    m_editor->TeachPoint(x, y, z, angle, code);
    return true;
}

void MotionPointCommands::OnPosition(double x, double y, double z, double angle)
{
    if (m_editor && m_editor->IsOpen())
        m_editor->OnPosition(x, y, z, angle);
}
