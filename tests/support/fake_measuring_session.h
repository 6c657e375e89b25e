// The measuring session for tests: the real session's state, and a journal of the calls
// that start, finish and end a measurement, so a test sees what an area asked of it.
#pragma once
#include "machine/measuring_session.h"

#include <string>
#include <vector>

namespace testsupport {

class FakeMeasuringSession : public MeasuringSession {
public:
    void Begin(std::int32_t command) override
    {
        calls.push_back("Begin " + std::to_string(command));
        MeasuringSession::Begin(command);
    }
    void Complete() override
    {
        calls.push_back("Complete");
        MeasuringSession::Complete();
    }
    void Abort() override
    {
        calls.push_back("Abort");
        MeasuringSession::Abort();
    }
    void StartMeasure(unsigned command) override
    {
        started.push_back(command);
        MeasuringSession::StartMeasure(command);
    }
    void AbortDccPoint() override
    {
        calls.push_back("AbortDccPoint");
        MeasuringSession::AbortDccPoint();
    }
    void ReleaseHits() override
    {
        calls.push_back("ReleaseHits");
        MeasuringSession::ReleaseHits();
    }
    /// Records the scan feature with the hits it would take, which it takes; stores nothing.
    ent_tp* StoreScanFeature(int code, bool clip, double clipZ) override
    {
        scanFeatures.push_back({code, clip, clipZ, std::vector<hit_tp>(Hits().begin(), Hits().end())});
        ReleaseHits();
        return nullptr;
    }

    /// Hits at the points (machine inches), each counted as AddHit counts it.
    void AddHitsAt(const std::vector<std::vector<double>>& points)
    {
        for (const std::vector<double>& p : points) {
            hit_tp hit;
            for (size_t i = 0; i < 3 && i < p.size(); ++i)
                hit.m_position[i] = p[i];
            AddHit(hit);
        }
    }

    struct ScanFeature {
        int code;
        bool clip;
        double clipZ;
        std::vector<hit_tp> hits;
    };

    std::vector<std::string> calls;
    std::vector<unsigned> started; ///< measure commands started, in order
    std::vector<ScanFeature> scanFeatures; ///< scan features asked for, in order
};

} // namespace testsupport
