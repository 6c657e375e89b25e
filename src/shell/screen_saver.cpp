/*
 * Defines both calls with empty bodies, so neither changes any setting.
 */
#include "shell/screen_saver.h"

void DisableScreenSaver() {}

void EnableScreenSaver() {}
