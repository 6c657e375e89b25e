/*
 * Picks the inch-to-millimetre display factor from the metric bit of one format word.
 */
#include "model/unit_scale.h"

#include "model/global_data.h"

double UnitScale(const Bitflags* flags)
{
    const Bitflags& word = flags ? *flags : g_formatFlags;
    return word.HasAny(Bitflags::kMetric) ? 25.4 : 1.0;
}
