/*
 * Lets an operator drive the simulated machine from a window: jog, probe, send controller signals
 * and place a part. Buttons and keys meet in the same methods, so both ways act alike: jog buttons
 * and arrow keys end in Jog, signal buttons and letter keys in SendSignal. Open creates the window
 * on first use, OnInitDialog fills it from the machine's settings, and closing only hides it. The
 * machine holds the position and the settings; the pendant reads them back and reports each
 * outcome through SetStatus.
 */
#include "devices/simulator_pendant.h"

#include "devices/example_parts.h"
#include "devices/jostrel_events.h"
#include "devices/simulated_machine.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/ui/accelerator.h"
#include "platform/ui/app.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/system_metrics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// The template is registered and created under this one name, so both uses must agree.
constexpr const char* kTemplateName = "Simulator Pendant";
// PlacePart recognises the empty choice by comparing this text, not by its place in the list.
constexpr const char* kNoPart = "(no part)";
// The list shows example parts without this prefix: FillPartChoice strips it from the setting and
// PlacePart puts it back.
constexpr const char* kExamplePrefix = "example:";

struct SDirection {
    const char* text;
    SSimVector direction;
};
// The list box is filled in this order and Probe uses the selected index here, so the order of the
// two must stay the same. The vectors have length 1 because Probe multiplies them by the travel.
const SDirection kDirections[] = {
    {"-Z (down)", {0, 0, -1}}, {"+Z (up)", {0, 0, 1}},      {"-X (left)", {-1, 0, 0}},
    {"+X (right)", {1, 0, 0}}, {"-Y (to front)", {0, -1, 0}}, {"+Y (to back)", {0, 1, 0}},
};

// The controller's signals the program waits for, as a machine's pendant gives them.
struct SSignal {
    UINT id;
    const char* caption;
    UINT key;   ///< the letter key that sends it while no field has the focus
    bool point; ///< event 1 at the probe's position with this code; else event 4 with it
    short code;
    const char* tip;
};
// Drives the buttons, the tool tips, the letter keys and what is sent. The ids must lie between
// kSignalIp and kKeyAbortPoint, the range the message map routes to OnSignalButton. Keys are
// capitals because a letter's virtual-key code is its upper-case character, with or without Shift.
const SSignal kSignals[] = {
    {CSimulatorPendant::kSignalIp, "&IP", 'I', true, JostrelHitCode::kTakePoint,
     "IP (I): takes the probe's position as an intermediate point. Scans, vector points and the "
     "rack's set-up ask for it (\"press <IP>\")."},
    {CSimulatorPendant::kSignalEnd, "&End", 'E', true, JostrelHitCode::kFinishFeature,
     "End (E): finishes the measurement under way with the hits taken so far."},
    {CSimulatorPendant::kSignalStopRun, "Stop &Run", 'R', true, JostrelHitCode::kStopRun,
     "Stop Run (R): stops the running inspection."},
    {CSimulatorPendant::kKeyAccept, "&Accept", 'A', false, JostrelKey::kAccept,
     "Accept (A): Continue of a DCC error message, or the action of the open vector-point dialog."},
    {CSimulatorPendant::kKeyOk, "O&K", 'K', false, JostrelKey::kOkDialogs,
     "OK (K): one step in single-step motion; else OK of the message box that is open."},
    {CSimulatorPendant::kKeyTakePoint, "Take Poi&nt", 'N', false, JostrelKey::kTakePoint,
     "Take Point (N): a touch at the probe's position for a hard probe; else switches the capture "
     "of automatic intermediate points on or off."},
    {CSimulatorPendant::kKeyAbortMove, "A&bort Move", 'B', false, JostrelKey::kAbortMove,
     "Abort Move (B): OK of a DCC error message, or abandons the move to an intermediate point."},
    {CSimulatorPendant::kKeyAbortPoint, "Abort Point (&D)", 'D', false, JostrelKey::kAbortDccPoint,
     "Abort Point (D): abandons the DCC point under way."},
};

