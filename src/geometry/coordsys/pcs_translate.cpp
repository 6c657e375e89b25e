/*
 * Lets the operator give a shift along the current PCS axes and turns it into values, a step id
 * and a direction mask. Typed text goes through OnEntryChange, which only checks and prompts;
 * ticking a direction box instead fills that axis's entry with plus or minus the radius
 * OnSourceChoice took from the last feature. OnOK checks the entries again and fixes the step id,
 * so GetValues belongs after an accepted dialog. UpdateData runs DoDataExchange in both
 * directions, and m_writing keeps its writes from being taken for typing.
 */
#include "geometry/coordsys/pcs_translate.h"

#include "model/creation_code.h"

#include "geometry/coordsys/rotate_box.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/step_table.h"
#include "model/stylus_db.h"
#include "model/unit_scale.h"
#include "model/text_format.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

#include <cstring>

namespace {

void RegisterPcsTranslateTemplate()
{
    // The function-local static registers the template once, at the first construction, however
    // many dialogs follow.
    static const CDialogTemplateRegistration registration(CPcsTranslate::IDD, [] {
        using namespace dlg;
        using T = CPcsTranslate;
        // The minus box stands left of its plus box although its id is the higher of the two: 5407
        // for X minus, 5406 for X plus.
        return CDialogTemplate{T::IDD, "PCS Translate", Column{
            Row{Label("Current PCS Number"), Static(T::kCurrentPcs).Width(40)},
            Grid(4, {Space(0), Static(5377, "( - )"), Static(5376, "( + )"), Space(0),
                     Label("X:"), Check(T::kXPlus + 1, ""), Check(T::kXPlus, ""), Edit(T::kX),
                     Label("Y:"), Check(T::kXPlus + 3, ""), Check(T::kXPlus + 2, ""), Edit(T::kY),
                     Label("Z:"), Check(T::kXPlus + 5, ""), Check(T::kXPlus + 4, ""), Edit(T::kZ),
                     Label("A:"), Space(0), Space(0), Edit(T::kA).Disabled()}),
            Group(5670, "Translation Source",
                  Column{Radio(T::kEnterValues, "Enter Values").Group(), Radio(T::kUseLastFeature, "Use Last Feature"),
                         Static(T::kRadius).Width(160)}),
            Static(T::kUnits).Width(260),
            Static(T::kPrompt).Width(260).Height(36),
            OkCancel(),
        }};
    });
}

} // namespace

CPcsTranslate::CPcsTranslate(FeatureStore* store, CWnd* parent) : CDialogDefault(IDD, parent), m_store(store)
{
    RegisterPcsTranslateTemplate();
}

BEGIN_MESSAGE_MAP(CPcsTranslate, CDialogDefault)
    ON_EN_UPDATE(CPcsTranslate::kX, OnEntryChange)
    ON_EN_UPDATE(CPcsTranslate::kY, OnEntryChange)
    ON_EN_UPDATE(CPcsTranslate::kZ, OnEntryChange)
    ON_BN_CLICKED(CPcsTranslate::kEnterValues, OnSourceChoice)
    ON_BN_CLICKED(CPcsTranslate::kUseLastFeature, OnSourceChoice)
    ON_CONTROL_RANGE(BN_CLICKED, CPcsTranslate::kXPlus, CPcsTranslate::kZMinus, OnDirectionCheck)
END_MESSAGE_MAP()

BOOL CPcsTranslate::OnInitDialog()
{
    // The texts and the PCS number are set before the base call, which in MFC makes the first
    // write to the controls. The direction boxes can be disabled only after it, once the controls
    // exist.
    m_units = LoadResString(g_formatFlags.IsBitSet(formatbit::kMetric) ? 1361 : 1362);
    m_currentPcs = Pcs().Current();
    m_prompt = LoadResString(10045);
    const BOOL result = CDialogDefault::OnInitDialog();
    EnableDirectionChecks(0);
    return result;
}

void CPcsTranslate::DoDataExchange(CDataExchange* pDX)
{
    // Writing an entry notifies its change as typing would; the handler must not read the
    // entries not yet written back into the members being written out.
    const bool wasWriting = m_writing;
    m_writing = !pDX->m_bSaveAndValidate;
    // The destructor puts the old value back on every way out, an exception included, so an
    // exchange nested in another does not end the outer one's writing state.
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{m_writing, wasWriting};
    DDX_Text(pDX, kX, m_value[0]);
    DDX_Text(pDX, kY, m_value[1]);
    DDX_Text(pDX, kZ, m_value[2]);
    DDX_Text(pDX, kRadius, m_radiusText);
    DDX_Text(pDX, kPrompt, m_prompt);
    DDX_Text(pDX, kUnits, m_units);
    DDX_Text(pDX, kCurrentPcs, m_currentPcs);
    for (int i = 0; i < 6; ++i)
        DDX_Check(pDX, static_cast<int>(kXPlus) + i, m_checks[i]);
    DDX_Radio(pDX, kEnterValues, m_source);
}

bool CPcsTranslate::ValidateEntries()
{
    UpdateData(TRUE);
    const UINT bad = FirstBadEntry();
    m_prompt = LoadResString(bad != 0 ? 156 : 10045);
    m_valid = bad == 0;
    UpdateData(FALSE);
    // The focus moves last, because writing the entries back afterwards would drop the text
    // selection it makes.
    if (bad != 0)
        GotoDlgCtrl(GetDlgItem(bad));
    return m_valid;
}

