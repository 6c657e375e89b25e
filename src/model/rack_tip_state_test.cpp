// The rack's loaded and requested bays stay in step with the option word's tip-loaded bit.
#include "model/rack_tip_state.h"

#include "model/flag_words.h"
#include "model/option_bits.h"

#include <gtest/gtest.h>

namespace {

TEST(RackTipStateTest, TheArrivedTipIsTheRequestedOneAndCountsAsLoaded)
{
    CMMflags options;
    RackTipState rack(options);
    // Restore leaves the option bit alone, so bay 2 is loaded here while the bit is still clear.
    rack.Restore(2, 0);
    rack.RequestBay(5);
    // Sending for bay 5 changes neither the loaded bay nor the bit; only the arrival does.
    EXPECT_EQ(rack.LoadedBay(), 2);
    EXPECT_FALSE(options.IsBitSet(optionbit::kRackTipLoaded));

    rack.RequestedTipArrived();
    EXPECT_EQ(rack.LoadedBay(), 5);
    // The arrival uses up the request.
    EXPECT_EQ(rack.RequestedBay(), 0);
    EXPECT_TRUE(options.IsBitSet(optionbit::kRackTipLoaded));

    rack.TipRemoved();
    EXPECT_EQ(rack.LoadedBay(), 0);
    EXPECT_FALSE(options.IsBitSet(optionbit::kRackTipLoaded));
}

TEST(RackTipStateTest, AnUnknownLoadedTipIsForgotten)
{
    struct Case {
        const char* name;
        int loaded;
        bool bit;
        int wantLoaded;
        bool wantBit;
    };
    // The bit and the bay range are checked separately: bay 3 fails only when its bit is clear,
    // while bays 7 and 0 fail with the bit set and must take it down with them.
    const Case cases[] = {
        {"a rack bay recorded as loaded stays", 3, true, 3, true},
        {"a bay not recorded as loaded goes", 3, false, 0, false},
        {"a bay outside the rack goes with its bit", 7, true, 0, false},
        {"no bay clears the bit", 0, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMMflags options;
        options.SetOption(optionbit::kRackTipLoaded, c.bit);
        RackTipState rack(options);
        // A request for bay 4 is pending in every case, to show that forgetting the loaded tip
        // leaves it alone.
        rack.Restore(c.loaded, 4);
        rack.ForgetUnknownTip();
        EXPECT_EQ(rack.LoadedBay(), c.wantLoaded);
        EXPECT_EQ(options.IsBitSet(optionbit::kRackTipLoaded), c.wantBit);
        EXPECT_EQ(rack.RequestedBay(), 4);
    }
}

} // namespace
