// The feature computations reach the main frame through this host: its hooks, run flags
// and the hit link's direction sums.
#include "shell/mainframe.h"
#include "shell/run_link.h"

#include "machine/compute/compute_host.h"
#include "machine/compute/feature_computations.h"
#include "machine/machine_link.h"
#include "shell/services/frame_services.h"

namespace {

// Every call reads through the frame at that moment, so hooks put on the frame after this host was
// made are still found. The host keeps only a reference, so the frame must outlive the
// computations that own it.
class CFrameComputeHost : public IComputeHost {
public:
    explicit CFrameComputeHost(CMainFrame& frame) : m_frame(frame) {}
    CComputeHooks* GetHooks() override { return m_frame.m_computeHooks; }
    const double* GetDirectionSum() override { return m_frame.m_machine->DirectionSum(); }
    const double* GetOffsetHit() override { return m_frame.m_machine->OffsetHit(); }
    char DominantAxisCode(double i, double j, double k, bool reset) override
    {
        return m_frame.m_machine->DominantAxisCode(i, j, k, reset);
    }

private:
    CMainFrame& m_frame;
};

} // namespace

// The computations take ownership of the host. The machine link and the services are dereferenced
// here at once, so both must be on the frame before this is called.
std::unique_ptr<FeatureComputations> NewFrameComputations(CMainFrame& frame)
{
    return std::make_unique<FeatureComputations>(std::make_unique<CFrameComputeHost>(frame), frame.m_services->document,
                                                 frame.m_machine->Session(), frame.m_machine->Session().Measuring(),
                                                 frame.m_machine->Motion(),
                                                 frame.m_services->run);
}
