// The run's output steps: the report prints with their filters and the output and tolerance
// format switches, each recorded in the result program.
#include "machine/run/run_engine.h"

#include "machine/measuring_session.h"
#include "model/feature_subtypes.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "model/global_data.h"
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

// Polar, metric, degrees-minutes-seconds and brief: sets the format bit and gives the
// step the run records (its text is the string of the same id); 0 for another step.
int SwitchOutputFormat(StepId id)
{
    static constexpr struct { StepId id; int bit, stepId; bool on; } kSwitches[] = {
        {S::kPolarOn, formatbit::kPolar, 1191, true}, {S::kPolarOff, formatbit::kPolar, 1192, false},
        {S::kMetricOn, formatbit::kMetric, 1190, true}, {S::kMetricOff, formatbit::kMetric, 1189, false},
        {S::kDmsOn, formatbit::kDms, 1208, true}, {S::kDmsOff, formatbit::kDms, 1195, false},
        {S::kBriefOn, 2, 1196, true}, {S::kBriefOff, 2, 1197, false}};
    for (const auto& s : kSwitches)
        if (s.id == id) {
            g_globalData.Format().SetShownAs(s.bit, s.on);
            return s.stepId;
        }
    return 0;
}

// Bilateral, RFS, MMC and LMC: the one tolerance format the step names, and the step the
// run records; 0 for another step.
int SwitchToleranceFormat(StepId id)
{
    static constexpr struct { StepId id; int bit, stepId; } kFormats[] = {
        {S::kBilateral, formatbit::kBilateral, 1234}, {S::kRfs, formatbit::kRfs, 1230},
        {S::kMmc, formatbit::kMmc, 1231}, {S::kLmc, formatbit::kLmc, 1232}};
    for (const auto& f : kFormats)
        if (f.id == id) {
            g_globalData.Format().SetToleranceFormat(f.bit);
            return f.stepId;
        }
    return 0;
}

} // namespace

bool RunEngine::ReplayFormatStep(StepId id, const std::string& text)
{
    if (const int recorded = SwitchOutputFormat(id)) {
        Record(recorded, 0.0, LoadString(static_cast<unsigned>(recorded)));
    } else if (const int tolerance = SwitchToleranceFormat(id)) {
        Record(tolerance, 0.0, text);
    } else {
        return false;
    }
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
