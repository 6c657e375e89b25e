#include "shell/options/default_tol_page.h"

#include "model/angle_math.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "model/unit_scale.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT kPageRadio1 = 2117;     // the five preset pages, in order
constexpr UINT kPageRadio2 = 2118;
constexpr UINT kPageRadio3 = 2119;
constexpr UINT kPageRadio4 = 2120;
constexpr UINT kPageRadio5 = 2121;
constexpr UINT kFirstLimit = 5406;  // 5406 to 5417: plus and minus of X, Y, Z, Dia/Rad, Pol-R, Angular
constexpr UINT kAngularPlus = 5416; // the last plus limit
constexpr UINT kVordel = 5178;
constexpr UINT kPositional = 5418;
constexpr UINT kInchDecimals = 5419;
constexpr UINT kMetricDecimals = 5420;
constexpr UINT kAngleDecimals = 5421;
constexpr UINT kFirstDecimals = kInchDecimals;  // inch, metric, angle
constexpr UINT kGroup = 5131;
constexpr UINT kReset = 1000;
constexpr UINT kGroupCaption = 14;
constexpr int kAngle = 5;

// The maxima the tool tips name: inch, metric, angle decimals.
constexpr int kMaxDecimals[3] = {5, 4, 3};
// The limits a tolerance may take: more than nothing, at most a sizeable part.
constexpr double kSmallestLimit = 0.0001;   // inches or degrees
constexpr double kLargestLength = 10.0;     // inches
constexpr double kLargestAngle = 180.0;     // degrees

// The built-in presets (the settings loader's defaults): X, Y, Z and diameter; radial;
// angle; Vordel; inch, metric, angle decimals.
struct Preset {
    double linear, radial, angle, vordel;
    int inch, metric, angular;
};
constexpr Preset kBuiltIn[5] = {
    {0.003984063745, 0.005905511811, 0.5, 0.003984063745, 3, 2, 2},
    {0.001968503937, 0.005905511811, 0.5, 0.001968503937, 5, 3, 3},
    {0.01, 0.005, 1.0, 0.01, 2, 3, 1},
    {0.005, 0.002, 0.5, 0.01, 4, 3, 3},
    {0.005, 0.002, 0.5, 0.01, 4, 4, 4},
};

double* PlusTable(int kind)
{
    double* tables[] = {g_tolPlusX, g_tolPlusY, g_tolPlusZ, g_tolPlusDiameter, g_tolPlusRadial, g_tolPlusAngle};
    return tables[kind];
}

double* MinusTable(int kind)
{
    double* tables[] = {g_tolMinusX, g_tolMinusY, g_tolMinusZ, g_tolMinusDiameter, g_tolMinusRadial, g_tolMinusAngle};
    return tables[kind];
}

// The built-in plus limit of a kind (X, Y, Z, diameter, radial, angle) in preset p.
double BuiltInLimit(int kind, int preset)
{
    const Preset& b = kBuiltIn[preset];
    return kind < 4 ? b.linear : kind == 4 ? b.radial : b.angle;
}

const char* const kPlusKey[] = {"+Tol X Axis %d", "+Tol Y Axis %d", "+Tol Z Axis %d",
                                "+Tol of Diameters %d", "+Tol of Radial %d", "+Tol of Angles %d"};
const char* const kMinusKey[] = {"-Tol X Axis %d", "-Tol Y Axis %d", "-Tol Z Axis %d",
                                 "-Tol of Diameters %d", "-Tol of Radial %d", "-Tol of Angles %d"};

bool Metric()
{
    return g_formatFlags.IsBitSet(formatbit::kMetric);
}

int LinearDecimals(int preset)
{
    return Metric() ? g_metricPrecision[preset] : g_inchPrecision[preset];
}

double Number(const std::string& text)
{
    return TextToDouble(text);
}

