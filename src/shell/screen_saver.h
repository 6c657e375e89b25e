// The screen saver is the desktop's business on this platform: start-up and shutdown
// keep their calls, which leave it as the user set it.
#pragma once

/// Switches the screen saver off until EnableScreenSaver; here it leaves it alone.
void DisableScreenSaver();
/// Puts back what DisableScreenSaver switched off; here nothing.
void EnableScreenSaver();
