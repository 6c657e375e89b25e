/*
 * Lets the operator choose a scan method from a fixed table of radio buttons and remembers the
 * choice in the profile. The table index ties everything together: it leads to the radio id, the
 * command id and the reason a method is greyed. Opening the dialog loads the stored command,
 * corrects the index for the machine type and shows it, and each radio click repeats the
 * correction and updates m_selectedCommand. OK writes that command back, and StoredCommand gives
 * other code a checked reading of it.
 */
#include "scanning/select_scan.h"

#include "machine/greyed_reasons.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/win_constants.h"

namespace {

struct Method {
    UINT radio;
    const char* text;
    int command;
};

// The order is significant: WhyUnavailable switches on these positions and m_methodIndex stores
// one, so moving a row means changing the switch as well. Each command also serves as the string
// id of the method's prompt.
constexpr Method kMethods[CSelectScan::kMethodCount] = {
    {5021, "Single &Line Surface Scan", 576}, {5035, "&Radial Surface Scan", 578},
    {5036, "Planar Scan", 563},               {5037, "Cylinder Surface Scan", 564},
    {5352, "Spherical Surface Scan", 565},    {5353, "Rectangular Surface Contour Scan", 566},
    {5039, "Radial Surface Contour Scan", 77}, {5354, "Manual Free Surface", 590},
    {5038, "SP600 2D Scan", 823},             {5355, "SP600 3D Scan", 828},
};

constexpr int kDefaultMethod = 566;

const CDialogTemplateRegistration kSelectScanTemplate(CSelectScan::IDD, [] {
    using namespace dlg;
    Column radios{};
    for (int i = 0; i < CSelectScan::kMethodCount; ++i) {
        Item radio = Radio(kMethods[i].radio, kMethods[i].text);
        // Only the first radio starts a group, which puts all the methods in one set of mutually
        // exclusive buttons.
        radios.children.push_back(i == 0 ? radio.Group() : radio);
    }
    return CDialogTemplate(CSelectScan::IDD, "Choose Scan Method",
                           Column{Group("Scan Method", radios), Static(CSelectScan::kWhyGreyed).Width(320).Height(66),
                                  Static(CSelectScan::kPrompt).Width(320).Height(40), OkCancel()});
});

} // namespace

UINT CSelectScan::RadioOf(int index)
{
    return index >= 0 && index < kMethodCount ? kMethods[index].radio : 0;
}

int CSelectScan::CommandOf(int index)
{
    return index >= 0 && index < kMethodCount ? kMethods[index].command : 0;
}

// Returns -1 for a command that is not in the table; LoadSaveLastMethod then keeps the index it
// had.
int CSelectScan::IndexOfCommand(int command)
{
    for (int i = 0; i < kMethodCount; ++i)
        if (kMethods[i].command == command)
            return i;
    return -1;
}

// Accepts only commands listed in the switch. Planar, cylinder and spherical scans are in the
// table but not here, so a stored 563 comes back as 566.
int CSelectScan::StoredCommand()
{
    const int stored = GetProfileInt("SYSTEM SETTINGS", "Last Scan Method", kDefaultMethod);
    switch (stored) {
    case 576: case 578: case 566: case 77: case 590: case 823: case 828:
        return stored;
    default:
        // An id no method starts: the boundary scan, as a fresh installation has it.
        return kDefaultMethod;
    }
}

// The order matters: the index is loaded, then corrected for the machine, then shown on the
// radios. OnMethodChanged comes last because it reads the radios back to set the command and
// prompt.
BOOL CSelectScan::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadSaveLastMethod(false);
    EnableMethods();
    ExplainUnavailable();
    ShowMembers();
    OnMethodChanged();
    return TRUE;
}

void CSelectScan::LoadSaveLastMethod(bool save)
{
    if (save) {
        WriteProfileInt("SYSTEM SETTINGS", "Last Scan Method", m_selectedCommand);
        return;
    }
    // This is the raw profile value, which may be an unknown id; OnMethodChanged later replaces it
    // with the command of the current index.
    m_selectedCommand = GetProfileInt("SYSTEM SETTINGS", "Last Scan Method", kDefaultMethod);
    const int index = IndexOfCommand(m_selectedCommand);
    if (index >= 0)
        m_methodIndex = index;
}

