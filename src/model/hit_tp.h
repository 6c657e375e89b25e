// One probe hit of a feature: machine position, the caller's tag and the approach code.
#pragma once
#include "platform/object.h"

#include <cstddef>
#include <cstdint>

class hit_tp : public CObject {
    DECLARE_SERIAL(hit_tp)

public:
    /// Position 0, tag -1, approach code 0.
    hit_tp();
    hit_tp(const hit_tp&) = default;
    hit_tp& operator=(const hit_tp&) = default;
    ~hit_tp() override = default;

    /// Lets the hit keep its coordinates but count them in PCS `to` instead of `from`:
    /// the machine position is taken into `from` and that result back out of `to`.
    /// Equal numbers change nothing. Returns 1.
    std::int32_t ConvertPcs(std::int16_t from, std::int16_t to);

    /// Hits come from blocks of a few hundred: a program holds hundreds of thousands, and
    /// one heap allocation each would cost more than reading them. Each is deleted on its
    /// own as ever; a block is freed after its last hit (a thread's deletes are counted
    /// against a block in one step when it moves on to another). Derived classes use the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* hit, std::size_t size) noexcept;

    /// Fields: hit tag (2 bytes), approach code (1), X, Y, Z (8 each); 27 bytes.
    /// Loading reads the same fields whatever schema the class record names.
    void Serialize(CArchive& ar) override;

    double m_position[3];   ///< machine coordinates, inches
    std::int16_t m_tag;     ///< 0 for ordinary probe hits
    char m_approachCode;    ///< keypad direction code of the approach ('5' for 3-D)
};

/// A hit at the point (machine inches) with its stylus tag and approach or plane code.
[[nodiscard]] hit_tp MakeHit(const double point[3], char approachCode, std::int16_t tag);
