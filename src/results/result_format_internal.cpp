/*
 * Turns one feature record into result rows for the line builder. The constructor takes a snapshot
 * of the tolerance table and precision, while the tag and format words are read live from the
 * record. Each row helper picks the value, tolerance slot and tag bits and passes them to the
 * builder, which lays out the text; Emit then sends the collected block to the list. The free
 * functions read raw geometry values and the global switches.
 */
#include "results/result_format_internal.h"

#include "model/reported_value.h"
#include "model/global_data.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"

#include <cstring>

FeatureFormat::FeatureFormat(ResultLineBuilder& builder, ent_tp& feature)
    : b(builder), f(feature), precision(feature.GetPrecision())
{
    // Filled once here, so tolerances changed in the record later are not seen by this object.
    FillToleranceTable(feature, m_table, false);
}

ToleranceRecord FeatureFormat::Record(int slot) const
{
    // Returned by value: AddToleranceLine may overwrite the limits from a zone, and that must not
    // reach m_table.
    ToleranceRecord r;
    if (slot >= 0 && slot < kToleranceSlots) {
        r.nominal = m_table[slot].nominal;
        r.plus = m_table[slot].plus;
        r.minus = m_table[slot].minus;
        r.active = m_table[slot].flag;
    }
    return r;
}

double FeatureFormat::Value(int index, bool addOffset) const
{
    return ReportedValue(f, index, addOffset, false);
}

void FeatureFormat::Line(char code, unsigned label, double value, int slot, bool angle, int bit, unsigned second,
                         bool nominalOnly)
{
    // The local record outlives the call, so passing its address is enough. A negative slot passes
    // null, which leaves the tolerance columns out.
    ToleranceRecord record = Record(slot);
    b.AddToleranceLine(code, label, second, value, slot >= 0 ? &record : nullptr, angle, f.m_formatFlags, Spc(bit),
                       Pe(bit), Off(bit), nominalOnly, &f);
}

void FeatureFormat::Line(char code, const AxisRow& row, bool addOffset)
{
    Line(code, row.label, Value(row.index, addOffset), row.slot, false, row.bit);
}

void FeatureFormat::PositionRow(unsigned label, double value, int slot, bool angle, int spcBit, int peBit)
{
    // The offset mark sits on the row's print-exception bit, as on a bilateral line.
    b.AddPositionFormatLine(label, precision, value, SlotNominal(slot), HasSlotFlag(slot), angle ? 4 : 3,
                            f.m_formatFlags, Spc(spcBit), Pe(peBit), std::string(), Off(peBit));
}

void FeatureFormat::TruePositionLine(double allowance)
{
    b.AddTruePositionLine(1, f.GetTruePosition(), allowance, HasSlotFlag(Slot::G), f.m_formatFlags, Spc(12), Pe(13),
                          f);
}

void FeatureFormat::TruePositionPair(double allowance)
{
    TruePositionLine(allowance);
    // Kind 2 brings its own label and ignores the tolerance, hence the zeros.
    b.AddPositionFormatLine(0, precision, f.GetTruePositionAngle(), 0.0, false, 2, f.m_formatFlags, Spc(13), Pe(14),
                            std::string());
}

void FeatureFormat::DirectionLine()
{
    // NextLine must come first, because it clears the flag that ShowCurrentLineAlways sets.
    const int line = b.NextLine();
    b.ShowCurrentLineAlways();
    b.PadResultColumn(12);
    b.AppendVectorComponent(64, Value(charindex::kVectorI), false, f.m_formatFlags, line, true, precision);
    b.AppendVectorComponent(65, Value(charindex::kVectorJ), false, f.m_formatFlags, line, true, precision);
    b.AppendVectorComponent(66, Value(charindex::kVectorK), false, f.m_formatFlags, line, true, precision);
}

void FeatureFormat::Emit()
{
    b.EmitFeatureLines(ResultsHidden(f) ? 1 : 0, f.m_featureNumber);
}

void FeatureFormat::EmitHidden()
{
    b.EmitFeatureLines(0, 0);
}

template <typename T>
T GeometryValue(const ent_tp& f, int position)
{
    // A position outside the block yields zero. memcpy allows positions not aligned for T.
    T value{};
    if (position >= 0 && position + static_cast<int>(sizeof(T)) <= static_cast<int>(sizeof(f.m_geometry.bytes)))
        std::memcpy(&value, f.m_geometry.bytes + position, sizeof(T));
    return value;
}

// The template body is visible only in this source file, so each type used elsewhere needs a line
// here to link.
template std::int16_t GeometryValue<std::int16_t>(const ent_tp&, int);
template std::uint16_t GeometryValue<std::uint16_t>(const ent_tp&, int);
template std::int32_t GeometryValue<std::int32_t>(const ent_tp&, int);
template double GeometryValue<double>(const ent_tp&, int);

bool ResultsHidden(const ent_tp& f)
{
    return f.m_formatFlags.IsBitSet(formatbit::kNotPrinted);
}

bool TolerancingOn()
{
    return g_globalData.Display().TolerancingOn();
}

bool FilterBit(int bit)
{
    return g_reportFilter.IsBitSet(bit);
}
