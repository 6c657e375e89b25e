/*
 * Edits the position tolerance of one feature on a property page with three layouts: sized
 * features, 2D points and 3D points. ShowRows fills the texts from the stored tolerances or the
 * presets. An edit then runs UpdateData, UpdateZone and ShowZoneTexts, so the zone and the
 * deviation follow the typing. UpdateZone ends in UpdatePosition, and together they leave the
 * total, deviation, angle and m_incomplete that ApplyRows goes by when the page is left. m_filling
 * is set while the code itself fills edits, so that the change handlers ignore those writes.
 */
#include "tolerance/position_page.h"

#include "model/angle_math.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "model/view_tp.h"
#include "platform/number_text.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "tolerance/tol_code.h"
#include "tolerance/tolerance_items.h"
#include "tolerance/tolerance_rows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using enum TolerancePageKind;
// The labels for Y and Z follow the one for X: ShowRows adds the axis index to kLabelX, which
// gives 1040 for Y and 1041 for Z.
constexpr unsigned kLabelX = 1039, kLabelPolarRadius = 1316, kLabelAxy = 1202, kLabelAzx = 1203, kLabelAyz = 1204;
constexpr unsigned kDbtLabel = 1402;
constexpr const char* kNoSizeNominal = "No size nominal: the material condition gives no bonus.";

CDialogTemplate BuildTemplate(TolerancePageKind kind)
{
    using namespace dlg;
    using P = PositionPage;
    const bool size = kind == SizePosition;
    const bool threeD = kind == PointPosition3D;
    Item rows = Grid(3, {Space(0), Label("Actual"), Label("Nominal"),
                         Static(P::kRowLabel1).Right().Width(60), Static(P::kRowActual1).Width(100),
                         Edit(P::kRowNominal1).Width(90),
                         Static(P::kRowLabel2).Right().Width(60), Static(P::kRowActual2).Width(100),
                         Edit(P::kRowNominal2).Width(90)});
    // The cells fill the grid three to a row, so the third axis has to add label, actual and
    // nominal together or the columns would shift.
    if (threeD) {
        rows.children.push_back(Static(P::kRowLabel3).Right().Width(60));
        rows.children.push_back(Static(P::kRowActual3).Width(100));
        rows.children.push_back(Edit(P::kRowNominal3).Width(90));
    }
    rows = Row{rows, Stretch()};
    Item data = Column{rows};
    if (size)
        data.children.push_back(Grid(5, {Space(0), Label("Actual"), Label("Nominal"), Label("(+) Plus"),
                                         Label("(-) minus"), Push(P::kSizeLabel, "ID").Width(60),
                                         Static(P::kSizeActual).Width(100), Edit(P::kSizeNominal).Width(90),
                                         Edit(P::kSizePlus).Width(80), Edit(P::kSizeMinus).Width(80)}));
    Item tolRow = Row{Label("Feature Tol:"), Static(P::kDeviation).Width(90), Edit(P::kFeatureTol).Width(90)};
    // A deviation in space has no single angle in a plane, so the 3D layout goes without the angle
    // button; ShowZoneTexts skips that control for the same kind.
    if (!threeD) {
        tolRow.children.push_back(Push(P::kZones, "<<").Width(30));
        tolRow.children.push_back(Label("Pos. Angle:"));
        tolRow.children.push_back(Push(P::kPositionAngle, "").Width(110));
    }
    tolRow.children.push_back(Stretch());
    Item method = Row{Push(P::kMmcButton, "(M)").Width(36), Push(P::kLmcButton, "(L)").Width(36),
                      Push(P::kRfsButton, "(S)").Width(36)};
    // The point pages have no size and so no material bonus. A single disabled (S) button takes
    // the place of the choice, and OnCondition returns at once for them.
    if (!size)
        method = Row{Push(P::kRfsButton, "(S)").Width(36).Disabled()};
    Item body = Column{
        Row{Label("Feature Number:"), Static(tolpage::kFeatureNumber).Width(50),
            Static(tolpage::kDescription).Stretch()},
        Group("Feature Data", data),
        tolRow,
        Row{Group("Inner/Outer Boundary Zone", Row{Static(P::kConditionText).Width(50), Static(P::kBonusText).Width(90)}),
            Group("Datum Bonus Tolerance", Row{Check(P::kApplyDbt, "&Apply DBT"), Static(P::kDbtValue).Width(90)})},
        Row{Group("Total Tolerance Zone", Row{Static(P::kTotalLabel).Width(90), Static(P::kTotalValue).Width(90)}),
            Group("Tolerance Method", method)},
        Static(tolpage::kHelpLine).Center().Height(32),
    };
    const char* caption = kind == PointPosition2D ? "Tolerance - RFS" : "Tolerance - MMC / LMC / RFS";
    return CDialogTemplate(PositionPage::TemplateOf(kind), caption, body, WS_CHILD);
}

