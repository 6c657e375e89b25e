/*
 * Lets the user pick a probe head, a probe that fits it, a stylus rack and a reference sphere, and
 * keeps them in the profile and in global option flags. Activating the page fills both combo boxes
 * from the profile; each entry carries a numeric code, and the code, not the position, drives the
 * note, the rack controls and what is stored. Leaving the page first validates the sphere, then
 * stores the selection, and only then empties the combo boxes. The two set-up buttons store the
 * selection early, because the tools they open are chosen from the stored head.
 */
#include "shell/options/default_probe_page.h"

#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kProbeSystem = "PROBE SYSTEM";
constexpr UINT kHeadCombo = 5283;
constexpr UINT kProbeCombo = 5284;
constexpr UINT kHeadSetup = 5659;
constexpr UINT kRackBox = 5498;
constexpr UINT kRackSetup = 5217;
constexpr UINT kNote = 5147;
constexpr UINT kSphere = 1482;
constexpr UINT kNoteText = 192;
constexpr UINT kEnableScr200 = 79;
constexpr UINT kEnableMcr20 = 78;
constexpr UINT kRackBoxTip = 1550;
constexpr UINT kRackTipInstall = 175;
constexpr UINT kRackTipRedo = 196;
// These three are indexes into kProbeNames: 5 is TP200, 6 is SP600 and 9 is TP20.
constexpr int kScr200Probe = 5;
constexpr int kSp600Probe = 6;
constexpr int kMcr20Probe = 9;
// The diameters a reference sphere may have, in inches.
constexpr double kSmallestSphere = 0.01;
constexpr double kLargestSphere = 10.0;

// The code is what the profile stores and what the switches below test. It is not the list
// position: "MH8 *Auto Prompt" is the eighth entry but has code 17.
struct Head {
    const char* text;
    int code;
};
const Head kHeads[] = {
    {"TPES", 0}, {"PH1", 1}, {"PH5", 2}, {"PH6", 3}, {"PH6A", 4}, {"PH6M", 5}, {"MH8 *No Prompt", 6},
    {"MH8 *Auto Prompt", 17}, {"MIH *No Prompt", 7}, {"MIH *Auto Prompt", 19}, {"PH9", 8}, {"PH9A", 9},
    {"PH9M", 10}, {"PH10", 11}, {"MIP *No Prompt", 12}, {"MIP *Auto Prompt", 18}, {"TP1", 13}, {"TP800", 14},
    {"Hard Probes", 16}, {"SP600 Scanning", 20},
};
// Kept out of kHeads because OnSetActive adds this head only for interface types 15 and 16.
constexpr int kMsp2Head = 21;
// The index is the probe code saved as "Probe Model", so reordering the names would change the
// meaning of profiles already stored.
const char* const kProbeNames[10] = {"TP2-5 Way", "TP2-6 Way", "TP6",   "TP6A", "TP7M",
                                     "TP200",     "SP600",     "VM1M",  "VP2",  "TP20"};

// The probes a head takes and those that need the thread-extension note.
struct HeadProbes {
    // Both lists hold probe codes. Each must stay within 0 to 9, since FillOptions uses them
    // unchecked as indexes into kProbeNames and m_noteFlags.
    std::vector<int> offered;
    std::vector<int> flagged;
};
HeadProbes ProbesOf(int head)
{
    // A head without a case, such as 16 or the -1 for none, gets an empty probe list. Head 7 gives
    // codes 3 and 9, which are TP6A and TP20.
    switch (head) {
    case 0: case 1: case 2: case 3: case 6: case 8: case 17:
        return {{0, 1, 2, 5, 8, 9}, {}};
    case 4:
        return {{0, 1, 2, 3, 5, 7, 9}, {0, 1, 2, 5}};
    case 5: case 10: case 11:
        return {{0, 1, 2, 3, 4, 5, 6, 7, 9}, {0, 1, 2, 5}};
    case 9:
        return {{0, 1, 2, 3, 4, 5, 6, 8, 9}, {0, 1, 2, 5}};
    case 7: case 19:
        return {{3, 9}, {}};
    default:
        return {};
    }
}

