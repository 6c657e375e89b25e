/*
 * Runs a sheet page made of tolerance rows, from its dialog template to storing the edited values.
 * SetFeature must run before the window exists: it loads the tolerance table and the row
 * definitions, from which the row texts are made. Data exchange moves those texts to and from the
 * controls, and ApplyRows writes them to the feature, then reloads the table. While code fills the
 * controls, m_filling keeps the change handlers from taking this for typing. The pages of a sheet
 * share the feature and the answer to Cancel through m_ctx.
 */
#include "tolerance/tolerance_row_page.h"

#include "model/angle_math.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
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

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

using namespace tolpage;
using enum TolerancePageKind;

// The largest number of rows a page of the kind shows.
unsigned RowCapacity(TolerancePageKind kind)
{
    // The template creates this many rows, and OnInitDialog hides those the feature does not use.
    // Kinds that are not row pages give 0.
    switch (kind) {
    case BiLat1D: case Form: return 1;
    case BiLat2D: case Line2D: return 2;
    case BiLat3D: return 3;
    case Plane: case Sphere: case PointPolar3D: return 4;
    case Line3D: case SpherePolar: return 5;
    case Cylinder: return 6;
    case Cone: return 7;
    default: return 0;
    }
}

// A new row page kind has to be added here, in RowCapacity and in TemplateOf; if one is missed,
// the page has no template or no rows.
constexpr TolerancePageKind kRowKinds[] = {BiLat1D, BiLat2D, BiLat3D, Form, Line2D, Line3D,
                                           Plane, Cylinder, Cone, Sphere, SpherePolar, PointPolar3D};

CDialogTemplate BuildTemplate(TolerancePageKind kind)
{
    using namespace dlg;
    const bool valueOnly = kind == Form;
    const unsigned rows = RowCapacity(kind);
    // The grid fills row by row, so the header needs exactly one cell per column: the empty cells
    // stand over the row label and the "<<" button. A form page drops the two limit columns, which
    // leaves 4 of 6.
    Item grid = Grid(valueOnly ? 4 : 6, {});
    grid.children.push_back(Space(0));
    grid.children.push_back(Label("Actual"));
    grid.children.push_back(Space(0));
    grid.children.push_back(Label("Nominal"));
    if (!valueOnly) {
        grid.children.push_back(Label("(+) Plus"));
        grid.children.push_back(Label("(-) minus"));
    }
    for (unsigned r = 0; r < rows; ++r) {
        // A circle's size label on the 3-D page is clickable: it switches diameter and radius.
        if (r == 0 && kind == BiLat3D)
            grid.children.push_back(Push(Label(r), "").Width(70));
        else
            grid.children.push_back(Static(Label(r)).Right().Width(70));
        grid.children.push_back(Static(Actual(r)).Width(100));
        grid.children.push_back(Push(Zones(r), "<<").Width(30));
        grid.children.push_back(Edit(Nominal(r)).Width(90));
        if (!valueOnly) {
            grid.children.push_back(Edit(Plus(r)).Width(80));
            grid.children.push_back(Edit(Minus(r)).Width(80));
        }
    }
    Item body = Column{Row{Label("Feature Number:"), Static(kFeatureNumber).Width(50), Static(kDescription).Stretch()},
                       Group("Feature Data", grid),
                       Group("Tolerance Presets",
                             Row{Radio(kPresetFirst, "Pg &1").Group(), Radio(kPresetFirst + 1, "Pg &2"),
                                 Radio(kPresetFirst + 2, "Pg &3"), Radio(kPresetFirst + 3, "Pg &4"),
                                 Radio(kPresetFirst + 4, "Pg &5"), Stretch()})};
    if (kind == Line2D)
        body.children.push_back(Group("Select Pierce Point Axis",
                                      Row{Radio(ToleranceRowPage::kPierceFirst, "Primary Axis").Group(),
                                          Radio(ToleranceRowPage::kPierceFirst + 1, "Secondary Axis"), Stretch()}));
    if (kind == Plane)
        body.children.push_back(Group("Select Pierce Point Axis",
                                      Row{Radio(ToleranceRowPage::kPierceFirst, "&X Axis").Group(), Radio(ToleranceRowPage::kPierceFirst + 1, "&Y Axis"),
                                          Radio(ToleranceRowPage::kPierceFirst + 2, "&Z Axis"), Stretch()}));
    body.children.push_back(Static(kHelpLine).Center().Height(32));
    return CDialogTemplate(ToleranceRowPage::TemplateOf(kind), TolerancePageCaption(kind), body, WS_CHILD);
}

