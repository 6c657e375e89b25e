/*
 * Runs a dialog whose fields travel as text. The numbers the caller sets are scaled by the unit
 * factor and formatted before the controls are filled, and OK parses the texts back without
 * undoing the scaling. While the dialog is open, typing in plus rewrites minus. The selection
 * count decides whether the nominals are shown, required and returned.
 */
#include "scanning/vp_edit_profile.h"

#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

#include <cstdlib>

namespace {

const CDialogTemplateRegistration kVpEditProfileTemplate(CVPEditProfile::IDD, [] {
    using namespace dlg;
    using D = CVPEditProfile;
    return CDialogTemplate(D::IDD, "Vector Point Profile Adjustment", Column{
        Row{Label("Feature Number :"), Static(D::kNumber).Width(80), Stretch()},
        Grid{3, {Label(""), Label("Actual"), Label("Nominal"),
                 Label("X"), Static(D::kActual[0]).Width(100), Edit(D::kNominal[0]).Width(100),
                 Label("Y"), Static(D::kActual[1]).Width(100), Edit(D::kNominal[1]).Width(100),
                 Label("Z"), Static(D::kActual[2]).Width(100), Edit(D::kNominal[2]).Width(100)}},
        Group("Profile", Grid{2, {Label("( + ) Plus"), Edit(D::kPlus).Width(100),
                                  Label("( - ) Minus"), Edit(D::kMinus).Width(100)}}),
        OkCancel(),
    });
});

// Values come back from their texts, so even an untouched field returns rounded: 1.0 / 3 comes
// back as 0.33333.
constexpr int kDecimals = 5;

// Only after the texts were checked: a blank text reads as 0.
double Decimal(const std::string& text)
{
    double value = 0.0;
    return ParseWholeNumber(text, value) ? value : 0.0;
}

} // namespace

IMPLEMENT_DYNAMIC(CVPEditProfile, CDialog)

BEGIN_MESSAGE_MAP(CVPEditProfile, CDialog)
    ON_EN_CHANGE(CVPEditProfile::kPlus, OnChangePlus)
END_MESSAGE_MAP()

CVPEditProfile::CVPEditProfile(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CVPEditProfile::OnInitDialog()
{
    // Filling the plus edit can raise EN_CHANGE; without this flag a band of 0.002 / -0.001 would
    // open with its minus overwritten by -0.002.
    m_loading = true;
    // The texts must be ready before CDialog::OnInitDialog, which moves them into the controls.
    m_plusText = Format("%.*lf", kDecimals, m_plus * m_unitFactor);
    m_minusText = Format("%.*lf", kDecimals, m_minus * m_unitFactor);
    for (size_t i = 0; i < 3; ++i)
        m_nominalText[i] = m_selectionCount == 1 ? Format("%.*lf", kDecimals, m_nominal[i] * m_unitFactor) : "";
    CDialog::OnInitDialog();
    for (UINT id : kNominal)
        if (CWnd* edit = GetDlgItem(id))
            edit->EnableWindow(m_selectionCount == 1);
    m_loading = false;
    return TRUE;
}

void CVPEditProfile::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNumber, m_numberText);
    DDX_Text(pDX, kPlus, m_plusText);
    DDX_Text(pDX, kMinus, m_minusText);
    for (size_t i = 0; i < 3; ++i) {
        DDX_Text(pDX, static_cast<int>(kActual[i]), m_actualText[i]);
        DDX_Text(pDX, static_cast<int>(kNominal[i]), m_nominalText[i]);
    }
}

void CVPEditProfile::OnChangePlus()
{
    if (m_loading)
        return;
    m_plusText = GetDlgItemText(kPlus);
    // Only a number is mirrored; "0,01" is refused at OK.
    double plus = 0.0;
    if (!ParseWholeNumber(m_plusText, plus))
        return;
    // Subtracting from 0.0 keeps a plus of 0 from giving "-0.00000".
    m_minusText = Format("%.*lf", kDecimals, 0.0 - plus);
    m_loading = true;
    SetDlgItemText(kMinus, m_minusText);
    m_loading = false;
}

void CVPEditProfile::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_plusText.empty() || m_minusText.empty())
        return;
    // Blank nominals pass here, as they must with several points; for one point the next test
    // refuses them.
    if (!CheckNumberTexts(this, {kPlus, kMinus, kNominal[0], kNominal[1], kNominal[2]}))
        return;
    if (m_selectionCount == 1)
        for (const std::string& text : m_nominalText)
            if (text.empty())
                return;
    // Nothing is stored until every test has passed. A nominal of 1.0 with factor 25.4 returns as
    // 25.4, so reopening without converting would scale it twice.
    m_plus = Decimal(m_plusText);
    m_minus = Decimal(m_minusText);
    if (m_selectionCount == 1)
        for (size_t i = 0; i < 3; ++i)
            m_nominal[i] = Decimal(m_nominalText[i]);
    EndDialog(IDOK);
}
