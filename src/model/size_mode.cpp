/*
 * Asks the feature's kind entry; without entry or reader, 0.
 */
#include "model/size_mode.h"

#include "model/feature_kinds.h"

char SizeModeOf(const ent_tp& f)
{
    const FeatureKindInfo* kind = FindFeatureKind(f.m_kind);
    return kind && kind->sizeMode ? kind->sizeMode(f) : 0;
}
