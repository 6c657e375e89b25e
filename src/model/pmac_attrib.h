// Motion attributes inside a DCC path: speeds, distances and blending for the motion
// points that follow.
#pragma once
#include "platform/object.h"

#include <cstdint>

class CPmacAttrib : public CObject {
    DECLARE_SERIAL(CPmacAttrib)

public:
    /// All zero.
    CPmacAttrib();
    CPmacAttrib(const CPmacAttrib&) = default;
    /// Copies every field unless the two are already equal.
    CPmacAttrib& operator=(const CPmacAttrib& other);
    ~CPmacAttrib() override = default;

    bool operator==(const CPmacAttrib& other) const;

    /// Four doubles, then blending (4 bytes): 36 bytes.
    void Serialize(CArchive& ar) override;

    double m_traverseSpeed;   ///< "Speed"
    double m_probeSpeed;      ///< "Probe Speed"
    double m_standOff;        ///< "Stand Off Distance", inches
    double m_overTravel;      ///< "Overtravel Distance", inches
    std::int32_t m_blend;     ///< "Blend": 0 or 1
};
