// The value blocks of measured and constructed features: which rows each kind prints,
// where each row goes in either layout, and how a row prints its value and tolerance.
#include "model/reported_value.h"
#include "model/global_data.h"
#include "results/report/report_internal.h"

#include "model/creation_code.h"

#include "model/attribute_ids.h"
#include "model/characteristic_index.h"
#include "model/cone_services.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_subtypes.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/size_mode.h"
#include "model/unit_scale.h"
#include "platform/text.h"
#include "platform/ui/dc.h"

#include <cmath>
#include <cstring>

namespace {

// Builds and prints the value rows of a feature in the full or the concise report layout. A block
// method fills an array of BlockRow through RowFill, whose filter, TaggedRowColumn, returns the
// characteristic to show or a negative number to hide it. PrintRows then places the visible rows
// and PrintRowValue fetches and prints the value with its tolerance. The cone gauge, four-point
// and form step blocks print directly instead. Row kinds, columns and lines must be assigned after
// the rows are set, because setting a row clears them. A smaller y is further down the page, and
// in the concise layout the returned count is the lines below the first.
constexpr int kIdx = -2; // the tolerance slot is the filtered index itself

bool In(char code, const char* set)
{
    // The zero test is needed because strchr also finds the terminating null, so an unset code
    // would otherwise match every set.
    return code != 0 && std::strchr(set, code) != nullptr;
}

bool Polar(const ent_tp& f)
{
    return f.m_formatFlags.IsBitSet(formatbit::kPolar);
}

bool Metric(const ent_tp& f)
{
    // Reads the feature's own format word, not the program-wide one, so features in one report can
    // print in different units.
    return f.m_formatFlags.IsBitSet(formatbit::kMetric);
}

/// Position rows print when the format is not bilateral and slot 10 carries a tolerance.
bool HasPositionRows(const ent_tp& f)
{
    return !f.m_formatFlags.IsBitSet(formatbit::kBilateral) && f.HasTolerance(10);
}

} // namespace

namespace {

/// Builds the rows of one block through the print filter.
class RowFill {
public:
    // Keeps a pointer to the caller's array, which must outlive this object and hold every row
    // number passed to Set.
    RowFill(const ent_tp& f, std::function<int(int, int)> filter, ReportRenderer::BlockRow* rows)
        : m_filter(std::move(filter)), m_rows(rows)
    {
        (void)f;
    }
    /// Sets row r unless the filter hides the characteristic; slot kIdx takes the
    /// filtered index; tag -1 skips the filter.
    void Set(int r, const char* label, int index, int tag, int slot, bool angle = false, int rowKind = 0)
    {
        const int shown = tag < 0 ? index : m_filter(tag, index);
        // Clears the row before the filter result is tested, so a hidden characteristic also
        // erases what an earlier Set put there. PrintRows skips rows with a negative index, so
        // both hidden and unset rows rely on that being the default of BlockRow.
        ReportRenderer::BlockRow& row = m_rows[r];
        row = {};
        if (shown < 0)
            return;
        row.index = shown;
        // With kIdx the tolerance slot follows the index the filter returned, not the one passed
        // in. Other values are taken as given, and -1 means the row has no tolerance to print.
        row.slot = slot == kIdx ? shown : slot;
        row.label = label;
        row.angle = angle;
        row.rowKind = rowKind;
        row.tag = tag;
    }
    ReportRenderer::BlockRow& operator[](int r) { return m_rows[r]; }

private:
    std::function<int(int, int)> m_filter;
    ReportRenderer::BlockRow* m_rows;
};

// Diameters are characteristic 18 but take their tolerance from slot 3, so that slot is given
// explicitly. Radii are characteristic 3 and can use their own index. Any code other than '2', '4'
// or '8' prints as an outside diameter.
void SizeRow(RowFill& rows, int r, char code)
{
    switch (code) {
    case '2': rows.Set(r, "ID", 18, 3, 3); break;
    case '4': rows.Set(r, "IR", 3, 3, kIdx); break;
    case '8': rows.Set(r, "OR", 3, 3, kIdx); break;
    default: rows.Set(r, "OD", 18, 3, 3); break;
    }
}

void CoordinateRow(RowFill& rows, int r, char axis)
{
    switch (axis) {
    case 'X': rows.Set(r, "X", 0, 0, kIdx); break;
    case 'Y': rows.Set(r, "Y", 1, 1, kIdx); break;
    case 'Z': rows.Set(r, "Z", 2, 2, kIdx); break;
    default: break;
    }
}

/// The coordinate rows that a plane or direction code fixes: one axis for the axis codes,
/// two for the planes 'A', 'B', 'C', all three otherwise (when allThree).
int CoordinateRows(RowFill& rows, int first, char code, bool allThree)
{
    // The order of the letters is the order of the rows: code 'C' with first 0 puts Z in row 0 and
    // X in row 1, then returns 2. The count includes rows the filter hid, so callers can use it to
    // find the next free row.
    const char* axes = In(code, "46") ? "X" : In(code, "19") ? "Y" : In(code, "28") ? "Z" : code == 'A' ? "XY"
                       : code == 'B' ? "YZ" : code == 'C' ? "ZX" : allThree ? "XYZ" : "";
    int r = first;
    for (const char* a = axes; *a; ++a)
        CoordinateRow(rows, r++, *a);
    return r - first;
}

// Fills rows 1 and 2, leaving row 0 for the size. The polar form accepts the plane codes 'A', 'B'
// and 'C' as well as the digits, while the Cartesian form adds rows for '2', '4' and '6' only.
void CentreRows(RowFill& rows, const ent_tp& f)
{
    const char code = f.m_planeCode;
    if (Polar(f)) {
        if (In(code, "246ABC")) {
            rows.Set(1, "Pol-R", 13, 8, kIdx);
            rows.Set(2, "Pol-A", 16, 9, kIdx, true);
        }
        return;
    }
    const char* axes = code == '2' ? "XY" : code == '4' ? "ZX" : code == '6' ? "YZ" : "";
    for (int i = 0; axes[i]; ++i)
        CoordinateRow(rows, 1 + i, axes[i]);
}

// Takes two consecutive rows. PrintRowValue and PrintRows recognise them by the indexes 8 and 12,
// not by their position, so these numbers have to agree with the tests there.
void PositionRows(RowFill& rows, int first)
{
    rows.Set(first, "Pos", 8, 13, kIdx);
    rows.Set(first + 1, "Pos-A", 12, 14, kIdx, true);
}

/// AX/Y, AY/Z, AZ/X with one of them lower-cased (lower: 'A' AX/Y, 'B' AY/Z, 'C' AZ/X).
void AxisAngleRows(RowFill& rows, int first, char lower)
{
    // Only the label changes with lower; all three rows are set in any case, and a lower of 0
    // leaves every label in capitals.
    rows.Set(first, lower == 'A' ? "Ax/y" : "AX/Y", 4, 5, kIdx, true);
    rows.Set(first + 1, lower == 'B' ? "Ay/z" : "AY/Z", 5, 6, kIdx, true);
    rows.Set(first + 2, lower == 'C' ? "Az/x" : "AZ/X", 6, 7, kIdx, true);
}

} // namespace

