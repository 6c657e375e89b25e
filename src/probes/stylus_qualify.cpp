/*
 * Takes a tip from a chosen or stored probe type to the page that finishes it. The pages share
 * db.m_qualifyTip, the tip in work, which is created on demand when a new one is qualified.
 * OnWizardNext branches on the type: balls, cylinders and video tips go on to capture, a ball
 * perhaps by way of the rack or head page; tapers and edge finders are finished at once, entered
 * diameters on the diameter page. Finishing keeps one order: ReplaceTip, m_qualifyTip cleared,
 * database saved, then back to the select page.
 */
#include "probes/stylus_qualify.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/number_text.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_map.h"
#include "platform/ui/property_sheet.h"
#include "probes/stylus_db_ops.h"
#include "probes/stylus_db_store.h"
#include "probes/tip_activation.h"
#include "probes/stylus_texts.h"

#include <cstdlib>

namespace {

dlg::Item ConfigurationRows()
{
    using namespace dlg;
    // Two pages use these rows, and the ids must match those in ExchangeRows, including the gap at
    // 5544 in the value ids.
    return Group("Current Configuration",
                 Grid(2, {Static(5586).Width(90), Static(5540).Width(200), Static(5587), Static(5541), Static(5588),
                          Static(5542), Static(5589), Static(5543), Static(5590), Static(5545)}));
}

const CDialogTemplateRegistration kQualifyTemplate(StylusQualify::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(
        StylusQualify::IDD, "Qualify",
        Column{Row{Label("Tip Number:"), Static(5539).Width(80), Stretch()},
               Row{Label("Type:"), Combo(StylusQualify::kType).Width(180), Stretch()},
               Row{Label("Options:"), Combo(StylusQualify::kOptions).Width(180), Stretch()}, ConfigurationRows(),
               Static(StylusQualify::kPrompt).Size(380, 36),
               Row{Push(StylusQualify::kQualify, "&Qualify"), Push(StylusQualify::kLobe, "&Lobe"), Stretch()}},
        WS_CHILD);
});

const CDialogTemplateRegistration kReQualifyTemplate(StylusReQualify::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(
        StylusReQualify::IDD, "ReQualify",
        Column{Row{Label("Tip Number:"), Static(5539).Width(80), Stretch()},
               Row{Label("Type:"), Edit(StylusReQualify::kType).ReadOnly().Width(180), Stretch()},
               Row{Label("Options:"), Edit(StylusReQualify::kOptions).ReadOnly().Width(180), Stretch()},
               ConfigurationRows(), Static(StylusReQualify::kPrompt).Size(380, 48),
               Row{Push(StylusReQualify::kQualify, "&Qualify"), Push(StylusReQualify::kLobe, "&Lobe"), Stretch()}},
        WS_CHILD);
});

const CDialogTemplateRegistration kEnterDiaTemplate(StylusEnterDia::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(StylusEnterDia::IDD, "Enter Diameter",
                           Column{Static(StylusEnterDia::kPrompt).Width(380),
                                  Row{Label("Diameter:"), Edit(StylusEnterDia::kDiameter).Width(120),
                                      Push(StylusEnterDia::kConvert, "Inch -> Metric"), Stretch()},
                                  Static(StylusEnterDia::kUnit).Size(380, 36), Stretch()},
                           WS_CHILD);
});

// The position is the key: kTypePrompts, TypeOfEntry and the first switch in
// StylusQualify::OnWizardNext all count on this order, so an entry moved or inserted here has to
// be moved in those too.
const char* const kTypeEntries[] = {"Ball", "Taper", "Cylinder", "Enter Diameter", "Cross Hair Video",
                                    "Edge Finder", "SP600", "LDI Laser"};
const unsigned kTypePrompts[] = {501, 2217, 2215, 2219, 2220, 500, 819, 536};

void ExchangeRows(CDataExchange* pDX, std::string* labels, std::string* values)
{
    const int valueIds[5] = {5540, 5541, 5542, 5543, 5545};
    for (int i = 0; i < 5; ++i) {
        DDX_Text(pDX, 5586 + i, labels[i]);
        DDX_Text(pDX, valueIds[i], values[i]);
    }
}

// The configuration rows a page fills afresh each time it is shown.
void ClearRows(std::string* labels, std::string* values)
{
    for (int i = 0; i < 5; ++i) {
        labels[i].clear();
        values[i].clear();
    }
}

