// A main frame with the scripted compute hooks, for the tests of the measure commands
// that still run on the frame: hits in `g_hitList`, an active ball tip.
#pragma once
#include "machine/compute/compute_test_support.h"
#include "shell/mainframe.h"

namespace computetest {

class FrameComputeTest : public ComputeTest {
protected:
    void SetUp() override
    {
        ComputeTest::SetUp();
        m_frame.m_computeHooks = &m_hooks;
    }

    /// The last record of the frame's program, or null.
    ent_tp* LastRecord() const
    {
        const MainObject* program = m_frame.m_store.m_program;
        if (!program || !program->m_featureList || program->m_featureList->IsEmpty())
            return nullptr;
        return static_cast<ent_tp*>(program->m_featureList->GetTail());
    }

    CMainFrame m_frame;
};

} // namespace computetest
