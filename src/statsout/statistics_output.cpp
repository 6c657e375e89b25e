#include "statsout/statistics_output.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "statsout/gage_study.h"
#include "statsout/realtime_spc_record.h"
#include "statsout/spc_file.h"
#include "statsout/statistics_collection.h"
#include "statsout/statistics_update.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_feat_tag.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

constexpr unsigned kLoadingVarnoq = 580;
constexpr std::size_t kStepTextLength = 80;

// The second text of a program step: the one after its 80-character text.
std::string SecondStepText(const ent_tp& step)
{
    const char* text = step.m_geometry.step.text + kStepTextLength;
    return std::string(text, strnlen(text, sizeof step.m_geometry.step.text - kStepTextLength));
}

// A name the SPC folder holds: no folder part, nothing that leaves the folder.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// The SPC folder is made on first use, as the report and program folders are: a fresh
// profile names a default folder that no one has made. A folder that cannot be made is
// reported by the write that follows, naming the file.
std::string WithFolderMade(std::string path)
{
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return path;
}

} // namespace

StatisticsOutput::StatisticsOutput(IProgramDocument& document, IMainWindowService& window, IOperatorDialogs& dialogs,
                                   IRunProgress& run)
    : m_document(document), m_window(window), m_dialogs(dialogs), m_run(run)
{
}

bool StatisticsOutput::OnUpdateCommand(unsigned id, bool& enabled) const
{
    switch (id) {
    case cmd::kExportAsciiSpcData: case cmd::kSetupGageRr:
        enabled = !m_run.IsRunning();
        return true;
    case cmd::kRealTimeSpcSetup: case cmd::kRealTimeSpcStart:
        enabled = true;
        return true;
    default:
        return false;
    }
}

bool StatisticsOutput::OnCommand(unsigned id)
{
    switch (id) {
    case cmd::kExportAsciiSpcData: OnExportAsciiSpcData(); return true;
    case cmd::kSetupGageRr: OnSetupGageStudy(); return true;
    case cmd::kRealTimeSpcSetup: case cmd::kRealTimeSpcStart: OnRealTimeSpcSetup(id); return true;
    default: return false;
    }
}

