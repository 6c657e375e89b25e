// The machine area over a scripted host for its tests: the link and the measure commands
// as the main frame holds them, the shared services' fakes (the document over the host's
// program) and a host with its computations that records what the area asked of it.
#pragma once
#include "machine/compute/compute_host.h"
#include "machine/compute/feature_computations.h"
#include "machine/machine_host.h"
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/probing/hit_direction.h"
#include "model/creation_code.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "model/globals.h"
#include "model/pcs_transform.h"
#include "platform/string_table.h"
#include "support/fake_services.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace machinetest {

/// Stands in for the main frame: the program (the test document's store), the
/// computations over it, the run flags.
class ScriptedMachineHost : public IMachineHost, private IComputeHost {
public:
    explicit ScriptedMachineHost(FeatureStore& store) : m_store(store) {}
    FeatureComputations& GetComputations() override { return *m_computations; }
    CComputeHooks* GetHooks() override { return m_computeHooks; }
    void SaveProbeDatabase() override { ++m_probeDatabaseSaves; }
    CObList* GetRunList() override { return m_runList; }
    bool IsSingleStepMode() override { return m_singleStepMode; }
    void ToggleSingleStep() override { m_singleStepMode = !m_singleStepMode; }
    CPivorel* GetHead() override { return m_head; }
    void UpdateReadouts(double /*rotaryAngle*/) override { ++m_readoutUpdates; }
    bool StartTimer(std::uintptr_t, unsigned) override { return false; }
    void StopTimer(std::uintptr_t) override {}

    void MakeComputations(IProgramDocument& document, IMeasuringSession& session, IMotionService& motion,
                          IRunProgress& run)
    {
        m_computations = std::make_unique<FeatureComputations>(static_cast<IComputeHost&>(*this), document, session,
                                                               session.Measuring(), motion, run);
    }

    MachineLink* m_link = nullptr;
    FeatureStore& m_store;
    /// Made over the link's motion service once the link exists.
    std::unique_ptr<FeatureComputations> m_computations;
    CComputeHooks* m_computeHooks = nullptr;
    CPivorel* m_head = nullptr;
    CJostrel* m_jostrel = nullptr; ///< the controller the link reads, as the frame holds it
    CObList* m_runList = nullptr;
    bool m_singleStepMode = false;
    int m_probeDatabaseSaves = 0;
    int m_readoutUpdates = 0;

private:
    // The computations' host, over the same program and the link's direction sums.
    const double* GetDirectionSum() override { return m_link->DirectionSum(); }
    const double* GetOffsetHit() override { return m_link->OffsetHit(); }
    char DominantAxisCode(double i, double j, double k, bool reset) override
    {
        return m_link->DominantAxisCode(i, j, k, reset);
    }
};

/// The link and the measure commands over a scripted host; a test fixture derives from it
/// beside its test base. An empty prompt clears the hits-to-go number, as on the main window.
class ScriptedMachine {
public:
    ScriptedMachine()
        : m_link(std::make_unique<ScriptedMachineHost>(m_document.GetStore()),
                 [this] { return m_machineHost.m_jostrel; }, m_run, m_status, m_document, m_window, m_dialogs),
          m_machineHost(static_cast<ScriptedMachineHost&>(m_link.Host())),
          m_measure(m_link)
    {
        m_machineHost.m_link = &m_link;
        m_machineHost.MakeComputations(m_document, m_link.Session(), m_link.Motion(), m_run);
        m_status.m_onShow = [this](const std::string& text) {
            if (text.empty())
                m_link.SetHitsToGo(-1);
        };
    }

    testsupport::FakeRunProgress m_run;
    testsupport::FakeStatusLine m_status;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    MachineLink m_link;
    ScriptedMachineHost& m_machineHost;
    MeasureCommands m_measure;
};

/// The scanned features of the store's program, in program order.
inline std::vector<ent_tp*> ScannedFeatures(const FeatureStore& store)
{
    std::vector<ent_tp*> found;
    const CObList* list = store.Program() ? store.Program()->m_featureList : nullptr;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* f = static_cast<ent_tp*>(list->GetNext(pos));
        if (CreationOf(*f) == CreationCode::kScanned)
            found.push_back(f);
    }
    return found;
}

} // namespace machinetest
