#include "results/result_line_builder.h"

#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/settings_globals.h"
#include "model/step_table.h"
#include "model/text_format.h"
#include "model/unit_scale.h"
#include "platform/ob_list.h"
#include "platform/soft_assert.h"
#include "platform/text.h"
#include "results/result_globals.h"
#include "results/result_win.h"

#include <cmath>

namespace {

// Columns of a characteristic line (the decimal point falls width characters on).
constexpr int kActualColumn = 16;
// Columns count from 0. A number written at column 28 with width 3 has its decimal point at index
// 31, whatever its count of leading digits up to three.
constexpr int kDevTolColumn = 28;
constexpr int kDevNomColumn = 39;
constexpr int kNominalColumn = 49;
constexpr int kPlusColumn = 60;
constexpr int kMinusColumn = 71;

// Each mark is a single byte, so it takes one column and the width arithmetic based on string size
// holds.
constexpr char kSpcMark = '\xA7';
constexpr char kPeMark = '\x95';
constexpr char kOffsetMark = '\xBB';

constexpr unsigned kLevel2MarkId = 602;
constexpr unsigned kLevel3MarkId = 603;
constexpr unsigned kInchMarkId = 1615;
constexpr unsigned kUsedMarkId = 517;
constexpr unsigned kTrueTolLabelId = 1389;
constexpr unsigned kPosAngleLabelId = 1392;
constexpr unsigned kMachineSystemLabel = 1225; // "MCS"
constexpr unsigned kHitLabelId = 159;
constexpr int kPositionZoneSubId = 615;

// The modes are read from the global settings on every call, so a change between NextLine and
// EmitFeatureLines affects a block already being built.
bool ModeO() { return g_globalData.Print().OutOfTolOnly(); }
bool ModeT() { return g_globalData.Print().TaggedOnly(); }
bool ModeC() { return g_globalData.Print().SpcTaggedOnly(); }

int AnglePrecision()
{
    const int column = g_globalData.Display().PresetColumn();
    return g_anglePrecision[column];
}

bool IsHeaderStep(const ent_tp& f)
{
    // The kind is tested before the step part of the geometry is read, since other kinds keep
    // different data there.
    if (f.m_kind != Kind::ProgramStep)
        return false;
    const StepInfo* step = FindStep(f.m_geometry.step.subId);
    return step && step->headerEntry;
}

bool IsDms(const Bitflags& flags) { return flags.IsBitSet(formatbit::kDms); }

// A process-control zone of the characteristic: (unused, upper offset, lower offset), inches.
bool ReadZone(const ent_tp& f, int zoneId, int subId, double zone[3])
{
    // False when the feature has no attributes; callers then keep the tolerance they were given.
    return f.m_attributes && f.m_attributes->GetTripleScaled(zoneId, subId, false, true, zone);
}

// The bar inside the tolerance: one sign, and one more for each quarter of the limit passed.
std::string ToleranceBar(double actual, double nominal, double plus, double minus)
{
    std::string bar;
    // The small margin keeps rounding noise around the nominal from giving a minus sign. The minus
    // limit is a signed offset, so it is added to the nominal.
    if (actual < nominal - 1e-7) {
        bar = "-";
        for (double fraction : {0.25, 0.5, 0.75})
            if (nominal + fraction * minus > actual)
                bar += '-';
    } else {
        // Example: nominal 10, plus 0.4, actual 10.25. The marks at 10.1 and 10.2 are passed and
        // 10.3 is not, so the bar is "+++".
        bar = "+";
        for (double fraction : {0.25, 0.5, 0.75})
            if (nominal + fraction * plus < actual)
                bar += '+';
    }
    return bar;
}

// One '-' or '+' and one more for each quarter of the limit that value exceeds.
std::string OneSidedBar(char sign, double value, double limit)
{
    // Example: value 0.6 against limit 1.0 passes 0.25 and 0.5 but not 0.75, giving three signs. A
    // value of 0 gives one.
    std::string bar(1, sign);
    for (double fraction : {0.25, 0.5, 0.75})
        if (value > fraction * limit)
            bar += sign;
    return bar;
}

} // namespace

ResultLineBuilder::ResultLineBuilder(CResultWin& list) : m_list(list)
{
}

// Resets the lines and their flags only. The zone counters and m_ootOutput are left alone, so they
// carry on from one block to the next.
void ResultLineBuilder::ClearResultColumns()
{
    for (int i = 0; i < kLines; ++i) {
        m_lines[i].clear();
        m_shown[i] = m_spc[i] = m_pe[i] = m_offset[i] = m_always[i] = false;
    }
    m_last = 0;
    m_itemData = 0;
    m_blockNumber = 0;
}

