// Cause-and-effect notes: SPC codes with their descriptions, shared by all databases, in
// the notes file "SPCnote.SPN" of the system folder (an archive: a count, then one object
// reference per note).
#pragma once
#include "platform/object.h"
#include "statsout/varnoq_db.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CSPCNotes : public CObject {
    DECLARE_SERIAL(CSPCNotes)

public:
    static constexpr unsigned kSchema = 0;

    CSPCNotes() = default;
    CSPCNotes(std::string code, std::string description)
        : m_code(std::move(code)), m_description(std::move(description)) {}

    /// Code, then description; a newer schema is refused.
    void Serialize(CArchive& ar) override;

    std::string m_code;
    std::string m_description;
};

struct SpcNote {
    std::string code;
    std::string description;
    friend bool operator==(const SpcNote&, const SpcNote&) = default;
};

/// The notes of a file image; on failure `notes` is unchanged and the error names the
/// cause and offset. Never throws.
[[nodiscard]] VarnoqResult ParseSpcNotes(std::span<const std::uint8_t> bytes, std::vector<SpcNote>& notes);
[[nodiscard]] std::vector<std::uint8_t> StoreSpcNotes(const std::vector<SpcNote>& notes);

/// "SPCnote.SPN" in the system folder ("File Locations"/"Default System Dir").
[[nodiscard]] std::string SpcNotesPath();
/// Reads the notes file; a missing file gives no notes and success.
[[nodiscard]] VarnoqResult LoadSpcNotes(std::vector<SpcNote>& notes);
/// Writes the notes file through a temporary file, creating the folder when missing.
[[nodiscard]] VarnoqResult SaveSpcNotes(const std::vector<SpcNote>& notes);