void ReportRenderer::PrintRowValue(const ent_tp& f, const BlockRow& row, int column, double y)
{
    const bool metric = Metric(f);
    const double unit = UnitScale(&f.m_formatFlags);
    // Index 241 stands for the whole direction vector: three components on one line with one
    // decimal more than the other values, and no tolerance, so it returns before the ordinary
    // value path.
    if (row.index == 241) {
        const int p = m_precision + 1;
        const std::string line = Format("I = %s,   J = %s,   K = %s",
                                        f.FormatCharacteristicValue(charindex::kVectorI, p, false, false, false).c_str(),
                                        f.FormatCharacteristicValue(charindex::kVectorJ, p, false, false, false).c_str(),
                                        f.FormatCharacteristicValue(charindex::kVectorK, p, false, false, false).c_str());
        m_dc->SetTextColor(RGB(0, 0, 0));
        DrawAt(line, Fx(0.32 - 0.08), static_cast<int>(y));
        return;
    }
    const bool angleBlock = f.m_kind == Kind::Angle;
    double value = 0.0;
    // True position and its angle are computed by calls of their own; the other characteristics go
    // through ReportedValue.
    if (row.index == 8)
        value = f.GetTruePosition();
    else if (row.index == 12)
        value = f.GetTruePositionAngle();
    else
        value = ReportedValue(f, row.index, true, angleBlock);
    const bool isAngle = row.angle || row.index == 12;
    // A reported value with a report offset carries the offset mark, as in the results list.
    const std::string label = row.tag >= 0 && f.m_offsetFlags.IsBitSet(row.tag) ? "\xBB" + row.label : row.label;
    PrintDecimalValue(angleBlock ? false : metric, isAngle, value, m_precision, column, y, false, label, nullptr,
                      false, {});
    // Kind 4 rows show only a nominal beside the value. They are set with slot -1, so they have to
    // be handled before the slot test below, which would end them without it.
    if (row.rowKind == 4) {
        if (m_mode == kFullReport)
            PrintToleranceRow(false, metric, 4, 0.0, 0.0, value, f.GetTolNominal(row.index), column + 1, y, unit, false,
                              false, {});
        return;
    }
    if (row.slot < 0 || !f.HasTolerance(row.slot) || row.index == 12)
        return;
    // True position is judged against a zone that includes the material bonus. The zone goes in
    // both as the tolerance and as the nominal, with zero for the other limit.
    if (row.index == 8) {
        const double zone = f.GetBonusTolerance(true, f.m_toleranceGroup);
        PrintToleranceRow(true, metric, 0, 0.0, zone, value, zone, column + 1, y, unit, false, true, {});
        return;
    }
    double limits[3];
    const std::string mark = f.GetReportTolerance(value, row.index, row.slot, limits);
    double nominal = limits[0];
    if (f.m_kind == Kind::Cylinder && isAngle) {
        // Nominal and actual on the same side of the 180-degree seam.
        if (std::fabs(nominal) + std::fabs(value) > 180.0 && (nominal < 0) != (value < 0)) {
            if (value > 0)
                nominal += 360.0;
            else
                value += 360.0;
        }
    }
    // Angles must not be scaled to millimetres, so these rows pass false for metric and a unit of
    // 1.
    const bool lengthRow = !isAngle && !angleBlock;
    PrintToleranceRow(false, lengthRow ? metric : false, row.rowKind, limits[2], limits[1], value, nominal, column + 1,
                      y, lengthRow ? unit : 1.0, true, false, mark);
}