const bool kTemplatesRegistered = [] {
    // The registrations are static so that they outlive this initialiser, and each builder
    // captures its kind by value because it can run after the loop has ended.
    static std::vector<CDialogTemplateRegistration> registrations;
    for (const TolerancePageKind kind : {SizePosition, PointPosition2D, PointPosition3D})
        registrations.emplace_back(PositionPage::TemplateOf(kind), [kind] { return BuildTemplate(kind); });
    return true;
}();

bool IsBlank(const std::string& text)
{
    // Empty text counts as blank too, since all_of is true for an empty range.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The row and column of an edit as the page shows them: "ID (+) Plus".
std::string FieldName(std::string label, const char* column)
{
    // A label such as "X: " loses its colon and space, which gives "X Nominal"; a label with
    // nothing left gives the column name alone.
    while (!label.empty() && (label.back() == ':' || label.back() == ' '))
        label.pop_back();
    return label.empty() ? std::string(column) : label + " " + column;
}

// Gives the axis indexes (0 X, 1 Y, 2 Z) in cyclic order, so ZX yields 2 and then 0: the first row
// is Z and the second X. For another code it returns false and leaves both outputs as they were.
bool PlaneAxes(char code, int& first, int& second)
{
    switch (code) {
    case '2': case 'A': first = 0; second = 1; return true;
    case '6': case 'B': first = 1; second = 2; return true;
    case '4': case 'C': first = 2; second = 0; return true;
    default: return false;
    }
}

// Brings a plane code to the digit form before it is compared with the datum's plane. Unlike
// PlaneAxes it cannot fail: an unknown code counts as '2'.
char NormalisedPlane(char code)
{
    switch (code) {
    case '2': case 'A': return '2';
    case '4': case 'C': return '4';
    case '6': case 'B': return '6';
    default: return '2';
    }
}

// What the display shows, read back: the deviation from rounded values unless full
// precision is asked for.
double Rounded(double value)
{
    // With a precision of 3, 1.23456 is written as +1.235 and read back as 1.235.
    return TextToDouble(Format("%+5.*lf", g_globalData.Display().Precision(), value));
}

void SetFormat(Bitflags& word, MaterialCondition condition)
{
    word.ChooseToleranceFormat(condition == MaterialCondition::Mmc   ? formatbit::kMmc
                : condition == MaterialCondition::Lmc ? formatbit::kLmc
                                                      : formatbit::kRfs);
}

} // namespace

BEGIN_MESSAGE_MAP(PositionPage, CPropertyPage)
    ON_CONTROL_RANGE(EN_UPDATE, PositionPage::kRowNominal1, PositionPage::kRowNominal3, OnRowNominal)
    ON_EN_UPDATE(PositionPage::kFeatureTol, OnZoneEdit)
    ON_EN_UPDATE(PositionPage::kSizeNominal, OnZoneEdit)
    ON_EN_UPDATE(PositionPage::kSizeMinus, OnZoneEdit)
    ON_EN_UPDATE(PositionPage::kSizePlus, OnSizePlus)
    ON_BN_CLICKED(PositionPage::kApplyDbt, OnApplyDbt)
    ON_BN_CLICKED(PositionPage::kPositionAngle, OnPositionAngle)
    ON_CONTROL_RANGE(BN_CLICKED, PositionPage::kMmcButton, PositionPage::kRfsButton, OnCondition)
    ON_BN_CLICKED(PositionPage::kSizeLabel, OnSizeLabel)
    ON_BN_CLICKED(PositionPage::kZones, OnZones)
END_MESSAGE_MAP()

unsigned PositionPage::TemplateOf(TolerancePageKind kind)
{
    switch (kind) {
    case SizePosition: return 4033;
    case PointPosition2D: return 401;
    case PointPosition3D: return 402;
    default: return 0;
    }
}

PositionPage::PositionPage(TolerancePageKind kind, ToleranceSheetContext& context)
    : CPropertyPage(TemplateOf(kind)), m_kind(kind), m_ctx(context)
{
    (void)kTemplatesRegistered;
}

int PositionPage::RowCount() const
{
    return m_kind == PointPosition3D ? 3 : 2;
}

double PositionPage::Unit() const
{
    return m_ctx.feature->GetUnitScale();
}

char PositionPage::SizeCode() const
{
    const ent_tp& f = *m_ctx.feature;
    switch (f.m_kind) {
    case Kind::Circle: case Kind::ThreadLocation: return f.m_geometry.circle.sizeMode;
    case Kind::Cylinder: return f.m_geometry.cylinder.sizeMode;
    case Kind::Cone: return f.m_geometry.cone.sizeMode;
    default: return 0;
    }
}

// Cones are left out here although SizeCode reads theirs, so OnSizeLabel turns a cone away before
// it scales anything.
void PositionPage::SetSizeCode(char code)
{
    ent_tp& f = *m_ctx.feature;
    switch (f.m_kind) {
    case Kind::Circle: case Kind::ThreadLocation: f.m_geometry.circle.sizeMode = code; break;
    case Kind::Cylinder: f.m_geometry.cylinder.sizeMode = code; break;
    default: break;
    }
}

