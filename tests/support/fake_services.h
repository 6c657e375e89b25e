// The one fake of each shared service for the areas' tests: the status line remembers what
// it showed, the program document works on a store of its own (or the test's) and counts
// what was asked of it, the main window counts what it was asked to do, and the operator's
// dialogs answer from queues the test fills. A question nobody scripted fails the test.
#pragma once
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/services/main_window_service.h"
#include "model/services/measured_command.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "model/services/status_line.h"
#include "support/run_stage.h"
#include "platform/string_table.h"
#include "platform/ui/win_constants.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class FakeStatusLine : public IStatusLine {
public:
    void SetStatusText(const std::string& text) override
    {
        m_text = text;
        m_textId = 0;
        m_history.push_back(text);
        if (m_onShow)
            m_onShow(text);
    }
    /// Shows the string-table text as the frame does and remembers the id.
    void SetStatusTextId(unsigned id) override
    {
        SetStatusText(id ? LoadString(id) : std::string());
        m_textId = id;
    }

    void RefreshHitsToGo() override { ++m_hitsToGoShown; }

    std::string m_text;                 ///< the text now shown; empty: the ready text
    unsigned m_textId = 0;              ///< the string id now shown; 0 for a plain text
    std::vector<std::string> m_history; ///< every text in the order shown
    int m_hitsToGoShown = 0;            ///< times the hits-to-go number was shown again
    std::function<void(const std::string&)> m_onShow; ///< called with each text shown, as the window shows it
};

class FakeProgramDocument : public IProgramDocument {
public:
    /// Works on a store of its own.
    FakeProgramDocument() : m_store(&m_ownStore) {}
    /// Works on the test's store, which outlives it.
    explicit FakeProgramDocument(FeatureStore& store) : m_store(&store) {}

    FeatureStore& GetStore() override { return *m_store; }
    MainObject* GetProgram() override { return m_program ? m_program : m_store->Program(); }
    std::string GetProgramPath() override { return m_path; }
    std::vector<std::uint32_t>& GetSelectedIds() override { return m_selectedIds; }
    std::int32_t GetContextFeatureNumber() override { return m_contextFeatureNumber; }
    std::string GetProgramFileName() override { return m_path.substr(m_path.find_last_of("/\\") + 1); }
    bool IsModified() override { return GetProgram() && GetProgram()->m_modified != 0; }
    void SaveRecoveryCopy() override { ++m_recoveryCopies; }
    void StoreReportHeader() override
    {
        ++m_headerStores;
        if (m_onStoreReportHeader)
            m_onStoreReportHeader();
    }
    /// Records the request; the record is what m_makeStep returns (none without it).
    ent_tp* AddProgramStep(int code, double value, const std::string& text) override
    {
        m_steps.push_back({code, value, text});
        return m_makeStep ? m_makeStep(code, value, text) : nullptr;
    }

    struct Step {
        int code;
        double value;
        std::string text;
    };
    MainObject* m_program = nullptr;    ///< when set, the program reported instead of the store's
    std::string m_path;                 ///< the program path the document reports
    std::vector<std::uint32_t> m_selectedIds; ///< the operator's selection for the next construction
    std::int32_t m_contextFeatureNumber = 0;  ///< the results list's context-menu feature
    int m_recoveryCopies = 0;
    int m_headerStores = 0;
    std::function<void()> m_onStoreReportHeader; ///< called at each header store
    std::vector<Step> m_steps;          ///< program steps asked for, in order
    std::function<ent_tp*(int code, double value, const std::string& text)> m_makeStep;

private:
    FeatureStore m_ownStore;
    FeatureStore* m_store;
};

/// Counts what the areas ask of the main window, in order, and calls the test's hooks where
/// the window would act at once.
class FakeMainWindowService : public IMainWindowService {
public:
    void UpdateTitle() override { ++m_titleUpdates; }
    void ShowFeatureResult(ent_tp* record) override { m_shown.push_back(record); }
    void RebuildResultList(bool onlyWhenShown) override
    {
        m_rebuilds.push_back(onlyWhenShown);
        if (m_onRebuild)
            m_onRebuild();
    }
    void RefreshGraphics() override
    {
        ++m_graphicsRefreshes;
        if (m_onRefreshGraphics)
            m_onRefreshGraphics();
    }
    void RedrawGraphics() override { ++m_graphicsRedraws; }
    void RedrawMainWindow() override { ++m_mainWindowRedraws; }
    void ArrangeChildWindows() override { ++m_arrangements; }
    void UpdateToolBarImages(unsigned barId) override { m_barUpdates.push_back(barId); }
    void RestoreMainMenu() override { ++m_menuRestores; }
    void PostCommand(unsigned commandId) override { m_postedCommands.push_back(commandId); }
    void SendCommand(unsigned commandId) override
    {
        m_sentCommands.push_back(commandId);
        if (m_onSendCommand)
            m_onSendCommand(commandId);
    }
    /// Closes the viewer the test says is open.
    bool CloseProfiler() override
    {
        ++m_profilerCloses;
        return std::exchange(m_profilerOpen, false);
    }

