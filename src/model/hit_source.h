// Where a feature being stored takes its measured hits from: the measuring session, an
// import, a test. The record copies the hits; the source then lets its own go.
#pragma once
#include "model/hit_tp.h"

#include <span>
#include <utility>
#include <vector>

class IHitSource {
public:
    virtual ~IHitSource() = default;
    /// The hits in the order they were taken (machine coordinates, inches).
    [[nodiscard]] virtual std::span<const hit_tp> Hits() const = 0;
    /// A stored record took copies of the hits: the source throws its hits away.
    virtual void ReleaseHits() = 0;
};

/// A plain list of hits as a source.
class HitBuffer final : public IHitSource {
public:
    HitBuffer() = default;
    explicit HitBuffer(std::vector<hit_tp> hits) : m_hits(std::move(hits)) {}

    [[nodiscard]] std::span<const hit_tp> Hits() const override { return m_hits; }
    void ReleaseHits() override { m_hits.clear(); }
    void Add(const hit_tp& hit) { m_hits.push_back(hit); }

private:
    std::vector<hit_tp> m_hits;
};
