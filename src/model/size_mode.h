// The size mode of a round feature (diameter or radius, and how it was fitted), held in the
// geometry of each round kind.
#pragma once
#include "model/ent_tp.h"

/// The size mode of a circle, thread location, cylinder, cone or sphere; 0 for other kinds.
[[nodiscard]] inline char SizeModeOf(const ent_tp& f)
{
    switch (f.m_kind) {
    case Kind::Circle:
    case Kind::ThreadLocation: return f.m_geometry.circle.sizeMode;
    case Kind::Cylinder: return f.m_geometry.cylinder.sizeMode;
    case Kind::Cone: return f.m_geometry.cone.sizeMode;
    case Kind::Sphere: return f.m_geometry.sphere.sizeMode;
    default: return 0;
    }
}

/// Size modes '4' and '8' report the radius instead of the diameter.
[[nodiscard]] inline bool IsRadiusForm(char sizeMode)
{
    return sizeMode == '4' || sizeMode == '8';
}