void StatisticsOutput::Report(const std::string& text)
{
    m_lastMessage = text;
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

std::string StatisticsOutput::ProgramTitle()
{
    std::string title = m_document.GetProgramFileName();
    if (const std::size_t dot = title.rfind('.'); dot != std::string::npos)
        title.resize(dot);
    return title;
}

void StatisticsOutput::WriteSpcFile(const std::string& fileName)
{
    const MainObject* program = m_document.GetProgram();
    if (!program || !program->m_featureList || !program->HasSpcTags())
        return;
    const std::string programFileName = m_document.GetProgramFileName();
    SpcStudy study;
    const bool inStudy = CGageStudy::IsStudyInProgress(programFileName);
    std::string path = SpcFilePath(fileName);
    if (inStudy) {
        CGageStudy::GetNextRun(study.op, study.trial, study.part, false);
        study.studyId = Format("%.4lf", TextToDouble(GetProfileString("Gage RR", "Study ID", "0")));
        study.drawing = m_document.HeaderTexts().DrawingNumber();
        study.partName = m_document.HeaderTexts().PartName();
        study.trials = CGageStudy::GetTrials();
        study.parts = CGageStudy::GetParts();
        study.operators = GetProfileInt("Gage RR", "No Oper", 2);
        for (int i = 0; i < 3; ++i)
            study.operatorNames[i] = GetProfileString("Gage RR", Format("Oper %d", i + 1), "");
        path = CGageStudy::StudyFilePath(programFileName);
    }
    const SpcWriteResult result =
        AppendSpcFile(WithFolderMade(path), SpcOptionsFromProfile(), CurrentSpcRunTexts(programFileName, m_document.HeaderTexts()),
                      inStudy ? &study : nullptr, program->m_featureList);
    if (!result.error.empty())
        Report(result.error);
    else if (!result.note.empty())
        Report(result.note);
}

void StatisticsOutput::WriteRealTimeSpcRecord(const std::string& fileName)
{
    const MainObject* program = m_document.GetProgram();
    if (!program || !program->m_featureList)
        return;
    const RealTimeSpcWriteResult result =
        AppendRealTimeSpcRecord(WithFolderMade(SpcFilePath(fileName)),
                                CurrentRealTimeSpcRunTexts(m_document.GetProgramFileName(), m_document.HeaderTexts()), program->m_featureList);
    if (!result.error.empty())
        Report(result.error);
    else if (!result.note.empty())
        Report(result.note);
}

void StatisticsOutput::WriteRealTimeRecordOfRun()
{
    if (IsRealTimeSpcRecordOn())
        WriteRealTimeSpcRecord(RealTimeSpcFileName(ProgramTitle()));
}

void StatisticsOutput::UpdateStatisticsDatabase()
{
    // A program never saved has no database; at the end of a run that is not worth a message.
    const std::string path = StatisticsDatabasePath(m_document.GetProgramPath());
    if (path.empty())
        return;
    const MainObject* program = m_document.GetProgram();
    if (!IsStatisticsCollectionOn()) {
        // Tags that never receive a value look like a fault in Varnoq: say why, once per
        // program and session, so that a series of runs is not stopped at each one.
        if (m_toldCollectionOff.count(path) == 0 &&
            CountProgramTags(path, program ? program->m_featureList : nullptr) > 0) {
            m_toldCollectionOff.insert(path);
            m_lastMessage = StatisticsCollectionOffText();
            AfxMessageBox(m_lastMessage, MB_OK | MB_ICONINFORMATION);
        }
        return;
    }
    const StatisticsUpdateResult result =
        ::UpdateStatisticsDatabase(path, program ? program->m_featureList : nullptr, CurrentRunStamp(m_run.Context().startTime, m_document.HeaderTexts()),
                                   m_databaseWait ? m_databaseWait : BoundedFolderLockWait(kStatisticsDatabaseWait));
    if (!result.error.empty())
        Report(result.error);
    else if (const std::string message = StatisticsUpdateMessage(path, result); !message.empty())
        Report(message);
}

void StatisticsOutput::AdvanceGageStudy()
{
    if (!CGageStudy::IsStudyInProgress(m_document.GetProgramFileName()))
        return;
    std::string op;
    int trial = 0, part = 0;
    CGageStudy::GetNextRun(op, trial, part, true);
    // The last run ends the study at once: what follows it (the restart options, the report
    // header) no longer offers a next run.
    (void)CGageStudy::IsStudyInProgress(m_document.GetProgramFileName());
}

StepReplay StatisticsOutput::ReplayStep(ent_tp& step)
{
    if (step.m_kind != Kind::ProgramStep || step.m_geometry.step.subId != ToInt(StepId::kSpcOutput))
        return StepReplay::kNotBuilt;
    const std::string name = SecondStepText(step);
    if (!IsPlainFileName(name)) {
        Report(Format("The SPC output step names \"%s\", which is not a file name of the SPC folder, so no SPC "
                      "file was written.",
                      name.c_str()));
        return StepReplay::kFailed;
    }
    WriteSpcFile(name);
    // The step goes into the result program, so that the program saved after the run keeps it.
    FeatureStore& store = m_document.GetStore();
    if (ent_tp* copy = store.AddFeature(new ent_tp(step)))
        m_window.ShowFeatureResult(copy);
    return StepReplay::kDone;
}

void StatisticsOutput::OnExportAsciiSpcData()
{
    const std::string title = ProgramTitle();
    WriteSpcFile(title.empty() ? std::string("spcdata.SPC") : title + ".SPC");
}

void StatisticsOutput::OnSetupGageStudy()
{
    CGageStudy dialog(m_dialogs.GetMainWindow());
    dialog.m_programFileName = m_document.GetProgramPath().empty() ? std::string() : m_document.GetProgramFileName();
    dialog.DoModal();
}

void StatisticsOutput::OnRealTimeSpcSetup(unsigned id)
{
    m_dialogs.ShowGenMsgBox(kLoadingVarnoq, 0, false, false);
    CVarnoqFeatTag viewer(m_dialogs.GetMainWindow());
    viewer.m_databasePath = StatisticsDatabasePath(m_document.GetProgramPath());
    viewer.m_loaded = [this] { m_dialogs.CloseGenMsgBox(); };
    viewer.DoModal();
    m_dialogs.CloseGenMsgBox();
    if (id == cmd::kRealTimeSpcStart)
        m_window.PostCommand(cmd::kFileNew);
}
