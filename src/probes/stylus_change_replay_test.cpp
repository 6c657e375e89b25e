// A part program's stylus changes replayed by the probes area: each tip comes from its bay.
#include "probes/probes_manager.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "probes/probes_test_host.h"
#include "support/fake_measuring_session.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

TEST(ProbesManagerReplayTest, ARunsStylusChangesPickEachTipUpFromItsBay)
{
    // Set before the rack is marked online, so that the entry goes to the test's own profile
    // folder.
    SetProfileFolder(testsupport::MakeTempDir("stylus-replay"));
    g_optionFlags.SetOption(optionbit::kFirstRackType);
    ASSERT_TRUE(WriteProfileInt("SCR200", "Rack 0 OnLine", 1));
    StylusDb db;
    // Tip 1 sits in bay 2 and tip 2 in bay 5. Numbers and bays differ on purpose: a pick-up by tip
    // number instead of bay would give {1, 2} and fail.
    for (const auto& [number, bay] : {std::pair{1, 2}, std::pair{2, 5}}) {
        auto* tip = new Stylus_tp(number, Stylus_tp::kBall);
        tip->m_diameter = 0.1;
        tip->m_rack = 0;
        tip->m_bay = bay;
        db.ReplaceTip(tip);
    }
    testsupport::FakeMeasuringSession session;
    testsupport::FakeMotionService motion;
    testsupport::FakeRunProgress run;
    ScriptedProbesHost host;
    testsupport::FakeStatusLine status;
    testsupport::FakeProgramDocument document;
    testsupport::FakeMainWindowService window;
    testsupport::FakeOperatorDialogs dialogs;
    // Built last, so it is destroyed before the database and the fakes it works on.
    ProbesManager manager(db, host, status, document, window, dialogs, session, motion, run);
    CScriptedDriver script;

    ent_tp change;
    change.m_kind = Kind::StylusChange;
    change.m_subtype = 1121;
    // The same entity is replayed with only the tip number changed, and the current tip is checked
    // after each step, so a change that moves the rack but not the database would show.
    for (int tip : {1, 2}) {
        change.m_geometry.stylus.tipNumber = static_cast<std::int16_t>(tip);
        EXPECT_EQ(manager.ReplayStep(change), StepReplay::kDone);
        EXPECT_EQ(db.GetCurrentTipNumber(), tip);
    }
    EXPECT_EQ(motion.pickedBays, (std::vector<int>{2, 5}));

    change.m_geometry.stylus.tipNumber = 7;
    EXPECT_EQ(manager.ReplayStep(change), StepReplay::kFailed) << "a tip the database does not know";
    // Still two picks: the unknown tip is refused without a further trip to a bay.
    EXPECT_EQ(motion.pickedBays.size(), 2u);
    SetProfileFolder("");
}