double PositionPage::DatumBonus() const
{
    const ent_tp& f = *m_ctx.feature;
    // A sized feature goes by the PCS number it carries, a point page by the PCS current now.
    // ShowRows makes the same choice for the datum's plane, so the two places have to change
    // together. A number outside the table gives a bonus of 0.
    const int pcs = m_kind == SizePosition ? f.m_pcsNumber : Pcs().Current();
    return (pcs >= 0 && pcs < kPcsTableSize) ? Pcs().Entry(pcs).m_datumValues[2] : 0.0;
}

void PositionPage::SetFeature()
{
    const ent_tp& f = *m_ctx.feature;
    m_number = Format("%d", f.m_featureNumber);
    m_description = f.GetDescription(m_ctx.program, false, false, 40, false, false);
    ShowRows();
}

void PositionPage::ShowRows()
{
    ent_tp& f = *m_ctx.feature;
    // The fields are about to be refilled, so the minus text that OnSizePlus saved no longer
    // belongs to them.
    m_plusMirrored = false;
    const double unit = Unit();
    const int column = g_globalData.Display().PresetColumn();
    m_linearPrecision = TolLinearPrecision(f) + 1; // position shows one decimal finer
    m_anglePrecision = TolAnglePrecision();
    // The code below reads the stored tolerances from this table, so it has to be filled first. A
    // flag other than 0 marks a stored entry; without it a field falls back to a preset, to 0 or
    // to blank text.
    FillToleranceTable(f, m_table, false);
    const bool sizeFeature = m_kind == SizePosition &&
                             (f.m_kind == Kind::Circle || f.m_kind == Kind::ThreadLocation ||
                              f.m_kind == Kind::Cylinder || f.m_kind == Kind::Cone);

    // The material condition.
    if (m_kind != SizePosition) {
        m_condition = MaterialCondition::Rfs;
        // The shared flags go to RFS together with the page; a sized feature without a stored size
        // tolerance takes its starting condition from them.
        SetFormat(g_formatFlags, MaterialCondition::Rfs);
    } else if (!sizeFeature) {
        m_condition = MaterialCondition::Rfs;
    } else {
        m_condition = g_formatFlags.IsBitSet(formatbit::kLmc)   ? MaterialCondition::Lmc
                      : g_formatFlags.IsBitSet(formatbit::kRfs) ? MaterialCondition::Rfs
                                                                : MaterialCondition::Mmc;
    }
    const ToleranceSlot& fSlot = m_table[ToleranceSlotOfLetter('F')];
    m_featureTol = fSlot.flag != 0.0 ? Format("%.*lf", m_linearPrecision, fSlot.nominal * unit) : std::string();
    if (m_kind != SizePosition)
        m_applyDbt = fSlot.flag != 0.0 && f.m_toleranceGroup != 0 ? 1 : 0;

    // The datum bonus is offered when the feature lies in the datum's plane.
    const int pcs = m_kind == SizePosition ? f.m_pcsNumber : Pcs().Current();
    const char datumPlane = (pcs >= 0 && pcs < kPcsTableSize) ? Pcs().Entry(pcs).m_datumPlaneCode : 0;
    const char plane = m_kind == SizePosition ? f.m_planeCode : NormalisedPlane(f.m_planeCode);
    // A datum plane code of 0 means none and must not match, even if the feature's own code were
    // 0.
    m_datumAvailable = datumPlane != 0 && datumPlane == plane;
    m_dbtText = m_datumAvailable ? Format("%.*lf", m_linearPrecision, DatumBonus() * unit) : std::string();

    // The size row.
    if (sizeFeature) {
        const char code = SizeCode();
        const unsigned labels[4] = {1314, 1312, 1315, 1313};
        // The four even codes pick a label by (code - '2') / 2: '6' gives index 2 and so label
        // 1315. Another code leaves the label text as it was.
        if (code == '2' || code == '4' || code == '6' || code == '8')
            m_sizeLabel = LoadString(labels[(code - '2') / 2]);
        m_sizeActual = Format("%.*lf", m_linearPrecision, f.GetDiameter(false));
        const ToleranceSlot& r = m_table[ToleranceSlotOfLetter('R')];
        // Without a stored size tolerance the condition comes from the shared flags, which
        // ApplyRows writes too; a stored one brings the feature's own flags.
        const Bitflags* source = &g_formatFlags;
        if (r.flag != 0.0) {
            m_sizeNominal = Format("%.*lf", m_linearPrecision, r.nominal * unit);
            m_sizePlus = Format("%.*lf", m_linearPrecision, r.plus * unit);
            m_sizeMinus = Format("%.*lf", m_linearPrecision, r.minus * unit);
            source = &f.m_formatFlags;
            m_applyDbt = f.m_toleranceGroup != 0 ? 1 : 0;
        } else {
            m_sizePlus = Format("%.*lf", m_linearPrecision, g_tolPlusDiameter[column] * unit);
            m_sizeMinus = Format("%.*lf", m_linearPrecision, g_tolMinusDiameter[column] * unit);
            m_applyDbt = 0;
        }
        // A later bit overrides an earlier one.
        if (source->IsBitSet(formatbit::kMmc))
            m_condition = MaterialCondition::Mmc;
        if (source->IsBitSet(formatbit::kLmc))
            m_condition = MaterialCondition::Lmc;
        if (source->IsBitSet(formatbit::kRfs))
            m_condition = MaterialCondition::Rfs;
    }

    // The position rows.
    m_polar = m_kind != PointPosition3D && f.m_formatFlags.IsBitSet(formatbit::kPolar);
    int axes[3] = {0, 1, 2};
    if (m_kind != PointPosition3D && !PlaneAxes(f.m_planeCode, axes[0], axes[1])) {
        axes[0] = 0; // a plane without axes: X and Y, stored as such
        axes[1] = 1;
    }
    if (!m_polar) {
        const double* plus[3] = {g_tolPlusX, g_tolPlusY, g_tolPlusZ};
        const double* minus[3] = {g_tolMinusX, g_tolMinusY, g_tolMinusZ};
        for (int i = 0; i < RowCount(); ++i) {
            const int axis = axes[i];
            // Letter, label and presets follow the axis and not the row: in the ZX plane row 0 has
            // axis 2 and so the letter 'Z' and the Z presets.
            m_rowLetter[i] = static_cast<char>('X' + axis);
            m_rowLabel[i] = LoadString(kLabelX + static_cast<unsigned>(axis));
            // Nominal and actual both in the frame of the report offsets.
            m_rowActual[i] = f.GetCharacteristicValue(axis, true, false);
            m_rowActualText[i] = Format("%5.*lf", m_linearPrecision, m_rowActual[i]);
            const ToleranceSlot& s = m_table[axis];
            if (s.flag != 0.0) {
                m_rowNominal[i] = Format("%.*lf", m_linearPrecision, s.nominal * unit);
                m_rowPlus[i] = s.plus * unit;
                m_rowMinus[i] = s.minus * unit;
            } else if (m_kind == PointPosition3D) {
                // The 3D page uses no presets: without a stored tolerance its plus and minus are
                // 0.
                m_rowPlus[i] = m_rowMinus[i] = 0.0;
            } else {
                m_rowPlus[i] = plus[axis][column] * unit;
                m_rowMinus[i] = minus[axis][column] * unit;
            }
        }
    } else {
        // In polar form row 0 is the radius, stored under 'E', and row 1 the angle, stored under
        // 'W'. StoreOrRemove goes by the letter when it decides whether a text is an angle.
        m_rowLetter[0] = 'E';
        m_rowLetter[1] = 'W';
        m_rowLabel[0] = LoadString(kLabelPolarRadius);
        const double a = f.m_location[axes[0]], b = f.m_location[axes[1]];
        // A centre at 3 and 4 in the plane has the radius hypot(3, 4) = 5, which is then scaled to
        // the display unit.
        m_rowActualText[0] = Format("%.*lf", m_linearPrecision, std::hypot(a, b) * unit);
        // The ZX angle is measured from X towards Z, as the feature's own polar angle is.
        const bool zx = axes[0] == 2;
        const double angle = zx ? VecAngleDeg2D(b, a) : VecAngleDeg2D(a, b);
        unsigned label = kLabelAxy;
        if (axes[0] == 1)
            label = kLabelAyz;
        if (zx)
            label = kLabelAzx;
        m_rowLabel[1] = LoadString(label);
        m_rowActualText[1] = FormatSignedAngle(angle, m_anglePrecision, &f.m_formatFlags);
        // A polar nominal is typed against the radius and angle shown, which leave out the
        // report offset: so does the actual it is compared with.
        m_rowActual[0] = f.GetCharacteristicValue(axes[0], false, false);
        m_rowActual[1] = f.GetCharacteristicValue(axes[1], false, false);
        const ToleranceSlot& w = m_table[ToleranceSlotOfLetter('W')];
        // The angle's nominal, plus and minus are degrees, so the length unit is not applied to
        // them as it is to the radius below.
        if (w.flag != 0.0) {
            m_rowNominal[1] = DegreesTextToDms(FormatValue(w.nominal, m_anglePrecision), &f.m_formatFlags);
            m_rowPlus[1] = w.plus;
            m_rowMinus[1] = w.minus;
        } else {
            m_rowPlus[1] = g_tolPlusAngle[column];
            m_rowMinus[1] = g_tolMinusAngle[column];
        }
        const ToleranceSlot& e = m_table[ToleranceSlotOfLetter('E')];
        if (e.flag != 0.0) {
            m_rowNominal[0] = Format("%.*lf", m_linearPrecision, e.nominal * unit);
            m_rowPlus[0] = e.plus * unit;
            m_rowMinus[0] = e.minus * unit;
        } else {
            m_rowPlus[0] = m_rowMinus[0] = 0.0;
        }
    }
    UpdateZone();
}

