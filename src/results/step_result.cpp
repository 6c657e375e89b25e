// Result lines of program steps and special records: coordinate-system steps, the probe
// step, form and orientation steps, input and output steps, text steps, one-line records,
// stylus changes and deleted features.
#include "results/result_formatters.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/step_table.h"
#include "model/text_format.h"
#include "model/unit_scale.h"
#include "platform/soft_assert.h"
#include "platform/text.h"
#include "results/result_format_internal.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// These are string ids. The value, zone and deleted ids go straight to the builder, while the
// probe step and the operator prompt load theirs through LoadResString.
constexpr unsigned kDeletedText = 1297;
constexpr unsigned kValueLabel = 1095;
constexpr unsigned kZoneLengthLabel = 1390;
constexpr unsigned kZoneWidthLabel = 1352;
constexpr unsigned kDiameterLabel = 1088;
constexpr unsigned kCircularityLabel = 1349;
constexpr unsigned kPromptFormat = 763; ///< the operator prompt around its text

// Geometry-block positions of the step fields.
constexpr int kToleratedKindAt = 216;
// Byte offsets into the geometry block. The type named in each GeometryValue call has to match
// what was stored there: 16 bits for the tolerated kind and the signal masks, 32 bits for the axis
// codes and the angle mask, doubles for the zone sizes and circularity.
constexpr int kDatumAxisAt = 220;
constexpr int kLineAxisAt = 224;
constexpr int kAngleMaskAt = 228;
constexpr int kZoneLengthAt = 248;
constexpr int kZoneWidthAt = 256;
// Shares its bytes with kZoneLengthAt. The step type decides which meaning holds, so the offset
// must not be read without knowing the step.
constexpr int kCircularityAt = 248;
constexpr int kMaskAt = 264;

// The one-line records: number and description.
void OneLineRecord(ResultLineBuilder& b, ent_tp& record, int number)
{
    // Clearing comes first so that no column text of an earlier record is left. A hidden record is
    // still emitted, with 1 instead of 0 as the first argument.
    b.ClearResultColumns();
    b.PutFeatureNumber(record);
    b.PadDescriptionColumn();
    b.BeginFeatureLines(record);
    b.EmitFeatureLines(ResultsHidden(record) ? 1 : 0, number);
}

int AnglePrecision()
{
    // The preset column of the display settings picks the number of decimals, so it has to be a
    // valid index into g_anglePrecision.
    const int column = g_globalData.Display().PresetColumn();
    return g_anglePrecision[column];
}

// The codes are single bits, so one value serves both as a datum code and as a test against the
// angle mask. Any other code yields label 0.
unsigned AxisAngleLabel(int code)
{
    switch (code) {
    case 8: return ResultLabel::Axy;
    case 16: return ResultLabel::Ayz;
    case 32: return ResultLabel::Azx;
    default: return 0;
    }
}

// Starts a form or orientation block on a cleared builder.
void BeginFormStep(FeatureFormat& ff)
{
    ff.b.ClearResultColumns();
    ff.b.BeginFeatureLines(ff.f);
}

// A negative slot hands the builder no tolerance at all, unlike PlainLine, which hands over an
// empty record. The pointer refers to a local copy and is valid only until this function returns.
void FormLine(FeatureFormat& ff, char code, unsigned label, double value, int slot, bool isAngle = false)
{
    ToleranceRecord record = ff.Record(slot);
    ff.b.AddFormLine(code, label, 0, value, slot >= 0 ? &record : nullptr, isAngle, ff.f.m_formatFlags, ff.Spc(11),
                     ff.Pe(11), ff.Off(0), &ff.f);
}

// A line with an empty tolerance entry (no nominal, no limits).
void PlainLine(FeatureFormat& ff, unsigned label, double value, bool isAngle)
{
    ToleranceRecord empty;
    ff.b.AddToleranceLine(0, label, 0, value, &empty, isAngle, ff.f.m_formatFlags, ff.Spc(11), ff.Pe(11), ff.Off(0),
                          false, &ff.f);
}

void ZoneLengthLine(FeatureFormat& ff)
{
    // The length is read raw from the geometry block and therefore scaled to the display unit
    // here. Its tolerance sits in the Y slot because the X slot belongs to the Value line of the
    // same step.
    const double length = GeometryValue<double>(ff.f, kZoneLengthAt) * UnitScale(&ff.f.m_formatFlags);
    ToleranceRecord record = ff.Record(Slot::Y);
    ff.b.AddToleranceLine(0, kZoneLengthLabel, 0, length, &record, false, ff.f.m_formatFlags, ff.Spc(11), ff.Pe(11),
                          ff.Off(0), false, &ff.f);
}