// Sets the current line to exactly this width: shorter text is filled with blanks and longer text
// is cut. A negative column counts as 0 and empties the line. Use PadValueColumn after a number,
// where cutting would lose digits.
void ResultLineBuilder::PadResultColumn(int column)
{
    const size_t width = static_cast<size_t>(column < 0 ? 0 : column);
    std::string& line = Current();
    if (line.size() >= width)
        line.resize(width);
    else
        line.append(width - line.size(), ' ');
}

void ResultLineBuilder::PadValueColumn(int column)
{
    std::string& line = Current();
    if (line.size() < static_cast<size_t>(column))
        line.append(static_cast<size_t>(column) - line.size(), ' ');
    else if (line.size() > static_cast<size_t>(column) && line.back() != ' ')
        line += ' '; // the previous column ran long: keep it whole, one blank between
}

// Pads so that the decimal point, or the degree sign if it comes first, falls width characters
// after the current end. Example: "12.5" with width 4 finds the point at 2 and gets two blanks in
// front. Text with the point at or beyond width is added without padding.
void ResultLineBuilder::AppendAlignedNumber(const std::string& text, int width)
{
    int q = 0;
    while (q < width && q < static_cast<int>(text.size()) && text[static_cast<size_t>(q)] != '.'
           && text[static_cast<size_t>(q)] != '\xB0')
        ++q;
    if (q == static_cast<int>(text.size()))
        q = width; // no point: the text goes in as it is
    if (width > q)
        Current().append(static_cast<size_t>(width - q), ' ');
    Current() += text;
}

void ResultLineBuilder::PutFeatureNumber(const ent_tp& feature)
{
    if (IsHeaderStep(feature))
        return;
    PadResultColumn(1);
    const bool fixed = feature.m_linked == 1;
    m_lines[0] += fixed ? Format("[%d]", feature.m_featureNumber) : Format("%d", feature.m_featureNumber);
    if (!feature.CanDelete() && !fixed)
        m_lines[0] += LoadResString(kUsedMarkId);
    m_blockNumber = feature.m_featureNumber;
}

std::string MachineSystemNote(const ent_tp& feature)
{
    // Features measured before the alignment, and what is built from them, keep machine
    // coordinates; beside part values they need saying so.
    if (!feature.IsGeometryFeature() || feature.m_pcsNumber != 0 || Pcs().Serial() <= 0)
        return {};
    return " (" + LoadResString(kMachineSystemLabel) + ")";
}

void ResultLineBuilder::BeginFeatureLines(const ent_tp& feature)
{
    // The number and item data are written only while the block still has just its first line.
    if (m_last == 0) {
        PutFeatureNumber(feature);
        m_itemData = feature.m_featureNumber;
    }
    PadResultColumn(6);
    // The plain description with its recall note; the result lines show the rest.
    m_lines[0] += feature.GetDescription(m_program, true, false, -1, false, false);
    m_lines[0] += MachineSystemNote(feature);
    AppendMaterialCondition(feature, m_last);
    // In ModeO the title starts hidden; a row found out of tolerance turns it on later.
    m_shown[0] = !ModeO();
}

void ResultLineBuilder::AppendMaterialCondition(const ent_tp& feature, int line)
{
    if (feature.m_kind != Kind::Circle && feature.m_kind != Kind::Cylinder && feature.m_kind != Kind::Cone)
        return;
    KX_ASSERT(line >= 0 && line < kLines, return);
    // The blank is added for these three kinds even when no condition text follows.
    m_lines[line] += ' ';
    const Bitflags& flags = feature.m_formatFlags;
    std::string text;
    // The tests run in sequence and the last set bit wins: LMC ahead of MMC and RFS with a
    // tolerance group, RFS ahead of the others without one. The text is appended only if the
    // feature has tolerance 10.
    if (feature.m_toleranceGroup != 0) {
        if (flags.IsBitSet(formatbit::kRfs))
            text = "( RFS & DBT )";
        if (flags.IsBitSet(formatbit::kMmc))
            text = "( MMC & DBT )";
        if (flags.IsBitSet(formatbit::kLmc))
            text = "( LMC & DBT )";
    } else {
        if (flags.IsBitSet(formatbit::kMmc))
            text = LoadResString(1393);
        if (flags.IsBitSet(formatbit::kLmc))
            text = LoadResString(1394);
        if (flags.IsBitSet(formatbit::kRfs))
            text = LoadResString(1395);
    }
    if (feature.HasTolerance(10))
        m_lines[line] += text;
}