void PositionPage::UpdateZone()
{
    // A text that is no number ("1,5", which OK refuses) gives no zone: none is shown rather
    // than one read from the part of the text before the comma.
    if (!NumbersReadable()) {
        m_deviationText.clear();
        m_angleText.clear();
        m_bonusText.clear();
        m_totalText.clear();
        m_incomplete = true;
        return;
    }
    const ent_tp& f = *m_ctx.feature;
    const double unit = Unit();
    double stated = TextToDouble(m_featureTol);
    m_bonus = 0.0;
    m_help.clear();
    static const char* const kConditionNames[3] = {"MMC ", "LMC ", "RFS "};
    if (m_kind == SizePosition) {
        // The names are indexed by the enum's value, so their order has to follow that of
        // MaterialCondition.
        m_conditionText = kConditionNames[static_cast<int>(m_condition)];
        m_totalLabel = m_conditionText;
        // An empty optional means that there is no size tolerance, which differs from a nominal of
        // 0. The hint is shown for MMC and LMC alone, since RFS gives no bonus anyway.
        std::optional<SizeTolerance> size;
        if (!IsBlank(m_sizeNominal))
            size = SizeTolerance{TextToDouble(m_sizeNominal), TextToDouble(m_sizePlus), TextToDouble(m_sizeMinus)};
        else if (m_condition != MaterialCondition::Rfs)
            m_help = kNoSizeNominal;
        m_bonus = MaterialBonus(m_condition, SizeCode(), f.GetDiameter(false), size);
        m_bonusText = m_condition == MaterialCondition::Rfs ? std::string()
                                                            : Format("%.*lf", m_linearPrecision, m_bonus);
    } else {
        m_conditionText = "RFS";
        m_bonusText.clear();
        m_totalLabel.clear();
    }
    if (m_applyDbt) {
        // The typed tolerance is already in the display unit while the datum bonus is not, so the
        // bonus is scaled before it is added: with a factor of 25.4, a bonus of 0.01 adds 0.254.
        stated += unit * DatumBonus();
        m_totalLabel += LoadString(kDbtLabel);
    }
    m_total = TotalPositionZone(stated, m_bonus, 0.0);
    m_totalText = Format("%.*lf", m_linearPrecision, m_total);
    UpdatePosition();
}