// Fills a placeholder once. The inserted text is not searched again, so a "%1" inside a step's own
// text stays as it is, and a text without the placeholder comes back unchanged.
std::string ReplaceFirst(std::string text, const char* what, const std::string& by)
{
    const size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, std::strlen(what), by);
    return text;
}

} // namespace

std::string StepText(const ent_tp& step)
{
    const char* text = step.m_geometry.step.text;
    // The length is bounded by the array size because a text that fills the whole array has no
    // terminating zero.
    return std::string(text, strnlen(text, sizeof(step.m_geometry.step.text)));
}

void FormatPointCloudResult(ResultLineBuilder& builder, ent_tp& record)
{
    OneLineRecord(builder, record, record.m_featureNumber);
}

void FormatProfilePrintStep(ResultLineBuilder& builder, ent_tp& record)
{
    OneLineRecord(builder, record, record.m_featureNumber);
}

void FormatCircularProfileStep(ResultLineBuilder& builder, ent_tp& record)
{
    OneLineRecord(builder, record, record.m_featureNumber);
}

void FormatCadTransformResult(ResultLineBuilder& builder, ent_tp& record)
{
    // Passes 0 where the other one-line records pass their feature number.
    OneLineRecord(builder, record, 0);
}

void FormatStylusChangeResult(ResultLineBuilder& builder, ent_tp& record)
{
    // A stylus change has no tolerance to exceed, so in this print mode it leaves no line at all,
    // not even a blank one.
    if (g_globalData.Print().OutOfTolOnly())
        return;
    // The description looks the record's tip up in the stylus database; the active tip,
    // the database file and the devices are left as they are.
    builder.ClearResultColumns();
    builder.BeginFeatureLines(record);
    builder.EmitFeatureLines(0, 0);
}

void FormatDeletedFeature(ResultLineBuilder& builder)
{
    // No record comes in and nothing is cleared: the feature number must already stand on the line
    // when this is called, and the text is added behind it.
    builder.PadDescriptionColumn();
    builder.AppendToFirstLine(std::string(), kDeletedText, false);
    builder.EmitFeatureLines(0, 0);
}

void FormatPcsTranslateStep(ResultLineBuilder& builder, ent_tp& step)
{
    FeatureFormat ff(builder, step);
    // The columns are not cleared here, so the caller's feature number on the first line survives
    // and the step text follows it.
    builder.AppendToFirstLine(StepText(step), 0, false);
    const double u = UnitScale(&step.m_formatFlags);
    const unsigned labels[3] = {1357, 1358, 1359};
    const int slots[3] = {Slot::X, Slot::Y, Slot::Z};
    // Axes with an exact zero get no line. A shift of 0.5 along Y alone gives the step text and
    // one Y line; an all-zero shift gives just the step text.
    for (int axis = 0; axis < 3; ++axis)
        if (step.m_location[axis] != 0.0)
            ff.Line(0, labels[axis], step.m_location[axis] * u, slots[axis], false, axis);
    builder.EmitFeatureLines(0, 0);
}

void FormatPcsRotateStep(ResultLineBuilder& builder, ent_tp& step)
{
    if (g_globalData.Print().OutOfTolOnly())
        return;
    // The rotation is stored in radians in the slot of its axis. The first non-zero slot wins, and
    // Z is assumed when X and Y are both zero, so an empty rotation reads as 0 degrees about Z.
    int axis = 2;
    if (step.m_location[0] != 0.0)
        axis = 0;
    else if (step.m_location[1] != 0.0)
        axis = 1;
    double degrees = step.m_location[axis] * 180.0 / std::numbers::pi;
    // Rotation about Y is shown with the opposite sign: a stored 0.5 is 28.648 degrees and prints
    // as -28.65.
    if (axis == 1)
        degrees = -degrees;
    const std::string angle = step.m_formatFlags.IsBitSet(formatbit::kDms) ? FormatDms(degrees)
                                                              : FormatValue(degrees, AnglePrecision());
    builder.AppendToFirstLine(StepText(step), 0, false);
    // Strings 1277, 1278 and 1279 must stay in the order X, Y, Z, since the axis index is added to
    // the first id.
    builder.AddStringLine(ReplaceFirst(LoadResString(1277 + static_cast<unsigned>(axis)), "%1", angle));
    builder.EmitFeatureLines(0, 0);
}

void FormatFormCharacteristicStep(ResultLineBuilder& builder, ent_tp& step)
{
    if (g_globalData.Print().OutOfTolOnly())
        return;
    FeatureFormat ff(builder, step);
    BeginFormStep(ff);
    const StepInfo* row = FindStep(step.m_geometry.step.subId);
    // The label comes from the step table. A step without a row, or with a row not flagged as a
    // form result, ends up with label 0 and trips the assertion below.
    const unsigned label = row && row->formResult ? row->nameId : 0;
    KX_ASSERT(label != 0, (void)0);
    FormLine(ff, step.m_creationCode, label, ff.Value(charindex::kX), Slot::X);
    builder.EmitFeatureLines(0, step.m_featureNumber);
}