void FillRows(Stylus_tp* tip, std::string* labels, std::string* values, bool label)
{
    // Labels appear even without a tip; the values then stay as the caller left them. With label
    // false, values[0] is kept too, which lets StylusQualify show its tip number in that row.
    labels[0] = "Label:";
    labels[1] = "Angle A:";
    labels[2] = "Angle B:";
    labels[3] = "Rack:";
    labels[4] = "Bay:";
    if (!tip)
        return;
    if (label)
        values[0] = TipLabelText(tip);
    values[1] = TipAngleAText(*tip);
    values[2] = TipAngleBText(*tip);
    values[3] = TipRackText(*tip);
    values[4] = TipBayText(*tip);
}

// The capture page for a ball, or the rack bay page or head page in front of it.
UINT BallPage(bool anyRack)
{
    // With anyRack each of the two racks needs its option bit as well as being online; otherwise
    // only the IsRackOnline(false) query counts. For instance, bit 0x40 set with its rack offline,
    // bit 0x40000 clear and a motorised head gives the head page.
    const bool rack = anyRack ? (g_optionFlags.HasAny(0x40) && IsRackOnline(false)) ||
                                    (g_optionFlags.HasAny(0x40000) && IsRackOnline(true))
                              : IsRackOnline(false);
    if (rack)
        return probe_page::kRackBay;
    if (IsHeadMotorised())
        return probe_page::kHead;
    return probe_page::kCapture;
}

} // namespace

// ---- StylusQualify ----

BEGIN_MESSAGE_MAP(StylusQualify, CPropertyPage)
    ON_CBN_SELCHANGE(StylusQualify::kType, OnTypeChanged)
    ON_CBN_SELCHANGE(StylusQualify::kOptions, OnTypeChanged)
    ON_BN_CLICKED(StylusQualify::kQualify, OnQualify)
    ON_BN_CLICKED(StylusQualify::kLobe, OnLobe)
END_MESSAGE_MAP()

int StylusQualify::TypeOfEntry(int index)
{
    // The list index doubles as the probe type except for this entry. A combo without a choice
    // reports -1, which passes through as -1.
    if (index == 6)
        return probe_type::kEnteredDiameter;  // an SP600 stylus has its diameter entered
    return index >= 0 && index < 8 ? index : -1;
}

void StylusQualify::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, 5539, m_tipNumberShown);
    DDX_Text(pDX, static_cast<int>(kPrompt), m_promptText);
    ExchangeRows(pDX, m_rowLabel, m_rowValue);
}

BOOL StylusQualify::OnSetActive()
{
    CPropertyPage::OnSetActive();
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    ClearRows(m_rowLabel, m_rowValue);
    StylusDb& db = m_ctx.db;
    // A fresh number is shown unless the tip in work is still undefined but already numbered: with
    // 7 next and such a tip numbered 4, the page shows 4. A number of -1 means none given yet.
    m_tipNumberShown = NextTipNumber(db);
    Stylus_tp* tip = db.m_qualifyTip;
    if (tip && tip->m_probeType == Stylus_tp::kUndefined && tip->m_tipNumber != -1)
        m_tipNumberShown = tip->m_tipNumber;
    m_rowValue[0] = Format("%d", m_tipNumberShown);
    FillRows(tip, m_rowLabel, m_rowValue, false);
    if (auto* options = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kOptions)))) {
        options->ResetContent();
        options->AddString("No Options");
        options->AddString("Lobe Comp Table");
    }
    if (auto* types = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kType)))) {
        types->ResetContent();
        for (const char* entry : kTypeEntries)
            types->AddString(entry);
        // No type is preselected, so Next on an untouched list reaches the default case of
        // OnWizardNext and its prompt 166.
        types->SetCurSel(-1);
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL StylusQualify::OnKillActive()
{
    CPropertyPage::OnKillActive();
    for (UINT id : {kType, kOptions})
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id))))
            combo->ResetContent();
    m_promptText.clear();
    return TRUE;
}

void StylusQualify::OnTypeChanged()
{
    auto* types = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kType)));
    const int index = types ? types->GetCurSel() : -1;
    m_promptText = LoadString(index >= 0 && index < 8 ? kTypePrompts[index] : 167);
    UpdateData(FALSE);
}

void StylusQualify::OnQualify()
{
    // The button takes the sheet's own Next path, so both end in OnWizardNext and its logic exists
    // once.
    if (CPropertySheet* sheet = GetSheet())
        sheet->PressButton(PSBTN_NEXT);
}