// The rack a rack probe is changed in: its profile section and the name the page shows.
const char* RackOf(int probeCode)
{
    // Anything but code 9 yields SCR200, even -1, so callers must decide for themselves whether
    // the probe uses a rack at all.
    return probeCode == kMcr20Probe ? "MCR20" : "SCR200";
}

bool IndexingHead(int head)
{
    // Codes 8 to 11 are PH9, PH9A, PH9M and PH10. This one test decides the set-up button, the
    // default angles and the rack page set, so a change here reaches all three.
    return (head >= 8 && head <= 11) || head == 15;
}

const CDialogTemplateRegistration kDefaultProbePageTemplate(DefaultProbePage::IDD, [] {
    using namespace dlg;
    // The rack box and its button get their final captions in ShowRackControls, which swaps in the
    // rack of the chosen probe.
    return CDialogTemplate(
        DefaultProbePage::IDD, "Probes / Sensors",
        Column{Group("Available Hardware Options",
                     Column{Row{Label("Probe / Sensor Model:"), Combo(kHeadCombo).Width(180), Push(kHeadSetup, "SetUp"),
                                Stretch()},
                            Row{Label("Available Options:"), Combo(kProbeCombo).Width(180), Stretch()},
                            Row{Check(kRackBox, "Enable the SCR200"), Push(kRackSetup, "SCR200 Setup"), Stretch()},
                            Static(kNote).Size(380, 36)}),
               Group("Ref. Sphere Diameter", Row{Edit(kSphere).Width(100), Stretch()}), Stretch()},
        WS_CHILD);
});

} // namespace

BEGIN_MESSAGE_MAP(DefaultProbePage, CPropertyPage)
    ON_CONTROL(CBN_SELCHANGE, kProbeCombo, OnOptionChanged)
    ON_CONTROL(CBN_SELCHANGE, kHeadCombo, OnHeadChanged)
    ON_BN_CLICKED(kRackSetup, OnRackSetup)
    ON_BN_CLICKED(kHeadSetup, OnHeadSetup)
    ON_BN_CLICKED(kRackBox, OnEnableRack)
    ON_EN_CHANGE(kSphere, OnSphereChanged)
END_MESSAGE_MAP()

BOOL DefaultProbePage::OnInitDialog()
{
    OptionsPage::OnInitDialog();
    CDataExchange dx(this, FALSE);
    // The combo boxes are attached once here but filled in OnSetActive, because OnKillActive
    // empties them each time the page is left.
    DDX_Control(&dx, static_cast<int>(kHeadCombo), m_heads);
    DDX_Control(&dx, static_cast<int>(kProbeCombo), m_probes);
    // The two rack tips are format texts that still need a rack name; OnOptionChanged fills it in.
    CreateToolTips({{kRackBox, kRackBoxTip}, {kRackSetup, kRackTipInstall}, {kHeadCombo, 22}, {kProbeCombo, 23},
                    {kHeadSetup, 5659}, {kSphere, 1482}});
    return TRUE;
}

void DefaultProbePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, static_cast<int>(kRackBox), m_rackEnabled);
    DDX_Text(pDX, static_cast<int>(kNote), m_note);
    DDX_Text(pDX, static_cast<int>(kSphere), m_refSphere);
    // Checked when the page is left, not at every combo change.
    if (m_leaving) {
        // The limits are in inches while the text is in display units, so both are scaled. In
        // metric, with a factor of 25.4, 0.01 to 10 becomes 0.254 to 254.
        const double factor = UnitFactor();
        DDV_NumberText(pDX, static_cast<int>(kSphere), m_refSphere, kSmallestSphere * factor, kLargestSphere * factor);
    }
}

void DefaultProbePage::AddHead(CComboBox& combo, const std::string& text, int code)
{
    // The code is attached at the position AddString reports, and a negative result means that
    // nothing was added.
    const int at = combo.AddString(text);
    if (at >= 0)
        combo.SetItemData(at, static_cast<DWORD_PTR>(code));
}