// The template names entries 0 to 7 one by one: a ninth would get no button, and with fewer the
// template would read past the end.
static_assert(std::size(kSignals) == 8, "the pendant lays out eight signal buttons");

// Returns null for an id that is not in the table, which SendSignal turns into false.
const SSignal* FindSignal(UINT id)
{
    for (const SSignal& s : kSignals)
        if (s.id == id)
            return &s;
    return nullptr;
}

// Registered while the program's static objects are built, under the name that Open passes to
// Create. In the jog grid the two empty cells push Y- and Z- into the columns below Y+ and Z+.
const CDialogTemplateRegistration kSimulatorPendantTemplate(kTemplateName, [] {
    using namespace dlg;
    using P = CSimulatorPendant;
    auto readout = [](UINT id) { return Static(id, "0.0000").Right().Width(110); };
    auto number = [](UINT id) { return Edit(id).Width(80); };
    return CDialogTemplate{0, "Simulator Pendant", Column{
        Group("Position (in)", Grid(2, {Label("X"), readout(P::kPositionX), Label("Y"), readout(P::kPositionY),
                                        Label("Z"), readout(P::kPositionZ)})),
        Group("Jog (arrow keys X and Y, Page Up/Down Z, Shift fast)", Column{
            Grid(4, {Push(P::kJogXMinus, "X-"), Push(P::kJogXPlus, "X+"), Push(P::kJogYPlus, "Y+"),
                     Push(P::kJogZPlus, "Z+"), Space(0), Space(0), Push(P::kJogYMinus, "Y-"),
                     Push(P::kJogZMinus, "Z-")}),
            Row{Radio(P::kSlow, "&Slow (0.1 in)").Group(), Radio(P::kFast, "&Fast (1 in)")},
        }),
        Group("Probe", Column{
            Row{Combo(P::kProbeDirection).Width(120), Label("travel (in)"), number(P::kProbeTravel),
                Push(P::kProbe, "&Probe")},
            Row{Label("Hits on the part for the measurement:"), Stretch(), Push(P::kTestHits, "&Test (Shift+1)")},
        }),
        Group("Controller keys (letter keys while no field has the focus)",
              Grid(4, {Push(kSignals[0].id, kSignals[0].caption), Push(kSignals[1].id, kSignals[1].caption),
                       Push(kSignals[2].id, kSignals[2].caption), Push(kSignals[3].id, kSignals[3].caption),
                       Push(kSignals[4].id, kSignals[4].caption), Push(kSignals[5].id, kSignals[5].caption),
                       Push(kSignals[6].id, kSignals[6].caption), Push(kSignals[7].id, kSignals[7].caption)})),
        Group("Part on the table", Column{
            Combo(P::kPartChoice).Width(200),
            Grid(4, {Label("Shift X"), number(P::kPartX), Label("Shift Y"), number(P::kPartY), Label("Shift Z"),
                     number(P::kPartZ), Label("Turn (deg)"), number(P::kPartRotation)}),
            Row{Stretch(), Push(P::kPlacePart, "P&lace Part")},
        }),
        Check(P::kOpenAtStart, "&Open the pendant at start"),
        Static(P::kStatus, "").Width(320),
    }};
});

// The whole text as a number; empty on anything else.
std::optional<double> ParseNumber(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    // Blank text stops here, before the npos positions could be used to form pointers.
    if (first == std::string::npos)
        return std::nullopt;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over.
    if (*begin == '+')
        ++begin;
    double value = 0.0;
    // Independent of the locale: the decimal separator is a point whatever the system's language.
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // A number followed by anything else, such as "2.0 in", leaves `ptr` short of `end` and is
    // refused. The finite check is needed because from_chars also reads "inf" and "nan".
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatLength(double value)
{
    return FormatFixed(value, 4);
}

} // namespace