// Opens an empty row, resets its flags and makes it current. In ModeO the row starts hidden until
// a tolerance check shows it. When the array is full no row is opened and the index of the last
// one is returned, so further text lands on that row.
int ResultLineBuilder::NextLine()
{
    KX_ASSERT(m_last + 1 < kLines, return m_last);
    ++m_last;
    m_lines[m_last].clear();
    m_shown[m_last] = !ModeO();
    m_spc[m_last] = m_pe[m_last] = m_offset[m_last] = m_always[m_last] = false;
    return m_last;
}

// Acts on the current line, so call it after NextLine. The always flag lets a row pass the filter
// in EmitFeatureLines by itself, and a block whose rows all have it also brings its title along.
void ResultLineBuilder::ShowCurrentLineAlways()
{
    m_shown[m_last] = true;
    m_always[m_last] = true;
}

// Moves the current line without clearing anything. The index also sets how many lines
// EmitFeatureLines looks at, so lowering it drops the rows above it from the output.
void ResultLineBuilder::SetLastLineIndex(int index)
{
    KX_ASSERT(index >= 0 && index < kLines, return);
    m_last = index;
}

const std::string& ResultLineBuilder::GetLine(int index) const
{
    // A static string, so the returned reference stays valid for a bad index.
    static const std::string empty;
    KX_ASSERT(index >= 0 && index < kLines, return empty);
    return m_lines[index];
}

void ResultLineBuilder::SetLine(int index, const std::string& text)
{
    KX_ASSERT(index >= 0 && index < kLines, return);
    m_lines[index] = text;
}

void ResultLineBuilder::Append(const std::string& text)
{
    Current() += text;
}

void ResultLineBuilder::SetShown(int line, bool shown)
{
    KX_ASSERT(line >= 0 && line < kLines, return);
    m_shown[line] = shown;
}

void ResultLineBuilder::MarkTagged(int line, bool pe, bool spc)
{
    KX_ASSERT(line >= 0 && line < kLines, return);
    if (pe)
        m_pe[line] = m_pe[0] = true;
    if (spc)
        m_spc[line] = m_spc[0] = true;
}

bool ResultLineBuilder::IsShown(int line) const { return line >= 0 && line < kLines && m_shown[line]; }
bool ResultLineBuilder::IsSpcTagged(int line) const { return line >= 0 && line < kLines && m_spc[line]; }
bool ResultLineBuilder::IsPeTagged(int line) const { return line >= 0 && line < kLines && m_pe[line]; }
bool ResultLineBuilder::IsOffsetMarked(int line) const { return line >= 0 && line < kLines && m_offset[line]; }

void ResultLineBuilder::AddStringLine(const std::string& text)
{
    NextLine();
    PadResultColumn(6);
    Current() += text;
}

void ResultLineBuilder::AddTextLine(unsigned firstId, unsigned secondId)
{
    NextLine();
    PadResultColumn(6);
    Current() += LoadResString(firstId) + " " + LoadResString(secondId);
}

void ResultLineBuilder::AppendToFirstLine(const std::string& text, unsigned id, bool peMark)
{
    // Without text the string resource stands alone, with id 0 the text stands alone, and
    // otherwise both are joined by a blank.
    std::string t = text.empty() ? LoadResString(id) : id == 0 ? text : text + " " + LoadResString(id);
    if (peMark && !ModeT())
        t = std::string(1, kPeMark) + " " + t;
    PadResultColumn(6);
    // Takes the number stored by PutFeatureNumber, so a title written this way carries the same
    // item data as a feature line.
    m_itemData = m_blockNumber;
    m_lines[0] += t;
    if (peMark)
        MarkTagged(m_last, true, false);
    m_shown[0] = !ModeO();
}

// Writes a label and its text from column 16, then emits the block at once. The title is marked
// shown even in ModeO, where it would otherwise start hidden.
void ResultLineBuilder::AddHeaderEntryLine(unsigned labelId, const std::string& text)
{
    m_lines[0] += LoadResString(labelId);
    PadResultColumn(16);
    m_lines[0] += text;
    m_shown[0] = true;
    EmitFeatureLines(0, 0);
}

