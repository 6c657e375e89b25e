// The vector-point file: blocks of nominal points (XYZ and IJK) between START and STOP
// lines, with tagged lines for the unit, tolerances, stand-off, overtravel, names, comments
// and clearance points. A pure reader over the file's text; it is read, never written.
#pragma once
#include "model/vec3.h"
#include "platform/file_io.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What one line of a block asks for, in the order of the file.
enum class VpEntryKind {
    kPoint,        ///< a nominal vector point: xyz and ijk
    kIntermediate, ///< "I:" a clearance point: xyz
    kMessage,      ///< "M:" a comment step: text
    kUpper,        ///< "H:" plus tolerance of the points that follow: value
    kLower,        ///< "L:" minus tolerance: value
    kProbeDev,     ///< "E:" probing error limit: value
    kStandOff,     ///< "S:" stand-off before and after each point: value
    kOvertravel,   ///< "O:" travel past the nominal surface: value
};

struct VpEntry {
    VpEntryKind kind = VpEntryKind::kPoint;
    int line = 0;       ///< 1-based line of the file
    Vec3 xyz;           ///< file units, the part coordinate system current at measuring
    Vec3 ijk;           ///< as written: not zero, not necessarily of unit length
    double value = 0.0; ///< file units (tolerances, stand-off, overtravel)
    std::string text;   ///< upper case, without trailing blanks
};

struct VpBlock {
    std::string name;  ///< "N:" text, or the block's number when it has none
    int startLine = 0; ///< line of its START
    std::vector<VpEntry> entries;
    [[nodiscard]] int PointCount() const;
};

/// Header values: the first line of the file with each tag. Lengths in file units.
struct VpHeader {
    std::optional<bool> metric; ///< "U:" present: true for millimetres
    std::optional<double> upper, lower, probeDev, standOff, overtravel;
};

struct VectorPointFile {
    VpHeader header;
    std::vector<VpBlock> blocks;
    /// 25.4 for a file declared in millimetres, 1 otherwise (also when undeclared).
    [[nodiscard]] double UnitFactor() const { return header.metric.value_or(false) ? 25.4 : 1.0; }
};

struct VpParseResult {
    std::optional<VectorPointFile> file; ///< none when the file is refused
    std::string error;                   ///< why, naming the line: "line 7: ..."
    int errorLine = 0;
};

/// Files larger than this are refused unread, as every imported text file.
inline constexpr std::size_t kMaxVectorPointFileBytes = kMaxImportFileBytes;

/// Reads the file's text. Lines are taken in upper case; a tag counts only at the start
/// of a line, and the "M:" and "N:" text is inert. Numbers are whole tokens (exponents
/// allowed) and every value is range-checked; the first malformed or out-of-range line
/// refuses the whole file with its line number. Lines that match no rule (comments,
/// lines starting with a blank) are passed over. A block ends at STOP, at the next START
/// or at the end of the file. Never throws.
[[nodiscard]] VpParseResult ParseVectorPointFile(std::string_view text);

/// One number as a whole token: optional sign, digits with a decimal point, an optional
/// exponent. False for anything else (trailing characters, "inf", "nan", empty).
[[nodiscard]] bool ParseVpNumber(std::string_view token, double& value);

/// Limits a value of the tag letter must keep, in file units: the value-entry range of
/// the header questions, with stand-off, overtravel and probe deviation not negative.
struct VpRange {
    double low;
    double high;
};
[[nodiscard]] VpRange VpTagRange(char tag);