// The two ranges rely on the order of the control ids: a new id placed inside one of them would be
// sent to its handler too.
BEGIN_MESSAGE_MAP(CSimulatorPendant, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CSimulatorPendant::kJogXMinus, CSimulatorPendant::kJogZPlus, OnJogButton)
    ON_BN_CLICKED(CSimulatorPendant::kProbe, OnProbe)
    ON_CBN_SELCHANGE(CSimulatorPendant::kProbeDirection, OnDirectionPicked)
    ON_BN_CLICKED(CSimulatorPendant::kTestHits, OnTestHits)
    ON_BN_CLICKED(CSimulatorPendant::kPlacePart, OnPlacePart)
    ON_BN_CLICKED(CSimulatorPendant::kOpenAtStart, OnOpenAtStart)
    ON_CONTROL_RANGE(BN_CLICKED, CSimulatorPendant::kSignalIp, CSimulatorPendant::kKeyAbortPoint, OnSignalButton)
END_MESSAGE_MAP()

CSimulatorPendant::CSimulatorPendant(CSimulatedMachine& machine) : CDialog(kTemplateName), m_machine(machine) {}

// A pendant that was closed is only hidden and still has its window, so it is destroyed here.
CSimulatorPendant::~CSimulatorPendant()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

void CSimulatorPendant::Open()
{
    // Only the first call builds and places the window; later calls show the same one, with its
    // fields and position as they were left.
    if (!GetSafeHwnd()) {
        if (!Create(kTemplateName))
            return;
        // At the right edge of the screen, beside the main window's read-outs.
        CRect rect;
        GetWindowRect(&rect);
        // On a screen 1920 wide a pendant of 500 goes to x 1420; one as wide as the screen or
        // wider stays where it was created.
        const int left = GetSystemMetrics(SM_CXSCREEN) - rect.Width();
        if (left > 0)
            MoveWindow(left, 0, rect.Width(), rect.Height());
    }
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

// Runs once per window, during Create. The fields start from the machine's settings, so they show
// the placement in force.
BOOL CSimulatorPendant::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckRadioButton(kSlow, kFast, kSlow);
    if (auto* directions = static_cast<CComboBox*>(GetDlgItem(kProbeDirection))) {
        for (const SDirection& d : kDirections)
            directions->AddString(d.text);
        directions->SetCurSel(0);
    }
    SetDlgItemText(kProbeTravel, "2.0");
    FillPartChoice();
    const SSimulatedMachineSettings& s = m_machine.GetSettings();
    SetDlgItemText(kPartX, FormatLength(s.partOffset.x));
    SetDlgItemText(kPartY, FormatLength(s.partOffset.y));
    SetDlgItemText(kPartZ, FormatLength(s.partOffset.z));
    SetDlgItemText(kPartRotation, FormatFixed(s.partRotation, 3));
    CheckDlgButton(kOpenAtStart, s.showPendant ? 1 : 0);
    // Enter presses Place Part by default.
    SetDefID(kPlacePart);
    if (m_toolTips.Create(this))
        for (const SSignal& signal : kSignals)
            m_toolTips.AddTool(GetDlgItem(signal.id), signal.tip);
    m_lastStatus.clear();
    // An error left from loading the part is shown at once, since otherwise nothing here would
    // tell why the table lacks it.
    if (!m_machine.GetPartError().empty())
        SetStatus(m_machine.GetPartError());
    ShowPosition();
    return TRUE;
}

// Rebuilds the list and selects the part named in the settings; entry 0 is always the empty table.
void CSimulatorPendant::FillPartChoice()
{
    auto* parts = static_cast<CComboBox*>(GetDlgItem(kPartChoice));
    if (!parts)
        return;
    parts->ResetContent();
    parts->AddString(kNoPart);
    for (const SExamplePart& part : ExampleParts())
        parts->AddString(std::string(part.name));
    const std::string& current = m_machine.GetSettings().partFile;
    int selected = 0;
    // True only when the setting starts with the prefix: "example:block_with_bore" is then looked
    // up as "block_with_bore". An example that is not in the list falls back to the empty table.
    if (current.rfind(kExamplePrefix, 0) == 0) {
        const int found = parts->FindStringExact(-1, current.substr(std::string(kExamplePrefix).size()));
        selected = found >= 0 ? found : 0;
    } else if (!current.empty()) {
        // Any other part is not among the examples, so its text is added as an entry of its own
        // and selected.
        selected = parts->AddString(current);
    }
    parts->SetCurSel(selected);
}