bool CSelectScan::IsEnabled(int index) const
{
    return WhyUnavailable(index, m_dccMachine, m_scanningProbe).empty();
}

// An empty string means the method can be used; IsEnabled relies on that, so the greying and its
// explanation cannot disagree. Surface scans need a DCC machine, the manual method needs a machine
// without it, and the last two need DCC and a scanning probe.
std::string CSelectScan::WhyUnavailable(int index, bool dccMachine, bool scanningProbe)
{
    switch (index) {
    case 0: case 1: case 5: case 6:
        return dccMachine ? std::string() : greyed::kManualMachine;
    case kManualMethod:
        return dccMachine ? "For a machine moved by hand: this machine moves under DCC." : std::string();
    case 8: case 9:
        if (!dccMachine)
            return "Needs a DCC machine with a scanning probe.";
        return scanningProbe ? std::string() : "Needs a scanning probe: the controller reports none.";
    default:
        return "Not available in this version.";
    }
}

void CSelectScan::ExplainUnavailable()
{
    if (!GetSafeHwnd())
        return;
    if (!m_tips.m_hWnd && !m_tips.Create(this))
        return;
    std::string summary;
    for (int i = 0; i < kMethodCount; ++i) {
        CWnd* radio = GetDlgItem(static_cast<int>(kMethods[i].radio));
        if (!radio)
            continue;
        // Removed before the reason is looked up, so a repeated call neither adds a second tip nor
        // leaves one on a method that has become available.
        m_tips.DelTool(radio);
        const std::string why = WhyUnavailable(i, m_dccMachine, m_scanningProbe);
        if (why.empty())
            continue;
        m_tips.AddTool(radio, why);
        // Methods often share a reason, so each text is added once: the four that need a DCC
        // machine produce a single entry.
        if (summary.find(why) == std::string::npos)
            summary += (summary.empty() ? "Greyed: " : "\n") + why;
    }
    SetDlgItemText(kWhyGreyed, summary);
}

// Keeps the index consistent with the machine even without a window: a manual machine forces the
// manual method, and a DCC machine moves off it to the first method.
void CSelectScan::EnableMethods()
{
    if (m_dccMachine) {
        if (m_methodIndex == kManualMethod)
            m_methodIndex = 0;
    } else {
        m_methodIndex = kManualMethod;
    }
    if (!GetSafeHwnd())
        return;
    for (int i = 0; i < kMethodCount; ++i)
        if (CWnd* radio = GetDlgItem(static_cast<int>(kMethods[i].radio)))
            radio->EnableWindow(IsEnabled(i));
}

void CSelectScan::TakeControls()
{
    if (!GetSafeHwnd())
        return;
    for (int i = 0; i < kMethodCount; ++i)
        if (IsDlgButtonChecked(static_cast<int>(kMethods[i].radio)))
            m_methodIndex = i;
}

void CSelectScan::ShowMembers()
{
    if (!GetSafeHwnd())
        return;
    for (int i = 0; i < kMethodCount; ++i)
        CheckDlgButton(static_cast<int>(kMethods[i].radio), i == m_methodIndex ? 1 : 0);
    SetDlgItemText(kPrompt, m_promptText);
}

// Reads the radios, applies the machine rule, then derives command and prompt from the corrected
// index. ShowMembers at the end moves the check mark back if the rule overrode the click.
void CSelectScan::OnMethodChanged()
{
    TakeControls();
    if (!m_dccMachine)
        m_methodIndex = kManualMethod;
    else if (m_methodIndex == kManualMethod)
        m_methodIndex = 0;
    if (m_methodIndex >= 0 && m_methodIndex < kMethodCount) {
        m_selectedCommand = kMethods[m_methodIndex].command;
        m_promptText = LoadString(static_cast<unsigned>(m_selectedCommand));
    }
    EnableMethods();
    ShowMembers();
}

BOOL CSelectScan::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        const UINT id = LOWORD(wParam);
        for (const Method& m : kMethods)
            if (m.radio == id) {
                // A click on a method radio is fully handled here; other commands go on to the
                // base class.
                OnMethodChanged();
                return TRUE;
            }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CSelectScan::OnOK()
{
    // Refreshes only m_methodIndex; the value saved next is m_selectedCommand, as last set by
    // OnMethodChanged.
    TakeControls();
    LoadSaveLastMethod(true);
    EndDialog(IDOK);
}