// Appends "label=value" to a given line, which need not be the current one. The value is in
// display units and is divided by the unit scale before the length limit is tested; a value at or
// over the limit is replaced by a text. Pass noUnitMark for values without a length unit, such as
// direction components.
void ResultLineBuilder::AppendVectorComponent(unsigned labelId, double value, bool isAngle, const Bitflags& flags,
                                              int line, bool noUnitMark, int precision)
{
    KX_ASSERT(line >= 0 && line < kLines, return);
    std::string& target = m_lines[line];
    target += "  " + LoadResString(labelId) + "=";
    std::string text;
    if (isAngle) {
        text = IsDms(flags) ? FormatDms(value) : FormatValue(value, AnglePrecision());
    } else if (std::fabs(value / UnitScale(&flags)) >= kResultLengthLimit) {
        text = LoadResString(1157);
    } else {
        text = FormatValue(value, precision);
        if (!noUnitMark && !flags.IsBitSet(formatbit::kMetric))
            text += LoadResString(kInchMarkId);
    }
    // AppendAlignedNumber writes to the current line, so m_last points at the target for the call
    // and is then put back.
    const int saved = m_last;
    m_last = line;
    AppendAlignedNumber(text, 4);
    m_last = saved;
}

// The radius comes in unscaled and is converted here. Codes '4' and '8' report it as it is, the
// others double it: with a unit scale of 1, a radius of 0.25 gives 0.25 for '4' and 0.5 for '2'.
// On the feature line only the value is written, without tolerance columns or tags.
void ResultLineBuilder::AddSizeLine(bool inFeatureLine, char sizeCode, double radius, ToleranceRecord* record,
                                    const Bitflags& flags, bool spc, bool pe, bool offset, const ent_tp& feature)
{
    unsigned labelId = 1315; // "OD"
    double factor = 2.0;
    if (sizeCode == '4') {
        labelId = 1312;
        factor = 1.0;
    } else if (sizeCode == '8') {
        labelId = 1313;
        factor = 1.0;
    } else if (sizeCode == '2') {
        labelId = 1314;
    }
    const double value = radius * factor * UnitScale(&flags);
    if (inFeatureLine)
        AppendVectorComponent(labelId, value, false, flags, 0, false, feature.GetPrecision());
    else
        AddToleranceLine(0, labelId, 0, value, record, false, flags, spc, pe, offset, false, &feature);
}

void ResultLineBuilder::Count(int counter)
{
    // A counter outside 0 to 4 is ignored.
    if (counter >= 0 && counter < 5)
        ++m_zoneCounters[counter];
}

// Applies the process-control zones before the row is laid out. A zone found under the label's id
// replaces the plus and minus limits in the caller's record, so the columns built afterwards show
// the zone's limits. Angles and calls without a feature skip this and are not counted.
void ResultLineBuilder::AddToleranceLine(char code, unsigned labelId, unsigned secondLabelId, double value,
                                         ToleranceRecord* record, bool isAngle, const Bitflags& flags, bool spc,
                                         bool pe, bool offset, bool nominalOnly, const ent_tp* feature)
{
    std::string mark;
    if (!isAngle && feature) {
        // Back to inches, the unit of the zones and of the record.
        const double v = value / UnitScale(&flags);
        double zoneA[3];
        if (record && ReadZone(*feature, 591, static_cast<int>(labelId), zoneA)) {
            record->plus = zoneA[1];
            record->minus = zoneA[2];
            record->zoneLimited = 1.0;
            if (std::fabs(v) < kResultLengthLimit) {
                const auto outside = [&](const double zone[3]) {
                    return v > record->nominal + zone[1] || v < record->nominal + zone[2];
                };
                // The three zones are tested in rising order and the highest one exceeded wins.
                // Example: nominal 1.0 with upper offsets 0.01, 0.02 and 0.05: a value of 1.03
                // passes the first two and gives level 2. Level 1 is counted but has no mark.
                int level = 0;
                if (outside(zoneA))
                    level = 1;
                double zone[3];
                if (ReadZone(*feature, 592, static_cast<int>(labelId), zone) && outside(zone))
                    level = 2;
                if (ReadZone(*feature, 593, static_cast<int>(labelId), zone) && outside(zone))
                    level = 3;
                if (level > 0)
                    Count(level);
                if (level == 2)
                    mark = LoadResString(kLevel2MarkId);
                else if (level == 3)
                    mark = LoadResString(kLevel3MarkId);
            }
        } else if (record && record->active != 0.0) {
            // Without a zone the ordinary limits decide. Here they are scaled up to display units
            // instead of the value being scaled down.
            const double u = UnitScale(&flags);
            if (value > u * (record->nominal + record->plus) || value < u * (record->nominal + record->minus))
                Count(kZoneOutOfTolerance);
        }
        // Each characteristic counts once in the total, whatever its level.
        Count(kZoneTotal);
    }
    // Runs last, because it needs the limits and the mark settled above. Precision is 4 when there
    // is no feature to ask.
    BuildToleranceColumns(code, labelId, secondLabelId, value, record, isAngle, flags, spc, pe, offset, nominalOnly,
                          mark, feature ? feature->GetPrecision() : 4);
}