void CSimulatorPendant::OnCancel()
{
    // The close box puts the pendant away; it keeps its settings.
    ShowWindow(SW_HIDE);
}

// The text is kept even without a window, so GetStatus answers whether or not the pendant was ever
// opened.
void CSimulatorPendant::SetStatus(const std::string& text)
{
    m_lastStatus = text;
    if (GetSafeHwnd())
        SetDlgItemText(kStatus, text);
}

std::string CSimulatorPendant::GetStatus() const
{
    return m_lastStatus;
}

// Does nothing before the window exists; OnInitDialog calls it so that the read-outs start with
// the current position.
void CSimulatorPendant::ShowPosition()
{
    if (!GetSafeHwnd())
        return;
    const SSimVector p = m_machine.GetPosition();
    SetDlgItemText(kPositionX, FormatLength(p.x));
    SetDlgItemText(kPositionY, FormatLength(p.y));
    SetDlgItemText(kPositionZ, FormatLength(p.z));
}

void CSimulatorPendant::ShowHit(SSimVector centre)
{
    SetStatus(Format("Touched: ball centre at X %s  Y %s  Z %s", FormatLength(centre.x).c_str(),
                     FormatLength(centre.y).c_str(), FormatLength(centre.z).c_str()));
}

void CSimulatorPendant::ShowNoSurface(double travel)
{
    // One line: the status sits above the window's last row and does not grow it.
    SetStatus(Format("No surface found within %s in.", FormatLength(travel).c_str()));
}

// Moves one step along axis 0, 1 or 2 (X, Y, Z) in the direction of `sign`, which must be 1 or -1.
// Returns false for other values, and also when the machine refuses the jog; only the refusal
// changes the status.
bool CSimulatorPendant::Jog(int axis, int sign, bool fast)
{
    if (axis < 0 || axis > 2 || (sign != 1 && sign != -1))
        return false;
    const double step = sign * (fast ? kFastStep : kSlowStep);
    const bool moved = m_machine.OperatorJog(axis == 0 ? step : 0.0, axis == 1 ? step : 0.0, axis == 2 ? step : 0.0);
    if (!moved)
        SetStatus("The machine runs program motion: the pendant waits until it is done.");
    return moved;
}

void CSimulatorPendant::OnJogButton(UINT id)
{
    // Dividing by two gives the axis and the remainder the sign: Y+ is index 3, so axis 1 and sign
    // 1. The six ids must therefore stay consecutive and in this order.
    const int index = static_cast<int>(id - kJogXMinus); // X-, X+, Y-, Y+, Z-, Z+
    const bool fast = GetCheckedRadioButton(kSlow, kFast) == kFast;
    Jog(index / 2, index % 2 == 0 ? -1 : 1, fast);
}

// Starts a probing move from the current position along the chosen direction. True means only that
// the machine accepted it, not that a surface was found.
bool CSimulatorPendant::Probe()
{
    int choice = 0;
    if (auto* directions = static_cast<CComboBox*>(GetDlgItem(kProbeDirection)))
        choice = directions->GetCurSel();
    // No selection gives -1, which falls back to the first direction, -Z.
    if (choice < 0 || choice >= static_cast<int>(std::size(kDirections)))
        choice = 0;
    const std::optional<double> travel = ParseNumber(GetDlgItemText(kProbeTravel));
    if (!travel || *travel <= 0.0 || *travel > 100.0) {
        SetStatus("Travel: enter a length in inches above 0 and up to 100.");
        return false;
    }
    // From z 5 with a travel of 2 downwards, the target is z 3.
    const SSimVector target = m_machine.GetPosition() + *travel * kDirections[choice].direction;
    if (!m_machine.OperatorProbeAt(target.x, target.y, target.z)) {
        SetStatus("The machine runs program motion: the pendant waits until it is done.");
        return false;
    }
    SetStatus(Format("Probing %s ...", kDirections[choice].text));
    return true;
}

