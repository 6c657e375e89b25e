// The command being measured and its hits, as every area sees it: constructions, coordinate
// systems, CAD and tolerancing reach it here without the machine. The machine's measuring
// session is one; it adds the prompt, the hit directions and the measure commands' set-up.
#pragma once
#include "model/hit_source.h"
#include "model/services/measuring_context.h"

#include <cstdint>

class IMeasuredCommand : public IHitSource {
public:
    /// Command id of the measurement in progress; 0 none.
    [[nodiscard]] virtual std::int32_t Command() const = 0;
    /// Goes on with another command over the hits taken so far; 0 leaves no command.
    virtual void SetCommand(std::int32_t command) = 0;
    /// The number beside the prompt: hits still to take, or taken; -1 shows none.
    [[nodiscard]] virtual int HitsToGo() const = 0;
    virtual void SetHitsToGo(int hits) = 0;
    /// Appends the hit (machine inches) and counts it.
    virtual void AddHit(const hit_tp& hit) = 0;
    /// Throws away the hits collected for the feature being measured and tells the
    /// observers; the command stays.
    virtual void ClearHits() = 0;
    /// Starts the measure command as the operator's menu choice does (prompts, number
    /// pad, hits required).
    virtual void StartMeasure(unsigned command) = 0;
    /// The codes the next feature is measured with (inside, radius, construction count).
    [[nodiscard]] virtual MeasuringContext& Measuring() = 0;
    [[nodiscard]] virtual const MeasuringContext& Measuring() const = 0;
};
