// What the feature computations ask of the program around them: the hooks for messages
// and results and the hit link's direction sums. The program, its selection and its
// recovery copy come through the program document; the run through its progress service. The shell implements it over the
// main frame; tests script one.
#pragma once
#include <cstdint>
#include <vector>

class CComputeHooks;

class IComputeHost {
public:
    virtual ~IComputeHost() = default;
    /// Messages, questions, the tolerance sheet and the result lines; null: silent.
    [[nodiscard]] virtual CComputeHooks* GetHooks() = 0;
    /// Sum of the approach directions of the feature's hits (machine axes).
    [[nodiscard]] virtual const double* GetDirectionSum() = 0;
    /// The last hit moved 0.002 back against its approach (machine coordinates).
    [[nodiscard]] virtual const double* GetOffsetHit() = 0;
    /// Keypad code of the dominant axis of the direction in the current PCS; reset also
    /// zeroes the direction sum.
    virtual char DominantAxisCode(double i, double j, double k, bool reset) = 0;
};