// While saving: a limit text must be a number whose value (degrees for angles) lies on
// the limit's side of zero, or is zero (a one-sided tolerance), and within the largest
// tolerance. The Vordel value must be more than nothing.
void ValidateLimit(CDataExchange* pDX, int id, const std::string& text, bool angle, bool minus, bool zeroAllowed)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    const double largest = angle ? kLargestAngle : kLargestLength * UnitScale();
    const double smallest = zeroAllowed ? 0.0 : angle ? kSmallestLimit : kSmallestLimit * UnitScale();
    pDX->PrepareEditCtrl(id);
    double value = 0;
    if (!ParseNumberText(text, value)) {
        AfxMessageBox(AFX_IDP_PARSE_REAL, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    if (angle)
        value = ParseAngle(text);
    if (minus)
        DDV_MinMaxDouble(pDX, value, -largest, -smallest);
    else
        DDV_MinMaxDouble(pDX, value, smallest, largest);
}

const CDialogTemplateRegistration kDefaultTolPageTemplate(DefaultTolPage::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(
        DefaultTolPage::IDD, "Tolerance",
        // The page numbers in two columns: in one, this column was the tallest of the sheet's
        // pages and the sheet grew when the page was shown.
        Row{Column{Group("Page Number",
                         Grid(2, {Radio(kPageRadio1, "Page &1").Group(), Radio(kPageRadio2, "Page &2"),
                                  Radio(kPageRadio3, "Page &3"), Radio(kPageRadio4, "Page &4"),
                                  Radio(kPageRadio5, "Page &5"), Space(0)})),
                   Group("Precision", Grid(2, {Label("Inch:"), Edit(kInchDecimals).Width(50).Group(), Label("Metric:"),
                                              Edit(kMetricDecimals).Width(50), Label("Angular:"),
                                              Edit(kAngleDecimals).Width(50)})),
                   Stretch()},
            Column{Group(kGroup, "Default Tolerance Values",
                         Grid(3, {Label("X:"), Edit(5406).Width(90), Edit(5407).Width(90),
                                  Label("Y:"), Edit(5408).Width(90), Edit(5409).Width(90),
                                  Label("Z:"), Edit(5410).Width(90), Edit(5411).Width(90),
                                  Label("Dia/Rad:"), Edit(5412).Width(90), Edit(5413).Width(90),
                                  Label("Pol-R:"), Edit(5414).Width(90), Edit(5415).Width(90),
                                  Label("Angular:"), Edit(5416).Width(90), Edit(5417).Width(90),
                                  Label("Vordel:"), Edit(kVordel).Width(90), Space(0),
                                  // Reset beside the last value rather than in a row of its own.
                                  Label("Pos. Tol.:"), Edit(kPositional).Width(90), Push(kReset, "&Reset Defaults")})),
                   Stretch()}},
        WS_CHILD);
});

} // namespace

BEGIN_MESSAGE_MAP(DefaultTolPage, CPropertyPage)
    ON_CONTROL_RANGE(EN_CHANGE, kFirstLimit, kAngularPlus, OnPlusChanged)
    ON_BN_CLICKED(kPageRadio1, OnPageRadio)
    ON_BN_CLICKED(kPageRadio2, OnPageRadio)
    ON_BN_CLICKED(kPageRadio3, OnPageRadio)
    ON_BN_CLICKED(kPageRadio4, OnPageRadio)
    ON_BN_CLICKED(kPageRadio5, OnPageRadio)
    ON_BN_CLICKED(kReset, OnResetDefaults)
    ON_EN_CHANGE(kInchDecimals, OnDecimalsChanged)
    ON_EN_CHANGE(kMetricDecimals, OnDecimalsChanged)
    ON_EN_CHANGE(kAngleDecimals, OnDecimalsChanged)
END_MESSAGE_MAP()

BOOL DefaultTolPage::OnInitDialog()
{
    // Filling the boxes is no edit.
    m_pushing = true;
    CPropertyPage::OnInitDialog();
    m_pushing = false;
    return TRUE;
}

void DefaultTolPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, static_cast<int>(kPageRadio1), m_presetRadio);
    // Only what the operator changed is checked: a stored value shown rounded (0.0004 at
    // three decimals reads 0.000) stays as it is.
    const int shown = std::clamp(m_shownPreset, 0, kPresets - 1);
    for (int i = 0; i < 12; ++i) {
        const int id = static_cast<int>(kFirstLimit) + i;
        DDX_Text(pDX, id, m_shown[i]);
        if (m_shown[i] != m_loadedText[i / 2][shown][i % 2])
            ValidateLimit(pDX, id, m_shown[i], i / 2 == kAngle, i % 2 == 1, true);
    }
    DDX_Text(pDX, static_cast<int>(kVordel), m_shownVordel);
    if (m_shownVordel != m_loadedVordel[shown])
        ValidateLimit(pDX, static_cast<int>(kVordel), m_shownVordel, false, false, false);
    DDX_Text(pDX, static_cast<int>(kPositional), m_posTolText);
    // Not converted to display units: inches whatever the display.
    if (pDX->m_bSaveAndValidate) {
        DDV_NumberText(pDX, static_cast<int>(kPositional), m_posTolText, kSmallestLimit, kLargestLength);
    }
    const int preset = std::clamp(m_shownPreset, 0, kPresets - 1);
    for (int k = 0; k < 3; ++k) {
        const int id = static_cast<int>(kFirstDecimals) + k;
        DDX_Text(pDX, id, m_shownDecimals[k]);
        // The built-in presets hold more angle decimals than the tip names: they stay allowed.
        DDV_MinMaxInt(pDX, m_shownDecimals[k], 0, std::max(kMaxDecimals[k], m_loadedPrecision[preset][k]));
    }
}

