/*
 * Installs recording players and checks what reaches them, with silent stretches before and after.
 */
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_played;
std::vector<int> g_beeps;

void RecordAlias(const char* alias)
{
    g_played.emplace_back(alias);
}

// Stores two entries for each beep, so 8000 Hz for 100 ms reads as {8000, 100}.
void RecordBeep(int hz, int ms)
{
    g_beeps.push_back(hz);
    g_beeps.push_back(ms);
}

} // namespace

TEST(SoundTest, InstalledPlayersReceiveTheSoundsAndTheDefaultIsSilent)
{
    g_played.clear();
    g_beeps.clear();
    PlaySoundAlias("FeatureDone");  // silent default: nothing to observe, nothing breaks
    SystemBeep(8000, 100);

    EXPECT_EQ(SetSoundAliasPlayer(&RecordAlias), nullptr);
    EXPECT_EQ(SetBeepPlayer(&RecordBeep), nullptr);
    PlaySoundAlias("MPPoint");
    PlaySoundAlias(nullptr);
    SystemBeep(8000, 100);
    // Taking the players out hands the recorders back; the alias played next must not reach
    // g_played.
    EXPECT_EQ(SetSoundAliasPlayer(nullptr), &RecordAlias);
    EXPECT_EQ(SetBeepPlayer(nullptr), &RecordBeep);
    PlaySoundAlias("FeatureDone");

    EXPECT_EQ(g_played, std::vector<std::string>{"MPPoint"});
    EXPECT_EQ(g_beeps, (std::vector<int>{8000, 100}));
}