// Measures nothing itself: it passes the key to the machine, just as Shift+1 does.
void CSimulatorPendant::TestHits()
{
    m_machine.OperatorPressKey(JostrelKey::kTestHits);
    SetStatus("Test key pressed: the main window's status line tells what was measured.");
}

// Common end of the buttons and the letter keys. The table entry decides whether the code goes out
// as a signal at the probe's position or as a key press.
bool CSimulatorPendant::SendSignal(UINT id)
{
    const SSignal* signal = FindSignal(id);
    if (!signal)
        return false;
    if (signal->point)
        m_machine.OperatorSignal(signal->code);
    else
        m_machine.OperatorPressKey(signal->code);
    // The status shows the caption without its mnemonic marks: "Abort Poi&nt (&D)" style captions
    // lose each ampersand, so "O&K" reads "OK".
    std::string name = signal->caption;
    name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
    const SSimVector p = m_machine.GetPosition();
    SetStatus(signal->point ? Format("%s sent at X %s  Y %s  Z %s", name.c_str(), FormatLength(p.x).c_str(),
                                     FormatLength(p.y).c_str(), FormatLength(p.z).c_str())
                            : name + " pressed.");
    return true;
}

// Checks all four numbers before it touches the machine, then loads the part, places it and saves
// the settings. A bad number or a failed load returns false before the placement is changed.
bool CSimulatorPendant::PlacePart()
{
    struct SField { UINT id; const char* name; };
    const SField fields[] = {{kPartX, "Shift X"}, {kPartY, "Shift Y"}, {kPartZ, "Shift Z"},
                             {kPartRotation, "Turn"}};
    double values[4] = {};
    for (size_t i = 0; i < std::size(fields); ++i) {
        const std::optional<double> value = ParseNumber(GetDlgItemText(fields[i].id));
        // Index 3 is the turn, limited to 360 degrees either way; the three shifts may reach 1000
        // inches.
        if (!value || std::abs(*value) > (i == 3 ? 360.0 : 1000.0)) {
            SetStatus(Format("%s: enter a number%s.", fields[i].name, i == 3 ? " of degrees from -360 to 360" : ""));
            if (CWnd* edit = GetDlgItem(fields[i].id))
                GotoDlgCtrl(edit);
            return false;
        }
        values[i] = *value;
    }
    std::string partFile;
    if (auto* parts = static_cast<CComboBox*>(GetDlgItem(kPartChoice))) {
        // With nothing selected the index is negative and the choice counts as no part, which
        // leaves `partFile` empty.
        const int selected = parts->GetCurSel();
        const std::string text = selected >= 0 ? parts->GetLBText(selected) : std::string(kNoPart);
        if (text != kNoPart)
            partFile = FindExamplePart(text).empty() ? text : kExamplePrefix + text;
    }
    // An empty name stands for an empty table, and the status at the end says so.
    const std::string error = m_machine.LoadPart(partFile);
    if (!error.empty()) {
        SetStatus(error);
        return false;
    }
    m_machine.SetPartPlacement({values[0], values[1], values[2]}, values[3]);
    // A failed save still returns true, because the part already stands on the table; only the
    // next start is affected.
    if (!SaveSimulatorSettings(m_machine.GetSettings())) {
        SetStatus("The part is placed, but the profile could not be written: it is not kept for the next start.");
        return true;
    }
    SetStatus(partFile.empty() ? std::string("The table is empty.") : "Part placed: " + partFile);
    return true;
}

void CSimulatorPendant::OnOpenAtStart()
{
    // Changes one field in a copy of the current settings, so that the others, such as the part's
    // placement, are handed back as they were.
    SSimulatedMachineSettings settings = m_machine.GetSettings();
    settings.showPendant = IsDlgButtonChecked(kOpenAtStart) != 0;
    m_machine.ApplySettings(settings);
    if (!SaveSimulatorSettings(m_machine.GetSettings()))
        SetStatus("The profile could not be written: the choice is not kept for the next start.");
}

