// The statistics and SPC output of Kalvex: the end-of-run append to the statistics
// database, the SPC file, the real-time record, the Gage R&R set-up and the statistics
// viewer, with their commands. Reaches the rest through the program document, the
// operator's dialogs and the run.
#pragma once
#include "model/step_replayers.h"
#include "platform/ui/command_area.h"
#include "statsout/varnoq_db.h"

#include <set>
#include <string>

class IMainWindowService;
class IOperatorDialogs;
class IProgramDocument;
class IRunProgress;
class ent_tp;

class StatisticsOutput : public ICommandArea {
public:
    /// All outlive the output.
    StatisticsOutput(IProgramDocument& document, IMainWindowService& window, IOperatorDialogs& dialogs,
                     IRunProgress& run);

    // Commands: 840 Export ASCII SPC Data, 829 Setup Gage R&R, 794 and 1002 the viewer.
    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// Appends the program's SPC-tagged values to the SPC file of that name in the SPC
    /// folder; while a Gage R&R study runs for the program, to the study's own file in the
    /// study layout. A refusal or failure is shown naming the file.
    void WriteSpcFile(const std::string& fileName);
    /// Appends one real-time record line of the program's SPC-tagged values to the file of
    /// that name in the SPC folder; a failure is shown naming the file.
    void WriteRealTimeSpcRecord(const std::string& fileName);
    /// After a completed run, with the real-time record on in the SPC options: the record
    /// goes to the program's ".RTS" file.
    void WriteRealTimeRecordOfRun();
    /// With statistics collection on, appends the run's values to the database of the
    /// program; a failure is shown naming the file, and the old history stays whole. With
    /// it off, a program whose database holds VQ tags is told so, and where to switch it
    /// on, after its first run of the session.
    void UpdateStatisticsDatabase();
    /// After a completed run: a study running for the program counts the run; its last run
    /// ends the study.
    void AdvanceGageStudy();
    /// A run step the output owns: 909 writes the SPC file under the step's second text
    /// and goes into the result program; a name that is not a plain file name is refused.
    StepReplay ReplayStep(ent_tp& step);

    /// Command 840: the SPC file of the program ("spcdata.SPC" for an untitled one).
    void OnExportAsciiSpcData();
    /// Command 829: the Gage R&R set-up for the open program.
    void OnSetupGageStudy();
    /// Commands 794 and 1002: the statistics viewer; 1002 then starts a new program.
    void OnRealTimeSpcSetup(unsigned id);

    /// The last message the output showed.
    [[nodiscard]] const std::string& GetLastMessage() const { return m_lastMessage; }
    /// How the update waits for a database another program holds; a new
    /// BoundedFolderLockWait(kStatisticsDatabaseWait) for each update while none is set.
    void SetDatabaseLockWait(FolderLockWait wait) { m_databaseWait = std::move(wait); }

private:
    void Report(const std::string& text);
    /// The program's file name without folder and extension; empty when untitled.
    [[nodiscard]] std::string ProgramTitle();

    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    IRunProgress& m_run;
    std::string m_lastMessage;
    std::set<std::string> m_toldCollectionOff; ///< databases whose program was told
    FolderLockWait m_databaseWait;
};