// One registration per page template.
const bool kTemplatesRegistered = [] {
    // The vector is static so that the registration objects outlive this initializer. Each lambda
    // captures its kind by value, because the loop variable is gone when the template is built
    // later.
    static std::vector<CDialogTemplateRegistration> registrations;
    for (const TolerancePageKind kind : kRowKinds)
        registrations.emplace_back(ToleranceRowPage::TemplateOf(kind), [kind] { return BuildTemplate(kind); });
    return true;
}();

// The axes a 2-D line's projection plane offers for its pierce point, as pierce codes:
// XY X then Y, YZ Y then Z, ZX Z then X; false for other planes.
bool LineAxisCodes(char plane, char& first, char& second)
{
    switch (plane) {
    case 'A': first = '6', second = '9'; return true;
    case 'B': first = '9', second = '8'; return true;
    case 'C': first = '8', second = '6'; return true;
    default: return false;
    }
}

// The pierce radio a page opens with; -1 selects none.
int PierceIndex(TolerancePageKind kind, const ent_tp& f)
{
    // A plane gets a radio for any code, the third one for codes not listed. A 2-D line can end
    // with none: plane 'B' offers '9' and '8', so code '8' gives 1 and code '6' gives -1.
    const char code = f.m_directionCode;
    if (kind == Plane)
        return code == '4' || code == '6' ? 0 : (code == '1' || code == '9' ? 1 : 2);
    char first = 0, second = 0;
    if (kind != Line2D || !LineAxisCodes(f.GetProjectionPlane(), first, second))
        return -1;
    return code == first ? 0 : (code == second ? 1 : -1);
}

bool IsBlank(const std::string& text)
{
    // all_of is true for an empty range, so an empty text counts as blank too.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The row and column a refused text was typed in, as the page shows them: "Dia (+) Plus".
std::string FieldName(std::string label, const char* column)
{
    // Trailing colons and blanks are cut in any mix, so "Dia: " becomes "Dia". A label with
    // nothing left yields the column name alone.
    while (!label.empty() && (label.back() == ':' || label.back() == ' '))
        label.pop_back();
    return label.empty() ? std::string(column) : label + " " + column;
}

// A typed value is a number as a whole, blanks around it allowed: "abc" or "1x" is refused,
// not read as 0 or 1.
bool IsWholeNumber(const std::string& text)
{
    double value = 0.0;
    return ParseWholeNumber(text, value);
}

} // namespace

// Each range handler gets the control id and subtracts the id of row 0 to find its row. Minus has
// no entry, so typing there does not change the plus.
BEGIN_MESSAGE_MAP(ToleranceRowPage, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, tolpage::kPresetFirst, tolpage::kPresetLast, OnPreset)
    ON_CONTROL_RANGE(EN_UPDATE, tolpage::Nominal(0), tolpage::Nominal(tolpage::kMaxRows - 1), OnNominalChange)
    ON_CONTROL_RANGE(EN_UPDATE, tolpage::Plus(0), tolpage::Plus(tolpage::kMaxRows - 1), OnPlusChange)
    ON_CONTROL_RANGE(BN_CLICKED, tolpage::Zones(0), tolpage::Zones(tolpage::kMaxRows - 1), OnZones)
    ON_BN_CLICKED(tolpage::Label(0), OnSizeLabel)
    ON_CONTROL_RANGE(BN_CLICKED, ToleranceRowPage::kPierceFirst, ToleranceRowPage::kPierceFirst + 2, OnPierce)
