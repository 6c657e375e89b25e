// The machine area over a scripted host with the scripted compute hooks, for the tests of
// the measure commands: hits in the link's session, an active ball tip.
#pragma once
#include "machine/compute/compute_test_support.h"
#include "machine/machine_test_support.h"

namespace computetest {

class MachineComputeTest : public ComputeTest, public machinetest::ScriptedMachine {
protected:
    void SetUp() override
    {
        ComputeTest::SetUp();
        // The link's session starts measuring as the computations' own codes do.
        m_link.Session().Measuring() = m_measuring;
        m_machineHost.m_computeHooks = &m_hooks;
    }

    /// The last record of the host's program, or null.
    ent_tp* LastRecord() const
    {
        const MainObject* program = m_machineHost.m_store.Program();
        if (!program || !program->m_featureList || program->m_featureList->IsEmpty())
            return nullptr;
        return static_cast<ent_tp*>(program->m_featureList->GetTail());
    }
};

} // namespace computetest