// Adds the nominal position tolerance and the material bonus in columns 3 and 4 of the line just
// printed. The concise layout has no room for them and prints neither. If both condition bits are
// set, the label says LMC.
void ReportRenderer::PrintMaterialCondition(const ent_tp& f, double y)
{
    const bool lmc = f.m_formatFlags.IsBitSet(formatbit::kLmc), mmc = f.m_formatFlags.IsBitSet(formatbit::kMmc);
    if (m_mode != kFullReport || (!lmc && !mmc))
        return;
    const double unit = UnitScale(&f.m_formatFlags);
    const Suffix nominal{"( Nom )", true};
    const Suffix bonus{lmc ? "( LMC Bonus )" : "( MMC Bonus )", true};
    PrintDecimalValue(Metric(f), false, f.GetTolNominal(8) * unit, m_precision, 3, y, false, {}, &nominal, false, {});
    PrintDecimalValue(Metric(f), false, f.GetBonusTolerance(false, f.m_toleranceGroup) * unit, m_precision, 4, y, false,
                      {}, &bonus, false, {});
}

int ReportRenderer::PrintRows(const ent_tp& f, double y, BlockRow* rows, int count, int lines, bool ownPlacement)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const BlockRow& row = rows[i];
        if (row.index < 0)
            continue;
        double top = y;
        int column = 0;
        // In the full report a row takes the next line only when it prints, so hidden rows leave
        // no gaps. In the concise layout a row keeps its place by number: rows 0 to 2 on the first
        // line and later ones on the second, unless the block supplied its own columns and lines.
        if (m_mode == kFullReport) {
            top = y - m_lineHeight * n;
            ++n;
        } else if (ownPlacement) {
            top = y - m_lineHeight * row.line;
            column = row.column;
        } else {
            top = i < 3 ? y : y - m_lineHeight;
            column = GetValueWidthCode(i);
        }
        PrintRowValue(f, row, column, top);
        // The condition values hang on the position angle row, so they disappear with it when the
        // filter hides that row.
        if (row.index == 12 && (f.m_kind == Kind::Circle || f.m_kind == Kind::Cylinder || f.m_kind == Kind::Cone))
            PrintMaterialCondition(f, top);
    }
    // The full report returns the rows really printed. The concise layout returns the caller's
    // figure unchanged, even when the filter hid rows, so the caller must work it out to suit.
    return m_mode == kFullReport ? n : lines;
}