END_MESSAGE_MAP()

unsigned ToleranceRowPage::TemplateOf(TolerancePageKind kind)
{
    switch (kind) {
    case BiLat1D: return 4032;
    case BiLat2D: return 4038;
    case BiLat3D: return 4039;
    case Form: return 395;
    case Line2D: return 4044;
    case Line3D: return 692;
    case Plane: return 4047;
    case Cylinder: return 4041;
    case Cone: return 4042;
    case Sphere: return 4043;
    case SpherePolar: return 4046;
    case PointPolar3D: return 4040;
    default: return 0;
    }
}

ToleranceRowPage::ToleranceRowPage(TolerancePageKind kind, ToleranceSheetContext& context)
    : CPropertyPage(TemplateOf(kind)), m_kind(kind), m_ctx(context)
{
    (void)kTemplatesRegistered;
}

void ToleranceRowPage::SetFeature()
{
    // The feature must be set in the context, as it is used here without a null check. The table
    // is filled before ShowRows, because ShowRow reads the stored values from it.
    const ent_tp& f = *m_ctx.feature;
    m_number = Format("%d", f.m_featureNumber);
    m_description = f.GetDescription(m_ctx.program, false, false, 40, false, false);
    FillToleranceTable(f, m_table, false);
    m_pierceAxis = PierceIndex(m_kind, f);
    m_rows = BuildToleranceRows(m_kind, f);
    if (m_rows.rows.size() > RowCapacity(m_kind))
        m_rows.rows.resize(RowCapacity(m_kind));
    ShowRows();
}

void ToleranceRowPage::ShowRows()
{
    // The preset column is read anew, since another page may have changed it. This updates the
    // texts alone: a caller with an open window must follow with UpdateData(FALSE), and one that
    // changed the tolerances must refill m_table first.
    m_preset = g_globalData.Display().PresetColumn();
    m_rows = BuildToleranceRows(m_kind, *m_ctx.feature); // precisions follow the preset page
    for (std::size_t r = 0; r < m_rows.rows.size() && r < m_text.size(); ++r)
        ShowRow(r);
    m_help = m_rows.supported ? std::string() : "These tolerances do not apply to this feature.";
}

void ToleranceRowPage::ShowRow(std::size_t r)
{
    const ent_tp& f = *m_ctx.feature;
    const ToleranceRowDef& def = m_rows.rows[r];
    RowTexts& t = m_text[r];
    // Clearing this makes the next edit of the plus remember the minus shown from now on.
    t.mirrored = false;
    t.label = def.labelId ? LoadString(def.labelId) : std::string();
    t.actual = def.actual;
    const int slot = ToleranceSlotOfLetter(def.letter);
    // Lengths are multiplied by the feature's unit scale for display, angles are not: with a scale
    // of 2 and three decimals, a stored 1.5 shows as "3.000".
    const double unit = def.angle ? 1.0 : f.GetUnitScale();
    const int column = m_preset;
    auto text = [&](double value) {
        if (def.angle)
            return DegreesTextToDms(FormatValue(value, TolAnglePrecision()), &f.m_formatFlags);
        return Format("%.*lf", TolLinearPrecision(f), value * unit);
    };
    // A letter without a slot gives a negative index, so the range test has to come before the
    // table access. A flag of 0 marks a slot that holds no tolerance.
    t.fromTable = slot >= 0 && m_table[slot].flag != 0.0;
    if (t.fromTable) {
        const ToleranceSlot& s = m_table[slot];
        t.nominal = text(s.nominal);
        t.plus = m_rows.valueOnly ? std::string() : text(s.plus);
        t.minus = m_rows.valueOnly ? std::string() : text(s.minus);
        // These copies record what was shown, so that StoreRow and RefuseNoNumber can tell an
        // edited text from an untouched one.
        t.shownNominal = t.nominal;
        t.shownPlus = t.plus;
        t.shownMinus = t.minus;
        return;
    }
    if (m_rows.valueOnly) {
        // A form zone: its preset is the nominal.
        t.nominal = def.preset.plus ? text(def.preset.plus[column]) : std::string();
        return;
    }
    // No tolerance yet: the nominal keeps what was typed, the limits follow the presets.
    t.plus = def.preset.plus ? text(def.preset.plus[column]) : std::string();
    t.minus = def.preset.minus ? text(def.preset.minus[column]) : std::string();
}