LRESULT StylusQualify::OnWizardNext()
{
    auto* types = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kType)));
    const int index = types ? types->GetCurSel() : -1;
    // Next is withdrawn for the transition and given back below only if the page stays.
    SetButtons(PSWIZB_BACK);
    m_chosenType = TypeOfEntry(index);
    switch (index) {
    case 0: m_promptText = LoadString(1035); break;
    case 1: case 2: case 5: m_promptText = LoadString(47); break;
    case 3: case 6: break;
    default: m_promptText = LoadString(166); break;
    }
    StylusDb& db = m_ctx.db;
    Stylus_tp* tip = db.m_qualifyTip;
    // A new tip is stored in the database object at once, since the head and diameter pages pick
    // it up from there.
    if (!tip) {
        tip = new Stylus_tp();
        db.m_qualifyTip = tip;
    }
    if (m_chosenType != -1)
        tip->m_probeType = m_chosenType;
    switch (m_chosenType) {
    case Stylus_tp::kBall:
        // If the sheet lacks the page, GoTo returns -1 and replaces the message chosen above with
        // its own note.
        m_nextPage = GoTo(BallPage(true), m_promptText);
        break;
    case probe_type::kTaper:
    case probe_type::kEdgeFinder:
        // These types go through no capture: the diameter is 0, the tip gets its number and goes
        // straight into the database. Clearing m_qualifyTip after the hand-over keeps the next
        // qualification from going on with this tip.
        tip->m_diameter = 0.0;
        tip->m_tipNumber = NextTipNumber(db);
        db.ReplaceTip(tip);
        db.m_qualifyTip = nullptr;
        (void)SaveStylusDb(db);
        m_nextPage = probe_page::kSelect;
        break;
    case probe_type::kCylinder:
    case probe_type::kVideo:
        m_nextPage = GoTo(probe_page::kCapture, m_promptText);
        break;
    case probe_type::kEnteredDiameter:
        m_nextPage = GoTo(probe_page::kEnterDiameter, m_promptText);
        break;
    case Stylus_tp::kLaser:
        m_nextPage = GoTo(probe_page::kLaser, m_promptText);
        break;
    default:
        break;
    }
    if (m_nextPage == -1)
        SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    UpdateData(FALSE);
    return m_nextPage;
}

// ---- StylusReQualify ----

BEGIN_MESSAGE_MAP(StylusReQualify, CPropertyPage)
    ON_BN_CLICKED(StylusReQualify::kQualify, OnQualify)
    ON_BN_CLICKED(StylusReQualify::kLobe, OnLobe)
END_MESSAGE_MAP()

void StylusReQualify::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, 5539, m_tipNumberShown);
    DDX_Text(pDX, static_cast<int>(kType), m_typeText);
    DDX_Text(pDX, static_cast<int>(kOptions), m_optionText);
    DDX_Text(pDX, static_cast<int>(kPrompt), m_promptText);
    ExchangeRows(pDX, m_rowLabel, m_rowValue);
}

BOOL StylusReQualify::OnSetActive()
{
    CPropertyPage::OnSetActive();
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    ClearRows(m_rowLabel, m_rowValue);
    StylusDb& db = m_ctx.db;
    Stylus_tp* tip = db.m_qualifyTip;
    // Shows the tip's own number, not the next one, because requalifying keeps the tip's number; 0
    // stands for no tip.
    m_tipNumberShown = tip ? tip->m_tipNumber : 0;
    m_typeText = TipTypeText(tip);
    m_optionText = "N/A";
    FillRows(tip, m_rowLabel, m_rowValue, true);
    m_tipType = tip ? tip->m_probeType : -1;
    m_promptText = tip && tip == db.m_masterTip ? LoadString(1589) : std::string();
    // Types above 19 carry the kPrequalified offset, so 20 is paired with 0 and 23 with 3. This is
    // just a preset: OnWizardNext decides again for these types.
    if (m_tipType == 0 || m_tipType == 20)
        m_nextPage = probe_page::kCapture;
    else if (m_tipType == 3 || m_tipType == 23)
        m_nextPage = probe_page::kEnterDiameter;
    UpdateData(FALSE);
    return TRUE;
}

BOOL StylusReQualify::OnKillActive()
{
    CPropertyPage::OnKillActive();
    m_promptText.clear();
    return TRUE;
}

void StylusReQualify::OnQualify()
{
    if (CPropertySheet* sheet = GetSheet())
        sheet->PressButton(PSBTN_NEXT);
}

LRESULT StylusReQualify::OnWizardNext()
{
    StylusDb& db = m_ctx.db;
    Stylus_tp* tip = db.m_qualifyTip;
    if (!tip)
        return probe_page::kSelect;
    // The offset comes off both the cached type and the tip before the branch, so 23 becomes 3 and
    // reaches the entered-diameter case. A second Next finds 3 and subtracts nothing.
    if (m_tipType > 19) {
        m_tipType -= probe_type::kPrequalified;
        tip->m_probeType = m_tipType;
    }
    switch (m_tipType) {
    case Stylus_tp::kBall:
        // Unlike the first qualification, this asks only IsRackOnline(false) and ignores the
        // option bits.
        m_nextPage = GoTo(BallPage(false), m_promptText);
        break;
    case probe_type::kCylinder:
    case probe_type::kVideo:
        m_nextPage = GoTo(probe_page::kCapture, m_promptText);
        break;
    case probe_type::kEnteredDiameter:
        m_nextPage = GoTo(probe_page::kEnterDiameter, m_promptText);
        break;
    case probe_type::kTaper:
    case probe_type::kEdgeFinder:
        // Finished at once as in StylusQualify, but the tip keeps the number it already has.
        tip->m_diameter = 0.0;
        db.ReplaceTip(tip);
        db.m_qualifyTip = nullptr;
        (void)SaveStylusDb(db);
        m_nextPage = probe_page::kSelect;
        break;
    default:
        break;
    }
    UpdateData(FALSE);
    return m_nextPage;
}

