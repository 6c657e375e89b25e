// The positions of a hit list as fit points, in machine coordinates or in a PCS.
#pragma once
#include "model/hit_tp.h"
#include "model/vec3.h"

#include <span>
#include <vector>

class CObList;

/// One point per hit_tp of the list, in list order; converted into PCS pcs unless pcs is
/// 0 (the machine). A null list gives none.
[[nodiscard]] std::vector<Vec3> HitPoints(const CObList* hits, short pcs = 0);
/// The same for hits held by value.
[[nodiscard]] std::vector<Vec3> HitPoints(std::span<const hit_tp> hits, short pcs = 0);