void FormatConcentricityStep(ResultLineBuilder& builder, ent_tp& step)
{
    FeatureFormat ff(builder, step);
    BeginFormStep(ff);
    FormLine(ff, 0, kValueLabel, ff.Value(charindex::kX), Slot::X);
    builder.EmitFeatureLines(0, step.m_featureNumber);
}

void FormatParallelismStep(ResultLineBuilder& builder, ent_tp& step)
{
    FeatureFormat ff(builder, step);
    BeginFormStep(ff);
    // Zero means that no zone length was given, so its line is left out. Otherwise it stands above
    // the Value line.
    if (GeometryValue<double>(step, kZoneLengthAt) != 0.0)
        ZoneLengthLine(ff);
    FormLine(ff, 0, kValueLabel, ff.Value(charindex::kX), Slot::X);
    builder.EmitFeatureLines(0, step.m_featureNumber);
}

void FormatPerpendicularityStep(ResultLineBuilder& builder, ent_tp& step)
{
    // Both steps keep the zone length and the value in the same places, so a change to the
    // parallelism layout changes this step too.
    FormatParallelismStep(builder, step);
}

void FormatAngularityStep(ResultLineBuilder& builder, ent_tp& step)
{
    FeatureFormat ff(builder, step);
    BeginFormStep(ff);
    const int kind = GeometryValue<std::int16_t>(step, kToleratedKindAt);
    const int datum = GeometryValue<std::int32_t>(step, kDatumAxisAt);
    const int mask = GeometryValue<std::int32_t>(step, kAngleMaskAt);
    // A line is toleranced by a single angle, whose axis code is stored apart from the datum. Its
    // zone length is printed even when it is zero.
    if (kind == Kind::Line) {
        PlainLine(ff, AxisAngleLabel(GeometryValue<std::int32_t>(step, kLineAxisAt)), ff.Value(charindex::kAngle),
                  true);
        PlainLine(ff, kZoneLengthLabel, ff.Value(charindex::kLength), false);
    } else if (kind == Kind::Plane || kind == Kind::Cylinder || kind == Kind::Cone) {
        // The two angles not about the datum axis, in the order of the mask bits.
        int angles[2] = {0, 0};
        // An unknown datum code leaves both entries 0, and the loop below then prints no angle.
        switch (datum) {
        case 8: angles[0] = 16, angles[1] = 32; break;
        case 16: angles[0] = 8, angles[1] = 32; break;
        case 32: angles[0] = 8, angles[1] = 16; break;
        default: break;
        }
        // The value index follows the position in the pair, not the number of lines printed. With
        // datum 8 and a mask of 32 alone, the first angle is skipped and the second value is still
        // the one shown for code 32.
        for (int i = 0; i < 2; ++i)
            if (angles[i] != 0 && (mask & angles[i]) != 0)
                PlainLine(ff, AxisAngleLabel(angles[i]), ff.Value(charindex::kAngle + i), true);
        if (kind == Kind::Plane) {
            // A plane shows its zone only when both sides are set; a length without a width prints
            // neither. Cylinders and cones have no width and always show the length.
            if (GeometryValue<double>(step, kZoneLengthAt) != 0.0 && GeometryValue<double>(step, kZoneWidthAt) != 0.0) {
                PlainLine(ff, kZoneLengthLabel, ff.Value(charindex::kLength), false);
                PlainLine(ff, kZoneWidthLabel, ff.Value(charindex::kWidth), false);
            }
        } else {
            PlainLine(ff, kZoneLengthLabel, ff.Value(charindex::kLength), false);
        }
    }
    FormLine(ff, 0, kValueLabel, ff.Value(charindex::kX), Slot::X);
    builder.EmitFeatureLines(0, step.m_featureNumber);
}