// Builds the label and records the row's tags along the way. Each mark is inserted at the front,
// so with all three set the order is offset, print exception, SPC, then the label.
std::string ResultLineBuilder::MakeLabel(unsigned labelId, bool spc, bool pe, bool offset, int line)
{
    std::string label = " " + LoadResString(labelId);
    if (spc) {
        MarkTagged(line, false, true);
        label.insert(label.begin(), kSpcMark);
    }
    if (pe) {
        MarkTagged(line, true, false);
        // The tag is recorded in every mode, but the mark itself is left out in ModeT and ModeO.
        if (!ModeT() && !ModeO())
            label.insert(label.begin(), kPeMark);
    }
    if (offset) {
        m_offset[line] = m_offset[0] = true;
        if (!ModeT() && !ModeO())
            label.insert(label.begin(), kOffsetMark);
    }
    return label;
}

// Right-aligns the label so that "=" lands at index 15, just before the actual column. Example: a
// label of 2 characters gets 13 blanks. With a second label the blank between the two takes one
// more column, hence 14. Expects the empty row that NextLine has just opened.
void ResultLineBuilder::WriteLabel(const std::string& label, unsigned secondLabelId)
{
    const int length = static_cast<int>(label.size());
    if (secondLabelId == 0) {
        PadResultColumn(15 - length);
        Current() += label + "=";
    } else {
        const std::string second = LoadResString(secondLabelId);
        PadResultColumn(14 - length - static_cast<int>(second.size()));
        Current() += label + " " + second + "=";
    }
}

// Lays out one row from left to right: label, actual, deviation from tolerance or bar, deviation
// from nominal, nominal, plus and minus. The order matters because each column is padded from the
// current end of the line. With nominalOnly the tolerance check, the bar and both limits are left
// out.
void ResultLineBuilder::BuildToleranceColumns(char code, unsigned labelId, unsigned secondLabelId, double value,
                                              const ToleranceRecord* record, bool isAngle, const Bitflags& flags,
                                              bool spc, bool pe, bool offset, bool nominalOnly,
                                              const std::string& mark, int precision)
{
    const int line = NextLine();
    int p = isAngle ? AnglePrecision() : precision;
    // A precision of 0 means unset here and becomes 4, for lengths and angles alike.
    if (p == 0)
        p = 4;
    const double u = isAngle ? 1.0 : UnitScale(&flags);
    const bool dms = isAngle && IsDms(flags);
    const auto number = [&](double v) { return dms ? FormatDms(v) : FormatValue(v, p); };

    WriteLabel(MakeLabel(labelId, spc, pe, offset, line), secondLabelId);

    // Actual value.
    PadResultColumn(kActualColumn);
    // A length at or over the limit gets a text instead of a number. The return comes before the
    // tolerance check, so such a row does not set the out-of-tolerance state.
    if (!isAngle && std::fabs(value / u) >= kResultLengthLimit) {
        AppendAlignedNumber(LoadResString(1157), 4);
        return;
    }
    std::string actualText = number(value);
    if (!isAngle && !flags.IsBitSet(formatbit::kMetric))
        actualText += LoadResString(kInchMarkId);
    AppendAlignedNumber(actualText, 4);

    const auto nominalText = [&]() {
        // The record holds inches: the nominal is scaled once into display units.
        return dms ? FormatDms(record->nominal) : FormatValue(u * record->nominal, p);
    };

    if (record && record->active != 0.0) {
        double nominal = u * record->nominal;
        double actual = value;
        // Example: actual 179 and nominal -179 sum to 358 in size, so the nominal becomes 181 and
        // the deviation is -2, not 358. Only the local copies move; the nominal column still
        // prints -179.
        if (isAngle && std::fabs(nominal) + std::fabs(actual) > 180.0) {
            // Angles either side of +-180 degrees are compared the short way round.
            if (actual > 0.0 && nominal < 0.0)
                nominal += 360.0;
            else if (actual < 0.0 && nominal > 0.0)
                actual += 360.0;
        }
        PadValueColumn(kDevTolColumn);
        if (!nominalOnly) {
            // Both limits are signed offsets, so the minus value is added as well.
            const double upper = nominal + u * record->plus;
            const double lower = nominal + u * record->minus;
            if (actual > upper || actual < lower) {
                g_globalData.Options().SetOutOfTolerance(true);
                if (ModeO())
                    m_shown[line] = m_shown[0] = true;
                // The excess is measured from the limit that was passed: positive above the upper
                // one, negative below the lower one. Example: nominal 10, plus 0.3, actual 10.5
                // gives 0.2. The zone mark follows the number directly.
                AppendAlignedNumber(number(actual > upper ? actual - upper : actual - lower) + mark, 3);
            } else {
                Current() += ToleranceBar(actual, nominal, u * record->plus, u * record->minus);
            }
        }
        PadValueColumn(kDevNomColumn);
        AppendAlignedNumber(number(actual - nominal), 3);
        PadValueColumn(kNominalColumn);
        AppendAlignedNumber(nominalText(), 4);
        if (!nominalOnly) {
            PadValueColumn(kPlusColumn);
            AppendAlignedNumber(dms ? FormatDms(record->plus) : FormatValue(u * record->plus, p), 2);
            PadValueColumn(kMinusColumn);
            AppendAlignedNumber(dms ? FormatDms(record->minus) : FormatValue(u * record->minus, p), 2);
        }
    } else if (code == 'T' && record) {
        // Code 'T' prints the nominal for a record that is not active, without any check against
        // it.
        PadValueColumn(kNominalColumn);
        AppendAlignedNumber(nominalText(), 4);
    }
}

