/*
 * Gives the probe tip class its run-time class information.
 */
#include "model/stylus_tp.h"

IMPLEMENT_DYNAMIC(Stylus_tp, CObject)
