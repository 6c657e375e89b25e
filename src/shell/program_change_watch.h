// The open program watched for changes, whoever makes them: after each operator action (a
// message that ends at its loop's level) the program is taken as Save would write it and
// compared with what was seen last; a change marks the program modified and brings the
// recovery copy up to date, once per action however many records it touched.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class FeatureStore;
class IStatusLine;

class ProgramChangeWatch {
public:
    using Bytes = std::function<std::vector<std::uint8_t>()>;
    using Writer = std::function<void(const std::string& path, std::span<const std::uint8_t> bytes)>;

    /// `bytes` gives the program as Save writes it (may throw CArchiveException), `copyPath`
    /// where the copy goes; while `running` holds (and at the action that ends the run) the
    /// changes are the run's results: copied, not marked. Watches every action until it goes.
    ProgramChangeWatch(FeatureStore& store, IStatusLine& status, Bytes bytes, std::function<std::string()> copyPath,
                       std::function<bool()> running);
    ~ProgramChangeWatch();
    ProgramChangeWatch(const ProgramChangeWatch&) = delete;
    ProgramChangeWatch& operator=(const ProgramChangeWatch&) = delete;

    /// Marks and copies a change since the last look. A copy that failed is tried again
    /// only at the next change.
    void Check();
    /// As Check, and the copy is written now even when it seems current or failed before.
    void CopyNow();
    /// New, Open and Recover: the program as it stands at the next look is the starting
    /// point, not marked modified; copied when told (Open and Recover; after New the copy
    /// keeps the last program for Recover until the new one changes).
    void ProgramReplaced(bool copy)
    {
        m_replaced = true;
        m_copyReplaced = copy;
    }
    /// The copy on disk holds the program as last seen.
    [[nodiscard]] bool CopyIsCurrent() const { return m_copied; }
    /// Writes the copy (a test's failing disk); the default writes through a temporary file.
    void SetWriter(Writer writer);

private:
    void Look(bool writeAnyway);
    void Write();

    FeatureStore& m_store;
    IStatusLine& m_status;
    Bytes m_bytes;
    std::function<std::string()> m_copyPath;
    std::function<bool()> m_running;
    bool m_wasRunning = false;
    Writer m_writer;
    int m_observer = 0;
    std::vector<std::uint8_t> m_seen; ///< the program as last seen
    bool m_hadProgram = false;
    bool m_replaced = false;
    bool m_copyReplaced = false;
    bool m_copied = false;            ///< the copy on disk is m_seen
    bool m_failed = false;            ///< writing m_seen failed
    bool m_looking = false;
    std::string m_shownCause;         ///< the failure the operator was told of; empty once a copy succeeds
};
