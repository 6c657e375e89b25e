// The areas' step replayers, one per area, keyed by the owning area of the step table.
// A run asks the owner of each step through here; no other place decides by sub-id.
#pragma once
#include "model/step_table.h"

#include <array>
#include <functional>

class ent_tp;

/// How an area answered a replayed step.
enum class StepReplay {
    kDone,     ///< carried out; the area went on with the run itself (or the run should go on)
    kWaiting,  ///< carried out; something else (an operator, a posted command) goes on with the run
    kNotBuilt, ///< no area carries this step out in this version
    kFailed,   ///< the area could not carry it out (it reported why)
};

class StepReplayers {
public:
    using Replayer = std::function<StepReplay(ent_tp&)>;

    /// Makes the area's replayer; false (and nothing changed) when the area has one
    /// already or the area is kNone.
    bool Register(StepArea area, Replayer replayer);
    /// The area's replayer goes (its area object is going away).
    void Unregister(StepArea area);
    [[nodiscard]] bool IsRegistered(StepArea area) const;
    /// The entry through its area's replayer; kNotBuilt when the area has none.
    StepReplay Replay(StepArea area, ent_tp& entry) const;

private:
    std::array<Replayer, static_cast<std::size_t>(StepArea::kCount)> m_replayers;
};
