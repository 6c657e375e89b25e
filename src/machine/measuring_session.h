// The measuring session: the command being measured, the hits taken and required, and the
// hits themselves. Manual measuring, probes qualification and runs drive it the same way;
// the computations read its hits as one span and observers follow them.
#pragma once
#include "model/services/measured_command.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class CProfiler;
class ent_tp;
class IHitObserver;

class IMeasuringSession : public IMeasuredCommand {
public:
    /// Hits counted for the current command. A stored feature taking the hits (ReleaseHits)
    /// leaves the count; Begin, Complete and Abort set it to 0.
    [[nodiscard]] virtual int HitCount() const = 0;
    /// Hits that complete the current command.
    [[nodiscard]] virtual int RequiredHits() const = 0;

    /// Starts measuring the command: earlier hits are thrown away and counting starts at
    /// 0. The required hits stay as they were until SetRequiredHits.
    virtual void Begin(std::int32_t command) = 0;
    virtual void SetRequiredHits(int hits) = 0;
    /// Counts one hit fewer and, when the session holds one, removes the last hit and
    /// returns it.
    virtual std::optional<hit_tp> TakeBackHit() = 0;
    /// Gives the last hit the stylus and approach code its point feature stores; nothing
    /// without hits.
    virtual void MarkLastHit(std::int16_t tag, char approachCode) = 0;
    /// The feature is done: its hits are thrown away and counting starts at 0; the command
    /// stays for the next feature of its kind.
    virtual void Complete() = 0;
    /// Ends the command: no command, no hits, count 0.
    virtual void Abort() = 0;
    /// F2: takes the last hit of the feature back and tells the observers; nothing without
    /// a command or hits.
    virtual void AbortDccPoint() = 0;
    /// The approach directions of the hits start over: none summed, no axis marked.
    virtual void ResetHitDirections() = 0;
    /// The scanned-points feature (a PolyLine) of the scan command `code` from the hits,
    /// those below clipZ dropped when clip is set: stored in the program with the recorded
    /// motion path, shown in the results and the 3-D view. Null when none was stored.
    virtual ent_tp* StoreScanFeature(int code, bool clip, double clipZ) = 0;

    /// Observers are told when the session publishes, never in between: after a hit was
    /// handled, after hits were thrown away or taken back. The observer must unsubscribe
    /// before it is destroyed.
    virtual void Subscribe(IHitObserver& observer) = 0;
    virtual void Unsubscribe(IHitObserver& observer) = 0;
    virtual void Publish() = 0;
    /// The live profile among the observers, or null.
    [[nodiscard]] virtual CProfiler* LiveProfile() const = 0;
};

class MeasuringSession : public IMeasuringSession {
public:
    [[nodiscard]] std::span<const hit_tp> Hits() const override { return m_hits; }
    void ReleaseHits() override { m_hits.clear(); }

    [[nodiscard]] std::int32_t Command() const override { return m_command; }
    [[nodiscard]] int HitsToGo() const override { return m_hitsToGo; }
    void SetHitsToGo(int hits) override { m_hitsToGo = hits; }
    /// Complete, then the observers are told.
    void ClearHits() override;
    /// Begin: a session of its own has no measure commands to set up.
    void StartMeasure(unsigned command) override;
    [[nodiscard]] int HitCount() const override { return m_hitCount; }
    [[nodiscard]] int RequiredHits() const override { return m_requiredHits; }
    [[nodiscard]] MeasuringContext& Measuring() override { return m_measuring; }
    [[nodiscard]] const MeasuringContext& Measuring() const override { return m_measuring; }

    void Begin(std::int32_t command) override;
    void SetCommand(std::int32_t command) override { m_command = command; }
    void SetRequiredHits(int hits) override;
    void AddHit(const hit_tp& hit) override;
    std::optional<hit_tp> TakeBackHit() override;
    void MarkLastHit(std::int16_t tag, char approachCode) override;
    void Complete() override;
    void Abort() override;
    void AbortDccPoint() override;
    /// A session of its own keeps no directions.
    void ResetHitDirections() override {}
    /// A session of its own stores no features.
    ent_tp* StoreScanFeature(int, bool, double) override { return nullptr; }

    void Subscribe(IHitObserver& observer) override;
    void Unsubscribe(IHitObserver& observer) override;
    void Publish() override;
    [[nodiscard]] CProfiler* LiveProfile() const override;

private:
    std::int32_t m_command = 0;
    std::int16_t m_hitCount = 0;
    std::int16_t m_requiredHits = 0;
    int m_hitsToGo = -1;
    std::vector<hit_tp> m_hits;
    std::vector<IHitObserver*> m_observers;
    MeasuringContext m_measuring;
};