int DefaultProbePage::FindItemByData(const CComboBox& combo, int code)
{
    for (int i = 0; i < combo.GetCount(); ++i)
        if (static_cast<int>(combo.GetItemData(i)) == code)
            return i;
    // Passing -1 on to SetCurSel clears the selection, which is how a stored code that is not
    // offered shows up as no choice.
    return -1;
}

int DefaultProbePage::SelectedCode(const CComboBox& combo) const
{
    // Before OnInitDialog attaches the combo box there is no window to ask, so that counts as no
    // selection.
    const int at = combo.m_hWnd ? combo.GetCurSel() : -1;
    return at < 0 ? -1 : static_cast<int>(combo.GetItemData(at));
}

void DefaultProbePage::FillOptions(int headCode)
{
    // Flags of the previous head must go first. The combo box is not cleared here: callers empty
    // m_probes beforehand, or the new entries would join the old ones.
    std::fill(std::begin(m_noteFlags), std::end(m_noteFlags), 0);
    const HeadProbes probes = ProbesOf(headCode);
    for (int code : probes.flagged)
        m_noteFlags[code] = 1;
    // Codes 2 and 5 can be flagged as well but get no mark. For PH6A the list shows TP2-5 Way with
    // the superscript, TP6 and TP200 without it, and all three bring up the note.
    for (int code : probes.offered) {
        std::string text = kProbeNames[code];
        // A superscript one marks the probes the note is about.
        if (m_noteFlags[code] && code <= 1)
            text += '\xB9';
        AddHead(m_probes, text, code);
    }
    if (CWnd* setup = GetDlgItem(static_cast<int>(kHeadSetup)))
        setup->ShowWindow(IndexingHead(headCode) ? SW_SHOW : SW_HIDE);
}

void DefaultProbePage::ShowRackControls(int probeCode)
{
    CWnd* box = GetDlgItem(static_cast<int>(kRackBox));
    CWnd* setup = GetDlgItem(static_cast<int>(kRackSetup));
    if (!box || !setup)
        return;
    // Only TP200 and TP20 are changed in a rack; for other probes, or none, both controls
    // disappear.
    if (probeCode != kScr200Probe && probeCode != kMcr20Probe) {
        box->ShowWindow(SW_HIDE);
        setup->ShowWindow(SW_HIDE);
        return;
    }
    box->SetWindowText(LoadString(probeCode == kScr200Probe ? kEnableScr200 : kEnableMcr20));
    // The button names the rack the box enables.
    setup->SetWindowText(Format("%s Setup", RackOf(probeCode)));
    box->ShowWindow(SW_SHOW);
    setup->ShowWindow(m_rackEnabled ? SW_SHOW : SW_HIDE);
    // The box is set from m_rackEnabled so that the next UpdateData(TRUE) reads the same value
    // back instead of an old tick.
    CheckDlgButton(static_cast<int>(kRackBox), m_rackEnabled ? BST_CHECKED : BST_UNCHECKED);
}

void DefaultProbePage::OnOptionChanged()
{
    // Typed text and the tick are taken into the members first, because ShowControls at the end
    // writes the members back over the controls.
    UpdateData(TRUE);
    const int probe = SelectedCode(m_probes);
    // The range test comes before the index, since no selection gives -1.
    m_note = probe >= 0 && probe < 10 && m_noteFlags[probe] ? LoadString(kNoteText) : std::string();
    ShowRackControls(probe);
    if (m_toolTipsMade) {
        // The tips name the rack the box and the button name, as set up or not yet.
        const char* rack = RackOf(probe);
        // The rack name is also its profile section, so one string serves the lookup and the tip.
        const UINT buttonTip = GetProfileBool(rack, "Is Available", false) ? kRackTipRedo : kRackTipInstall;
        m_toolTips.UpdateTipText(Format(LoadString(kRackBoxTip).c_str(), rack), GetDlgItem(static_cast<int>(kRackBox)));
        m_toolTips.UpdateTipText(Format(LoadString(buttonTip).c_str(), rack), GetDlgItem(static_cast<int>(kRackSetup)));
    }
    ShowControls();
}

