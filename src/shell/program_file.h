// The inspection file (part program, *.PDX) on disk: four coordinate-system words, the
// entries 0 to n of the coordinate-system table, then the feature list as one archived
// MainObject. Pure functions on bytes; the main frame reads and writes the files.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CArchive;
class MainObject;
class view_tp;

/// The four words at the start of the file.
struct InspectionFileHeader {
    std::int16_t activePcs = 0;
    std::int16_t maxPcs = 0;   ///< n: entries 0 to n of the table follow
    std::int16_t currentPcs = 0;
    std::int16_t pcsSerial = 0;
};

/// A file read in full, not yet applied to the program-wide state.
struct LoadedInspection {
    LoadedInspection();
    ~LoadedInspection();
    LoadedInspection(LoadedInspection&&) noexcept;
    LoadedInspection& operator=(LoadedInspection&&) noexcept;

    InspectionFileHeader header;
    std::vector<view_tp> pcsTable;       ///< entries 0 to header.maxPcs
    std::unique_ptr<MainObject> program; ///< never null after a successful read
};

/// Bytes before the feature list for a table whose highest index is maxPcs.
[[nodiscard]] constexpr std::size_t InspectionHeaderSize(int maxPcs) { return 8 + 162 * static_cast<std::size_t>(maxPcs + 1); }

/// The file's bytes. The table must hold header.maxPcs + 1 entries (0 <= maxPcs <= 404,
/// else nothing is written and the result is empty); a null program is stored as the
/// absent object. Throws CArchiveException.
[[nodiscard]] std::vector<std::uint8_t> WriteInspectionFile(const InspectionFileHeader& header,
                                                            std::span<const view_tp> pcsTable,
                                                            const MainObject* program);

/// Writes the file at `path` as WriteInspectionFile makes it, a chunk at a time into a
/// temporary file beside it that then replaces it: a failure leaves the old file as it
/// was. Throws CFileException, and CArchiveException (also for a table as
/// WriteInspectionFile refuses it).
void SaveInspectionFile(const std::string& path, const InspectionFileHeader& header,
                        std::span<const view_tp> pcsTable, const MainObject* program);

/// Reads a whole file. Throws CArchiveException for a damaged or foreign file: a table
/// index (maxPcs, active or current PCS, or the PCS of a coordinate-system state step)
/// outside 0 to 404, a premature end, or a first object that is not a MainObject.
/// Bytes after the feature list are ignored.
[[nodiscard]] LoadedInspection ReadInspectionFile(std::span<const std::uint8_t> bytes);
/// The same from a loading archive, from its position on.
[[nodiscard]] LoadedInspection ReadInspectionFile(CArchive& ar);

/// Reads the file at `path` as ReadInspectionFile reads its bytes, a window at a time.
/// Throws CFileException when the file cannot be read, and CArchiveException as
/// ReadInspectionFile does.
[[nodiscard]] LoadedInspection LoadInspectionFile(const std::string& path);