BOOL ToleranceRowPage::OnInitDialog()
{
    // The base call fills the controls, and every edit control reports that as a change. Without
    // the flag, OnPlusChange would overwrite the minus values just loaded.
    m_filling = true;
    const BOOL result = CPropertyPage::OnInitDialog();
    m_filling = false;
    for (unsigned r = static_cast<unsigned>(m_rows.rows.size()); r < RowCapacity(m_kind); ++r) {
        // The null check is needed because a form page has no plus and minus controls. A BiLat3D
        // page with two rows hides the controls of row 2, the last of its three.
        for (const unsigned id : {Label(r), Actual(r), Nominal(r), Plus(r), Minus(r), Zones(r)})
            if (CWnd* control = GetDlgItem(static_cast<int>(id)))
                control->ShowWindow(SW_HIDE);
    }
    ShowZoneButtons();
    return result;
}

void ToleranceRowPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    const bool saving = pDX->m_bSaveAndValidate;
    if (!saving)
        m_filling = true;
    DDX_Text(pDX, static_cast<int>(kFeatureNumber), m_number);
    DDX_Text(pDX, static_cast<int>(kDescription), m_description);
    DDX_Text(pDX, static_cast<int>(kHelpLine), m_help);
    // The capacity limit keeps the exchange to rows whose controls exist in the template.
    for (unsigned r = 0; r < m_rows.rows.size() && r < RowCapacity(m_kind); ++r) {
        RowTexts& t = m_text[r];
        DDX_Text(pDX, static_cast<int>(Label(r)), t.label);
        DDX_Text(pDX, static_cast<int>(Actual(r)), t.actual);
        DDX_Text(pDX, static_cast<int>(Nominal(r)), t.nominal);
        // The check directly follows the exchange of its own field, because Fail returns the focus
        // to the control exchanged last.
        RefuseNoNumber(pDX, t.nominal, t.shownNominal, FieldName(t.label, "Nominal"));
        if (!m_rows.valueOnly) {
            DDX_Text(pDX, static_cast<int>(Plus(r)), t.plus);
            RefuseNoNumber(pDX, t.plus, t.shownPlus, FieldName(t.label, "(+) Plus"));
            DDX_Text(pDX, static_cast<int>(Minus(r)), t.minus);
            RefuseNoNumber(pDX, t.minus, t.shownMinus, FieldName(t.label, "(-) Minus"));
        }
    }
    DDX_Radio(pDX, static_cast<int>(kPresetFirst), m_preset);
    if (m_kind == Line2D || m_kind == Plane)
        DDX_Radio(pDX, static_cast<int>(kPierceFirst), m_pierceAxis);
    // The column goes to the global display settings, where ShowRows reads it back. The range test
    // leaves out -1, the value for no radio selected.
    if (saving && m_preset >= 0 && m_preset < kTolerancePresets)
        g_globalData.Display().ChooseToleranceColumn(m_preset);
    if (!saving)
        m_filling = false;
}

void ToleranceRowPage::RefuseNoNumber(CDataExchange* pDX, const std::string& text, const std::string& shown,
                                      const std::string& field)
{
    // Only what the operator changed is checked: a blank row has no tolerance.
    if (!pDX->m_bSaveAndValidate || text == shown || IsBlank(text) || IsWholeNumber(text))
        return;
    AfxMessageBox(Format("%s: \"%s\" is not a number.\nPlease enter a number.", field.c_str(), text.c_str()),
                  MB_ICONEXCLAMATION);
    // Fail leaves the exchange by an exception: the remaining rows and the preset column are not
    // taken over, and UpdateData returns FALSE.
    pDX->Fail();
}

