// The size mode of a round feature (diameter or radius, and how it was fitted), held in the
// geometry of each round kind.
#pragma once
#include "model/ent_tp.h"

/// The size mode of a circle, thread location, cylinder, cone or sphere; 0 for other kinds.
[[nodiscard]] char SizeModeOf(const ent_tp& f);

/// Size modes '4' and '8' report the radius instead of the diameter.
[[nodiscard]] inline bool IsRadiusForm(char sizeMode)
{
    return sizeMode == '4' || sizeMode == '8';
}