void PositionPage::UpdatePosition()
{
    const ent_tp& f = *m_ctx.feature;
    // A kind that is not handled keeps offsets of 0 and counts as complete here; ApplyRows makes
    // its own check of the kind before it stores anything.
    const bool handled = f.m_kind == Kind::Point || f.m_kind == Kind::Intersect4 ||
                         (m_kind == SizePosition && (f.m_kind == Kind::Circle || f.m_kind == Kind::Cylinder ||
                                                     f.m_kind == Kind::Cone || f.m_kind == Kind::ThreadLocation));
    double d[3] = {0, 0, 0};
    bool complete = true;
    if (handled && m_polar) {
        complete = !IsBlank(m_rowNominal[0]) && !IsBlank(m_rowNominal[1]);
        const double radius = TextToDouble(m_rowNominal[0]);
        const double angle = ParseAngle(m_rowNominal[1], f.m_formatFlags) / kDegreesPerRadian;
        // Rows Z then X in the ZX plane, the angle from X towards Z.
        int first = 0, second = 1;
        const bool zx = PlaneAxes(f.m_planeCode, first, second) && first == 2;
        // A radius of 2 at 30 degrees has the components 1.732 and 1.0. In XY the first row is X
        // and takes the cosine, 1.732. In ZX the first row is Z and takes the sine, 1.0, and X
        // gets 1.732. The offset is nominal minus actual, as in the other branch.
        d[0] = radius * (zx ? std::sin(angle) : std::cos(angle)) - m_rowActual[0];
        d[1] = radius * (zx ? std::cos(angle) : std::sin(angle)) - m_rowActual[1];
    } else if (handled) {
        const bool rounded = g_optionFlags.IsBitSet(optionbit::kGdtReducedPrecision);
        for (int i = 0; i < RowCount(); ++i) {
            complete = complete && !IsBlank(m_rowNominal[i]);
            const double nominal = TextToDouble(m_rowNominal[i]);
            // With three decimals, a nominal of 1.0004 and an actual of 1.0006 round to 1.000 and
            // 1.001, so the offset is -0.001 where full precision gives -0.0002.
            d[i] = rounded ? Rounded(nominal) - Rounded(m_rowActual[i]) : nominal - m_rowActual[i];
        }
    }
    // Without every nominal there is no position to deviate from.
    m_incomplete = !complete || IsBlank(m_featureTol) ||
                   (m_kind == SizePosition && m_condition != MaterialCondition::Rfs && IsBlank(m_sizeNominal));
    // As many offsets as the page has rows are passed, so the unused third one stays out on the
    // two-axis pages.
    m_deviation = complete ? PositionDeviation(std::span<const double>(d, static_cast<std::size_t>(RowCount()))) : 0.0;
    m_deviationText = complete ? Format("%.*lf", m_linearPrecision, m_deviation) : std::string();
    m_positionAngle = PositionAngle(d[0], d[1]);
    m_angleText = m_kind == PointPosition3D || !complete
                      ? std::string()
                      : FormatSignedAngle(m_positionAngle, m_anglePrecision, &f.m_formatFlags);
}

