// One keyed attribute of a feature's attribute bag: an id, a sub-id, a text and three
// numbers. The id says what the value is for; ids are string-table and command ids.
#pragma once
#include "platform/object.h"

#include <cstdint>
#include <string>

class CDataAttrib : public CObject {
    DECLARE_SERIAL(CDataAttrib)

public:
    /// Empty text, sub-id 0, id 0, values 0.
    CDataAttrib();
    CDataAttrib(std::int32_t id, std::int32_t subId, double v1 = 0.0, double v2 = 0.0, double v3 = 0.0);
    CDataAttrib(const CDataAttrib&) = default;
    CDataAttrib& operator=(const CDataAttrib&) = default;
    ~CDataAttrib() override = default;

    /// Fields: id (4), text, sub-id (4), three values (8 each). Loading reads the same
    /// fields whatever schema the class record names.
    void Serialize(CArchive& ar) override;

    std::string m_text;
    std::int32_t m_subId;
    std::int32_t m_id;
    double m_values[3];
};
