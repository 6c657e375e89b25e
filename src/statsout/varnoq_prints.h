// Fingerprints of headers and measurements, kept in memory only: what a database file
// held when this program last read or wrote it, so that a save can tell what another
// program added meanwhile. Made for every measurement a file holds, a million at a time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CVarnoqData;
class CVarnoqObject;

/// FNV-1a of a kind letter and a text (headers, program paths).
[[nodiscard]] std::uint64_t VarnoqTextPrint(char kind, const std::string& text);
[[nodiscard]] inline std::uint64_t VarnoqHeaderPrint(const std::string& name)
{
    return VarnoqTextPrint('H', name);
}
/// What a measurement's print starts from: its header's name, hashed once per header.
[[nodiscard]] inline std::uint64_t VarnoqHeaderSeed(const std::string& name)
{
    return VarnoqTextPrint('M', name);
}
/// The header, value, time stamp, texts and run index of a measurement.
[[nodiscard]] std::uint64_t VarnoqMeasurementPrint(std::uint64_t headerSeed, const CVarnoqData& data);
/// What names a measurement through an edit: its header, time stamp and run index (the
/// edits change value, texts and fixtures only). Never equal to a print of the same record.
[[nodiscard]] std::uint64_t VarnoqMeasurementIdentity(std::uint64_t headerSeed, const CVarnoqData& data);
/// A header's stored settings besides its lists: name, nominal, tolerances, limits,
/// subgroup settings, code, identifier, texts, creation stamp, not-captured mark, dates, flags.
[[nodiscard]] std::uint64_t VarnoqHeaderFieldsPrint(const CVarnoqObject& header);

/// While alive, the headers and measurements this thread reads from an archive add their
/// prints, each as it is read: a pass over a million records after the read waited on
/// memory for every one of them again. A read that fails leaves prints of what it read.
class VarnoqReadPrints {
public:
    explicit VarnoqReadPrints(std::vector<std::uint64_t>& prints);
    ~VarnoqReadPrints();
    VarnoqReadPrints(const VarnoqReadPrints&) = delete;
    VarnoqReadPrints& operator=(const VarnoqReadPrints&) = delete;

    /// The prints this thread collects into now, or null. Each measurement adds its print and
    /// its identity.
    [[nodiscard]] static VarnoqReadPrints* Active();
    /// A header of that name was read; the measurements read next are its own.
    void Header(const std::string& name);
    void Measurement(const CVarnoqData& data)
    {
        m_prints.push_back(VarnoqMeasurementPrint(m_seed, data));
        m_prints.push_back(VarnoqMeasurementIdentity(m_seed, data));
    }

private:
    std::vector<std::uint64_t>& m_prints;
    std::uint64_t m_seed = 0;
    VarnoqReadPrints* m_outer;
};
