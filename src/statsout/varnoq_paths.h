// An auto-update link of a statistics header: another database file whose measurements
// of the same characteristic are taken over, and the newest time taken so far.
#pragma once
#include "platform/object.h"
#include "platform/ole_date_time.h"

#include <cstdint>
#include <string>

class CVarnoqPaths : public CObject {
    DECLARE_SERIAL(CVarnoqPaths)

public:
    static constexpr unsigned kSchema = 0;

    /// Newest-only -1, no path, last taken the zero date.
    CVarnoqPaths() = default;
    CVarnoqPaths(const std::string& path, std::int32_t newestOnly) : m_newestOnly(newestOnly), m_path(path) {}

    /// Refuses a schema newer than 0 with CArchiveException badSchema.
    void Serialize(CArchive& ar) override;

    std::int32_t m_newestOnly = -1;
    std::string m_path;
    COleDateTime m_lastTaken;
};
