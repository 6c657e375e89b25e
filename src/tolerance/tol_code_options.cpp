/*
 * Edits the three default zone percentages and the switch that applies them on opening. Activation
 * reads the profile into the members and then fills the controls. Leaving the page or applying it
 * goes through Validate, which reads the controls back and checks the range and order of the
 * codes; the profile is written in OnApply alone. OnReset therefore changes just the page, and the
 * stored codes stay until the sheet is applied.
 */
#include "tolerance/tol_code_options.h"

#include "platform/number_text.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

constexpr const char* kSection = "TOLERANCE";
constexpr unsigned kOutOfRange = 599, kHelpA = 594, kHelpB = 595, kHelpC = 596, kHelpWhat = 601;

const CDialogTemplateRegistration kTolCodeOptionsTemplate(CTolCodeOptions::IDD, [] {
    using namespace dlg;
    using P = CTolCodeOptions;
    return CDialogTemplate(
        P::IDD, "Tolerance Codes",
        Column{Group("Default Tolerance Code Controls",
                     Grid(2, {Label(LoadString(591)).Right(), Edit(P::kCodeA).Width(80),
                              Label(LoadString(592)).Right(), Edit(P::kCodeB).Width(80),
                              Label(LoadString(593)).Right(), Edit(P::kCodeC).Width(80)})),
               Row{Push(P::kReset, "Reset &Defaults"), Check(P::kApplyDefaults, "Use Defaults when Opening"),
                   Push(P::kWhat, "?").Width(24), Stretch()},
               Static(P::kHelp).Size(420, 64)},
        WS_CHILD);
});

} // namespace

BEGIN_MESSAGE_MAP(CTolCodeOptions, CPropertyPage)
    ON_BN_CLICKED(CTolCodeOptions::kReset, OnReset)
    ON_BN_CLICKED(CTolCodeOptions::kWhat, OnWhat)
    ON_CONTROL_RANGE(EN_SETFOCUS, CTolCodeOptions::kCodeA, CTolCodeOptions::kCodeC, OnFocusCode)
END_MESSAGE_MAP()

CTolCodeOptions::CTolCodeOptions() : CPropertyPage(IDD) {}

bool CTolCodeOptions::CodesValid(double a, double b, double c)
{
    // Equal neighbours pass, so 100, 100, 100 is valid, while 80, 70, 90 fails at b >= a.
    return a >= 0.0 && a <= 100.0 && b >= a && b <= 100.0 && c >= b && c <= 100.0;
}

void CTolCodeOptions::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // One decimal is shown and read back: a stored 72.26 appears as 72.3 and is saved as 72.3.
    std::string a = Format("%.1f", m_codeA), b = Format("%.1f", m_codeB), c = Format("%.1f", m_codeC);
    DDX_Text(pDX, kCodeA, a);
    // A number check must directly follow the exchange of its own control, because a refusal puts
    // the focus on the control exchanged last.
    DDV_NumberText(pDX, a);
    DDX_Text(pDX, kCodeB, b);
    DDV_NumberText(pDX, b);
    DDX_Text(pDX, kCodeC, c);
    DDV_NumberText(pDX, c);
    DDX_Check(pDX, kApplyDefaults, m_applyDefaults);
    DDX_Text(pDX, kHelp, m_help);
    if (pDX->m_bSaveAndValidate) {
        m_codeA = TextToDouble(a);
        m_codeB = TextToDouble(b);
        m_codeC = TextToDouble(c);
    }
}

BOOL CTolCodeOptions::OnSetActive()
{
    m_codeA = GetProfileDouble(kSection, "Code A", 70.0);
    m_codeB = GetProfileDouble(kSection, "Code B", 80.0);
    m_codeC = GetProfileDouble(kSection, "Code C", 90.0);
    m_applyDefaults = GetProfileBool(kSection, "Apply Defaults", false) ? 1 : 0;
    const BOOL result = CPropertyPage::OnSetActive();
    if (m_hWnd)
        UpdateData(FALSE);
    return result;
}

bool CTolCodeOptions::Validate()
{
    if (!UpdateData(TRUE))
        return false;
    if (CodesValid(m_codeA, m_codeB, m_codeC))
        return true;
    m_help = LoadString(kOutOfRange);
    // Sets the help line directly, because UpdateData(FALSE) would also rewrite the codes just
    // typed.
    SetDlgItemText(kHelp, m_help);
    return false;
}

BOOL CTolCodeOptions::OnKillActive()
{
    return Validate() ? TRUE : FALSE;
}

BOOL CTolCodeOptions::OnApply()
{
    // A page that was never shown still holds its constructor values; writing them would replace
    // the stored codes with 70, 80 and 90.
    if (!m_hWnd)
        return TRUE;
    if (!Validate())
        return FALSE;
    // A refused write is reported by the sheet when it closes.
    (void)WriteProfileDouble(kSection, "Code A", m_codeA, 2);
    (void)WriteProfileDouble(kSection, "Code B", m_codeB, 2);
    (void)WriteProfileDouble(kSection, "Code C", m_codeC, 2);
    (void)WriteProfileFlag(kSection, "Apply Defaults", m_applyDefaults);
    return CPropertyPage::OnApply();
}

void CTolCodeOptions::OnReset()
{
    // The codes are replaced, whatever they hold: only the check box is kept.
    m_applyDefaults = IsDlgButtonChecked(kApplyDefaults) ? 1 : 0;
    // These must match the fallbacks in OnSetActive. The page is not read with UpdateData(TRUE)
    // first, since a text that is no number would then block the reset.
    m_codeA = 70.0;
    m_codeB = 80.0;
    m_codeC = 90.0;
    UpdateData(FALSE);
}

void CTolCodeOptions::OnWhat()
{
    SetDlgItemText(kHelp, LoadString(kHelpWhat));
}

void CTolCodeOptions::OnFocusCode(UINT id)
{
    // The message map passes ids from kCodeA to kCodeC, 5022 to 5024, so the index stays within 0
    // to 2 as long as the ids are consecutive.
    const unsigned texts[3] = {kHelpA, kHelpB, kHelpC};
    SetDlgItemText(kHelp, LoadString(texts[id - kCodeA]));
}