// Vector points have a fixed set of rows; other points choose theirs from the plane code and the
// polar flag. The variable used counts the leading rows taken, which later decides where the
// "Miss" row can go.
int ReportRenderer::PrintPointBlock(const ent_tp& f, double y)
{
    BlockRow rowData[6];
    const auto filter = [&](int tag, int index) { return TaggedRowColumn(tag, index, f.m_featureNumber); };
    RowFill rows(f, filter, rowData);
    const bool full = m_mode == kFullReport;
    const char code = f.m_planeCode;
    if (CreationOf(f) == CreationCode::kVectorPoint) {
        // In the full report kind 4 makes PrintRowValue add the nominal of each coordinate. The
        // coordinates have no tolerance slot; the two deviation rows carry the tolerances, in
        // slots 9 and 3.
        const int kind = full ? 4 : 0;
        rows.Set(0, "X", 0, 0, -1, false, kind);
        rows.Set(1, "Y", 1, 1, -1, false, kind);
        rows.Set(2, "Z", 2, 2, -1, false, kind);
        rows.Set(3, "N Dev.", 38, 2, 9);
        rows.Set(4, "Pr. Dev", 39, 2, 3);
        // Tag -1 bypasses the filter, so the vector prints even when the coordinates are hidden.
        rows.Set(5, "", 241, -1, -1);
        if (!full) {
            // Coordinates on the title line, deviations on the next, the vector on the third.
            const int columns[6] = {0, 2, 4, 0, 2, 0};
            const int lineOf[6] = {0, 0, 0, 1, 1, 2};
            for (int i = 0; i < 6; ++i) {
                rowData[i].column = columns[i];
                rowData[i].line = lineOf[i];
            }
            return PrintRows(f, y, rowData, 6, 2, true);
        }
        return PrintRows(f, y, rowData, 6, 0, false);
    }
    int lines = 0;
    int used = 0;
    const bool polar = Polar(f);
    if (!polar) {
        used = CoordinateRows(rows, 0, code, true);
    } else if (In(code, "461928")) {
        // A code that fixes a single axis prints that coordinate even in polar format.
        used = CoordinateRows(rows, 0, code, false);
    } else if (In(code, "ABC")) {
        rows.Set(0, "Pol-R", 13, 8, kIdx);
        rows.Set(1, "Pol-A", 16, 9, kIdx, true);
        used = 2;
    } else {
        rows.Set(0, "Pol-R", 13, 8, kIdx);
        if (full) {
            // Characteristics 19 to 21 take their tolerances from slots 4 to 6, so kIdx would look
            // in the wrong slots here.
            rows.Set(1, "AX/Y", 19, 5, 4, true);
            rows.Set(2, "AY/Z", 20, 6, 5, true);
            rows.Set(3, "AZ/X", 21, 7, 6, true);
            used = 4;
        } else {
            // Rows 3 to 5 rather than 1 to 3, because PrintRows moves rows from number 3 onwards
            // to the second concise line, leaving the radius alone on the first.
            rows.Set(3, "AX/Y", 19, -1, 4);
            rows.Set(4, "AY/Z", 20, -1, 5);
            rows.Set(5, "AZ/X", 21, -1, 6);
            lines = 2;
        }
    }
    if (!polar && HasPositionRows(f)) {
        PositionRows(rows, 3);
        // Marks the coordinates as kind 1 now that position carries the tolerance. This has to
        // follow CoordinateRows, since Set would put the kind back to its default.
        rowData[0].rowKind = rowData[1].rowKind = 1;
        lines = 1;
    }
    if (f.m_constructionCode == 'T' && f.m_geometry.point.mark != 0) {
        // Picks the row after those in use: row 3 after X, Y and Z, row 4 after a full polar
        // radius with three angles, otherwise row 2. The concise polar form leaves used at 0 and
        // also gets row 2, which is free because its angles start at row 3.
        const int missRow = (!polar && used == 3) ? 3 : (polar && full && used == 4) ? 4 : 2;
        rows.Set(missRow, "Miss", 37, 0, -1);
    }
    return PrintRows(f, y, rowData, 6, lines, false);
}

// A PCS origin prints nothing, and a scanned polyline is handed over to the histogram block.
int ReportRenderer::PrintLineBlock(const ent_tp& f, double y)
{
    if (CreationOf(f) == CreationCode::kPcsOrigin)
        return 0;
    if (f.m_subtype == subtype::kScannedPolyline)
        return PrintHistogramBlock(f, y);
    BlockRow rowData[6];
    const auto filter = [&](int tag, int index) { return TaggedRowColumn(tag, index, f.m_featureNumber); };
    RowFill rows(f, filter, rowData);
    const bool full = m_mode == kFullReport;
    CoordinateRows(rows, 0, f.m_directionCode, false);
    const char plane = f.GetProjectionPlane();
    const char* supLabel = full ? "Sup." : "";
    if (plane == 'A' || plane == 'B' || plane == 'C') {
        const int index = plane == 'A' ? 4 : plane == 'B' ? 5 : 6;
        const int tag = plane == 'A' ? 5 : plane == 'B' ? 6 : 7;
        rows.Set(1, plane == 'A' ? "AX/Y" : plane == 'B' ? "AY/Z" : "AZ/X", index, tag, kIdx, true);
        // The supplementary angle sits 30 above its angle, so 4, 5 and 6 become 34, 35 and 36. It
        // shares the tag, so the filter is asked about both under the same setting, and slot -1
        // keeps it without a tolerance.
        rows.Set(2, supLabel, index + 30, tag, -1, true);
    } else {
        const char second = f.m_directionCode;
        AxisAngleRows(rows, 2, second == 'B' ? 'B' : second == 'C' ? 'C' : 'A');
        rowData[1].angle = false;
    }
    // Rows 3-5 of the concise layout go on a line of their own, so no text lands on
    // another; the block reports that line.
    int lines = 0;
    if (!full)
        for (int i = 3; i < 6; ++i)
            if (rowData[i].index >= 0)
                lines = 1;
    return PrintRows(f, y, rowData, 6, lines, false);
}

