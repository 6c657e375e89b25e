/*
 * Answers two fixed yes-or-no questions from the profile and the option flags, reading both afresh
 * on each call so that a changed setting counts at once.
 */
#include "shell/command_gate.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"

bool IsCommandAllowed(unsigned commandId)
{
    switch (commandId) {
    case GateQuestion::kIndexingHead: {
        // The default -1 matches none of the listed models, so a missing entry answers no.
        const int model = GetProfileInt("PROBE SYSTEM", "Probe Head Model", -1);
        const bool indexing = model == 8 || model == 9 || model == 10 || model == 11 || model == 15;
        return indexing && g_optionFlags.IsBitSet(optionbit::kIndexingHead);
    }
    case GateQuestion::kEditToolsLocked:
        return GetProfileBool("SYSTEM SETTINGS", "KDM", false);
    default:
        return false;
    }
}
