// The run engine over a scripted host for its tests: a stored program to run, a result
// program the steps build, the run's messages queued until the test delivers them, and a
// record of what the engine asked for, with the fakes of the shared services it takes.
#pragma once
#include "devices/jostrel_control.h"
#include "machine/run/run_engine.h"
#include "machine/run/run_host.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/record_list.h"
#include "platform/string_table.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace runtest {

/// A controller that records the calls the sender makes.
class RecordingController : public CJostrelControl {
public:
    struct Call {
        std::string what;
        double tag = 0.0;
        double code = 0.0;
    };
    void SetEventSink(CJostrelEvents*) override {}
    void ResetController() override {}
    void CallId2() override {}
    void CallId10() override {}
    void CallId13(double, double, double) override {}
    void CallId29() override {}
    void SetValueId33(double) override {}
    double GetValueId18() override { return 0.0; }
    double GetValueId19() override { return 0.0; }
    void MoveTo(double, double, double, double tag) override { calls.push_back({"move", tag, -1}); }
    void ModeDCC() override { mode = 1; }
    void ModeJOY() override { mode = 0; }
    void ProbeAt(double, double, double, double tag) override { calls.push_back({"probe", tag, -1}); }
    void BeginRackChange() override {}
    void EndRackChange() override {}
    void MoveToBlended(double, double, double, double tag) override { calls.push_back({"blend", tag, -1}); }
    void SendScanCode(short) override {}
    void SetJoystickMatrix(const double*) override {}
    bool AreMotorsOn() override { return motorsOn; }
    bool IsHomed() override { return homed; }
    void SendControlCode(short) override {}
    void SetPointCount(short) override {}
    void SetProbeSpeed(double speed) override { calls.push_back({"probe speed", speed, 0}); }
    void SetTraverseSpeed(double speed) override { calls.push_back({"traverse speed", speed, 0}); }
    void RotateTo(double angle) override { calls.push_back({"rotate", angle, 0}); }
    void AbortMotion() override { calls.push_back({"abort", 0, 0}); }
    void StopMotion() override {}
    void MotorsOn() override { motorsOn = true; }
    void MotorsOff() override { motorsOn = false; }
    void StartHoming() override {}
    short GetMode() override { return mode; }
    void MoveToBlendedWithCode(double, double, double, double tag, double code) override
    {
        calls.push_back({"blend code", tag, code});
    }
    void MoveToWithCode(double, double, double, double tag, double code) override
    {
        calls.push_back({"move code", tag, code});
    }
    void ContinuePath() override { calls.push_back({"continue", 0, 0}); }
    short GetInterfaceType() override { return 4; }
    std::string GetAboutText() const override { return "recording"; }

    std::vector<Call> calls;
    bool homed = true;
    bool motorsOn = true;
    short mode = 0;
};


class ScriptedRunHost : public IRunHost {
public:
    /// The program steps the engine records go into the result program.
    ScriptedRunHost()
    {
        m_document.m_makeStep = [this](int stepId, double value, const std::string& text) {
            auto* step = new ent_tp;
            step->m_kind = Kind::ProgramStep;
            step->m_geometry.step.subId = static_cast<std::int16_t>(stepId);
            step->m_geometry.step.value = static_cast<std::int16_t>(value);
            std::strncpy(step->m_geometry.step.text, text.c_str(), 79);
            m_store.AddFeature(step);
            m_recorded.push_back(stepId);
            m_recordedTexts.push_back(text);
            return step;
        };
    }
    void DetachProgramFile() override { ++m_programFileDetaches; }
    void ClearResultsForRun() override {}
    bool AskReportHeader() override { return m_headerAnswer; }
    bool CheckStyliForRun() override { return m_styliReady; }
    std::string GetProgramFileTitle() override { return "PART7"; }
    bool SaveProgram(bool) override { return true; }
    bool SaveProgramAs(std::string& path) override
    {
        m_savedAs.push_back(path);
        if (m_saveAsChoice.empty())
            return false;
        path = m_saveAsChoice;
        return true;
    }