// ---- StylusEnterDia ----

BEGIN_MESSAGE_MAP(StylusEnterDia, CPropertyPage)
    ON_EN_CHANGE(StylusEnterDia::kDiameter, OnDiameterChanged)
    ON_BN_CLICKED(StylusEnterDia::kConvert, OnConvert)
END_MESSAGE_MAP()

void StylusEnterDia::ShowUnit()
{
    // The unit line and the button caption hang on the same flag, so this must follow each change
    // of m_shownMetric.
    m_unitText = LoadString(m_shownMetric ? 1361 : 1362);
    SetDlgItemText(static_cast<int>(kUnit), m_unitText);
    SetDlgItemText(static_cast<int>(kConvert), LoadString(m_shownMetric ? 821 : 820));
}

BOOL StylusEnterDia::OnSetActive()
{
    CPropertyPage::OnSetActive();
    // The field starts empty, so Next stays off until OnDiameterChanged finds a usable number.
    SetButtons(PSWIZB_BACK);
    m_promptText = LoadString(1355);
    SetDlgItemText(static_cast<int>(kPrompt), m_promptText);
    SetDlgItemText(static_cast<int>(kDiameter), "");
    // The program's setting only gives the starting unit; the convert button flips the page's own
    // flag and leaves the setting alone.
    m_shownMetric = g_formatFlags.IsBitSet(formatbit::kMetric);
    ShowUnit();
    return TRUE;
}

bool StylusEnterDia::ReadInches(double& inches) const
{
    // "1,5" is no diameter of 1: the whole text is the number or there is none.
    double value = 0.0;
    if (!ParseWholeNumber(GetDlgItemText(static_cast<int>(kDiameter)), value))
        return false;
    // Diameters are kept in inches: 12.7 typed as metric gives 0.5. On failure the caller's value
    // is left untouched.
    inches = m_shownMetric ? value / 25.4 : value;
    return true;
}

void StylusEnterDia::OnDiameterChanged()
{
    double inches = 0.0;
    // Zero passes, and the upper bound is not tested here: 12 inches enables Next, and
    // OnWizardNext then refuses it.
    const bool usable = ReadInches(inches) && inches >= 0.0;
    SetButtons(usable ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
}

void StylusEnterDia::OnConvert()
{
    // Only a whole number is converted; any other text stays as typed.
    if (double value = 0.0; ParseWholeNumber(GetDlgItemText(static_cast<int>(kDiameter)), value))
        SetDlgItemText(static_cast<int>(kDiameter), Format("%lf", m_shownMetric ? value / 25.4 : value * 25.4));
    // Flipped after the conversion, which needs the old unit: 0.5 inch becomes 12.700000 and is
    // from then on read as metric, so the diameter stays the same. Text that is no number stays,
    // yet the unit still changes.
    m_shownMetric = !m_shownMetric;
    ShowUnit();
}

LRESULT StylusEnterDia::OnWizardNext()
{
    double inches = 0.0;
    // The range is 0 to 10 inches with both ends allowed. It is tested after conversion, so in
    // metric it reaches to 254.
    if (!ReadInches(inches) || inches < 0.0 || inches > 10.0) {
        m_unitText = LoadString(174);
        SetDlgItemText(static_cast<int>(kUnit), m_unitText);
        if (auto* edit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(kDiameter))))
            edit->SetSel(0, -1);
        return -1;
    }
    StylusDb& db = m_ctx.db;
    Stylus_tp* tip = db.m_qualifyTip;
    if (!tip) {
        tip = new Stylus_tp();
        db.m_qualifyTip = tip;
    }
    tip->m_diameter = inches;
    tip->m_probeType = probe_type::kEnteredDiameter;
    // Only an unnumbered tip gets a new number, so a requalified one keeps its own.
    if (tip->m_tipNumber == -1)
        tip->m_tipNumber = NextTipNumber(db);
    db.ReplaceTip(tip);
    db.m_qualifyTip = nullptr;
    (void)SaveStylusDb(db);
    return probe_page::kSelect;
}
