// One letter-keyed tolerance item of a feature: nominal, limits, state and letter.
#pragma once
#include "platform/object.h"

#include <cstdint>

class tol_tp : public CObject {
    DECLARE_SERIAL(tol_tp)

public:
    /// All fields zero.
    tol_tp();
    tol_tp(const tol_tp&) = default;
    tol_tp& operator=(const tol_tp&) = default;
    ~tol_tp() override = default;

    /// Fields: letter (1), flag (1), value, plus, minus (8 each); 26 bytes.
    void Serialize(CArchive& ar) override;

    /// Nominal; for X, Y, Z, E, I, J, K the difference from the feature's report offset
    /// of that letter. Inches for lengths, degrees for angles.
    double m_value;
    double m_plus;         ///< upper limit
    double m_minus;        ///< lower limit
    std::uint8_t m_flag;   ///< non-zero: the tolerance is on
    char m_letter;         ///< characteristic 'A' to 'Z'
};