BOOL PositionPage::OnInitDialog()
{
    // The base call fills the controls, and setting an edit's text raises EN_UPDATE. Without the
    // flag OnZoneEdit would read half-filled fields back into the members.
    m_filling = true;
    const BOOL result = CPropertyPage::OnInitDialog();
    m_filling = false;
    return result;
}

void PositionPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // OnSetActive and OnSizeLabel refill the page outside OnInitDialog, so the exchange sets the
    // guard itself when it writes to the controls.
    const bool saving = pDX->m_bSaveAndValidate;
    if (!saving)
        m_filling = true;
    DDX_Text(pDX, static_cast<int>(tolpage::kFeatureNumber), m_number);
    DDX_Text(pDX, static_cast<int>(tolpage::kDescription), m_description);
    const unsigned labels[3] = {kRowLabel1, kRowLabel2, kRowLabel3};
    const unsigned actuals[3] = {kRowActual1, kRowActual2, kRowActual3};
    const unsigned nominals[3] = {kRowNominal1, kRowNominal2, kRowNominal3};
    // The two-axis layouts have no controls for a third row, so the exchange has to stop at
    // RowCount.
    for (int i = 0; i < RowCount(); ++i) {
        DDX_Text(pDX, static_cast<int>(labels[i]), m_rowLabel[i]);
        DDX_Text(pDX, static_cast<int>(actuals[i]), m_rowActualText[i]);
        DDX_Text(pDX, static_cast<int>(nominals[i]), m_rowNominal[i]);
    }
    if (m_kind == SizePosition) {
        DDX_Text(pDX, static_cast<int>(kSizeLabel), m_sizeLabel);
        DDX_Text(pDX, static_cast<int>(kSizeActual), m_sizeActual);
        DDX_Text(pDX, static_cast<int>(kSizeNominal), m_sizeNominal);
        DDX_Text(pDX, static_cast<int>(kSizePlus), m_sizePlus);
        DDX_Text(pDX, static_cast<int>(kSizeMinus), m_sizeMinus);
    }
    DDX_Text(pDX, static_cast<int>(kFeatureTol), m_featureTol);
    DDX_Check(pDX, static_cast<int>(kApplyDbt), m_applyDbt);
    if (!saving)
        ShowZoneTexts();
    if (!saving)
        m_filling = false;
}

void PositionPage::ShowZoneTexts()
{
    if (!m_hWnd)
        return;
    // This writes to displays and the angle button but to no edit, so the text being typed and its
    // caret are left alone.
    SetDlgItemText(static_cast<int>(kDeviation), m_deviationText);
    if (m_kind != PointPosition3D)
        SetDlgItemText(static_cast<int>(kPositionAngle), m_angleText);
    SetDlgItemText(static_cast<int>(kConditionText), m_conditionText);
    SetDlgItemText(static_cast<int>(kBonusText), m_bonusText);
    SetDlgItemText(static_cast<int>(kDbtValue), m_dbtText);
    SetDlgItemText(static_cast<int>(kTotalLabel), m_totalLabel);
    SetDlgItemText(static_cast<int>(kTotalValue), m_totalText);
    SetDlgItemText(static_cast<int>(tolpage::kHelpLine), m_help);
}

BOOL PositionPage::OnSetActive()
{
    const BOOL result = CPropertyPage::OnSetActive();
    if (m_hWnd) {
        // What the bilateral page of the sheet stored shows here.
        ShowRows();
        UpdateData(FALSE);
    }
    return result;
}

BOOL PositionPage::OnKillActive()
{
    // Checked here, not in the exchange, which every keystroke runs to show the zone.
    if (!CheckNamedNumberTexts(this, NumberFields()))
        return FALSE;
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    // The base call has taken the controls into the members. The zone is worked out once more from
    // them, because ApplyRows stores m_total, m_deviation and m_positionAngle and goes by
    // m_incomplete.
    UpdateZone();
    ApplyRows();
    return TRUE;
}

std::vector<NamedEdit> PositionPage::NumberFields() const
{
    std::vector<NamedEdit> fields;
    const unsigned nominals[3] = {kRowNominal1, kRowNominal2, kRowNominal3};
    for (int i = 0; i < RowCount(); ++i)
        if (!(m_polar && i == 1) && m_rowLetter[i] != 'W') // an angle, in the feature's angle format
            fields.push_back({static_cast<int>(nominals[i]), FieldName(m_rowLabel[i], "Nominal")});
    if (m_kind == SizePosition) {
        fields.push_back({static_cast<int>(kSizeNominal), FieldName(m_sizeLabel, "Nominal")});
        fields.push_back({static_cast<int>(kSizePlus), FieldName(m_sizeLabel, "(+) Plus")});
        fields.push_back({static_cast<int>(kSizeMinus), FieldName(m_sizeLabel, "(-) Minus")});
    }
    fields.push_back({static_cast<int>(kFeatureTol), "Feature Tol"});
    return fields;
}

