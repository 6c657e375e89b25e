// The result-line builder: composes one feature's block of result lines (the feature line
// and up to eleven characteristic lines) in the fixed columns of the results header,
// evaluates tolerances and process-control zones, and hands the block to the results
// list with the feature's item data. Texts are Windows-1252.
#pragma once
#include <cstdint>
#include <string>

class Bitflags;
class CObList;
class CResultWin;
class ent_tp;

/// The tolerance of one characteristic line, inches (lengths) or degrees: nominal, plus
/// and minus limit (the minus limit with its sign), active (non-zero: a tolerance applies)
/// and zoneLimited (1.0 once process-control zone A replaced plus and minus).
struct ToleranceRecord {
    double nominal = 0.0;
    double plus = 0.0;
    double minus = 0.0;
    double active = 0.0;
    double zoneLimited = 0.0;
};

/// Indexes of the five zone counters.
enum ZoneCounter { kZoneTotal = 0, kZoneLevel1 = 1, kZoneLevel2 = 2, kZoneLevel3 = 3, kZoneOutOfTolerance = 4 };

/// " (MCS)" for a feature whose values are machine coordinates once a part system exists
/// (they then stand beside part values); empty otherwise and for records without geometry.
[[nodiscard]] std::string MachineSystemNote(const ent_tp& feature);

/// Lengths whose magnitude reaches this many inches show "EXCEEDS LIMIT".
inline constexpr double kResultLengthLimit = 5000.0;

class ResultLineBuilder {
public:
    static constexpr int kLines = 12;

    explicit ResultLineBuilder(CResultWin& list);

    /// Points the zone counting at the main frame's five counters; null: the builder's own.
    void SetZoneCounters(int* counters) { m_zoneCounters = counters ? counters : m_ownCounters; }
    [[nodiscard]] const int* GetZoneCounters() const { return m_zoneCounters; }
    [[nodiscard]] CResultWin& GetList() { return m_list; }
    /// The feature list that numbers the features a description names, while one feature's
    /// lines are built; null names them -1.
    void SetProgram(const CObList* program) { m_program = program; }

    // ---- Basic operations ----
    /// Every line emptied, every line flag cleared; the last line index 0.
    void ClearResultColumns();
    /// The current line cut to column characters when at least that long, else filled with
    /// blanks to that length. Negative columns count as 0.
    void PadResultColumn(int column);
    /// Pads the current line to a value column; a longer text already there is kept and
    /// one blank added, so no digit of the previous column is lost.
    void PadValueColumn(int column);
    /// Appends text so that its first '.' or degree sign among the first width characters
    /// falls width characters on (the text as it is when there is none).
    void AppendAlignedNumber(const std::string& text, int width);
    /// Nothing for the report-header steps; else the feature's number into line 0 after one
    /// blank, "[n]" for a fixed feature, and the mark of a feature others are built from.
    void PutFeatureNumber(const ent_tp& feature);
    /// The feature line: number (unless lines were already started), description and
    /// material condition; it keeps the feature's number as the block's item data.
    void BeginFeatureLines(const ent_tp& feature);
    /// For circles, cylinders and cones with a position tolerance: the material condition.
    void AppendMaterialCondition(const ent_tp& feature, int line);
    /// A new line holding text from column 6.
    void AddStringLine(const std::string& text);
    /// A new line holding the two string-table texts (an id of 0 gives the empty text).
    void AddTextLine(unsigned firstId, unsigned secondId);
    /// Appends text and the string-table text of id to line 0 (the bullet first with
    /// peMark outside the tagged-only mode); the item data is the number the block began with.
    void AppendToFirstLine(const std::string& text, unsigned id, bool peMark);
    /// Line 0 := caption and text, then the block is emitted with item data 0.
    void AddHeaderEntryLine(unsigned labelId, const std::string& text);
    /// Appends "  label=" and the value (display units or degrees) to the given line.
    void AppendVectorComponent(unsigned labelId, double value, bool isAngle, const Bitflags& flags, int line,
                               bool noUnitMark, int precision);