void DefaultProbePage::OnHeadChanged()
{
    UpdateData(TRUE);
    m_probes.ResetContent();
    FillOptions(SelectedCode(m_heads));
    // The old probe may not fit the new head, so the user has to choose again; leaving without a
    // choice stores -1.
    m_probes.SetCurSel(-1);
    ShowControls();
    MarkModified();
}

void DefaultProbePage::OnEnableRack()
{
    // Refreshes m_rackEnabled from the box. The rack state reaches the profile later, in
    // StoreProbeModel.
    UpdateData(TRUE);
    if (CWnd* setup = GetDlgItem(static_cast<int>(kRackSetup)))
        setup->ShowWindow(m_rackEnabled ? SW_SHOW : SW_HIDE);
    MarkModified();
}

void DefaultProbePage::StoreSelection()
{
    const int head = SelectedCode(m_heads);
    const int probe = SelectedCode(m_probes);
    // The three codes are the "*Auto Prompt" entries. This has to run before StoreProbeModel,
    // which sets the flag again for an SP600: PH10 with SP600 goes from false to true.
    g_motorisedHead = head == 17 || head == 18 || head == 19;
    StoreProbeModel(head, probe);
}

void DefaultProbePage::StoreProbeModel(int head, int probe)
{
    // The writes below are grouped, so their single results are dropped and the one result of
    // Commit is noted instead.
    CProfileWriteBatch batch;
    (void)WriteProfileInt(kProbeSystem, "Probe Head Model", head);
    (void)WriteProfileInt(kProbeSystem, "Probe Model", probe);
    if (probe == kScr200Probe) {
        (void)WriteProfileBool("SCR200", "Rack 0 OnLine", m_rackEnabled != 0);
        g_globalData.Options().SetFirstRackType(true);
    } else if (probe == kSp600Probe) {
        g_motorisedHead = true;
    } else if (probe == kMcr20Probe) {
        (void)WriteProfileBool("MCR20", "Rack 0 OnLine", m_rackEnabled != 0);
        g_globalData.Options().SetSecondRackType(true);
    }
    // A rack probe touches only its own rack above. Any other probe, including none, takes both
    // racks off line and clears both bits.
    if (probe != kScr200Probe && probe != kMcr20Probe) {
        (void)WriteProfileBool("SCR200", "Rack 0 OnLine", false);
        (void)WriteProfileBool("MCR20", "Rack 0 OnLine", false);
        g_globalData.Options().SetFirstRackType(false);
        g_globalData.Options().SetSecondRackType(false);
    }
    auto angles = [](double a, double b, double maxA, double minA, double maxB, double minB) {
        (void)WriteProfileDouble(kProbeSystem, "Angle A", a, 2);
        (void)WriteProfileDouble(kProbeSystem, "Angle B", b, 2);
        (void)WriteProfileDouble(kProbeSystem, "Max Angle A", maxA, 2);
        (void)WriteProfileDouble(kProbeSystem, "Min Angle A", minA, 2);
        (void)WriteProfileDouble(kProbeSystem, "Max Angle B", maxB, 2);
        (void)WriteProfileDouble(kProbeSystem, "Min Angle B", minB, 2);
    };
    // Heads 16 and 21 leave the stored angles alone. PH10 gets 7.5 for both angles, and a head in
    // none of the named branches gets -1 for both and zero limits.
    if (IndexingHead(head)) {
        angles(7.5, 7.5, 105.0, 0.0, 180.0, -180.0);
        g_globalData.Options().SetIndexingHead(true);
        g_hardProbeSupport = false;
    } else if (head == 16) {
        g_hardProbeSupport = true;
    } else if (head == kMsp2Head) {
        g_globalData.Options().SetHeadModel21(true);
        g_hardProbeSupport = false;
    } else {
        angles(-1.0, -1.0, 0.0, 0.0, 0.0, 0.0);
        g_globalData.Options().SetIndexingHead(false);
        g_hardProbeSupport = false;
    }
    (void)WriteProfileBool(kProbeSystem, "Hard Probe Support", g_hardProbeSupport);
    (void)WriteOptionWord();
    m_ctx.Note(batch.Commit());
    // Called after the commit, so a host that reads the profile finds the new values.
    m_ctx.host.ProbeHardwareChanged();
}