bool PositionPage::NumbersReadable() const
{
    // These are the fields NumberFields lists, tested without a message; a field added to one
    // belongs in the other. Blank texts pass, and the polar angle is left out.
    for (int i = 0; i < RowCount(); ++i)
        if (!(m_polar && i == 1) && m_rowLetter[i] != 'W' && !IsBlankOrNumber(m_rowNominal[i]))
            return false;
    if (m_kind == SizePosition &&
        !(IsBlankOrNumber(m_sizeNominal) && IsBlankOrNumber(m_sizePlus) && IsBlankOrNumber(m_sizeMinus)))
        return false;
    return IsBlankOrNumber(m_featureTol);
}

void PositionPage::OnCancel()
{
    if (m_ctx.cancelAnswered || !m_ctx.feature)
        return;
    // The flag lives in the sheet's context and is set before the question, so a Cancel that
    // reaches several pages, or comes again after a refusal, asks once.
    m_ctx.cancelAnswered = true;
    // Cancel is the default: Esc and then Enter must not clear the stored tolerances.
    if (AfxMessageBox(tolpage::kClearQuestion, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
        return;
    RemoveAllTolerances(m_ctx.feature);
    ShowRows();
}

void PositionPage::StoreOrRemove(char letter, const std::string& nominal, double plus, double minus, bool& stored)
{
    // A field cleared by the operator deletes its stored tolerance when the page is left, rather
    // than storing a 0.
    if (IsBlank(nominal)) {
        RemoveTolerance(m_ctx.feature, letter);
        return;
    }
    const double value = letter == 'W' ? ParseAngle(nominal, m_ctx.feature->m_formatFlags) : TextToDouble(nominal);
    // The call stands in front of the ||. The other way round, a tolerance stored earlier would
    // end the evaluation and this one would not be set.
    stored = SetTolerance(m_ctx.feature, letter, value, plus, minus, 1) || stored;
}

void PositionPage::ApplyRows()
{
    ent_tp* f = m_ctx.feature;
    const bool point = f->m_kind == Kind::Point || (m_kind == PointPosition2D && f->m_kind == Kind::Intersect4);
    const bool sized = m_kind == SizePosition && (f->m_kind == Kind::Circle || f->m_kind == Kind::ThreadLocation ||
                                                  f->m_kind == Kind::Cylinder || f->m_kind == Kind::Cone);
    if (!point && !sized)
        return; // kinds the page does not handle keep their tolerances
    bool stored = false;
    if (sized)
        StoreOrRemove('R', m_sizeNominal, TextToDouble(m_sizePlus), TextToDouble(m_sizeMinus), stored);
    for (int i = 0; i < RowCount(); ++i)
        StoreOrRemove(m_rowLetter[i], m_rowNominal[i], m_rowPlus[i], m_rowMinus[i], stored);
    StoreOrRemove('F', m_featureTol, 0.0, 0.0, stored);
    // 'G', 'P' and 'A' hold the results: total zone, position angle and deviation. When a nominal
    // or the feature tolerance is missing they are removed, so that none remains from an earlier,
    // complete entry.
    if (m_incomplete) {
        for (const char letter : {'G', 'P', 'A'})
            RemoveTolerance(f, letter);
    } else {
        (void)SetTolerance(f, 'G', m_total, 0.0, 0.0, 1);
        if (m_kind != PointPosition3D)
            (void)SetTolerance(f, 'P', m_positionAngle, 0.0, 0.0, 1);
        (void)SetTolerance(f, 'A', m_deviation, 0.0, 0.0, 1);
    }
    // If nothing was stored, the formats and the datum choice keep their old state. Otherwise the
    // condition goes to the shared flags as well, where ShowRows finds it for the next sized
    // feature without a size tolerance.
    if (stored) {
        SetFormat(f->m_formatFlags, m_condition);
        SetFormat(g_formatFlags, m_condition);
        f->m_toleranceGroup = m_applyDbt;
    }
}

void PositionPage::OnRowNominal(UINT id)
{
    // The message map covers the whole range from the first to the third id, so ids that merely
    // lie between them are turned away here.
    if (m_filling || (id != kRowNominal1 && id != kRowNominal2 && id != kRowNominal3))
        return;
    if (id == kRowNominal3 && m_kind != PointPosition3D)
        return;
    const int row = id == kRowNominal1 ? 0 : id == kRowNominal2 ? 1 : 2;
    const std::string text = GetDlgItemText(static_cast<int>(id));
    const bool angleRow = m_polar && row == 1;
    // The first digit typed against a negative actual gets a minus: with an actual of -1.25,
    // typing 3 shows -3, and the caret is put at position 2, behind the digit, so that typing can
    // go on. A sign typed by the operator is kept, and the polar angle is left out.
    if (!angleRow && text.size() == 1 && text[0] != '+' && text[0] != '-' && m_rowActual[row] < 0.0) {
        m_filling = true;
        SetDlgItemText(static_cast<int>(id), "-" + text);
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(id))))
            edit->SetSel(2, 2);
        m_filling = false;
    }
    // The notification raised by the inserted minus was ignored, so the zone is brought up to date
    // here from the final text.
    OnZoneEdit();
    SetModified(TRUE);
}

