// The profile band and display switches of every scanned cloud of a program at once.
#pragma once

class MainObject;

/// Asks for the profile band and display switches (preset from section "TOLERANCE")
/// through the profile-band editor and stamps them into every scanned cloud of the
/// program; false when there is no editor or the operator cancelled, and nothing changed.
bool ApplyProfileDisplaySettings(MainObject& program);