// Row for a characteristic with a single upper limit. The record's nominal holds that limit and
// its plus and minus are not used. Unlike AddToleranceLine, it adds nothing to the zone counters.
void ResultLineBuilder::AddFormLine(char code, unsigned labelId, unsigned secondLabelId, double value,
                                    ToleranceRecord* record, bool isAngle, const Bitflags& flags, bool spc, bool pe,
                                    bool offset, const ent_tp* feature)
{
    const double u = isAngle ? 1.0 : UnitScale(&flags);
    std::string mark;
    if (feature && record) {
        double zone[3];
        if (ReadZone(*feature, 591, static_cast<int>(labelId), zone)) {
            // The zone's upper offset becomes the limit, written into the caller's record.
            record->nominal = zone[1];
            record->zoneLimited = 1.0;
            const double v = value / u;
            if (std::fabs(v) < kResultLengthLimit) {
                // The outermost zone is tried first, so the higher mark wins. The array is reused
                // for each zone, so the limit must have been copied out before this point.
                if (ReadZone(*feature, 593, static_cast<int>(labelId), zone) && v > zone[1])
                    mark = LoadResString(kLevel3MarkId);
                else if (ReadZone(*feature, 592, static_cast<int>(labelId), zone) && v > zone[1])
                    mark = LoadResString(kLevel2MarkId);
            }
        }
    }
    const int line = NextLine();
    int p = isAngle ? AnglePrecision() : (feature ? feature->GetPrecision() : 4);
    if (p == 0)
        p = 4;
    const bool dms = isAngle && IsDms(flags);
    const auto number = [&](double v) { return dms ? FormatDms(v) : FormatValue(v, p); };

    WriteLabel(MakeLabel(labelId, spc, pe, offset, line), secondLabelId);
    PadResultColumn(kActualColumn);
    if (!isAngle && std::fabs(value / u) >= kResultLengthLimit) {
        AppendAlignedNumber(LoadResString(1157), 4);
        return;
    }
    std::string actualText = number(value);
    if (!isAngle && !flags.IsBitSet(formatbit::kMetric))
        actualText += LoadResString(kInchMarkId);
    AppendAlignedNumber(actualText, 4);

    if (record && record->active != 0.0) {
        const double limit = u * record->nominal;
        PadValueColumn(kDevTolColumn);
        // A value equal to the limit is still within tolerance. Otherwise the bar shows how much
        // of the limit is used up, with '-' signs.
        if (value > limit) {
            g_globalData.Options().SetOutOfTolerance(true);
            if (ModeO())
                m_shown[line] = m_shown[0] = true;
            AppendAlignedNumber(number(value - limit) + mark, 3);
        } else {
            Current() += OneSidedBar('-', value, limit);
        }
        PadValueColumn(kNominalColumn);
        AppendAlignedNumber(number(limit), 4);
    } else if (code == 'T' && record) {
        PadValueColumn(kNominalColumn);
        AppendAlignedNumber(number(u * record->nominal), 4);
    }
}

