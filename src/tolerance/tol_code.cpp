/*
 * Edits the plus and minus limits of three zones for one tolerance row of a feature. The caller's
 * row texts and flags are read when the dialog opens, and stored limits are loaded from the
 * feature's attributes into an array of texts. The handlers work on those texts, reading the
 * controls before they rewrite them, so that typed input survives. Nothing reaches the feature
 * until OK, which checks the numbers, converts them to stored units and writes or removes each
 * zone. A shared filling flag keeps programmatic text changes from being taken for typing.
 */
#include "tolerance/tol_code.h"

#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/settings_globals.h"
#include "platform/number_text.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

#include <vector>

namespace {

constexpr const char* kSection = "TOLERANCE";
// Each id serves twice: as the attribute key of the zone's limits and as the string id of its
// label.
constexpr std::int32_t kZones[3] = {attr::kZoneA, attr::kZoneB, attr::kZoneC};
constexpr unsigned kPlusIds[3] = {CTolCode::kPlusA, CTolCode::kPlusB, CTolCode::kPlusC};
constexpr unsigned kMinusIds[3] = {CTolCode::kMinusA, CTolCode::kMinusB, CTolCode::kMinusC};

const CDialogTemplateRegistration kTolCodeTemplate(CTolCode::IDD, [] {
    using namespace dlg;
    using D = CTolCode;
    return CDialogTemplate(
        D::IDD, "Process Control Tolerance Limits",
        Column{Grid(5, {Space(0), Label("Actual"), Label("Nominal"), Label("(+) Plus"), Label("(-) Minus"),
                        Static(D::kRowLabel).Right().Width(90), Static(D::kActual).Width(90),
                        Static(D::kNominal).Width(90), Static(D::kPlus).Width(90), Static(D::kMinus).Width(90)}),
               Grid(3, {Static(D::kLabelA).Right().Width(140), Edit(D::kPlusA).Width(90), Edit(D::kMinusA).Width(90),
                        Static(D::kLabelB).Right().Width(140), Edit(D::kPlusB).Width(90), Edit(D::kMinusB).Width(90),
                        Static(D::kLabelC).Right().Width(140), Edit(D::kPlusC).Width(90), Edit(D::kMinusC).Width(90)}),
               Row{Check(D::kThreeLevel, "Use 3 &Level"), Stretch()},
               Row{DefPush(IDOK, "OK"), Push(D::kDefaults, "Use &Defaults"), Push(D::kClearAll, "&Clear All"),
                   Push(IDCANCEL, "Cancel")}});
});

} // namespace

// Only the plus edits have change handlers, so typing a minus leaves its plus alone.
BEGIN_MESSAGE_MAP(CTolCode, CDialogDefault)
    ON_BN_CLICKED(CTolCode::kDefaults, OnDefaults)
    ON_BN_CLICKED(CTolCode::kClearAll, OnClearAll)
    ON_BN_CLICKED(CTolCode::kThreeLevel, OnThreeLevel)
    ON_EN_CHANGE(CTolCode::kPlusA, OnPlusA)
    ON_EN_CHANGE(CTolCode::kPlusB, OnPlusB)
    ON_EN_CHANGE(CTolCode::kPlusC, OnPlusC)
END_MESSAGE_MAP()

CTolCode::CTolCode(CWnd* parent) : CDialogDefault(IDD, parent) {}

// Divisor from displayed to stored values. Angles are not scaled; with a scale of 25.4, a typed
// length of 2.54 is stored as 0.1.
double CTolCode::Unit() const
{
    return m_feature && !m_angle ? m_feature->GetUnitScale() : 1.0;
}

BOOL CTolCode::OnInitDialog()
{
    m_rowLabel = m_labelId ? LoadString(m_labelId) : std::string();
    for (int z = 0; z < 3; ++z)
        m_labels[z] = LoadString(static_cast<unsigned>(kZones[z]));
    if (m_precision < 2 || m_precision > 10)
        m_precision = 4;
    bool found = false;
    const CDataArray* bag = m_feature ? m_feature->m_attributes : nullptr;
    if (bag) {
        const bool metric = m_feature->m_formatFlags.IsBitSet(formatbit::kMetric) && !m_angle;
        for (int z = 0; z < 3; ++z) {
            double values[3] = {};
            // Limits are keyed by zone and row label together. A zone with nothing stored keeps
            // its texts and does not count as found.
            if (!bag->GetTripleScaled(kZones[z], static_cast<std::int32_t>(m_labelId), metric, false, values))
                continue;
            found = true;
            // Plus sits at the even index and minus at the odd one after it: zone B uses 2 and 3.
            // values[0] is ignored; OnOK stores 0.0 there.
            m_zone[2 * z] = Format("%.*lf", m_precision, values[1]);
            m_zone[2 * z + 1] = Format("%.*lf", m_precision, values[2]);
        }
        m_threeLevel = bag->GetPctActive() == 1 ? 1 : 0;
    }
    m_filling = true;
    const BOOL result = CDialogDefault::OnInitDialog();
    m_filling = false;
    for (const unsigned id : kMinusIds)
        if (CWnd* edit = GetDlgItem(static_cast<int>(id)))
            edit->EnableWindow(m_singleSided ? FALSE : TRUE);
    ApplyThreeLevel();
    // Defaults must not replace stored limits, so a single stored zone is enough to suppress them.
    // This runs last because OnDefaults first reads the controls back.
    if (!found && GetProfileFlag(kSection, "Apply Defaults", 0) != 0)
        OnDefaults();
    return result;
}