UINT CPcsTranslate::FirstBadEntry() const
{
    // The ids of X, Y and Z are consecutive, so a bad Y alone returns 2039 + 1 = 2040.
    for (int i = 0; i < 3; ++i)
        if (!IsSignedDecimalText(m_value[i]))
            return kX + static_cast<UINT>(i);
    return 0;
}

void CPcsTranslate::OnEntryChange()
{
    if (m_writing)
        return;
    // While the operator types only the prompt follows: the entries, the caret and the
    // selection stay as they are, so a half-typed "1," is never replaced by the next key.
    for (int i = 0; i < 3; ++i)
        m_value[i] = GetDlgItemText(static_cast<int>(kX) + i);
    m_valid = FirstBadEntry() == 0;
    m_prompt = LoadResString(m_valid ? 10045 : 156);
    SetDlgItemText(kPrompt, m_prompt);
}

void CPcsTranslate::EnableDirectionChecks(char code)
{
    bool pairs[3] = {false, false, false};
    switch (code) {
    case '2': case 'A': pairs[0] = pairs[1] = true; break;
    case '4': case 'C': pairs[0] = pairs[2] = true; break;
    case '6': case 'B': pairs[1] = pairs[2] = true; break;
    case '5': case '9': case 'D': pairs[0] = pairs[1] = pairs[2] = true; break;
    default: break;
    }
    // Boxes come in plus and minus pairs, so i / 2 is the axis: code '6' sets pairs 1 and 2 and
    // enables boxes 2 to 5. Code 0 disables all six.
    for (int i = 0; i < 6; ++i)
        if (CWnd* box = GetDlgItem(kXPlus + static_cast<UINT>(i)))
            box->EnableWindow(pairs[i / 2]);
}

void CPcsTranslate::OnSourceChoice()
{
    UpdateData(TRUE);
    char code = 0;
    m_radius = 0.0;
    // Without a store, or with "Enter Values" chosen, last stays null and the chain below ends in
    // its else branch. A feature of an unsuitable kind ends there too, and the write-back then
    // returns the radio to "Enter Values".
    const ent_tp* last = m_store && m_source == 1 ? m_store->GetNthFeature(-1, true) : nullptr;
    if (last && last->m_kind == Kind::Point && last->m_planeCode == 'D' && CreationOf(*last) == CreationCode::kMeasured) {
        // The tip radius is scaled to display units because the entries are in those units;
        // GetValues divides by the same scale.
        m_radius = g_stylusDb.GetCurrentTipRadius() * UnitScale(nullptr);
        code = 'D';
    } else if (last && (last->m_kind == Kind::Circle || last->m_kind == Kind::Cylinder || last->m_kind == Kind::Cone ||
                        last->m_kind == Kind::Sphere)) {
        m_radius = last->GetDiameter(false) / 2.0;
        code = last->GetPlaneCodeOfKind();
    } else {
        m_source = 0;
    }
    if (m_source == 1)
        m_radiusText = Format("%5.*lf", 8, m_radius);
    // With typed values no direction may be reported, so the mask is cleared and code 0 disables
    // the boxes.
    if (m_source == 0) {
        m_radiusText.clear();
        m_mask = 0;
        code = 0;
    }
    UpdateData(FALSE);
    EnableDirectionChecks(code);
    // OnEntryChange ignored the notifications of the write-back above, so it is called here to
    // bring the prompt and m_valid up to date.
    OnEntryChange();
}

void CPcsTranslate::OnDirectionCheck(UINT id)
{
    UpdateData(TRUE);
    const int box = static_cast<int>(id - kXPlus);
    // The lowest bit tells plus from minus, so flipping it finds the partner. Id 5409 gives box 3,
    // opposite 2, axis 1 and sign -1: a radius of 0.5 writes "-0.50000000" into Y, sets mask bit
    // 11 and clears bit 10.
    const int opposite = box ^ 1;
    const int axis = box / 2;
    const double sign = (box % 2) == 0 ? 1.0 : -1.0;
    if (m_checks[box])
        m_checks[opposite] = 0;
    if (m_source == 1 && m_checks[box]) {
        m_value[axis] = Format("%5.*lf", 8, sign * m_radius);
        m_mask |= 1u << (8 + box);
        m_mask &= ~(1u << (8 + opposite));
    } else {
        // An unticked box empties its axis, which GetValues reads as 0 if another axis has a
        // value.
        m_value[axis].clear();
        m_mask &= ~(1u << (8 + box));
    }
    UpdateData(FALSE);
    OnEntryChange();
}

void CPcsTranslate::OnOK()
{
    if (!ValidateEntries())
        return;
    // The step id follows the source chosen at acceptance; until then m_stepId keeps its initial
    // plain translation.
    m_stepId = m_source == 1 ? RecordingCode(StepId::kPcsTranslateByRadius) : RecordingCode(StepId::kPcsTranslate);
    UpdateData(TRUE);
    EndDialog(IDOK);
}

int CPcsTranslate::GetValues(double& x, double& y, double& z, int& stepId, std::uint32_t& mask) const
{
    // With all three empty the outputs are left unwritten, so the caller must test the result
    // before using them.
    if (m_value[0].empty() && m_value[1].empty() && m_value[2].empty())
        return 1;
    // Dividing takes display units back to inches: at a scale of 25.4 an entry of 12.7 becomes
    // 0.5.
    const double scale = UnitScale(nullptr);
    x = SignedDecimalValue(m_value[0]) / scale;
    y = SignedDecimalValue(m_value[1]) / scale;
    z = SignedDecimalValue(m_value[2]) / scale;
    stepId = m_stepId;
    mask = m_mask;
    return 0;
}
