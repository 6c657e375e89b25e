// Where a coordinate-system datum step (Orient, Align, Offset Align, Origin) names the
// features it took: two unique ids in the tail of its text block. A run and a library
// insertion read them so that the step takes the same features again.
#pragma once
#include "model/ent_tp.h"
#include "model/step_table.h"

#include <cstdint>
#include <cstring>

inline constexpr std::size_t kDatumIdsByte = 256;  ///< geometry byte of the two ids

/// The step carries datum ids (its row's datumIds column).
[[nodiscard]] inline bool IsDatumStep(const ent_tp& step)
{
    if (step.m_kind != Kind::ProgramStep)
        return false;
    const StepInfo* row = FindStep(step.m_geometry.step.subId);
    return row && row->datumIds;
}

/// The ids the step names: the feature taken, then the one before it; 0 for none.
inline void GetDatumIds(const ent_tp& step, std::uint32_t ids[2])
{
    std::memcpy(ids, step.m_geometry.bytes + kDatumIdsByte, 2 * sizeof(std::uint32_t));
}

inline void SetDatumIds(ent_tp& step, const std::uint32_t ids[2])
{
    std::memcpy(step.m_geometry.bytes + kDatumIdsByte, ids, 2 * sizeof(std::uint32_t));
}