void PositionPage::OnZoneEdit()
{
    if (m_filling)
        return;
    // UpdateZone works on the member texts alone, so the controls have to be read first.
    UpdateData(TRUE);
    UpdateZone();
    ShowZoneTexts();
}

void PositionPage::OnSizePlus()
{
    if (m_filling)
        return;
    // The minus is saved at the first change of the plus only; later changes would find the
    // mirrored value in the field. ShowRows resets the flag when it refills the page.
    if (!m_plusMirrored) {
        m_minusBeforeMirror = GetDlgItemText(static_cast<int>(kSizeMinus));
        m_plusMirrored = true;
    }
    // Only a number is mirrored: while the plus is none, the minus shows what it held before
    // the plus was typed in, not a value read from part of the text; OK refuses the plus.
    double plus = 0.0;
    const bool number = ParseWholeNumber(GetDlgItemText(static_cast<int>(kSizePlus)), plus);
    m_filling = true;
    // The minus tolerance carries its sign: with four decimals, a plus of 0.005 puts -0.0050 into
    // the minus field.
    SetDlgItemText(static_cast<int>(kSizeMinus),
                   number ? Format("%.*lf", m_linearPrecision, -plus) : m_minusBeforeMirror);
    m_filling = false;
    // The guard has swallowed the minus field's own notification, so the update is called
    // directly.
    OnZoneEdit();
}

void PositionPage::OnApplyDbt()
{
    UpdateData(TRUE);
    if (!m_datumAvailable && !m_applyDbt)
        return;
    // A tick is taken back when the datum does not lie in the feature's plane, unless the feature
    // already has a datum bonus stored.
    if (!m_datumAvailable && m_ctx.feature->m_toleranceGroup == 0) {
        m_applyDbt = 0;
        CheckDlgButton(static_cast<int>(kApplyDbt), 0);
    }
    UpdateZone();
    ShowZoneTexts();
}

void PositionPage::OnPositionAngle()
{
    UpdateData(TRUE);
    Bitflags& flags = m_ctx.feature->m_formatFlags;
    flags.SetDms(!flags.IsBitSet(formatbit::kDms));
    UpdateZone();
    ShowZoneTexts();
}

void PositionPage::OnCondition(UINT id)
{
    if (m_kind != SizePosition)
        return;
    UpdateData(TRUE);
    m_condition = id == kMmcButton ? MaterialCondition::Mmc : id == kLmcButton ? MaterialCondition::Lmc
                                                                               : MaterialCondition::Rfs;
    UpdateZone();
    ShowZoneTexts();
}

void PositionPage::OnSizeLabel()
{
    ent_tp& f = *m_ctx.feature;
    if (m_kind != SizePosition || f.m_kind == Kind::Cone)
        return;
    UpdateData(TRUE);
    const char code = SizeCode();
    char next = 0;
    double factor = 1.0;
    // The codes pair up as '2' with '4' and '6' with '8'. Going to '4' or '8' halves the texts and
    // going back doubles them: a nominal of 0.500 with a plus of 0.010 becomes 0.250 with 0.005.
    switch (code) {
    case '2': next = '4'; factor = 0.5; break;
    case '6': next = '8'; factor = 0.5; break;
    case '4': next = '2'; factor = 2.0; break;
    case '8': next = '6'; factor = 2.0; break;
    default: return;
    }
    // The code is changed before ShowRows runs, which picks the label from it.
    SetSizeCode(next);
    auto scaled = [&](const std::string& text) {
        // A blank text has to stay blank: formatting it would give a 0, and the check below would
        // then take it for a nominal.
        return IsBlank(text) ? text : Format("%.*lf", m_linearPrecision, TextToDouble(text) * factor);
    };
    m_sizeNominal = scaled(m_sizeNominal);
    m_sizePlus = scaled(m_sizePlus);
    m_sizeMinus = scaled(m_sizeMinus);
    // An empty nominal stays without a size tolerance rather than storing a size of 0.
    if (!IsBlank(m_sizeNominal))
        (void)SetTolerance(&f, 'R', TextToDouble(m_sizeNominal), TextToDouble(m_sizePlus),
                           TextToDouble(m_sizeMinus), 1);
    ShowRows();
    UpdateData(FALSE);
}

void PositionPage::OnZones()
{
    UpdateData(TRUE);
    // The position's levels are keyed by the row label "Pos".
    CTolCode dialog(this);
    // The deviation and the total are the texts of the last zone update, which runs at each edit,
    // so they go with the feature tolerance just read from the page.
    dialog.m_precision = m_linearPrecision;
    dialog.m_labelId = kPositionLabel;
    dialog.m_feature = m_ctx.feature;
    dialog.m_actual = m_deviationText;
    dialog.m_nominal = m_featureTol;
    dialog.m_plus = m_totalText;
    dialog.m_minus = "0.0";
    (void)dialog.DoModal();
}