// Row 0 is the size, rows 1 and 2 the centre, and rows 3 and 4 the position when there is one,
// which the concise layout puts on a second line.
int ReportRenderer::PrintCircleBlock(const ent_tp& f, double y)
{
    BlockRow rowData[6];
    const auto filter = [&](int tag, int index) { return TaggedRowColumn(tag, index, f.m_featureNumber); };
    RowFill rows(f, filter, rowData);
    SizeRow(rows, 0, SizeModeOf(f));
    CentreRows(rows, f);
    int lines = 0;
    if (HasPositionRows(f)) {
        PositionRows(rows, 3);
        rowData[1].rowKind = rowData[2].rowKind = 1;
        lines = 1;
    }
    return PrintRows(f, y, rowData, 6, lines, false);
}

int ReportRenderer::PrintPlaneBlock(const ent_tp& f, double y)
{
    BlockRow rowData[6];
    const auto filter = [&](int tag, int index) { return TaggedRowColumn(tag, index, f.m_featureNumber); };
    RowFill rows(f, filter, rowData);
    const char second = f.m_directionCode;
    if (In(second, "19"))
        CoordinateRow(rows, 0, 'Y');
    else if (In(second, "28"))
        CoordinateRow(rows, 0, 'Z');
    else if (In(second, "46"))
        CoordinateRow(rows, 0, 'X');
    const char code = f.m_planeCode;
    if (m_mode == kFullReport) {
        // The lower-cased angle is the one that does not involve the plane's axis: a Y plane gives
        // "Az/x". The concise layout leaves that same angle out, so coordinate and two angles fit
        // on one line and the block returns 0.
        AxisAngleRows(rows, 1, In(code, "19") ? 'C' : In(code, "46") ? 'B' : 'A');
    } else if (In(code, "19")) {
        rows.Set(1, "AX/Y", 4, 5, kIdx, true);
        rows.Set(2, "AY/Z", 5, 6, kIdx, true);
    } else if (In(code, "46")) {
        rows.Set(1, "AX/Y", 4, 5, kIdx, true);
        rows.Set(2, "AZ/X", 6, 7, kIdx, true);
    } else {
        rows.Set(1, "AY/Z", 5, 6, kIdx, true);
        rows.Set(2, "AZ/X", 6, 7, kIdx, true);
    }
    return PrintRows(f, y, rowData, m_mode == kFullReport ? 4 : 3, 0, false);
}

int ReportRenderer::PrintCylinderBlock(const ent_tp& f, double y)
{
    BlockRow rowData[8];
    const auto filter = [&](int tag, int index) { return TaggedRowColumn(tag, index, f.m_featureNumber); };
    RowFill rows(f, filter, rowData);
    SizeRow(rows, 0, SizeModeOf(f));
    CentreRows(rows, f);
    const char code = f.m_planeCode;
    // Lower-cases the angle lying in the plane of the centre coordinates: code '2' prints X and Y
    // and gets "Ax/y".
    const char lower = code == '2' ? 'A' : code == '4' ? 'C' : code == '6' ? 'B' : 0;
    const bool position = HasPositionRows(f);
    if (position) {
        PositionRows(rows, 3);
        rowData[1].rowKind = rowData[2].rowKind = 1;
        AxisAngleRows(rows, 5, lower);
    } else {
        AxisAngleRows(rows, 3, lower);
    }
    const int columns[8] = {0, 2, 4, 0, 2, position ? 0 : 4, 2, 4};
    const int lineOf[8] = {0, 0, 0, 1, 1, position ? 2 : 1, 2, 2};
    for (int i = 0; i < 8; ++i) {
        rowData[i].column = columns[i];
        rowData[i].line = lineOf[i];
    }
    return PrintRows(f, y, rowData, 8, position ? 2 : 1, true);
}