void DefaultProbePage::OnRackSetup()
{
    UpdateData(TRUE);
    m_ctx.host.ShowResultsFullScreen();
    // Must come before the profile read and the option bit test below, which both depend on what
    // it stores.
    StoreSelection();
    const int head = GetProfileInt(kProbeSystem, "Probe Head Model", -1);
    // Zero means no page set: a head that matches no branch, such as 16 or -1, opens nothing.
    unsigned pageSet = 0;
    if (head == 7)
        pageSet = cmd::kRackSetupScr200;
    else if (IndexingHead(head))
        pageSet = cmd::kHeadRackScr200;
    else if ((head >= 0 && head <= 6) || (head >= 12 && head <= 14))
        pageSet = g_optionFlags.IsBitSet(optionbit::kFirstRackType) ? cmd::kRackSetupScr200 : cmd::kRackSetupMcr20;
    if (pageSet)
        m_ctx.host.RunProbeManager(pageSet);
}

void DefaultProbePage::OnHeadSetup()
{
    UpdateData(TRUE);
    m_ctx.host.ShowResultsFullScreen();
    StoreSelection();
    // FillOptions hides the button for other heads; the same rule is applied here to the head just
    // stored.
    if (IndexingHead(GetProfileInt(kProbeSystem, "Probe Head Model", -1)))
        m_ctx.host.ShowHeadSettings();
}

BOOL DefaultProbePage::OnSetActive()
{
    CPropertyPage::OnSetActive();
    const int head = GetProfileInt(kProbeSystem, "Probe Head Model", -1);
    const int probe = GetProfileInt(kProbeSystem, "Probe Model", -1);
    // The profile holds inches and the page shows display units, so 1.0 appears as "25.40000" in
    // metric. OnKillActive divides by the same factor.
    m_refSphere = Format("%.*lf", 5, GetProfileDouble(kProbeSystem, "Ref Sphere", 1.0) * UnitFactor());
    // Puts the sphere text into its edit box before OnOptionChanged reads the controls back, which
    // would otherwise replace m_refSphere with the old text.
    ShowControls();
    if (probe == kScr200Probe)
        m_rackEnabled = GetProfileFlag("SCR200", "Rack 0 OnLine", 0);
    else if (probe == kMcr20Probe)
        m_rackEnabled = GetProfileFlag("MCR20", "Rack 0 OnLine", 0);

    m_heads.ResetContent();
    m_probes.ResetContent();
    for (const Head& h : kHeads)
        AddHead(m_heads, h.text, h.code);
    const int type = m_ctx.motion.GetInterfaceType();
    if (type == 15 || type == 16)
        AddHead(m_heads, "MSP-2", kMsp2Head);
    m_heads.SetCurSel(FindItemByData(m_heads, head));
    // The probe list depends on the head, so it must be filled before the stored probe can be
    // found in it.
    FillOptions(head);
    m_probes.SetCurSel(FindItemByData(m_probes, probe));
    // Ticks the rack box from the profile value first; OnOptionChanged starts by reading the box
    // into m_rackEnabled and would lose that value.
    ShowRackControls(probe);
    OnOptionChanged();
    return TRUE;
}

BOOL DefaultProbePage::OnKillActive()
{
    // Turns on the range check in DoDataExchange for this one exchange, and is reset before the
    // result is looked at so that a refusal does not leave it on.
    m_leaving = true;
    const bool taken = TakeControls();
    m_leaving = false;
    // FALSE keeps the page active, and nothing has been stored yet.
    if (!taken)
        return FALSE;
    StoreDefaultPage();
    // Reads the codes from the combo boxes, so it has to run before they are emptied.
    StoreSelection();
    m_heads.ResetContent();
    m_probes.ResetContent();
    // The exchange refused a text that is not a number in range before this.
    if (double typed = 0.0; ParseNumberText(m_refSphere, typed))
        m_ctx.Note(WriteProfileDouble(kProbeSystem, "Ref Sphere", typed / UnitFactor(), 5));
    return TRUE;
}