double ToleranceRowPage::Read(const ToleranceRowDef& def, const std::string& text) const
{
    // An angle text is read with the convention that wrote it: the feature's own mode.
    return def.angle ? ParseAngle(text, m_ctx.feature->m_formatFlags) : TextToDouble(text);
}

void ToleranceRowPage::StoreRow(std::size_t r)
{
    const ToleranceRowDef& def = m_rows.rows[r];
    const RowTexts& t = m_text[r];
    ent_tp* f = m_ctx.feature;
    // A row without a letter is for display and has nothing to store.
    if (def.letter == 0)
        return;
    // A blank nominal removes the tolerance even if the limits still hold text, so clearing that
    // one field is enough to delete a row.
    if (IsBlank(t.nominal)) {
        RemoveTolerance(f, def.letter);
        return;
    }
    // Unchanged texts keep the item as it is: reading back a rounded text would move it.
    if (t.fromTable && t.nominal == t.shownNominal && t.plus == t.shownPlus && t.minus == t.shownMinus)
        return;
    const double nominal = Read(def, t.nominal);
    if (m_rows.valueOnly) {
        // A negative zone is dropped and a stored one stays as it was; ApplyRows then shows that
        // stored value again.
        if (nominal >= 0.0) // a form zone is never negative
            (void)SetTolerance(f, def.letter, nominal, 0.0, 0.0, 1);
        return;
    }
    (void)SetTolerance(f, def.letter, nominal, Read(def, t.plus), Read(def, t.minus), 1);
}

void ToleranceRowPage::ApplyRows()
{
    ent_tp* f = m_ctx.feature;
    if (!f)
        return;
    if (m_rows.featureBilateral) {
        // The format change goes to the feature and, if the rows ask for it, to the program-wide
        // word as well. The null entry stands for a word that stays unchanged.
        for (Bitflags* word : {&f->m_formatFlags, m_rows.programBilateral ? &g_formatFlags : nullptr}) {
            if (!word)
                continue;
            word->ChooseToleranceFormat(formatbit::kBilateral);
        }
    }
    if (m_rows.supported)
        for (std::size_t r = 0; r < m_rows.rows.size() && r < m_text.size(); ++r)
            StoreRow(r);
    // Reloading makes the texts and their shown copies match what was stored. Otherwise a second
    // apply would take the edited rows as changed and store them again from rounded texts.
    FillToleranceTable(*f, m_table, false);
    for (std::size_t r = 0; r < m_rows.rows.size() && r < m_text.size(); ++r)
        ShowRow(r);
}

void ToleranceRowPage::OnOK()
{
    // Rows are stored either here or in OnKillActive, depending on applyOnLeave, so one OK does
    // not store them twice. The sheet calls OnKillActive on the active page first, so the typed
    // texts have been exchanged by now.
    if (!m_rows.applyOnLeave)
        ApplyRows();
}

BOOL ToleranceRowPage::OnKillActive()
{
    // The base call exchanges and checks the fields. If it fails, the page stays active and
    // nothing is stored.
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    if (m_rows.applyOnLeave)
        ApplyRows();
    return TRUE;
}

BOOL ToleranceRowPage::OnSetActive()
{
    // The window can still be missing at this point, so the control updates below test m_hWnd.
    const BOOL result = CPropertyPage::OnSetActive();
    if (m_hWnd)
        ShowZoneButtons();
    if (m_rows.applyOnLeave && m_hWnd) {
        // What the other page of the sheet stored shows here.
        FillToleranceTable(*m_ctx.feature, m_table, false);
        ShowRows();
        UpdateData(FALSE);
    }
    return result;
}

