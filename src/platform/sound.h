// Sounds of the system: named sound events ("MPPoint", "FeatureDone" ...) played
// asynchronously, and the plain beep. The desktop has no sound aliases of its own, so
// the default players are silent; a sound back end, or a test, installs its own.
#pragma once

/// Plays a named sound event without waiting for it.
void PlaySoundAlias(const char* alias);
using SoundAliasPlayer = void (*)(const char* alias);
/// Installs the player of PlaySoundAlias (null: the silent default); returns the previous one.
SoundAliasPlayer SetSoundAliasPlayer(SoundAliasPlayer player);

/// A tone of the given frequency (Hz) and duration (milliseconds).
void SystemBeep(int frequencyHz, int durationMs);
using BeepPlayer = void (*)(int frequencyHz, int durationMs);
/// Installs the player of SystemBeep (null: the silent default); returns the previous one.
BeepPlayer SetBeepPlayer(BeepPlayer player);
