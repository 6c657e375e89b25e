// A statistics tag of one characteristic of a feature. The system keeps its values
// as read, copies them with the feature and stores them again.
#pragma once
#include "platform/object.h"

#include <cstdint>
#include <string>

class spctag_tp : public CObject {
    DECLARE_SERIAL(spctag_tp)

public:
    /// Code 0, values 0.0, every pair (flag 1, 0.0), further flag 1, integers
    /// 0, 1, 1, 0, 1, 2, -1, empty name.
    spctag_tp();
    spctag_tp(const spctag_tp&) = default;
    spctag_tp& operator=(const spctag_tp&) = default;
    ~spctag_tp() override = default;

    static constexpr int kPairCount = 5;
    static constexpr int kIntCount = 7;

    /// Fields: code (4), four values (32), five (flag 1, double 8), further flag (1),
    /// seven integers (28), name; 110 bytes plus the name.
    void Serialize(CArchive& ar) override;

    std::int32_t m_code;                 ///< characteristic number
    double m_values[4];                  ///< nominal and limits
    std::uint8_t m_pairFlags[kPairCount];
    double m_pairValues[kPairCount];
    std::uint8_t m_flag;
    std::int32_t m_ints[kIntCount];
    std::string m_name;                  ///< characteristic name
};