void ToleranceRowPage::OnCancel()
{
    if (m_ctx.cancelAnswered || !m_ctx.feature)
        return;
    // This is set before the question, so a refusal counts as an answer too and the other pages do
    // not ask again.
    m_ctx.cancelAnswered = true;
    // Cancel is the default: Esc and then Enter must not clear the stored tolerances.
    if (AfxMessageBox(kClearQuestion, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
        return;
    RemoveAllTolerances(m_ctx.feature);
    FillToleranceTable(*m_ctx.feature, m_table, false);
    ShowRows();
}

void ToleranceRowPage::ShowZoneButtons()
{
    // Angle rows have no process-control levels.
    for (std::size_t r = 0; r < m_rows.rows.size() && r < RowCapacity(m_kind); ++r)
        if (CWnd* button = GetDlgItem(static_cast<int>(Zones(static_cast<unsigned>(r)))))
            button->ShowWindow(m_rows.rows[r].angle || m_rows.rows[r].letter == 0 ? SW_HIDE : SW_SHOW);
}

void ToleranceRowPage::OnZones(UINT id)
{
    // The index is unsigned, so the single upper test below also rejects an id under the range,
    // which would wrap to a large value.
    const std::size_t r = id - Zones(0);
    if (r >= m_rows.rows.size())
        return;
    // The typed texts have to be fetched first, or the dialog would open with the values last
    // exchanged.
    UpdateData(TRUE);
    const ToleranceRowDef& def = m_rows.rows[r];
    const RowTexts& t = m_text[r];
    CTolCode dialog(this);
    dialog.m_precision = def.angle ? TolAnglePrecision() : TolLinearPrecision(*m_ctx.feature);
    dialog.m_angle = def.angle;
    dialog.m_labelId = def.labelId;
    dialog.m_feature = m_ctx.feature;
    dialog.m_actual = t.actual;
    dialog.m_nominal = t.nominal;
    if (m_rows.valueOnly) {
        // A form zone is one-sided: its nominal is the upper limit.
        dialog.m_plus = t.nominal;
        // The lower limit is a zero written with the dialog's own precision, "0.000" for three
        // decimals.
        dialog.m_minus = Format("%.*lf", dialog.m_precision, 0.0);
        dialog.m_singleSided = true;
    } else {
        dialog.m_plus = t.plus;
        dialog.m_minus = t.minus;
    }
    (void)dialog.DoModal();
}

void ToleranceRowPage::OnPierce(UINT id)
{
    UpdateData(TRUE);
    ent_tp& f = *m_ctx.feature;
    const int index = static_cast<int>(id - kPierceFirst);
    // The pierce code changes at once; Cancel does not bring the old axis back.
    if (m_kind == Plane) {
        // The codes match PierceIndex, so the same radio is selected when the page opens again:
        // '6' gives 0, '9' gives 1 and '8' gives 2.
        f.m_directionCode = index == 0 ? '6' : (index == 1 ? '9' : '8');
    } else {
        char first = 0, second = 0;
        if (!LineAxisCodes(f.GetProjectionPlane(), first, second))
            return;
        f.m_directionCode = index == 0 ? first : second;
    }
    m_pierceAxis = index;
    // ShowRow leaves the nominal of a row without a stored tolerance alone, so the old text would
    // stay if it were not cleared here.
    m_text[0].nominal.clear(); // a typed nominal belonged to the other axis
    ShowRows();
    UpdateData(FALSE);
}

void ToleranceRowPage::OnSizeLabel()
{
    ent_tp& f = *m_ctx.feature;
    if (m_kind != BiLat3D || f.m_kind != Kind::Circle || m_rows.rows.empty())
        return;
    // A row that holds no number keeps its message and the size as it is.
    if (!UpdateData(TRUE))
        return;
    // This is a reference into the feature, so the size mode changes at once, even when no nominal
    // is there to store. The modes swap in pairs, '2' with '4' and '6' with '8'; another code
    // leaves everything as it is.
    char& code = f.m_geometry.circle.sizeMode;
    double factor = 0.0;
    switch (code) {
    case '2': code = '4', factor = 0.5; break;
    case '4': code = '2', factor = 2.0; break;
    case '6': code = '8', factor = 0.5; break;
    case '8': code = '6', factor = 2.0; break;
    default: return;
    }
    RowTexts& t = m_text[0];
    const int precision = TolLinearPrecision(f);
    auto convert = [&](const std::string& text) {
        return IsBlank(text) ? text : Format("%.*lf", precision, TextToDouble(text) * factor);
    };
    // Nominal and limits are scaled together: going from '2' to '4' turns 10.000 with 0.100 into
    // 5.000 with 0.050. The tolerance is stored from these texts, so digits beyond the precision
    // are lost: half of 0.125 does not fit three decimals and is rounded.
    t.nominal = convert(t.nominal);
    t.plus = convert(t.plus);
    t.minus = convert(t.minus);
    // Only a size with a nominal is stored: a nominal of 0 would be a tolerance on nothing.
    if (!IsBlank(t.nominal))
        (void)SetTolerance(&f, 'R', TextToDouble(t.nominal), TextToDouble(t.plus), TextToDouble(t.minus), 1);
    // Without a stored tolerance, ShowRow replaces the converted limits with the presets.
    FillToleranceTable(f, m_table, false);
    ShowRows();
    UpdateData(FALSE);
}

void ToleranceRowPage::OnPreset(UINT)
{
    // This exchange makes the clicked column the current one and saves typed nominals before the
    // controls are refilled. Rows with a stored tolerance keep their values; in the others, the
    // limits change to the new presets, even if they were typed over.
    UpdateData(TRUE);
    ShowRows();
    UpdateData(FALSE);
}

void ToleranceRowPage::OnNominalChange(UINT id)
{
    if (m_filling)
        return;
    const std::size_t r = id - Nominal(0);
    if (r >= m_rows.rows.size())
        return;
    const std::string text = GetDlgItemText(static_cast<int>(id));
    const ToleranceRowDef& def = m_rows.rows[r];
    // The length of 1 limits this to the first character: with an actual of -12.3, typing "1"
    // gives "-1", and the following "2" finds two characters and is left alone. A typed sign is
    // respected.
    if (def.autoSign && text.size() == 1 && text[0] != '+' && text[0] != '-' && def.actualValue < 0.0) {
        // A nominal for a negative coordinate gets its sign without typing it.
        m_filling = true;
        SetDlgItemText(static_cast<int>(id), "-" + text);
        // Setting the text moves the caret to the start, so it is put back behind the two
        // characters for typing to go on.
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(id))))
            edit->SetSel(2, 2);
        m_filling = false;
    }
    SetModified(TRUE);
}

