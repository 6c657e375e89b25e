// What a part-program run holds that the program's areas read and write beside the run
// engine. The engine owns the one instance; the areas reach it through
// IRunProgress::Context(), so each engine (and each test's) starts from these values.
#pragma once
#include "platform/date_time.h"

#include <cstdint>
#include <string>

class ent_tp;

/// Where the run as a whole stands. Only the run engine moves it on (RunEngine's start,
/// abort and finish); the areas read it through RunContext's queries.
enum class RunStage : std::uint8_t {
    kIdle,           ///< no run
    kRunning,        ///< a run goes through its list (also paused, or in its manual phase)
    kAbortRequested, ///< the operator asked to abort: the run ends at its next step
};

struct RunContext {
    CTime startTime;            ///< start of the current run; zero before the first
    std::string fileName;       ///< run file name built by a run's serial-number prompt
    bool headerPending = false; ///< the run's report-header prompt still asks for the serial number
    bool dccPhase = false;      ///< the run drives the machine (its DCC phase, after PCS 1 or a switch)

    /// A run is under way: going through its list, or asked to abort and not ended yet.
    [[nodiscard]] bool IsRunning() const { return m_stage != RunStage::kIdle; }
    /// A run goes on through its list; no abort was asked.
    [[nodiscard]] bool IsProceeding() const { return m_stage == RunStage::kRunning; }
    /// The operator asked to abort the run; it ends at its next step.
    [[nodiscard]] bool AbortRequested() const { return m_stage == RunStage::kAbortRequested; }
    [[nodiscard]] RunStage Stage() const { return m_stage; }
    /// The stored feature the run is measuring, or null.
    [[nodiscard]] ent_tp* Feature() const { return m_feature; }

private:
    friend class RunEngine;
    friend struct RunContextTestAccess;
    RunStage m_stage = RunStage::kIdle;
    ent_tp* m_feature = nullptr;
};
