// The simulated rack's exchanges by where the probe goes, and the stylus turned by the head.
#include "devices/simulated_rack.h"

#include "devices/manual_scheduler.h"
#include "devices/simulated_head.h"
#include "devices/simulated_machine.h"

#include <gtest/gtest.h>

namespace {

// Id 7 and radius 0.04 differ from the id 3 module put in the bay, so a check can tell which of
// the two ended up where.
const SSimStylus kModule{7, 0.04, {0.0, 0.0, -0.8}};

// Bays count from 1 here as in PutStylus, so bay 3 reads points[2]; the index is not checked, so
// `bay` must stay within 1 to 6.
SSimVector At(const CSimulatedRack& rack, const std::array<SSimVector, 6>& points, int bay)
{
    return rack.ToMachine(points[bay - 1]);
}

} // namespace

// Runs one move through bay 3 per case, on a fresh rack so that no module is carried over from the
// case before.
TEST(CSimulatedRackTest, ExchangesDependOnTheWayIntoTheBay)
{
    struct Case {
        const char* name;
        bool bayFull;
        bool probeHolds;
        bool rackModule;
        bool pickUpWay; ///< pick-up staging to pick-up position, else load staging to bay nominal
        ERackExchange result;
    };
    // Only a rack module blocks a pick-up: one fitted by hand is replaced by the bay's module.
    const Case cases[] = {
        {"pick-up from a full bay", true, false, false, true, ERackExchange::PickedUp},
        {"pick-up over a hand-fitted module", true, true, false, true, ERackExchange::PickedUp},
        {"pick-up with a rack module on", true, true, true, true, ERackExchange::Collision},
        {"pick-up from an empty bay", false, false, false, true, ERackExchange::None},
        {"park into an empty bay", false, true, true, false, ERackExchange::Parked},
        {"park into a full bay", true, true, true, false, ERackExchange::Collision},
        {"park with an empty probe", false, false, false, false, ERackExchange::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSimulatedRack rack(CSimulatedRack::StandardLayout({3, 20, 4}));
        const SSimulatedRackSettings& s = rack.GetSettings();
        if (c.bayFull)
            rack.PutStylus(3, SSimStylus{3, 0.02, {}});
        std::optional<SSimStylus> probe;
        if (c.probeHolds)
            probe = kModule;
        // OnArrive takes the flag by reference and may change it, so it gets a copy rather than
        // the constant case.
        bool rackModule = c.rackModule;
        const SSimVector from = At(rack, c.pickUpWay ? s.pickUpStaging : s.loadStaging, 3);
        const SSimVector to = At(rack, c.pickUpWay ? s.pickUpPosition : s.bayNominal, 3);
        EXPECT_EQ(rack.OnArrive(from, to, probe, rackModule), c.result);
        if (c.result == ERackExchange::PickedUp) {
            EXPECT_EQ(probe->id, 3);
            EXPECT_TRUE(rackModule);
            EXPECT_FALSE(rack.GetStylus(3));
        }
        if (c.result == ERackExchange::Parked) {
            EXPECT_FALSE(probe);
            EXPECT_EQ(rack.GetStylus(3), kModule);
        }
        // Coming from anywhere else exchanges nothing.
        std::optional<SSimStylus> other;
        bool otherRack = false;
        // The target is the same as before and only the start differs, so the result shows that
        // the staging point matters.
        EXPECT_EQ(rack.OnArrive({0, 0, 0}, to, other, otherRack), ERackExchange::None);
    }
}

TEST(CSimulatedRackTest, TheHeadTurnsTheStylusAboutItsPivot)
{
    CManualScheduler clock;
    CSimulatedHead head(clock);
    CSimulatedMachine machine(clock);
    machine.FitStylus(SSimStylus{1, 0.05, {}});
    machine.SetHead(&head);
    const double arm = CSimulatedMachine::kHeadArm;
    struct Case {
        double a;
        double b;
        // Change from the straight-down position: at A 90 the arm goes from (0, 0, -arm) to (0,
        // arm, 0), a difference of (0, arm, arm).
        SSimVector offset;
    };
    // A tilts the arm from straight down towards +Y, B turns it about Z.
    const Case cases[] = {{0, 0, {0, 0, 0}}, {90, 0, {0, arm, arm}}, {90, 90, {-arm, 0, arm}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + c.b);
        // The head is shared by the cases, so each turn starts where the last one ended; the clock
        // must run until idle before the offset is read.
        ASSERT_TRUE(head.MoveHeadTo(c.a, c.b));
        ASSERT_TRUE(clock.RunUntilIdle(600000));
        const SSimVector o = machine.ProbeOffset();
        EXPECT_NEAR(o.x, c.offset.x, 1e-12);
        EXPECT_NEAR(o.y, c.offset.y, 1e-12);
        EXPECT_NEAR(o.z, c.offset.z, 1e-12);
    }
}
