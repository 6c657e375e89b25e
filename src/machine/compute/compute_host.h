// What the feature computations ask of the program around them: the feature store, the
// hooks for messages and results, the hit link's direction sums, the picked features and
// the run. The shell implements it over the main frame; tests script one.
#pragma once
#include <cstdint>
#include <vector>

class CComputeHooks;
class FeatureStore;

class IComputeHost {
public:
    virtual ~IComputeHost() = default;
    [[nodiscard]] virtual FeatureStore& GetStore() = 0;
    /// Messages, questions, the tolerance sheet and the result lines; null: silent.
    [[nodiscard]] virtual CComputeHooks* GetHooks() = 0;
    /// Writes the recovery copy of the program.
    virtual void SaveRecoveryCopy() = 0;
    /// The run measures the current feature again.
    virtual void RequestRemeasure() = 0;
    /// Unique ids of the features a fit goes through.
    [[nodiscard]] virtual const std::vector<std::uint32_t>& GetSelectedIds() = 0;
    /// Sum of the approach directions of the feature's hits (machine axes).
    [[nodiscard]] virtual double* GetDirectionSum() = 0;
    /// The last hit moved 0.002 back against its approach.
    [[nodiscard]] virtual double* GetOffsetHit() = 0;
    /// Keypad code of the dominant axis of the direction in the current PCS; reset also
    /// zeroes the direction sum.
    virtual char DominantAxisCode(double i, double j, double k, bool reset) = 0;
};