void CTolCode::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    // Setting an edit's text raises its change notification; without the flag, filling a plus
    // would overwrite the stored minus with its mirror.
    if (!pDX->m_bSaveAndValidate)
        m_filling = true;
    DDX_Text(pDX, static_cast<int>(kRowLabel), m_rowLabel);
    DDX_Text(pDX, static_cast<int>(kActual), m_actual);
    DDX_Text(pDX, static_cast<int>(kNominal), m_nominal);
    DDX_Text(pDX, static_cast<int>(kPlus), m_plus);
    DDX_Text(pDX, static_cast<int>(kMinus), m_minus);
    const unsigned labelIds[3] = {kLabelA, kLabelB, kLabelC};
    for (int z = 0; z < 3; ++z) {
        DDX_Text(pDX, static_cast<int>(labelIds[z]), m_labels[z]);
        DDX_Text(pDX, static_cast<int>(kPlusIds[z]), m_zone[2 * z]);
        DDX_Text(pDX, static_cast<int>(kMinusIds[z]), m_zone[2 * z + 1]);
    }
    DDX_Check(pDX, static_cast<int>(kThreeLevel), m_threeLevel);
    if (!pDX->m_bSaveAndValidate)
        m_filling = false;
}

// Turning the option off only unlocks zone C and leaves its texts. The final transfer rewrites the
// controls from the members, so a caller must have read pending edits first.
void CTolCode::ApplyThreeLevel()
{
    // With three levels zone C is the tolerance itself.
    if (m_threeLevel) {
        m_zone[4] = m_plus;
        m_zone[5] = m_minus;
    }
    if (m_hWnd) {
        if (CWnd* plus = GetDlgItem(static_cast<int>(kPlusC)))
            plus->EnableWindow(m_threeLevel ? FALSE : TRUE);
        if (CWnd* minus = GetDlgItem(static_cast<int>(kMinusC)))
            minus->EnableWindow(m_threeLevel || m_singleSided ? FALSE : TRUE);
        UpdateData(FALSE);
    }
}

void CTolCode::OnThreeLevel()
{
    UpdateData(TRUE);
    ApplyThreeLevel();
}

// Fills the zones as percentages of the row's tolerance: a plus of 0.01 with code A at 70 gives
// 0.00700.
void CTolCode::OnDefaults()
{
    if (m_hWnd)
        UpdateData(TRUE);
    const double p = TextToDouble(m_plus), m = TextToDouble(m_minus);
    const double codes[3] = {GetProfileDouble(kSection, "Code A", 70.0), GetProfileDouble(kSection, "Code B", 80.0),
                             GetProfileDouble(kSection, "Code C", 90.0)};
    // With three levels zone C already holds the full tolerance and must not be scaled.
    const int zones = m_threeLevel ? 2 : 3;
    for (int z = 0; z < zones; ++z) {
        m_zone[2 * z] = Format("%.*lf", 5, p * codes[z] / 100.0);
        m_zone[2 * z + 1] = Format("%.*lf", 5, m * codes[z] / 100.0);
    }
    if (m_hWnd)
        UpdateData(FALSE);
}

void CTolCode::OnClearAll()
{
    UpdateData(TRUE);
    for (std::string& text : m_zone)
        text.clear();
    // Reset before ApplyThreeLevel, which would otherwise refill zone C from the row.
    m_threeLevel = 0;
    ApplyThreeLevel();
}

// Typing a plus replaces the minus with its negative: 0.005 at four decimals gives -0.0050. Only
// the control changes; the member follows at the next UpdateData(TRUE).
void CTolCode::OnPlusChange(UINT id)
{
    if (m_filling)
        return;
    const int z = id == kPlusA ? 0 : id == kPlusB ? 1 : 2;
    // Only a number is mirrored: OK refuses the rest with its message.
    double plus = 0.0;
    if (!ParseWholeNumber(GetDlgItemText(static_cast<int>(id)), plus))
        return;
    m_filling = true;
    SetDlgItemText(static_cast<int>(kMinusIds[z]), Format("%.*lf", g_globalData.Display().Precision(), -plus));
    m_filling = false;
}

void CTolCode::OnOK()
{
    if (!UpdateData(TRUE) || !m_feature)
        return;
    // All six edits are checked before the first write, so an unreadable text leaves the feature's
    // limits unchanged.
    std::vector<int> zones;
    for (int z = 0; z < 3; ++z)
        zones.insert(zones.end(), {static_cast<int>(kPlusIds[z]), static_cast<int>(kMinusIds[z])});
    if (!CheckNumberTexts(this, zones))
        return;
    if (!m_feature->m_attributes)
        m_feature->m_attributes = new CDataArray;
    CDataArray& bag = *m_feature->m_attributes;
    const double unit = Unit();
    const auto row = static_cast<std::int32_t>(m_labelId);
    for (int z = 0; z < 3; ++z) {
        const std::string& plus = m_zone[2 * z];
        const std::string& minus = m_zone[2 * z + 1];
        // A zone is stored only as a complete pair; a blank on either side removes it, which is
        // how cleared zones disappear.
        if (plus.empty() || minus.empty())
            (void)bag.RemovePair(kZones[z], row);
        else
            (void)bag.SetTriple(kZones[z], row, 0.0, TextToDouble(plus) / unit, TextToDouble(minus) / unit);
    }
    // The flag takes no row, so it is set for the whole attribute set, unlike the limits above.
    bag.SetPctActive(m_threeLevel ? attr::kProcessControlOn : attr::kProcessControlOff);
    CDialogDefault::OnOK();
}
