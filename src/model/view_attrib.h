// A stored graphic view: a key, a name and the thirteen values of the graphic view's
// state. Stored views are elements of the attribute bag of the program's first record.
#pragma once
#include "platform/object.h"

#include <cstdint>
#include <string>

class CViewAttrib : public CObject {
    DECLARE_SERIAL(CViewAttrib)

public:
    static constexpr int kValueCount = 13;

    /// Key 0, empty name, values 1, 1, 1, 1, 0.5, 0.5, 0.5 and six zeros.
    CViewAttrib();
    CViewAttrib(const CViewAttrib&) = default;
    CViewAttrib& operator=(const CViewAttrib&) = default;
    ~CViewAttrib() override = default;

    /// Key (4 bytes), name (length-prefixed), the 13 values (8 bytes each). Loading reads
    /// the same fields whatever schema the class record names.
    void Serialize(CArchive& ar) override;

    std::int32_t m_key;  ///< number of the stored view
    std::string m_name;  ///< shown in the views list
    /// A scale value, six view values, then two 3-vectors.
    double m_values[kValueCount];
};