    // ---- Characteristic lines; values in display units, records in inches ----
    /// The size by the size code ('4' IR, '8' OR, '2' ID, else OD) of a radius in inches:
    /// appended to the feature line, or as a line of its own.
    void AddSizeLine(bool inFeatureLine, char sizeCode, double radius, ToleranceRecord* record,
                     const Bitflags& flags, bool spc, bool pe, bool offset, const ent_tp& feature);
    /// One characteristic line after the process-control evaluation and zone counting.
    /// Code 'T' writes the nominal even without an active tolerance; nominalOnly leaves
    /// the tolerance deviation and limit columns out.
    void AddToleranceLine(char code, unsigned labelId, unsigned secondLabelId, double value, ToleranceRecord* record,
                          bool isAngle, const Bitflags& flags, bool spc, bool pe, bool offset, bool nominalOnly,
                          const ent_tp* feature);
    /// Writes one characteristic line: label and marks, actual value, then with an active
    /// record the tolerance deviation (or bar), deviation from nominal, nominal and limits.
    void BuildToleranceColumns(char code, unsigned labelId, unsigned secondLabelId, double value,
                               const ToleranceRecord* record, bool isAngle, const Bitflags& flags, bool spc, bool pe,
                               bool offset, bool nominalOnly, const std::string& mark, int precision);
    /// A form or orientation value against a one-sided tolerance (the record's nominal).
    void AddFormLine(char code, unsigned labelId, unsigned secondLabelId, double value, ToleranceRecord* record,
                     bool isAngle, const Bitflags& flags, bool spc, bool pe, bool offset, const ent_tp* feature);
    /// A line in position form: kind 1 true position against tolerance, 2 position angle,
    /// 3 length, 4 angle (tolerance: the nominal shown in the nominal column).
    void AddPositionFormatLine(unsigned labelId, int precision, double value, double tolerance, bool active, int kind,
                               const Bitflags& flags, bool spc, bool pe, const std::string& mark, bool offset = false);
    /// The true-position line, limited by process-control zones of "Pos" when present.
    void AddTruePositionLine(int kind, double value, double tolerance, bool active, const Bitflags& flags, bool spc,
                             bool pe, const ent_tp& feature);

    // ---- Emitting ----
    /// Adds the lines the print mode selects to the list with the block's item data
    /// (number x 10000), records out-of-tolerance features, and closes with a blank line.
    void EmitFeatureLines(std::uint8_t suppress, int featureNumber);
    /// The blank line after a block (not when suppressed, nor in tagged-only mode for a
    /// block without a print-exception mark).
    void AddBlankResultLine(std::uint8_t suppress);
    /// One line per hit: position (machine inches) and tag.
    void AddHitListing(const ent_tp& feature);
    /// One line per motion point of the feature's path.
    void AddMotionListing(const ent_tp* feature);

    // ---- Line state ----
    /// Opens the next line (emptied, flags cleared) and returns its index; shown unless
    /// the out-of-tolerance mode is on.
    int NextLine();
    /// Marks the current line to be shown in every print mode.
    void ShowCurrentLineAlways();
    void SetLastLineIndex(int index);
    [[nodiscard]] int GetLastLineIndex() const { return m_last; }
    [[nodiscard]] const std::string& GetLine(int index) const;
    void SetLine(int index, const std::string& text);
    /// Appends text to the current line.
    void Append(const std::string& text);
    void SetShown(int line, bool shown);
    /// Marks line and line 0 as tagged (print exception, SPC), so tagged print modes show it.
    void MarkTagged(int line, bool pe, bool spc);
    [[nodiscard]] bool IsShown(int line) const;
    [[nodiscard]] bool IsSpcTagged(int line) const;
    [[nodiscard]] bool IsPeTagged(int line) const;
    [[nodiscard]] bool IsOffsetMarked(int line) const;
    /// The block's item data before emitting (the feature number).
    [[nodiscard]] int GetItemData() const { return m_itemData; }
    void SetItemData(int itemData) { m_itemData = itemData; }
    /// Set when a block was emitted in an out-of-tolerance print mode.
    [[nodiscard]] bool GetOotOutput() const { return m_ootOutput; }
    void SetOotOutput(bool on) { m_ootOutput = on; }

private:
    std::string& Current() { return m_lines[m_last]; }
    /// " " and the label text, with the marks of its tags in front; sets the tag flags.
    std::string MakeLabel(unsigned labelId, bool spc, bool pe, bool offset, int line);
    void WriteLabel(const std::string& label, unsigned secondLabelId);
    void Count(int counter);

    CResultWin& m_list;
    std::string m_lines[kLines];
    bool m_shown[kLines] = {};
    bool m_spc[kLines] = {};
    bool m_pe[kLines] = {};
    bool m_offset[kLines] = {};
    bool m_always[kLines] = {}; ///< shown in every print mode with its feature
    int m_last = 0;
    int m_itemData = 0;
    int m_blockNumber = 0;   ///< number PutFeatureNumber wrote; the item data of text steps
    bool m_ootOutput = false;
    int m_ownCounters[5] = {};
    int* m_zoneCounters = m_ownCounters;
    const CObList* m_program = nullptr;
};