    int m_titleUpdates = 0;
    int m_menuRestores = 0;
    std::vector<unsigned> m_postedCommands; ///< commands posted to the main window, in order
    std::vector<unsigned> m_sentCommands;   ///< commands sent to the main window, in order
    std::function<void(unsigned)> m_onSendCommand; ///< called at each sent command, as the window carries it out
    int m_profilerCloses = 0;
    bool m_profilerOpen = false;        ///< a feature profile viewer is open
    std::vector<ent_tp*> m_shown;       ///< records whose result lines were shown
    std::vector<bool> m_rebuilds;       ///< results-list rebuilds asked for, each with its onlyWhenShown
    std::function<void()> m_onRebuild;  ///< called at each rebuild, as the list refills
    int m_graphicsRefreshes = 0;
    std::function<void()> m_onRefreshGraphics; ///< called at each graphics refresh, as the view rebuilds
    int m_graphicsRedraws = 0;
    int m_mainWindowRedraws = 0;
    int m_arrangements = 0;             ///< child-window layouts of the main window
    std::vector<unsigned> m_barUpdates; ///< tool bars whose pictures were reloaded, in order
};

class FakeOperatorDialogs : public IOperatorDialogs {
public:
    /// Tests run without a main window.
    CWnd* GetMainWindow() override { return nullptr; }
    void ShowMessage(unsigned stringId) override { m_messages.push_back(stringId); }
    void ShowMessageText(const std::string& text) override { m_messageTexts.push_back(text); }
    void ShowGenMsgBox(unsigned textId1, unsigned /*textId2*/, bool /*beep*/, bool /*autoClose*/) override
    {
        m_genMsgBoxes.push_back(textId1);
        m_genMsgBoxOpen = true;
    }
    void CloseGenMsgBox() override
    {
        ++m_genMsgBoxCloses;
        m_genMsgBoxOpen = false;
    }
    /// The next scripted answer; an unscripted question fails the test and cancels.
    int AskYesNoCancel(unsigned stringId) override
    {
        m_questions.push_back(stringId);
        if (m_answers.empty()) {
            ADD_FAILURE() << "unscripted question " << stringId;
            return IDCANCEL;
        }
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    /// The next scripted value; none left is the operator's Cancel.
    bool AskValue(double minimum, double initial, double maximum, int decimals, unsigned messageId, unsigned promptId,
                  double& value) override
    {
        m_valueAsks.push_back({minimum, initial, maximum, decimals, messageId, promptId});
        if (m_values.empty())
            return false;
        value = m_values.front();
        m_values.pop_front();
        return true;
    }
    /// The next scripted path; none left, or an empty one, is the operator's Cancel.
    bool PromptFileName(bool open, std::string& path, char fileKind) override
    {
        m_fileAsks.push_back({open, fileKind});
        if (m_files.empty())
            return false;
        path = m_files.front();
        m_files.pop_front();
        return !path.empty();
    }

    /// Records the record shown and keeps it.
    ent_tp* EditFeatureTolerance(ent_tp* record) override
    {
        m_toleranceSheets.push_back(record);
        return record;
    }

    struct ValueAsk {
        double minimum;
        double initial;
        double maximum;
        int decimals;
        unsigned messageId;
        unsigned promptId;
    };
    struct FileAsk {
        bool open;
        char fileKind;
    };
    std::deque<int> m_answers;          ///< IDYES, IDNO or IDCANCEL, in the order asked
    std::deque<double> m_values;        ///< typed values, in the order asked
    std::deque<std::string> m_files;    ///< chosen paths, in the order asked
    std::vector<unsigned> m_messages;   ///< string ids of the messages shown
    std::vector<std::string> m_messageTexts; ///< messages with texts of their own, in order
    std::vector<unsigned> m_genMsgBoxes; ///< first-line string ids of the self-closing boxes shown
    bool m_genMsgBoxOpen = false;       ///< a self-closing box is shown now
    int m_genMsgBoxCloses = 0;          ///< close requests, also with no box open
    std::vector<unsigned> m_questions;  ///< string ids of the questions asked
    std::vector<ValueAsk> m_valueAsks;
    std::vector<FileAsk> m_fileAsks;
    std::vector<ent_tp*> m_toleranceSheets; ///< records whose tolerance sheet was shown, in order
};

/// The run: answers from its fields and counts what the areas asked of it.
class FakeRunProgress : public IRunProgress {
public:
    bool IsRunning() override { return running; }
    void RequestAbort() override
    {
        ++abortRequests;
        if (context.IsProceeding())
            SetRunStage(context, RunStage::kAbortRequested);
    }
    void FinishRun() override
    {
        ++finishes;
        SetRunStage(context, RunStage::kIdle);
    }
    void ResetForNewProgram() override
    {
        ++newProgramResets;
        running = false;
        waiting = false;
        SetRunStage(context, RunStage::kIdle);
        context.headerPending = true;
        context.fileName.clear();
        context.dccPhase = false;
    }
    void NameNextRun(const std::string& fileName, bool serialGiven) override
    {
        context.fileName = fileName;
        context.headerPending = !serialGiven;
    }
    void EndRunNow(const std::string& reason) override
    {
        endedNow.push_back(reason);
        running = false;
        SetRunStage(context, RunStage::kIdle);
    }
    void ForgetFeature() override { SetRunFeature(context, nullptr); }
    ent_tp* ReplayAs(ent_tp* record) override
    {
        ent_tp* const before = context.Feature();
        SetRunFeature(context, record);
        return before;
    }
    bool IsMachineMoving() override { return moving; }
    void AdvanceAfterFeature() override
    {
        ++advances;
        if (onAdvance)
            onAdvance();
    }
    void RequestRemeasure() override { remeasureRequest = true; }
    void SetWaitingForOperator(bool w) override { waiting = w; }
    bool ContinueRunAt(std::int32_t number) override
    {
        continuedAt.push_back(number);
        return continueFound;
    }
    bool OfferSkip(const std::string& what) override
    {
        skipOffers.push_back(what);
        if (!skipAnswer)
            running = false; // No aborts the run
        return skipAnswer;
    }
    RunContext& Context() override { return context; }