// Lays out a row of the position format. Kind 1 is a value against an allowance, kind 2 a plain
// angle, and kinds 3 and 4 a length or an angle with its nominal beside it. Kinds 1 and 2 bring
// their own label and ignore labelId. Only kind 1 compares the value with the tolerance, so mark
// has no effect on the others.
void ResultLineBuilder::AddPositionFormatLine(unsigned labelId, int precision, double value, double tolerance,
                                              bool active, int kind, const Bitflags& flags, bool spc, bool pe,
                                              const std::string& mark, bool offset)
{
    const int line = NextLine();
    const unsigned label = kind == 1 ? kTrueTolLabelId : kind == 2 ? kPosAngleLabelId : labelId;
    WriteLabel(MakeLabel(label, spc, pe, offset, line), 0);
    PadResultColumn(kActualColumn);
    const double u = UnitScale(&flags);
    const int p = precision > 0 ? precision : 4;
    const auto angleText = [&](double v) { return IsDms(flags) ? FormatDms(v) : FormatValue(v, AnglePrecision()); };
    switch (kind) {
    case 1:
        // One digit more than the feature's precision, used for the value, the excess and the
        // limit alike, so that the three agree on the page.
        AppendAlignedNumber(FormatValue(value, p + 1), 4);
        if (active) {
            // The allowance is in inches and the value in display units, so the allowance is
            // scaled before comparing.
            const double limit = u * tolerance;
            PadValueColumn(kDevTolColumn);
            if (value > limit) {
                if (ModeO())
                    m_shown[line] = m_shown[0] = true;
                AppendAlignedNumber(FormatValue(value - limit, p + 1) + mark, 4);
            } else {
                Current() += OneSidedBar('+', value, limit);
            }
            PadValueColumn(kNominalColumn);
            AppendAlignedNumber(FormatValue(limit, p + 1), 4);
        }
        break;
    case 2:
        AppendAlignedNumber(angleText(value), 4);
        break;
    case 3:
        AppendAlignedNumber(FormatValue(value, p), 4);
        if (active) {
            PadValueColumn(kNominalColumn);
            // For kinds 3 and 4 the tolerance argument carries the nominal, printed for reference
            // only.
            AppendAlignedNumber(FormatValue(u * tolerance, p), 4);
        }
        break;
    case 4:
        AppendAlignedNumber(angleText(value), 4);
        if (active) {
            PadValueColumn(kNominalColumn);
            AppendAlignedNumber(angleText(tolerance), 4);
        }
        break;
    default:
        break;
    }
}

// Settles the allowance and the zone mark, then leaves the layout to AddPositionFormatLine. The
// allowance comes in as inches, the value in display units.
void ResultLineBuilder::AddTruePositionLine(int kind, double value, double tolerance, bool active,
                                            const Bitflags& flags, bool spc, bool pe, const ent_tp& feature)
{
    std::string mark;
    double zone[3];
    if (ReadZone(feature, 591, kPositionZoneSubId, zone)) {
        // The zone's upper offset takes the place of the caller's allowance. It is copied now
        // because the array is read again for the outer zones.
        tolerance = zone[1];
        const double v = value / UnitScale(&flags);
        if (std::fabs(v) < kResultLengthLimit) {
            if (ReadZone(feature, 593, kPositionZoneSubId, zone) && v > zone[1])
                mark = LoadResString(kLevel3MarkId);
            else if (ReadZone(feature, 592, kPositionZoneSubId, zone) && v > zone[1])
                mark = LoadResString(kLevel2MarkId);
        }
    }
    AddPositionFormatLine(kTrueTolLabelId, feature.GetPrecision(), value, tolerance, active, kind, flags, spc, pe, mark);
}

// Filters the block by print mode and sends what remains to the list. With neither tag mode on,
// the shown flag alone decides. With one on, a row needs the matching tag, or in ModeO the shown
// flag. The lines stay in the builder afterwards, so ClearResultColumns must come before the next
// block.
void ResultLineBuilder::EmitFeatureLines(std::uint8_t suppress, int featureNumber)
{
    // The number is moved up four decimal digits, so feature 12 gives 120000. All lines of the
    // block share this value.
    m_itemData *= 10000;
    const bool o = ModeO();
    const bool tagged = ModeT() || ModeC();
    int added = 0;
    // A block made only of lines shown in every print mode (an input or output step, the
    // rows of a probe step) shows whole in the tagged modes too, its title included.
    bool wholeBlock = m_always[0] || m_last >= 1;
    for (int i = 1; i <= m_last && wholeBlock && !m_always[0]; ++i)
        wholeBlock = m_always[i];
    for (int i = 0; i <= m_last; ++i) {
        bool add = tagged ? (o && m_shown[i]) || (ModeT() && m_pe[i]) || (ModeC() && m_spc[i]) : m_shown[i];
        if (tagged && wholeBlock)
            add = true;
        if (i > 0 && m_always[i])
            add = true; // on its own, whether its title shows or not
        if (o) {
            // A suppressed (hidden) block still records its out-of-tolerance feature.
            if (i > 0 && m_shown[i])
                m_list.AddOotFeature(featureNumber);
            if (tagged)
                m_ootOutput = true;
        }
        if (!add || suppress != 0)
            continue;
        m_list.AddLine(m_lines[i], 0, m_itemData);
        ++added;
        if (o && !tagged)
            m_ootOutput = true;
    }
    // The separator follows only if something was added and the title is marked shown. It is
    // governed by the global format word, not by the suppress argument.
    if (added > 0 && m_shown[0])
        AddBlankResultLine(g_formatFlags.IsBitSet(formatbit::kNotPrinted) ? 1 : 0);
    // Cleared because a second call would multiply it again.
    m_itemData = 0;
}

