/*
 * Holds the one shared pointer to the page, null at start.
 */
#include "model/rack_setup_page.h"

IRackSetupPage* g_rackSetupPage = nullptr;
