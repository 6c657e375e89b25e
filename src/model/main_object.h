// The feature list of one inspection (part program): the records in program order, which
// it owns, and the modified flag.
#pragma once
#include "platform/object.h"

#include <cstdint>

class CObList;
class ent_tp;

class MainObject : public CObject {
    DECLARE_SERIAL(MainObject)

public:
    /// Creates the empty feature list and clears the modified flag.
    MainObject();
    ~MainObject() override;
    MainObject(const MainObject&) = delete;
    MainObject& operator=(const MainObject&) = delete;

    /// Stores the feature list as one object reference (the absent tag without a list).
    /// Loading deletes all features first, then takes the list read; the list and every
    /// element must be feature records, else the load fails (badClass).
    void Serialize(CArchive& ar) override;

    /// Deletes every record with all it owns, then the list; the list is absent afterwards.
    void DeleteAllFeatures();

    CObList* m_featureList = nullptr; ///< ent_tp records in program order
    std::int32_t m_modified = 0;      ///< 1 after a record was added since the last save
};