// Prints either the size at a given offset or the depth at a given size. The gauge value is an
// offset in the first case and a radius in the second.
int ReportRenderer::PrintConeGaugeBlock(const ent_tp& f, double y, bool atOffset)
{
    const ConeGeometry& cone = f.m_geometry.cone;
    const double unit = UnitScale(&f.m_formatFlags);
    const bool full = m_mode == kFullReport;
    std::string label;
    int index = 0, slot = 0;
    double value = 0.0, given = 0.0;
    std::string givenLabel;
    if (atOffset) {
        const char code = cone.sizeMode;
        const bool radius = code == '4' || code == '8';
        label = code == '2' ? "ID" : code == '4' ? "IR" : code == '8' ? "OR" : "OD";
        index = TaggedRowColumn(3, radius ? 3 : 18, f.m_featureNumber);
        slot = radius ? index : 3;
        // The helper returns a radius, so it is doubled for the diameter labels: a radius of 0.25
        // prints as 0.25 for "IR" and as 0.5 for "ID" at a unit scale of 1.
        value = ConeRadiusAtOffset(cone, cone.gaugeValue, static_cast<short>(f.m_pcsNumber)) * (radius ? 1 : 2) * unit;
        given = cone.gaugeValue * unit;
        givenLabel = "Offset";
    } else {
        label = "Depth";
        index = TaggedRowColumn(0, 0, f.m_featureNumber);
        slot = index;
        value = ConeOffsetAtRadius(cone, cone.gaugeValue, static_cast<short>(f.m_pcsNumber)) * unit;
        // Doubled because the label is a diameter while the stored gauge value is a radius.
        given = cone.gaugeValue * 2 * unit;
        givenLabel = "D";
    }
    PrintDecimalValue(Metric(f), false, value, m_precision, 0, y, false, label, nullptr, false, {});
    if (full)
        PrintDecimalValue(Metric(f), false, given, m_precision, 0, y + m_lineHeight, false, givenLabel, nullptr, true,
                          {});
    else
        PrintDecimalValue(Metric(f), false, given, m_precision, 2, y, false, givenLabel, nullptr, false, {});
    m_dc->SelectObject(&m_printFont);
    if (slot >= 0 && f.HasTolerance(slot)) {
        double limits[3];
        const std::string mark = f.GetReportTolerance(value, index, slot, limits);
        PrintToleranceRow(false, Metric(f), 0, limits[2], limits[1], value, limits[0], 1, y, unit, true, false, mark);
    }
    return full ? 1 : 0;
}

int ReportRenderer::PrintConeBlock(const ent_tp& f, double y)
{
    BlockRow rowData[10];
    const auto filter = [&](int tag, int index) { return TaggedRowColumn(tag, index, f.m_featureNumber); };
    RowFill rows(f, filter, rowData);
    const bool polar = Polar(f);
    const char code = f.m_planeCode;
    // Form code 3 prints a location only, without size, included angle or position rows.
    if (f.m_geometry.cone.formCode == 3) {
        if (polar) {
            rows.Set(0, "Pol-R", 13, 8, kIdx);
            rows.Set(1, "AX/Y", 19, 5, kIdx);
            rows.Set(2, "AY/Z", 20, 6, kIdx);
            rows.Set(3, "AZ/X", 21, 7, kIdx);
        } else {
            rows.Set(0, "X", 40, 0, kIdx);
            rows.Set(1, "Y", 41, 1, kIdx);
            rows.Set(2, "Z", 42, 2, kIdx);
        }
    } else {
        SizeRow(rows, 0, SizeModeOf(f));
        rows.Set(1, "Inc-A", 7, 4, kIdx, true);
        char lower = 0;
        if (polar) {
            rows.Set(3, "Pol-R", 13, 8, kIdx);
            rows.Set(4, "Pol-A", 16, 9, kIdx, true);
        } else if (In(code, "2A")) {
            CoordinateRow(rows, 3, 'X'), CoordinateRow(rows, 4, 'Y'), lower = 'A';
        } else if (In(code, "4C")) {
            CoordinateRow(rows, 3, 'Z'), CoordinateRow(rows, 4, 'X'), lower = 'C';
        } else if (In(code, "6B")) {
            CoordinateRow(rows, 3, 'Y'), CoordinateRow(rows, 4, 'Z'), lower = 'B';
        }
        // Rows 7 to 9 are fixed for the angles, so they stay on the third line whether or not the
        // position rows 5 and 6 are filled. In polar format lower is still 0 and the labels stay
        // in capitals.
        AxisAngleRows(rows, 7, lower);
        if (!polar && HasPositionRows(f)) {
            PositionRows(rows, 5);
            rowData[3].rowKind = rowData[4].rowKind = 1;
        }
    }
    // Row 5, the position, sits in column 4 of the first line beside size and "Inc-A", and row 6,
    // its angle, in column 4 of the second line beside the centre. Row 2 has the same place as row
    // 5, which works because only form code 3 sets row 2 and it sets no position.
    const int columns[10] = {0, 2, 4, 0, 2, 4, 4, 0, 2, 4};
    const int lineOf[10] = {0, 0, 0, 1, 1, 0, 1, 2, 2, 2};
    for (int i = 0; i < 10; ++i) {
        rowData[i].column = columns[i];
        rowData[i].line = lineOf[i];
    }
    return PrintRows(f, y, rowData, 10, 2, true);
}

