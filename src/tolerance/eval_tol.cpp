/*
 * Runs the dialog that widens a size feature's tolerance into re-run limits, lists its measured
 * diameters and edits its re-run settings. The caller sets the feature before the dialog opens;
 * OnInitDialog then loads it into the members, with the tolerances and limit scaled to display
 * units. Typing a new limit refreshes just the re-run limits shown. OnOK scales the limit back and
 * writes the settings once the entries pass, whereas clearing the list changes the feature at
 * once.
 */
#include "tolerance/eval_tol.h"

#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/message_map.h"

#include <cmath>

namespace {

constexpr int kSizeSlot = 3;
constexpr int kFewestTries = 2, kMostTries = 25;
constexpr unsigned kLimitMessage = 782, kTriesMessage = 783;
constexpr const char* kSystem = "SYSTEM SETTINGS";

const CDialogTemplateRegistration kEvalTolTemplate(CEvalTol::IDD, [] {
    using namespace dlg;
    using D = CEvalTol;
    return CDialogTemplate(
        D::IDD, "Feature ReRun Evaluation Values",
        Column{Static(D::kDescription).Width(320),
               Group("Current Settings",
                     Column{Row{Label("Evaluation Limit :"), Edit(D::kLimit).Width(90), Stretch()},
                            Row{Label("Maximum ReRun Tries :"), Edit(D::kTries).Width(50), Stretch()}}),
               Group("Limits", Column{Row{Label("Tolerance Limits :"), Static(D::kTolLimits).Width(220)},
                                      Row{Label("ReRun Evaluation Limits:"), Static(D::kRerunLimits).Width(220)}}),
               Group("Measurement Values", ListBox(D::kValues).Height(90)),
               Static(D::kHelp).Center().Height(32),
               Row{Push(D::kClearList, "&Clear List"), Check(D::kActive, "Activate in Feature"),
                   Check(D::kAutoReverse, "Auto Reverse to SO")},
               OkCancel()});
});

std::string Fixed(double value, int precision)
{
    return Format("%.*lf", precision, value);
}

} // namespace

// With precision 2, the values 1, 0 and 2 give "1.00", "2.00" and "Average < 1.50 >": the sum 3 is
// divided by the two values listed, not by the three passed in.
std::vector<std::string> EvalMeasurementLines(const std::vector<double>& values, int precision)
{
    std::vector<std::string> lines;
    double sum = 0.0;
    int listed = 0;
    for (const double v : values) {
        if (v == 0.0)
            continue;
        sum += v;
        ++listed;
        lines.push_back(Fixed(v, precision));
    }
    // Returning here also keeps the average below from dividing by zero.
    if (listed == 0)
        return {"< no measured values >"};
    lines.push_back(Format("Average < %.*lf >", precision, sum / listed));
    return lines;
}

BEGIN_MESSAGE_MAP(CEvalTol, CDialogDefault)
    ON_EN_CHANGE(CEvalTol::kLimit, OnLimitChange)
    ON_BN_CLICKED(CEvalTol::kClearList, OnClearList)
END_MESSAGE_MAP()

CEvalTol::CEvalTol(CWnd* parent) : CDialogDefault(IDD, parent) {}

BOOL CEvalTol::OnInitDialog()
{
    const BOOL result = CDialogDefault::OnInitDialog();
    if (!m_feature)
        return result;
    const ent_tp& f = *m_feature;
    m_unit = f.GetUnitScale();
    m_precision = f.GetPrecision();
    m_nominal = f.GetTolNominal(kSizeSlot) * m_unit;
    m_plus = f.GetTolPlus(kSizeSlot) * m_unit;
    m_minus = f.GetTolMinus(kSizeSlot) * m_unit;
    // The minus tolerance is added, so it carries its own sign: nominal 10 with minus -0.1 gives a
    // lower limit of 9.9.
    m_tolLimits = Fixed(m_nominal + m_minus, m_precision) + " / " + Fixed(m_nominal + m_plus, m_precision);
    const CDataArray* bag = f.m_attributes;
    // The unit scale applies to the stored limit and to the profile's fallback alike, as both are
    // in the feature's own unit. With a scale of 25.4 the default 0.0002 becomes 0.00508, shown as
    // 0.0051 at four decimals.
    const double limit =
        (bag && bag->HasId(attr::kEvaluationLimit) ? bag->GetScalar(attr::kEvaluationLimit)
                                                   : GetProfileDouble(kSystem, "Eval Tol", 0.0002)) * m_unit;
    m_limit = Fixed(limit, m_precision);
    m_description = f.GetDescription(nullptr, false, false, 80, false, false);
    m_active = bag && bag->GetInt(attr::kAveraging) != 0 ? 1 : 0;
    // HasId separates a stored 0, which means off, from a missing attribute, which counts as on.
    m_autoReverseToSo = bag && bag->HasId(attr::kAutoReverse) ? (bag->GetInt(attr::kAutoReverse) != 0 ? 1 : 0) : 1;
    const int stored = bag ? bag->GetInt(attr::kRerunCycles) : 0;
    // A missing bag or a stored count below 2 falls back to the profile's number, which is 5
    // unless set there.
    m_tries = Format("%d", stored >= kFewestTries ? stored : GetProfileInt(kSystem, "ReRun Cycles", 5));
    UpdateData(FALSE);
    // The re-run limits are not part of DoDataExchange, so UpdateData does not show them and they
    // are written separately.
    ShowRerunLimits(limit);
    FillValues();
    return result;
}

