/*
 * Defines the shared page pointer, which starts out null.
 */
#include "model/capture_page.h"

ICapturePage* g_capturePage = nullptr;
