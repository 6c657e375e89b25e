// The feature computations with a scripted host for their tests: the host's hits,
// an active ball tip, and a host and hooks that record what the computation asked.
#pragma once
#include "geometry/construct/axis_button_labels.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_source.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/measure_globals.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "machine/compute/compute_hooks.h"
#include "machine/compute/compute_host.h"
#include "machine/compute/feature_computations.h"
#include "machine/probing/hit_direction.h"
#include "model/feature_store.h"
#include "model/pcs_transform.h"

#include "support/fake_motion_service.h"
#include "support/fake_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

namespace computetest {

using Point = std::array<double, 3>;

// Hooks that never open a window: calls are logged in the public members, and the answers are
// those the test has put into remeasure and pierceAnswer beforehand.
class ScriptedHooks : public CComputeHooks {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskFormLimitExceeded(double formError) override
    {
        // Logged before answering, so a test can check that the question was put even when the
        // answer is false.
        formQuestions.push_back(formError);
        return remeasure;
    }
    int AskPierceAxis(const AxisButtonLabels& labels, const std::string& prompt) override
    {
        // The labels of every question are kept, but only the latest prompt.
        pierceLabels.push_back(labels);
        piercePrompt = prompt;
        return pierceAnswer;
    }
    ent_tp* EditFeatureTolerance(ent_tp* record) override
    {
        ++toleranceSheets;
        // The same record goes back, so the computation stores exactly what it created.
        return record;
    }
    void FeatureStored(ent_tp* record) override { stored.push_back(record); }
    int EvaluateSizeAveraging(double& /*radius*/) override { return -1; }
    void Refresh() override { ++refreshes; }

    std::vector<std::string> messages;
    std::vector<double> formQuestions;
    std::vector<AxisButtonLabels> pierceLabels;
    std::string piercePrompt;
    // Plain pointers as they were handed over; the list does not keep the records alive.
    std::vector<ent_tp*> stored;
    bool remeasure = false;
    // Stands for a pressed button; a test sets -1 to play Cancel, which ends ComputeLine without a
    // record.
    int pierceAnswer = '8';
    int toleranceSheets = 0;
    int refreshes = 0;
};

// Plain public data takes the place of the machine: a test writes the sums and hits directly, and
// only DominantAxisCode computes something.
class ScriptedComputeHost : public IComputeHost {
public:
    CComputeHooks* GetHooks() override { return hooks; }
    const double* GetDirectionSum() override { return directionSum; }
    const double* GetOffsetHit() override { return offsetHit; }
    char DominantAxisCode(double i, double j, double k, bool reset) override
    {
        const double direction[3] = {i, j, k};
        double pcs[3];
        MachineToPcsVector(pcs, direction, Pcs().Current());
        // The direction came in by value, so clearing the sum it was usually read from does not
        // change the code returned below.
        if (reset)
            std::fill(std::begin(directionSum), std::end(directionSum), 0.0);
        return DirectionCode(pcs);
    }

    FeatureStore store;                 ///< the program, behind the test's document
    HitBuffer hits;
    // Null until the fixture's SetUp connects its hooks; a test may set it back to null to run a
    // computation silently.
    CComputeHooks* hooks = nullptr;
    double directionSum[3] = {};
    double offsetHit[3] = {};
};

// Fixture that runs the real computations against the scripted host. They share program-wide
// globals, which is why these are reset both before and after a test.
class ComputeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        // Assigned in place because m_computations holds a reference to this object. The plane and
        // approach must be set after it, or the reset would wipe them.
        m_measuring = MeasuringContext{};
        m_measuring.SetWorkingPlane('3');
        m_measuring.SetApproach('5');
        m_measuring.inside = true;
        g_multipointErrorLimit = 0.001;
        m_hooks = ScriptedHooks();
        m_host.hooks = &m_hooks;
    }
    void TearDown() override { ResetProgramGlobals(); }

    /// An active ball tip of the diameter (inches).
    static void UseTip(double diameter)
    {
        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        tip->m_diameter = diameter;
        g_stylusDb.ReplaceTip(tip);
        // The number and type must match the tip just put into the database.
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
    }

    void SetHits(const std::vector<Point>& points)
    {
        // Emptied in place, as the computations refer to this very buffer. The points are machine
        // coordinates, since the computations convert hit positions to the PCS themselves.
        m_host.hits = HitBuffer();
        for (const Point& p : points) {
            hit_tp hit;
            std::copy(p.begin(), p.end(), hit.m_position);
            m_host.hits.Add(hit);
        }
    }

    /// The last record of the program, or null.
    ent_tp* LastRecord() const
    {
        // Program, list and entries are tested in this order, so a test can also ask after a
        // computation that stored nothing.
        if (!m_host.store.Program() || !m_host.store.Program()->m_featureList || m_host.store.Program()->m_featureList->IsEmpty())
            return nullptr;
        return static_cast<ent_tp*>(m_host.store.Program()->m_featureList->GetTail());
    }

    // Declared before the members built from it: m_computeDocument and m_computations take
    // references to the host's store and hits.
    ScriptedComputeHost m_host;
    testsupport::FakeProgramDocument m_computeDocument{m_host.store};
    testsupport::FakeMotionService m_motion;
    testsupport::FakeRunProgress m_computeRun;
    MeasuringContext m_measuring;
    FeatureComputations m_computations{m_host, m_computeDocument, m_host.hits, m_measuring, m_motion, m_computeRun};
    ScriptedHooks m_hooks;
};

} // namespace computetest