    bool PrintReport(unsigned commandId) override
    {
        m_prints.push_back(commandId);
        return true;
    }
    /// Stands in for every area that replays steps, as the shell registers the real ones.
    void RegisterReplayers(RunEngine& engine)
    {
        for (StepArea area : {StepArea::kPcs, StepArea::kTolerance, StepArea::kCad, StepArea::kMachine})
            engine.Replayers().Register(area, [this](ent_tp& entry) {
                m_areaSteps.push_back(entry.m_kind == Kind::ProgramStep ? entry.m_geometry.step.subId : entry.m_kind);
                return m_areaReplayHook ? m_areaReplayHook(entry) : m_areaReplay;
            });
        engine.Replayers().Register(StepArea::kConstruction, [this](ent_tp&) { return m_constructionReplay; });
        // The probes area's stylus change activates the tip, as the frame's would.
        engine.Replayers().Register(StepArea::kProbes, [this](ent_tp& entry) {
            return ActivateTip(entry.m_geometry.stylus.tipNumber) ? StepReplay::kDone : StepReplay::kFailed;
        });
    }

    void PostRunMessage(unsigned message) override { m_messages.push_back(message); }

    bool ActivateTip(int tipNumber) override
    {
        m_activated.push_back(tipNumber);
        if (m_onActivate)
            m_onActivate();
        return m_tipsKnown;
    }

    bool IsProfilerOpen() override { return m_profilerOpen; }
    void ClearSelections() override {}

    void WriteRunOutputs(const std::string& spcFileName) override { m_outputs.push_back(spcFileName); }
    void ShowRestartOptions() override { ++m_restartOptions; }

    /// Delivers the queued messages to the engine, oldest first, at most `limit`.
    int Deliver(RunEngine& engine, int limit = 1)
    {
        int delivered = 0;
        while (!m_messages.empty() && delivered < limit) {
            const unsigned message = m_messages.front();
            m_messages.pop_front();
            engine.OnRunMessage(message);
            ++delivered;
        }
        return delivered;
    }

    FeatureStore m_store;
    testsupport::FakeStatusLine m_statusLine;
    testsupport::FakeProgramDocument m_document{m_store};
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    testsupport::FakeMotionService m_motion;
    bool m_headerAnswer = true;
    bool m_styliReady = true;
    int m_programFileDetaches = 0; ///< the program path emptied for a run's result program
    bool m_tipsKnown = true;
    bool m_profilerOpen = false;
    int m_restartOptions = 0;
    StepReplay m_constructionReplay = StepReplay::kNotBuilt;
    StepReplay m_areaReplay = StepReplay::kNotBuilt;
    /// What the areas do with a step (in place of m_areaReplay when set).
    std::function<StepReplay(ent_tp&)> m_areaReplayHook;
    std::vector<int> m_areaSteps; ///< sub-ids (kinds for other entries) handed to the areas
    std::deque<unsigned> m_messages;
    std::vector<int> m_recorded;
    std::vector<std::string> m_recordedTexts;
    std::vector<unsigned> m_prints;
    std::vector<int> m_activated;
    std::function<void()> m_onActivate; ///< what the probes area does beside (it advances the run)
    std::vector<std::string> m_outputs;
    std::vector<std::string> m_savedAs; ///< names the Save As dialog proposed
    std::string m_saveAsChoice;         ///< where the operator saves; empty: cancelled
};

/// A measured (probed) feature of the kind with its number.
inline ent_tp* MeasuredFeature(std::int16_t kind, int number, int hits)
{
    auto* f = new ent_tp;
    f->m_kind = kind;
    f->m_creationCode = 'M';
    f->m_featureNumber = number;
    f->m_hitCount = static_cast<std::int16_t>(hits);
    f->m_axisCode = '2';
    f->m_formatFlags = Bitflags::Of({formatbit::kFromHits, formatbit::kBilateral});
    return f;
}

/// A program step with its sub-id and text.
inline ent_tp* ProgramStep(int subId, int number, const std::string& text = std::string())
{
    auto* f = new ent_tp;
    f->m_kind = Kind::ProgramStep;
    f->m_creationCode = 'C';
    f->m_featureNumber = number;
    f->m_geometry.step.subId = static_cast<std::int16_t>(subId);
    std::strncpy(f->m_geometry.step.text, text.c_str(), 79);
    return f;
}

} // namespace runtest
