// A report offset record of a feature. The system keeps its values as read, copies
// them with the feature and stores them again; it gives them no meaning of its own.
#pragma once
#include "platform/object.h"

#include <cstdint>
#include <string>

class offset_tp : public CObject {
    DECLARE_SERIAL(offset_tp)

public:
    /// Empty text, every number zero.
    offset_tp();
    offset_tp(const offset_tp&) = default;
    offset_tp& operator=(const offset_tp&) = default;
    ~offset_tp() override = default;

    /// Fields: first integer, offset vector, second, third integer, offset value,
    /// fourth, fifth, sixth integer, text; 56 bytes plus the text.
    void Serialize(CArchive& ar) override;

    double m_vector[3];
    std::int32_t m_int1;
    std::int32_t m_int2;
    std::int32_t m_int3;
    std::string m_text;
    double m_value;
    std::int32_t m_int4;
    std::int32_t m_int5;
    std::int32_t m_int6;
};