void DefaultTolPage::LoadFromGlobals()
{
    m_presetRadio = m_shownPreset = std::clamp(g_globalData.Display().ToleranceColumn(), 0, kPresets - 1);
    const double factor = UnitFactor();
    for (int p = 0; p < kPresets; ++p) {
        m_precision[p][0] = m_loadedPrecision[p][0] = g_inchPrecision[p];
        m_precision[p][1] = m_loadedPrecision[p][1] = g_metricPrecision[p];
        m_precision[p][2] = m_loadedPrecision[p][2] = g_anglePrecision[p];
        const int decimals = LinearDecimals(p);
        for (int kind = 0; kind < kKinds; ++kind) {
            const double plus = PlusTable(kind)[p];
            const double minus = MinusTable(kind)[p];
            if (kind == kAngle) {
                m_presetText[kind][p][0] = DegreesTextToDms(FormatValue(plus, g_anglePrecision[p]), nullptr);
                m_presetText[kind][p][1] = DegreesTextToDms(FormatValue(minus, g_anglePrecision[p]), nullptr);
            } else {
                m_presetText[kind][p][0] = FormatValue(plus * factor, decimals);
                m_presetText[kind][p][1] = FormatValue(minus * factor, decimals);
            }
        }
        m_vordelText[p] = FormatValue(g_vordelTol[p] * factor, decimals);
        for (int kind = 0; kind < kKinds; ++kind)
            for (int sign = 0; sign < 2; ++sign)
                m_loadedText[kind][p][sign] = m_presetText[kind][p][sign];
        m_loadedVordel[p] = m_vordelText[p];
    }
    m_posTolText = FormatValue(g_positionalTol, 5);
    ShowPreset(m_presetRadio);
}

void DefaultTolPage::ShowPreset(int preset)
{
    preset = std::clamp(preset, 0, kPresets - 1);
    for (int i = 0; i < 12; ++i)
        m_shown[i] = m_presetText[i / 2][preset][i % 2];
    m_shownVordel = m_vordelText[preset];
    for (int k = 0; k < 3; ++k)
        m_shownDecimals[k] = m_precision[preset][k];
    SetDlgItemText(static_cast<int>(kGroup), LoadString(kGroupCaption));
}

void DefaultTolPage::SavePreset(int preset)
{
    preset = std::clamp(preset, 0, kPresets - 1);
    for (int i = 0; i < 12; ++i)
        m_presetText[i / 2][preset][i % 2] = m_shown[i];
    m_vordelText[preset] = m_shownVordel;
    for (int k = 0; k < 3; ++k)
        m_precision[preset][k] = m_shownDecimals[k];
}

void DefaultTolPage::StoreToGlobals()
{
    g_globalData.Display().ChooseToleranceColumn(std::clamp(m_presetRadio, 0, kPresets - 1));
    CProfileWriteBatch batch;
    (void)g_globalData.Display().WriteToleranceColumn();
    const double factor = UnitFactor();
    for (int p = 0; p < kPresets; ++p) {
        // Every limit is stored as its text reads, the built-in ones too (0.004, not the
        // 0.003984063745 behind it). Only a text left as shown over an operator's own value
        // keeps that value: its display rounds away decimals the operator gave.
        for (int kind = 0; kind < kKinds; ++kind) {
            double* tables[2] = {PlusTable(kind), MinusTable(kind)};
            const double builtIn = BuiltInLimit(kind, p);
            for (int sign = 0; sign < 2; ++sign) {
                const std::string& text = m_presetText[kind][p][sign];
                const bool operatorsValue = tables[sign][p] != (sign == 0 ? builtIn : -builtIn);
                if (text != m_loadedText[kind][p][sign] || !operatorsValue)
                    tables[sign][p] = kind == kAngle ? ParseAngle(text) : Number(text) / factor;
            }
        }
        if (m_vordelText[p] != m_loadedVordel[p] || g_vordelTol[p] == kBuiltIn[p].vordel)
            g_vordelTol[p] = Number(m_vordelText[p]) / factor;
        g_inchPrecision[p] = m_precision[p][0];
        g_metricPrecision[p] = m_precision[p][1];
        g_anglePrecision[p] = m_precision[p][2];
        for (int kind = 0; kind < kKinds; ++kind) {
            (void)WriteProfileDouble(kSystemSettings, Format(kPlusKey[kind], p), PlusTable(kind)[p], 8);
            (void)WriteProfileDouble(kSystemSettings, Format(kMinusKey[kind], p), MinusTable(kind)[p], 8);
        }
        (void)WriteProfileDouble(kSystemSettings, Format("Vordel %d", p), g_vordelTol[p], 8);
        (void)WriteProfileInt(kSystemSettings, Format("Metric Precision %d", p), g_metricPrecision[p]);
        (void)WriteProfileInt(kSystemSettings, Format("Inch Precision %d", p), g_inchPrecision[p]);
        (void)WriteProfileInt(kSystemSettings, Format("Angle Precision %d", p), g_anglePrecision[p]);
    }
    g_positionalTol = Number(m_posTolText);
    (void)WriteProfileDouble(kSystemSettings, "Positional Tolerance", g_positionalTol, 8);
    m_ctx.Note(batch.Commit());
    g_globalData.Display().FollowUnits(Metric());
}