void ToleranceRowPage::OnPlusChange(UINT id)
{
    if (m_filling)
        return;
    const std::size_t r = id - Plus(0);
    if (r >= m_rows.rows.size())
        return;
    const ToleranceRowDef& def = m_rows.rows[r];
    RowTexts& t = m_text[r];
    const int minusId = static_cast<int>(Minus(static_cast<unsigned>(r)));
    // The minus is remembered once, at the first edit after the row was shown. Later edits would
    // pick up a mirrored value instead of the original.
    if (!t.mirrored) {
        t.minusBeforeMirror = GetDlgItemText(minusId);
        t.mirrored = true;
    }
    // Only a number is mirrored: while the plus is none ("1," on the way to "1,5"), the minus
    // shows what it held before, not a value read from part of the text; OK refuses the plus.
    double plus = 0.0;
    if (!ParseWholeNumber(GetDlgItemText(static_cast<int>(id)), plus)) {
        m_filling = true;
        SetDlgItemText(minusId, t.minusBeforeMirror);
        m_filling = false;
        SetModified(TRUE);
        return;
    }
    // The raw number is mirrored, so a D.MMSS text stays D.MMSS.
    const bool dms = def.angle && m_ctx.feature->m_formatFlags.IsBitSet(formatbit::kDms);
    // D.MMSS takes four decimals for minutes and seconds, so at least five keep a tenth of a
    // second: a plus of 0.0130 is mirrored as "-0.01300". Other values use the display precision.
    const int decimals = dms ? std::max(5, g_globalData.Display().Precision()) : g_globalData.Display().Precision();
    m_filling = true;
    SetDlgItemText(minusId, Format("%.*lf", decimals, -plus));
    m_filling = false;
    SetModified(TRUE);
}
