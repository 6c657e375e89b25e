// The run's output steps: the report prints with their filters and the output and tolerance
// format switches, each recorded in the result program.
#include "machine/run/run_engine.h"

#include "machine/measuring_session.h"
#include "model/feature_subtypes.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "model/global_data.h"
#include "model/step_settings.h"
#include "model/step_table.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace {

using S = StepId;

// The report steps: the step each records and the filters its print takes.
struct ReportStep {
    StepId id;
    int recorded;
    unsigned command;
    bool outOfTol, tagged, spc;
};

constexpr ReportStep kReportSteps[] = {
    {S::kPrintReport, 1423, cmd::kFilePrint, false, false, false},
    {S::kPrintTagged, 40052, cmd::kFilePrint, false, true, false},
    {S::kPrintOutOfTol, 180, cmd::kFilePrint, true, false, false},
    {S::kPrintSpcTagged, 40028, cmd::kFilePrint, false, false, true},
    {S::kPrintOutOfTolTagged, 199, cmd::kFilePrint, true, true, false},
    {S::kPrintTaggedSpc, 200, cmd::kFilePrint, false, true, true},
    {S::kPrintOutOfTolSpc, 201, cmd::kFilePrint, true, false, true},
    {S::kPrintAllFilters, 203, cmd::kFilePrint, true, true, true},
    {S::kPrintConcise, 642, cmd::kConciseReport, false, false, false},
};

const ReportStep* FindReportStep(StepId id)
{
    for (const ReportStep& step : kReportSteps)
        if (step.id == id)
            return &step;
    return nullptr;
}

} // namespace

bool RunEngine::ReplaySwitchStep(StepId id, const std::string& text)
{
    const StepInfo* row = FindStep(ToInt(id));
    if (!row || !ApplyStepSetting(*row, row->settingOn, m_document, m_window))
        return false;
    // A tolerance format records the text it was taught with; the other switches their name.
    const int recorded = RecordingCode(id);
    Record(recorded, 0.0, ChoosesToleranceFormat(*row) ? text : LoadString(static_cast<unsigned>(recorded)));
    AdvanceAfterFeature();
    return true;
}

bool RunEngine::ReplayReportStep(StepId id, const std::string& text)
{
    const ReportStep* report = FindReportStep(id);
    if (!report)
        return false;
    const ReportStep& step = *report;
    if (step.id == S::kPrintReport)
        m_session.SetCommand(0);
    Record(step.recorded, 1.0, text);
    // The out-of-tolerance report reads the tolerances whatever the run's switch says.
    const bool tolerancing = step.id == S::kPrintOutOfTol;
    if (tolerancing)
        m_document.SetTolerancing(true);
    g_globalData.Print().Choose(step.outOfTol, step.tagged, step.spc);
    const bool filtered = g_globalData.Print().Filtering();
    if (filtered)
        m_window.RebuildResultList(false);
    m_document.SaveRecoveryCopy();
    if (!m_host.PrintReport(step.command))
        m_lastReport = Format("The report step printed nothing: no window took print command %u.", step.command);
    g_globalData.Print().PrintAll();
    if (filtered)
        m_window.RebuildResultList(false);
    if (tolerancing)
        m_document.SetTolerancing(false);
    AdvanceAfterFeature();
    return true;
}