void DefaultTolPage::OnPlusChanged(UINT id)
{
    // Only the plus boxes (even offsets) fill their minus box.
    if (m_pushing || (id - kFirstLimit) % 2 != 0)
        return;
    const std::string text = GetDlgItemText(static_cast<int>(id));
    const double x = Number(text);
    m_pushing = true;
    SetDlgItemText(static_cast<int>(id) + 1, Format("%.*lf", g_globalData.Display().Precision(), -x));
    m_pushing = false;
    SetModified();
}

void DefaultTolPage::OnDecimalsChanged()
{
    if (!m_pushing)
        SetModified();
}

void DefaultTolPage::OnPageRadio()
{
    const int shown = m_shownPreset;
    if (!TakeControls()) {
        // The shown preset keeps its radio until its values are accepted.
        m_presetRadio = shown;
        m_pushing = true;
        CheckRadioButton(2117, 2121, 2117 + shown);
        m_pushing = false;
        return;
    }
    SavePreset(m_shownPreset);
    m_shownPreset = m_presetRadio;
    ShowPreset(m_shownPreset);
    m_pushing = true;
    ShowControls();
    m_pushing = false;
}

void DefaultTolPage::OnResetDefaults()
{
    for (int p = 0; p < kPresets; ++p) {
        const Preset& d = kBuiltIn[p];
        const double plus[kKinds] = {d.linear, d.linear, d.linear, d.linear, d.radial, d.angle};
        for (int kind = 0; kind < kKinds; ++kind) {
            PlusTable(kind)[p] = plus[kind];
            MinusTable(kind)[p] = -plus[kind];
        }
        g_vordelTol[p] = d.vordel;
        g_inchPrecision[p] = d.inch;
        g_metricPrecision[p] = d.metric;
        g_anglePrecision[p] = d.angular;
    }
    g_globalData.Display().ChooseToleranceColumn(4);
    LoadFromGlobals();
    m_pushing = true;
    ShowControls();
    m_pushing = false;
}

BOOL DefaultTolPage::OnSetActive()
{
    CPropertyPage::OnSetActive();
    CreateToolTips({{5406, 5011}, {5408, 5012}, {5410, 5013}, {5412, 5014}, {5414, 5015}, {5416, 5016},
                    {5407, 5017}, {5409, 5018}, {5411, 5019}, {5413, 5020}, {5415, 5021}, {5417, 5022},
                    {5419, 5023}, {5420, 5024}, {5421, 5025}, {5418, 5373}});
    LoadFromGlobals();
    m_pushing = true;
    ShowControls();
    m_pushing = false;
    return TRUE;
}

BOOL DefaultTolPage::OnKillActive()
{
    // Nothing reaches the tables here; a refused value keeps the page.
    if (!TakeControls())
        return FALSE;
    StoreDefaultPage();
    SavePreset(m_shownPreset);
    return TRUE;
}

BOOL DefaultTolPage::OnApply()
{
    if (!TakeControls())
        return FALSE;
    SavePreset(m_shownPreset);
    StoreToGlobals();
    m_ctx.window.RebuildResultList(false);
    m_pushing = true;
    ShowControls();
    m_pushing = false;
    return TRUE;
}
