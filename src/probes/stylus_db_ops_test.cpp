// The stylus check before a run: the stylus manager until the tips are qualified, and a
// program that needs no tip.
#include "probes/stylus_db_ops.h"

#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/string_table.h"
#include "platform/ui/scripted_driver.h"
#include "probes/probes_context.h"
#include "probes/probes_test_host.h"
#include "support/fake_measuring_session.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr int kPrequalified = 20;

// Runs the whole check against a scripted operator. The program holds a header and one step,
// neither of which needs a tip, so the result depends on the tips alone.
TEST(CheckStyliBeforeRunTest, TheManagerUntilTheTipsAreQualifiedThenAProgramOfStepsRuns)
{
    // What the operator does in the stylus manager at each opening: the tips to qualify
    // (type ball), or cancel.
    struct Visit {
        std::vector<int> qualify;
        bool cancel = false;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> tips; // number, probe type
        std::vector<Visit> visits;
        bool runs;
        unsigned firstMessage; // 0: none
    };
    const Case cases[] = {
        {"qualified tips, program steps only", {{1, Stylus_tp::kBall}}, {}, true, 0},
        {"two pre-qualified balls, one qualified at each visit",
         {{1, kPrequalified}, {2, kPrequalified}}, {{{1}}, {{2}}}, true, 38},
        {"an undefined tip qualified", {{1, Stylus_tp::kUndefined}}, {{{1}}}, true, 59210},
        {"none qualified", {{1, kPrequalified}, {2, kPrequalified}}, {{{}}}, false, 38},
        {"cancelled", {{1, kPrequalified}}, {{{}, true}}, false, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands in for the message boxes and records them, so it must exist before the check
        // runs.
        CScriptedDriver script;
        StylusDb db;
        for (const auto& [number, type] : c.tips)
            db.ReplaceTip(new Stylus_tp(number, type));
        FeatureStore store;
        store.AddFeature(store.CreateHeaderRecord());
        auto* step = new ent_tp;
        step->m_kind = Kind::ProgramStep;
        step->m_geometry.step.subId = 750;
        store.AddFeature(step);
        testsupport::FakeMeasuringSession session;
        testsupport::FakeMotionService motion;
        testsupport::FakeRunProgress run;
        ScriptedProbesHost host;
        testsupport::FakeStatusLine status;
        testsupport::FakeProgramDocument document{store};
        testsupport::FakeMainWindowService window;
        testsupport::FakeOperatorDialogs dialogs;
        ProbesContext ctx{db, host, status, document, window, dialogs, session, motion, run};

        std::size_t opened = 0;
        // Plays the operator: each call uses up one visit and turns the listed tips into balls in
        // the database, which the check then counts again.
        const bool runs = CheckStyliBeforeRun(ctx, [&] {
            // Returning without raising the count ends a check that asks too often; the extra
            // message box then fails the comparison below.
            if (opened >= c.visits.size())
                return false; // more visits than the operator makes: cancelled
            const Visit& visit = c.visits[opened++];
            for (int number : visit.qualify)
                db.FindTip(number)->m_probeType = Stylus_tp::kBall;
            return !visit.cancel;
        });
        EXPECT_EQ(runs, c.runs);
        // Every planned visit must be used, so a check that gives up early fails here.
        EXPECT_EQ(opened, c.visits.size());
        // One message goes before each opening of the manager. In the case with two balls that
        // makes two messages; with qualified tips there is none.
        ASSERT_EQ(script.MessageBoxes().size(), c.visits.size());
        if (c.firstMessage != 0) {
            // The first open tip chooses the text: 59210 for an undefined one, 38 for a
            // pre-qualified one.
            EXPECT_EQ(script.MessageBoxes().front().text, LoadString(c.firstMessage));
        }
    }
}

} // namespace