void CEvalTol::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(kDescription), m_description);
    DDX_Text(pDX, static_cast<int>(kLimit), m_limit);
    DDX_Text(pDX, static_cast<int>(kTries), m_tries);
    DDX_Text(pDX, static_cast<int>(kTolLimits), m_tolLimits);
    DDX_Text(pDX, static_cast<int>(kHelp), m_help);
    DDX_Check(pDX, static_cast<int>(kActive), m_active);
    DDX_Check(pDX, static_cast<int>(kAutoReverse), m_autoReverseToSo);
}

// `e` is in display units, like the members it is added to. Nominal 10, minus -0.1, plus 0.2 and
// `e` 0.05 at precision 2 give "9.85 - 9.90 / 10.20 - 10.25": a band below the lower limit and one
// above the upper.
void CEvalTol::ShowRerunLimits(double e)
{
    const double lower = m_nominal + m_minus, upper = m_nominal + m_plus;
    m_rerunLimits = Fixed(lower - e, m_precision) + " - " + Fixed(lower, m_precision) + " / " +
                    Fixed(upper, m_precision) + " - " + Fixed(upper + e, m_precision);
    if (m_hWnd)
        SetDlgItemText(static_cast<int>(kRerunLimits), m_rerunLimits);
}

void CEvalTol::FillValues()
{
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(static_cast<int>(kValues)));
    if (!list)
        return;
    list->ResetContent();
    std::vector<double> values;
    // The diameters are numbered from 1, so the loop includes the count itself. Without a feature
    // or attributes the vector stays empty and the list shows the line for no values.
    if (const CDataArray* bag = m_feature ? m_feature->m_attributes : nullptr)
        for (int n = 1; n <= bag->CountId(attr::kDiameter); ++n)
            values.push_back(bag->GetNthScalar(attr::kDiameter, n, 0.0));
    for (const std::string& line : EvalMeasurementLines(values, m_precision))
        list->AddString(line);
}

void CEvalTol::OnLimitChange()
{
    // Reads the control itself, because m_limit keeps its old text until UpdateData(TRUE) runs.
    // The typed number is already in display units and needs no scaling.
    ShowRerunLimits(TextToDouble(GetDlgItemText(static_cast<int>(kLimit))));
}

void CEvalTol::OnClearList()
{
    // Clearing is its own act: Cancel does not bring the values back.
    if (m_feature && m_feature->m_attributes)
        (void)m_feature->m_attributes->RemoveId(attr::kDiameter);
    FillValues();
}

void CEvalTol::Refuse(unsigned id, const std::string& text)
{
    m_help = text;
    SetDlgItemText(static_cast<int>(kHelp), m_help);
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(id)))) {
        GotoDlgCtrl(edit);
        // Selects the whole text, so that the next key typed replaces the refused entry.
        edit->SetSel(0, -1);
    }
}

void CEvalTol::OnOK()
{
    if (!UpdateData(TRUE) || !m_feature || !CheckNumberTexts(this, {kLimit, kTries}))
        return;
    // Undoes the scaling of OnInitDialog, so the feature stores the limit in its own unit whatever
    // unit is displayed.
    const double limit = TextToDouble(m_limit) / m_unit;
    // Written as a negated comparison so that a value that is not a number is refused along with
    // zero and negatives.
    if (!(limit > 0.0)) {
        Refuse(kLimit, LoadString(kLimitMessage));
        return;
    }
    const double tries = TextToDouble(m_tries);
    if (!(tries > 1.0) || tries > kMostTries) {
        Refuse(kTries, Format(LoadString(kTriesMessage).c_str(), kFewestTries, kMostTries));
        return;
    }
    // Every field is valid: only now does anything reach the feature.
    if (!m_feature->m_attributes)
        m_feature->m_attributes = new CDataArray;
    CDataArray& bag = *m_feature->m_attributes;
    bag.SetScalar(attr::kEvaluationLimit, limit);
    bag.SetInt(attr::kRerunCycles, static_cast<std::int32_t>(std::trunc(tries)));
    bag.SetInt(attr::kAveraging, m_active ? 1 : 0);
    bag.SetInt(attr::kAutoReverse, m_autoReverseToSo ? 1 : 0);
    CDialogDefault::OnOK();
}