    bool running = false;              ///< a part program runs
    bool moving = false;               ///< the machine moves under program control
    bool waiting = false;              ///< an operator's window holds the run
    int advances = 0;                  ///< AdvanceAfterFeature calls
    int abortRequests = 0;             ///< RequestAbort calls
    int finishes = 0;                  ///< FinishRun calls
    int newProgramResets = 0;          ///< ResetForNewProgram calls
    std::vector<std::string> endedNow; ///< the reasons of EndRunNow calls
    bool remeasureRequest = false;
    bool continueFound = true;         ///< what ContinueRunAt answers
    std::vector<std::int32_t> continuedAt;
    bool skipAnswer = true;            ///< the operator's answer to OfferSkip: true skips
    std::vector<std::string> skipOffers; ///< what the run was asked to skip, in order
    std::function<void()> onAdvance;   ///< called at each advance, as the run goes on
    RunContext context;                ///< the run's shared values, as the areas leave them
};

/// The command being measured: plain state, and a count of what the areas asked of it.
class FakeMeasuredCommand : public IMeasuredCommand {
public:
    std::span<const hit_tp> Hits() const override { return hits; }
    void ReleaseHits() override { hits.clear(); }
    std::int32_t Command() const override { return command; }
    void SetCommand(std::int32_t c) override { command = c; }
    int HitsToGo() const override { return hitsToGo; }
    void SetHitsToGo(int h) override { hitsToGo = h; }
    void AddHit(const hit_tp& hit) override
    {
        hits.push_back(hit);
        added.push_back(hit);
    }
    void ClearHits() override
    {
        hits.clear();
        added.clear();
        ++clears;
    }
    /// Records the command; the measure commands' set-up is not here.
    void StartMeasure(unsigned c) override { started.push_back(c); }
    MeasuringContext& Measuring() override { return measuring; }
    const MeasuringContext& Measuring() const override { return measuring; }

    std::int32_t command = 0;          ///< the current command
    int hitsToGo = -1;                 ///< the number beside the prompt
    std::vector<hit_tp> hits;          ///< the hits taken, in order
    std::vector<hit_tp> added;         ///< the hits added since the last ClearHits, kept when a feature took them
    int clears = 0;                    ///< ClearHits calls
    std::vector<unsigned> started;     ///< measure commands started, in order
    MeasuringContext measuring;        ///< the measuring codes, as the areas leave them
};

} // namespace testsupport
