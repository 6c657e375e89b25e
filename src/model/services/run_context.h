// What a part-program run holds that the program's areas read and write beside the run
// engine. The engine owns the one instance; the areas reach it through
// IRunProgress::Context(), so each engine (and each test's) starts from these values.
#pragma once
#include "platform/date_time.h"

#include <cstdint>
#include <string>

class ent_tp;

struct RunContext {
    CTime startTime;            ///< start of the current run; zero before the first
    std::string fileName;       ///< run file name built by a run's serial-number prompt
    bool headerPending = false; ///< the run's report-header prompt still asks for the serial number
    bool dccPhase = false;      ///< the run drives the machine (its DCC phase, after PCS 1 or a switch)
    std::int32_t state = 0;     ///< 0 no run, above 0 running (the run list's length), -1 aborted
    ent_tp* feature = nullptr;  ///< stored feature the run is measuring, or null
};