void ResultLineBuilder::AddBlankResultLine(std::uint8_t suppress)
{
    if (suppress != 0 || (ModeT() && !m_pe[0]))
        return;
    m_list.AddLine(" ", 0, 0);
}

void ResultLineBuilder::AddHitListing(const ent_tp& feature)
{
    if (!feature.m_hitList)
        return;
    int n = 0;
    for (POSITION pos = feature.m_hitList->GetHeadPosition(); pos;) {
        const auto* hit = dynamic_cast<const hit_tp*>(feature.m_hitList->GetNext(pos));
        // Counted before the type check, so the printed number is the position in the list even
        // when an entry is skipped.
        ++n;
        if (!hit)
            continue;
        ClearResultColumns();
        std::string label = LoadResString(kHitLabelId);
        const size_t at = label.find("%1");
        if (at != std::string::npos)
            label.replace(at, 2, Format("%d", n));
        // Puts "=" at index 15 as WriteLabel does. A longer label is kept whole, and
        // PadValueColumn sets a blank after it.
        PadResultColumn(15 - static_cast<int>(label.size()));
        Current() += label + "=";
        const int columns[3] = {kActualColumn, kDevTolColumn, kDevNomColumn};
        for (int axis = 0; axis < 3; ++axis) {
            PadValueColumn(columns[axis]);
            AppendAlignedNumber(FormatValue(hit->m_position[axis], 5), 4);
        }
        PadValueColumn(kNominalColumn);
        AppendAlignedNumber(FormatValue(hit->m_tag, 1), 4);
        // The counter is raised before use, so the first listing line after a reset carries 1.
        // Motion lines share the same counter.
        m_list.AddLine(m_lines[0], 0, ++g_resultLineCounter);
    }
}

// Lists the motion path in the same columns as the hits, and clears the builder for every point
// just the same. The last three columns hold the point's m_pcs, m_probe and rotary state. Entries
// that are not path points are skipped and use no counter value.
void ResultLineBuilder::AddMotionListing(const ent_tp* feature)
{
    if (!feature || !feature->m_motionPath)
        return;
    const CPmacArray& path = *feature->m_motionPath;
    for (int i = 0; i < path.GetSize(); ++i) {
        const auto* point = dynamic_cast<const CPmacPt*>(path.GetAt(i));
        if (!point)
            continue;
        ClearResultColumns();
        std::string label;
        switch (point->GetType()) {
        case CPmacPt::typeMeasured: label = "MP"; break;
        case CPmacPt::typeStandOff: label = "SO"; break;
        case CPmacPt::typeInterim: label = "IP"; break;
        case CPmacPt::typeGeneral: label = "GP"; break;
        // A type not named above still gets its line, with a neutral label.
        default: label = "--"; break;
        }
        PadResultColumn(15 - static_cast<int>(label.size()));
        Current() += label + "=";
        const int columns[3] = {kActualColumn, kDevTolColumn, kDevNomColumn};
        for (int axis = 0; axis < 3; ++axis) {
            PadValueColumn(columns[axis]);
            AppendAlignedNumber(FormatValue(point->m_position[axis], 5), 4);
        }
        PadValueColumn(kNominalColumn);
        AppendAlignedNumber(FormatValue(point->m_pcs, 1), 4);
        PadValueColumn(kPlusColumn);
        AppendAlignedNumber(FormatValue(point->m_probe, 1), 4);
        PadValueColumn(kMinusColumn);
        Current() += point->m_rotary ? "TRUE" : "FALSE";
        m_list.AddLine(m_lines[0], 0, ++g_resultLineCounter);
    }
}