// Rows 3 to 5 are used even though row 2 stays empty, so that the coordinates or angles share the
// second concise line and the size keeps the first.
int ReportRenderer::PrintSphereBlock(const ent_tp& f, double y)
{
    BlockRow rowData[6];
    const auto filter = [&](int tag, int index) { return TaggedRowColumn(tag, index, f.m_featureNumber); };
    RowFill rows(f, filter, rowData);
    SizeRow(rows, 0, SizeModeOf(f));
    if (Polar(f)) {
        rows.Set(1, "Pol-R", 13, 8, kIdx);
        AxisAngleRows(rows, 3, 0);
    } else {
        CoordinateRow(rows, 3, 'X');
        CoordinateRow(rows, 4, 'Y');
        CoordinateRow(rows, 5, 'Z');
    }
    return PrintRows(f, y, rowData, 6, 1, false);
}

int ReportRenderer::PrintAngleBlock(const ent_tp& f, double y)
{
    BlockRow rowData[6];
    const auto filter = [&](int tag, int index) { return TaggedRowColumn(tag, index, f.m_featureNumber); };
    RowFill rows(f, filter, rowData);
    const char code = f.m_planeCode;
    if (code == 'A')
        rows.Set(0, "AX/Y", 4, 5, kIdx, true);
    else if (code == 'B')
        rows.Set(0, "AY/Z", 5, 6, kIdx, true);
    else if (code == 'C')
        rows.Set(0, "AZ/X", 6, 7, kIdx, true);
    else if (f.m_constructionChoice == 684)
        AxisAngleRows(rows, 0, 0);
    else
        rows.Set(0, "Theta", 23, 5, kIdx, true);
    return PrintRows(f, y, rowData, 6, 0, false);
}

int ReportRenderer::PrintDistanceBlock(const ent_tp& f, double y)
{
    BlockRow rowData[6];
    const auto filter = [&](int tag, int index) { return TaggedRowColumn(tag, index, f.m_featureNumber); };
    RowFill rows(f, filter, rowData);
    const char code = f.m_planeCode;
    int lines = 0;
    // The precision belongs to the renderer and is shared by the blocks, so the polar branch's
    // change must be undone after PrintRows and before returning.
    const int savedPrecision = m_precision;
    if (!Polar(f)) {
        CoordinateRows(rows, 0, code, true);
    } else {
        // A polar distance prints every row with the angle decimals.
        const int col = g_globalData.Display().PresetColumn();
        m_precision = g_anglePrecision[col];
        // The radius is only the default for row 0: an axis code overwrites it with that axis,
        // while 'A', 'B' and 'C' keep it and add one polar angle in row 1.
        rows.Set(0, "Pol-R", 13, 8, kIdx);
        if (In(code, "46"))
            CoordinateRow(rows, 0, 'X');
        else if (In(code, "19"))
            CoordinateRow(rows, 0, 'Y');
        else if (In(code, "28"))
            CoordinateRow(rows, 0, 'Z');
        else if (In(code, "ABC"))
            rows.Set(1, "Pol-A", code == 'A' ? 19 : code == 'B' ? 20 : 21, 9, kIdx, true);
        else {
            // Angles print with the degree mark, never an inch mark.
            rows.Set(3, "AX/Y", 19, 5, 4, true);
            rows.Set(4, "AY/Z", 20, 6, 5, true);
            rows.Set(5, "AZ/X", 21, 7, 6, true);
            lines = 1;
        }
    }
    const int printed = PrintRows(f, y, rowData, 6, lines, false);
    m_precision = savedPrecision;
    return printed;
}

