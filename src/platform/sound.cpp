/*
 * Passes each sound to an installed function pointer, or drops it when none is set.
 */
#include "platform/sound.h"

namespace {

SoundAliasPlayer g_aliasPlayer = nullptr;
BeepPlayer g_beepPlayer = nullptr;

} // namespace

void PlaySoundAlias(const char* alias)
{
    // A null alias is dropped here, so a player need not check for one.
    if (g_aliasPlayer && alias)
        g_aliasPlayer(alias);
}

SoundAliasPlayer SetSoundAliasPlayer(SoundAliasPlayer player)
{
    const SoundAliasPlayer previous = g_aliasPlayer;
    g_aliasPlayer = player;
    return previous;
}

void SystemBeep(int frequencyHz, int durationMs)
{
    if (g_beepPlayer)
        g_beepPlayer(frequencyHz, durationMs);
}

BeepPlayer SetBeepPlayer(BeepPlayer player)
{
    const BeepPlayer previous = g_beepPlayer;
    g_beepPlayer = player;
    return previous;
}
