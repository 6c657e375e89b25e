// Program-wide state of the results list: the running counter of listing lines and the
// diagnostic listing switch.
#pragma once

/// Item data of the next hit or motion listing line; counts up from 0.
extern int g_resultLineCounter;
/// Set while the results list shows the diagnostic listing of the feature list.
extern bool g_featureListDump;

/// Both back to their start values.
void ResetResultGlobals();
