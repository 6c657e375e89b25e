// The results view's host over the main frame: the command in progress, the machine kind
// and the fit through a feature's hits.
#include "shell/mainframe.h"

#include "machine/compute/feature_computations.h"
#include "machine/machine_link.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/hit_tp.h"
#include "model/globals.h"
#include "platform/ob_list.h"
#include "results/results_view.h"
#include "results/results_view_host.h"
#include "shell/services/frame_services.h"

namespace {

constexpr char kPolylineHitCode = 53;

class CResultsViewHost : public IResultsViewHost {
public:
    explicit CResultsViewHost(CMainFrame& frame) : m_frame(frame) {}
    void FitFeatureFromHits(const ent_tp& feature, unsigned measureCommand) override
    {
        if (!feature.m_hitList || feature.m_hitList->IsEmpty())
            return;
        // A copy first: the fit may add to the program while the hits are read.
        std::vector<hit_tp> hits;
        for (POSITION pos = feature.m_hitList->GetHeadPosition(); pos;)
            hits.push_back(*static_cast<const hit_tp*>(feature.m_hitList->GetNext(pos)));
        // Hits of a measurement in progress are the operator's: they are not mixed in.
        if (!m_frame.m_machine->Session().Hits().empty())
            return;
        MachineLink& machine = *m_frame.m_machine;
        for (const hit_tp& hit : hits)
            machine.AddHit(0, kPolylineHitCode, hit.m_position, false);
        machine.Session().SetCommand(measureCommand);
        FeatureComputations& fits = *m_frame.m_computations;
        switch (measureCommand) {
        case cmd::kMeasureLine: fits.ComputeLine('F', false); break;
        case cmd::kMeasureCircle: fits.ComputeCircle('F', false); break;
        case cmd::kMeasureSphere: fits.ComputeSphere('F'); break;
        case cmd::kMeasureCylinder: fits.ComputeCylinder('F'); break;
        case cmd::kMeasureCone: fits.ComputeCone('F'); break;
        default: break;
        }
    }

private:
    CMainFrame& m_frame;
};

} // namespace

std::unique_ptr<ResultsView> NewResultsView(CMainFrame& frame)
{
    return std::make_unique<ResultsView>(frame.m_store, std::make_unique<CResultsViewHost>(frame), frame.m_services->document,
                                         frame.m_machine->Session(), frame.m_machine->Motion());
}