// Prints its rows itself instead of calling PrintRows, because the angle in row 2 comes from the
// hit lines and not from the characteristic its index names. That index still selects the filter
// result and the tolerance.
int ReportRenderer::PrintFourPointIntersectBlock(const ent_tp& f, double y)
{
    BlockRow rowData[4];
    const auto filter = [&](int tag, int index) { return TaggedRowColumn(tag, index, f.m_featureNumber); };
    RowFill rows(f, filter, rowData);
    const char code = f.m_planeCode;
    if (Polar(f)) {
        rows.Set(0, "Pol-R", 13, 8, kIdx);
        rows.Set(1, "Pol-A", 16, 9, kIdx, true);
    } else {
        const char* axes = code == '2' ? "XY" : code == '4' ? "ZX" : code == '6' ? "YZ" : "";
        for (int i = 0; axes[i]; ++i)
            CoordinateRow(rows, i, axes[i]);
    }
    if (code == '2' || code == '4' || code == '6') {
        const int index = code == '2' ? 4 : code == '4' ? 6 : 5;
        const int tag = code == '2' ? 5 : code == '4' ? 7 : 6;
        rows.Set(2, code == '2' ? "AX/Y" : code == '4' ? "AZ/X" : "AY/Z", index, tag, kIdx, true);
        rows.Set(3, "Sup.", index + 30, tag, -1, true);
    }
    // Positions print as lengths, angles with the degree mark; the hit-line angle replaces
    // characteristic 4, 5 or 6.
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const BlockRow& row = rowData[i];
        if (row.index < 0)
            continue;
        // The line counter advances only in the full report, since the other branch does not
        // evaluate it.
        const double top = m_mode == kFullReport ? y - m_lineHeight * n++ : (i < 3 ? y : y - m_lineHeight);
        const int column = m_mode == kFullReport ? 0 : GetValueWidthCode(i);
        const double value = i == 2 ? f.GetHitLinesAngle() : f.GetCharacteristicValue(row.index, true, false);
        PrintDecimalValue(Metric(f), row.angle, value, m_precision, column, top, false, row.label, nullptr, false, {});
        if (row.slot >= 0 && f.HasTolerance(row.slot)) {
            double limits[3];
            const std::string mark = f.GetReportTolerance(value, row.index, row.slot, limits);
            PrintToleranceRow(false, Metric(f), 0, limits[2], limits[1], value, limits[0], column + 1, top,
                              UnitScale(&f.m_formatFlags), true, false, mark);
        }
    }
    if (m_mode == kFullReport)
        return n;
    // Of the four rows only the supplementary angle falls on the second concise line, so it alone
    // decides the count.
    return rowData[3].index >= 0 ? 1 : 0;
}

// Row 0 stays empty when the approach code names no axis; the concise layout still prints the
// width in the place of row 1.
int ReportRenderer::PrintSlotWebBlock(const ent_tp& f, double y)
{
    BlockRow rowData[2];
    const auto filter = [&](int tag, int index) { return TaggedRowColumn(tag, index, f.m_featureNumber); };
    RowFill rows(f, filter, rowData);
    const char code = f.m_geometry.slot.approach1;
    if (In(code, "46"))
        CoordinateRow(rows, 0, 'X');
    else if (In(code, "19"))
        CoordinateRow(rows, 0, 'Y');
    else if (In(code, "28"))
        CoordinateRow(rows, 0, 'Z');
    rows.Set(1, "Width", 25, 3, kIdx);
    return PrintRows(f, y, rowData, 2, 0, false);
}

int ReportRenderer::PrintOvalSlotBlock(const ent_tp& f, double y)
{
    BlockRow rowData[4];
    const auto filter = [&](int tag, int index) { return TaggedRowColumn(tag, index, f.m_featureNumber); };
    RowFill rows(f, filter, rowData);
    rows.Set(0, "Width", 25, 3, kIdx);
    const bool distance = CDataArray::OrEmpty(f.m_attributes).HasId(attr::kExtendedLength);
    // The attribute changes only the label; characteristic, filter tag and tolerance slot are the
    // same for both.
    rows.Set(1, distance ? "Distance" : "Ext. Len.", 22, 8, kIdx);
    const char plane = f.GetProjectionPlane();
    const char* axes = plane == 'A' ? "XY" : plane == 'B' ? "YZ" : plane == 'C' ? "ZX" : "";
    for (int i = 0; axes[i]; ++i)
        CoordinateRow(rows, 2 + i, axes[i]);
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        // Lays the rows out two by two: rows 0 and 1 in columns 0 and 2 of the first line, rows 2
        // and 3 below them.
        rowData[i].column = (i % 2) * 2;
        rowData[i].line = i / 2;
        any = any || rowData[i].index >= 0;
    }
    return PrintRows(f, y, rowData, 4, any ? 1 : 0, true);
}

int ReportRenderer::PrintFormStepBlock(const ent_tp& f, double y)
{
    // When the filter hides the value, the whole block goes with it, including the tolerance
    // symbol.
    if (TaggedRowColumn(11, 0, f.m_featureNumber) < 0)
        return 0;
    const double value = f.GetCharacteristicValue(charindex::kX, true, false);
    PrintDecimalValue(Metric(f), false, value, m_precision, 0, y, false, {}, nullptr, false, {});
    if (f.HasTolerance(0)) {
        const double nominal = f.GetTolNominal(0);
        // A form tolerance is a single zone starting at zero, so the nominal in slot 0 is passed
        // both as the limit and as the nominal, as for true position.
        PrintToleranceRow(true, Metric(f), 0, 0.0, nominal, value, nominal, 1, y, UnitScale(&f.m_formatFlags), false,
                          true, {});
    }
    DrawToleranceSymbol(f.m_geometry.step.subId, y);
    return m_mode == kFullReport ? 1 : 0;
}