void CSimulatorPendant::OnDirectionPicked()
{
    // Left in the direction list, the next arrow key would turn the direction instead of
    // jogging; Probe is what the operator presses next.
    if (CWnd* probe = GetDlgItem(kProbe))
        GotoDlgCtrl(probe);
}

// Tells whether the key belongs to the focused field and must not act as a pendant key. The
// direction list gives up the jog keys but keeps letters and digits; the part list and the number
// fields keep them all.
bool CSimulatorPendant::EditHasFocus(bool jogKey) const
{
    const CWnd* focus = CWnd::GetFocus();
    if (!focus)
        return false;
    const int id = focus->GetDlgCtrlID();
    if (id == static_cast<int>(kProbeDirection))
        return !jogKey; // its list opens with Alt+Down; the arrows jog as everywhere else
    // Relies on the ids from kPartX to kPartRotation being consecutive, with no other control's id
    // between them.
    return id == static_cast<int>(kProbeTravel) || (id >= static_cast<int>(kPartX) && id <= static_cast<int>(kPartRotation)) ||
           id == static_cast<int>(kPartChoice);
}

// Sees keys before the dialog handles them. Esc goes to the main window first, then jog, test and
// signal keys are taken unless a field needs them, and what is left goes to the dialog.
BOOL CSimulatorPendant::PreTranslateMessage(MSG* pMsg)
{
    // Esc is the operator's Esc wherever the keys are: the main window ends the measurement
    // or the run with it. Putting the pendant away is its close box.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        CWnd* main = AfxGetMainWnd();
        // Were the pendant itself the main window, passing the message on would call this method
        // again without end.
        if (main && main != this && main->GetSafeHwnd()) {
            main->PreTranslateMessage(pMsg);
            // Reported as handled whatever the main window did with it, so the dialog never sees
            // Esc, which would call OnCancel and hide the pendant.
            return TRUE;
        }
    }
    // The high bit of GetKeyState means the key is down. With Alt held an arrow is not a jog key,
    // which leaves Alt+Down to open a list.
    const bool jogKey = pMsg && (GetKeyState(VK_MENU) & 0x8000) == 0 &&
                        (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_UP ||
                         pMsg->wParam == VK_DOWN || pMsg->wParam == VK_NEXT || pMsg->wParam == VK_PRIOR);
    if (pMsg && pMsg->message == WM_KEYDOWN && !EditHasFocus(jogKey)) {
        const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        // The keys jog at the speed chosen for the buttons; Shift jogs fast whatever is chosen.
        const bool fast = shift || GetCheckedRadioButton(kSlow, kFast) == kFast;
        switch (pMsg->wParam) {
        case VK_LEFT: Jog(0, -1, fast); return TRUE;
        case VK_RIGHT: Jog(0, 1, fast); return TRUE;
        case VK_DOWN: Jog(1, -1, fast); return TRUE;
        case VK_UP: Jog(1, 1, fast); return TRUE;
        case VK_NEXT: Jog(2, -1, fast); return TRUE;
        case VK_PRIOR: Jog(2, 1, fast); return TRUE;
        // The 1 key of the top row; without Shift it goes on to the dialog like any other key.
        case '1':
            if (shift) {
                TestHits();
                return TRUE;
            }
            break;
        default: {
            // With Ctrl or Alt down a letter sends no signal, so Ctrl+A, for example, does not
            // press Accept.
            const bool plain = (GetKeyState(VK_CONTROL) & 0x8000) == 0 && (GetKeyState(VK_MENU) & 0x8000) == 0;
            for (const SSignal& signal : kSignals)
                if (plain && pMsg->wParam == signal.key)
                    return SendSignal(signal.id) ? TRUE : FALSE;
            break;
        }
        }
    }
    // Keys not taken above get the dialog's usual handling, such as Tab between fields and Enter
    // for the default button.
    return CDialog::PreTranslateMessage(pMsg);
}