void FormatProbeStep(ResultLineBuilder& builder, ent_tp& step)
{
    FeatureFormat ff(builder, step);
    builder.ClearResultColumns();
    builder.BeginFeatureLines(step);
    const double u = UnitScale(&step.m_formatFlags);
    const bool metric = step.m_formatFlags.IsBitSet(formatbit::kMetric);
    // Metric values carry no unit text, so the suffix stays empty and can be appended
    // unconditionally.
    const std::string inch = metric ? std::string() : LoadResString(1615);
    const int p = ff.precision;
    // Opens one line of the probe block: the two optional marks, then the label, right-aligned so
    // that it ends at column 16. The bit selects which print and SPC flags of the step apply to
    // the line.
    const auto startLine = [&](unsigned label, int bit) {
        const int line = builder.NextLine();
        // Keeps the line visible when the list is limited to tagged or SPC-tagged lines, even if
        // the step has neither flag.
        builder.ShowCurrentLineAlways();
        std::string text;
        if (ff.Pe(bit))
            text += '\x95';
        if (ff.Spc(bit))
            text += '\xA7';
        builder.MarkTagged(line, ff.Pe(bit), ff.Spc(bit));
        text += LoadResString(label) + " =";
        // The marks count in the length, so they push the start to the left and the equals signs
        // stay aligned: "Diameter =" with one mark is 11 characters and starts at column 5, "X ="
        // with one mark at column 12.
        builder.PadResultColumn(16 - static_cast<int>(text.size()));
        builder.Append(text);
    };
    startLine(kDiameterLabel, 3);
    builder.PadResultColumn(16);
    // The number is aligned on its decimal point with room for 4 characters before it, so 0.2500
    // begins at column 19. The second offset goes into the value column without the unit suffix.
    builder.AppendAlignedNumber(FormatValue(step.m_reportOffsets[0] * u, p) + inch, 4);
    builder.PadValueColumn(39);
    builder.AppendAlignedNumber(FormatValue(step.m_reportOffsets[1] * u, p), 3);
    const AxisRow axes[3] = {kAxisX, kAxisY, kAxisZ};
    for (const AxisRow& axis : axes) {
        startLine(axis.label, axis.bit);
        builder.PadValueColumn(39);
        builder.AppendAlignedNumber(FormatValue(step.m_location[axis.index] * u, p), 3);
    }
    startLine(kCircularityLabel, 11);
    builder.PadResultColumn(16);
    builder.AppendAlignedNumber(FormatValue(GeometryValue<double>(step, kCircularityAt) * u, p) + inch, 4);
    builder.EmitFeatureLines(0, 0);
}

namespace {

void MaskStep(ResultLineBuilder& builder, ent_tp& step, bool input)
{
    builder.ClearResultColumns();
    builder.PutFeatureNumber(step);
    builder.PadDescriptionColumn();
    // One word holds two masks for eight signal lines: the low byte lists those shown as 1, the
    // high byte those shown as X or B.
    const auto word = GeometryValue<std::uint16_t>(step, kMaskAt);
    const int first = word & 0xFF;
    const int second = word >> 8;
    DebugTrace(Format(input ? "in rslt mask1 = %d, mask2 = %d\n" : "out rslt mask1 = %d, mask2 = %d\n", first,
                      second));
    std::string text = input ? LoadResString(59151) + ": Wait until input = (" : LoadResString(59152) + " (";
    for (int line = 0; line < 8; ++line) {
        const int bit = 1 << line;
        // Lines run from the lowest bit up, and the high byte is tested first, so it wins when
        // both bits are set. The word 0x0205 gives low byte 5 and high byte 2, which prints as 1 X
        // 1 0 0 0 0 0.
        if (second & bit)
            text += input ? " X" : " B";
        else if (first & bit)
            text += " 1";
        else
            text += " 0";
    }
    text += " )";
    builder.Append(text);
    builder.ShowCurrentLineAlways();
    // This path never calls BeginFeatureLines, so the feature number is attached to the line here.
    builder.SetItemData(step.m_featureNumber);
    builder.EmitFeatureLines(0, 0);
}

} // namespace

void FormatOutputSignalStep(ResultLineBuilder& builder, ent_tp& step)
{
    MaskStep(builder, step, false);
}

void FormatWaitInputStep(ResultLineBuilder& builder, ent_tp& step)
{
    MaskStep(builder, step, true);
}

void FormatStepTextLine(ResultLineBuilder& builder, std::int16_t subId, const std::string& text, bool mark)
{
    const StepInfo* row = FindStep(subId);
    std::string line;
    // A step without a table row falls back to its plain text. This also keeps the cases that read
    // row->lineId from being reached with a null row.
    switch (row ? row->line : StepLine::kText) {
    case StepLine::kNone:
        // Returns before anything is emitted, so such a step leaves no trace in the list, not even
        // the closing blank line.
        return;
    case StepLine::kTextInCaption:
        line = ReplaceFirst(LoadResString(row->lineId), "%1", text);
        break;
    case StepLine::kCaption:
        line = LoadResString(row->lineId);
        break;
    case StepLine::kPrompt:
        // The prompt string is a printf-style format for one string, unlike the captions with
        // their %1. The operator's text is an argument, so percent signs in it are not
        // interpreted.
        line = Format(LoadResString(kPromptFormat).c_str(), text.c_str()) + " " + LoadResString(row->lineId);
        break;
    case StepLine::kText:
        line = text;
        break;
    }
    builder.AppendToFirstLine(line, 0, mark);
    builder.EmitFeatureLines(0, 0);
}
