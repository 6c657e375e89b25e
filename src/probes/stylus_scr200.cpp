/*
 * Runs the bay page of the SCR200/MCR20 rack in two modes fixed at construction: in the wizard a
 * bay click ties the tip being defined to that bay, standalone it loads, unloads or flips the
 * bay's occupancy. Bay buttons and key commands both arrive in OnBay, which picks one action by
 * testing the armed flags, then the wizard flag, then maintenance. The occupancy itself lives
 * behind IsBayOccupied and SetBayBit; m_bayState is a picture of it that DoDataExchange turns into
 * captions. Handlers therefore change the state first, rebuild the picture and then push it with
 * UpdateData(FALSE). The wizard's choice reaches the tip in OnWizardNext.
 */
#include "probes/stylus_scr200.h"

#include "machine/motion_service.h"
#include "machine/rack/rack_settings.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/property_sheet.h"
#include "probes/tip_activation.h"

namespace {

constexpr char kChooseBay[] = "Select the Bay number to attach this tip to.\n\nYou can select a bay by using the "
                              "number keys or by selecting the bay directly with the mouse.";
constexpr char kNotRegistered[] = "Your SCR200/MCR20 system has not been registered with the Kalvex System Options.\n"
                                  "Press <F9>, select Probes/Sensors.\nMake sure it is enabled and that the setup has "
                                  "been completed.";
constexpr char kMaintenanceOff[] = "Enter the maintenance mode. No motion is applied to loading/unloading.";

// The bay buttons need consecutive ids from kFirstBay, 5177 to 5182: the message range, the
// captions and the tool tips all find a bay's control by adding an offset.
const CDialogTemplateRegistration kBayTemplate(StylusSCR200::IDD, [] {
    using namespace dlg;
    using P = StylusSCR200;
    // Each bay is a button whose caption shows how it is drawn; its mnemonic is the number key.
    return CDialogTemplate(
        P::IDD, "SCR200/MCR20 Bay Assignments",
        Column{Static(P::kPrompt).Size(460, 60),
               Row{Push(P::kFirstBay, "&1").Size(64, 48), Push(P::kFirstBay + 1, "&2").Size(64, 48),
                   Push(P::kFirstBay + 2, "&3").Size(64, 48), Space(24), Push(P::kFirstBay + 3, "&4").Size(64, 48),
                   Push(P::kFirstBay + 4, "&5").Size(64, 48), Push(P::kFirstBay + 5, "&6").Size(64, 48), Stretch()},
               Row{Label("On the probe:"), Static(P::kLoadedLabel).Width(40), Push(P::kProbe, "Probe").Width(170),
                   Stretch()},
               Row{Push(P::kShowStatus, "Show Status"), Push(P::kWithoutBay, "No Bay"),
                   Push(P::kMaintenance, "Maintenance"), Push(P::kManualLoad, "Manual Load"),
                   Push(P::kManualUnload, "Manual Unload"), Stretch()}},
        WS_CHILD);
});

// "closed" says nothing about what a bay holds; it is the text while the occupancy is not being
// shown.
const char* StateText(int state)
{
    switch (state) {
    case StylusSCR200::kOpenEmpty: return "empty";
    case StylusSCR200::kOpenWithTip: return "tip";
    default: return "closed";
    }
}

} // namespace

// Two id ranges lead to OnBay, the buttons at 5177 to 5182 and the key commands at 1000 to 1005;
// the handler works the bay out of the id it is given.
BEGIN_MESSAGE_MAP(StylusSCR200, CPropertyPage)
    ON_BN_CLICKED(StylusSCR200::kShowStatus, OnShowStatus)
    ON_BN_CLICKED(StylusSCR200::kWithoutBay, OnWithoutBay)
    ON_BN_CLICKED(StylusSCR200::kMaintenance, OnMaintenance)
    ON_BN_CLICKED(StylusSCR200::kManualLoad, OnManualLoad)
    ON_BN_CLICKED(StylusSCR200::kManualUnload, OnManualUnload)
    ON_BN_CLICKED(StylusSCR200::kProbe, OnProbe)
    ON_CONTROL_RANGE(BN_CLICKED, StylusSCR200::kFirstBay, StylusSCR200::kLastBay, OnBay)
    ON_CONTROL_RANGE(BN_CLICKED, StylusSCR200::kFirstBayKey, StylusSCR200::kLastBayKey, OnBay)
END_MESSAGE_MAP()

void StylusSCR200::DoDataExchange(CDataExchange* pDX)
{
    // Of the texts exchanged here only m_prompt is a member. The label and the captions are built
    // in locals on each exchange, so anything read back from those controls is dropped.
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(kPrompt), m_prompt);
    std::string label = LoadedLabel();
    DDX_Text(pDX, static_cast<int>(kLoadedLabel), label);
    for (int bay = 0; bay < 6; ++bay) {
        // Bay index 0 in the empty state gives "&1", a line break and "empty", so the mnemonic
        // survives each change of the caption.
        std::string caption = Format("&%d\n%s", bay + 1, StateText(m_bayState[bay]));
        DDX_Text(pDX, static_cast<int>(kFirstBay) + bay, caption);
    }
    std::string probe = g_optionFlags.IsBitSet(optionbit::kRackTipLoaded) ? "Probe with a module"
                                                                          : "Probe without a module";
    DDX_Text(pDX, static_cast<int>(kProbe), probe);
}

BOOL StylusSCR200::OnInitDialog()
{
    StylusPage::OnInitDialog();
    m_toolTips.Create(this);
    m_toolTips.Activate(g_optionFlags.IsBitSet(optionbit::kToolTips));
    const std::pair<UINT, const char*> tips[] = {
        {kShowStatus, "To graphically show the status of each Bay, press this button."},
        {kWithoutBay, "Qualify this tip without assigning it to the SCR200."},
        {kMaintenance, "Enter the maintenance mode. No motion is applied to loading/unloading."},
        {kManualLoad, "Manual load and record a new tip into a SCR200 Bay."},
        {kManualUnload, "Manual unload and remove assignment a SCR200 Bay."},
        {kProbe, "Click here to manually correct the tip status on the Probe Head."}};
    for (const auto& [control, text] : tips)
        m_toolTips.AddTool(GetDlgItem(control), text);
    // All bays start with the empty text whatever they hold; the Refresh in OnSetActive puts in
    // the text that fits the occupancy.
    for (UINT bay = kFirstBay; bay <= kLastBay; ++bay)
        m_toolTips.AddTool(GetDlgItem(bay), "This Bay is currently empty.");
    return TRUE;
}

void StylusSCR200::UpdateToolTips()
{
    // Refresh may run before the window or its tool tips exist, and then there is nothing to
    // update.
    if (!GetSafeHwnd() || m_toolTips.GetToolCount() == 0)
        return;
    m_toolTips.UpdateTipText(m_statusView ? "To clear the status of the SCR200 Bays, press this button."
                                          : "To graphically show the status of each Bay, press this button.",
                             GetDlgItem(kShowStatus));
    // Bays count from 1 here while the control ids count from kFirstBay, hence the minus 1: bay 3
    // is control 5179.
    for (int bay = 1; bay <= 6; ++bay)
        m_toolTips.UpdateTipText(IsBayOccupied(bay) ? "This Bay currently has tips assigned to it."
                                                    : "This Bay is currently empty.",
                                 GetDlgItem(kFirstBay + static_cast<UINT>(bay) - 1));
}

std::string StylusSCR200::LoadedLabel() const
{
    // The number is shown only while the rack tip state places the loaded bay in the rack; any
    // other value falls back to the sign for none.
    const RackTipState& rack = g_globalData.RackTip();
    return rack.IsLoadedBayInRack() ? Format("%d", rack.LoadedBay()) : std::string("\xA4");
}

bool StylusSCR200::RackRegistered() const
{
    // Guards arming and the wizard's choice of a bay. Flipping a bit in maintenance mode does not
    // ask it.
    return IsRackAvailable(ConfiguredRackType());
}

void StylusSCR200::StatesFromOccupancy()
{
    // A bay filled in this way is empty or with a tip, never closed. Nothing changes on the screen
    // until the next UpdateData(FALSE).
    for (int bay = 1; bay <= 6; ++bay)
        m_bayState[bay - 1] = IsBayOccupied(bay) ? kOpenWithTip : kOpenEmpty;
}

void StylusSCR200::ShowControls()
{
    if (!GetSafeHwnd())
        return;
    // A control that cannot be found is passed over.
    const auto show = [this](UINT id, bool visible) {
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    };
    show(kWithoutBay, m_wizard);
    show(kShowStatus, !m_wizard && !m_maintenance);
    show(kMaintenance, !m_wizard);
    // The armed flags belong in this condition because Arm ends maintenance: without them both
    // buttons would vanish on arming and the operator could not press again to disarm.
    show(kManualLoad, !m_wizard && (m_maintenance || m_loadArmed || m_unloadArmed));
    show(kManualUnload, !m_wizard && (m_maintenance || m_loadArmed || m_unloadArmed));
}

BOOL StylusSCR200::OnSetActive()
{
    // Each activation starts over with closed bays, no mode and no choice made. The occupancy bits
    // are not touched.
    for (int& s : m_bayState)
        s = kClosed;
    m_statusView = m_bayAssigned = m_withoutBay = m_maintenance = m_loadArmed = m_unloadArmed = false;
    m_assignedBay = m_selectedBay = 0;
    if (m_wizard) {
        m_prompt = kChooseBay;
    } else {
        m_prompt.clear();
        // The wizard's buttons are left to Refresh below, which chooses them by whether a bay is
        // assigned.
        SetButtons(PSWIZB_FINISH);
    }
    Refresh();
    ShowControls();
    return CPropertyPage::OnSetActive();
}

void StylusSCR200::Refresh()
{
    // A redraw drops an earlier No Bay choice, so after an assignment that redraws the page
    // OnWizardNext stores the bay and not -1.
    m_withoutBay = false;
    if (m_statusView)
        StatesFromOccupancy();
    else
        for (int& s : m_bayState)
            s = kClosed;
    // Here Next opens only with an assigned bay. OnWithoutBay and AssignBay open it themselves on
    // the paths that do not come through here.
    if (m_wizard) {
        m_prompt = m_bayAssigned ? std::string("To Move: ") + kChooseBay : std::string(kChooseBay);
        SetButtons(m_bayAssigned ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
    }
    // Has to precede the exchange below, because LoadedLabel reads the same rack tip state.
    g_globalData.RackTip().ForgetUnknownTip();
    UpdateToolTips();
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

void StylusSCR200::OnShowStatus()
{
    m_statusView = !m_statusView;
    Refresh();
}

void StylusSCR200::MaintenanceText()
{
    m_prompt = "CAUTION: You are in maintenance mode !\n\nNo verification will take place with the Stylus "
               "DataBase.\nAdditionally, no loading/unloading will take place.";
}

void StylusSCR200::OnMaintenance()
{
    // In this mode a standalone bay click with nothing armed flips the occupancy bit without a
    // motion call, so the bays have to show their occupancy while it is on.
    m_maintenance = !m_maintenance;
    if (m_maintenance) {
        m_statusView = true;
        MaintenanceText();
        StatesFromOccupancy();
    } else {
        // Leaving the mode also disarms, so the next bay click starts no manual load or unload.
        m_loadArmed = m_unloadArmed = false;
        for (int& s : m_bayState)
            s = kClosed;
        m_prompt = "Press < Show Status > to view the current assignments.\n\nCurrently " +
                   (g_globalData.RackTip().IsLoadedBayInRack() ? Format("%d", g_globalData.RackTip().LoadedBay())
                                                               : std::string("No Probe Tip")) +
                   " is attached to the CMM.";
    }
    ShowControls();
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

void StylusSCR200::Arm(bool load)
{
    // An unregistered rack is turned away before any flag changes.
    if (!RackRegistered()) {
        AfxMessageBox(kNotRegistered, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A reference to the member, so the toggle writes the page's own flag. Load and unload exclude
    // each other: Manual Load pressed twice leaves nothing armed, and Manual Unload after Manual
    // Load leaves only the unload armed.
    bool& armed = load ? m_loadArmed : m_unloadArmed;
    armed = !armed;
    (load ? m_unloadArmed : m_loadArmed) = false;
    // Cleared on disarming too, so a standalone bay click then changes nothing but m_selectedBay.
    m_maintenance = false;
    if (!armed)
        m_prompt = kMaintenanceOff;
    else if (load)
        m_prompt = "Choose a bay to manual load and record a new tip into a SCR200 Bay.\nAfter selecting the bay, the "
                   "tip you load will be placed in the SCR200 under DCC control.";
    else
        m_prompt = "Choose the SCR200 Bay you would like to UnLoad.\n\nThis will attach the tip to the probe head.";
    ShowControls();
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

void StylusSCR200::OnProbe()
{
    // No motion is requested. The record of the tip on the probe changes, and Refresh rewrites the
    // label and the probe caption from it.
    g_globalData.RackTip().TipRemoved();
    Refresh();
}

void StylusSCR200::OnWithoutBay()
{
    // Refresh must not be called here: it would clear this flag again and, with no bay assigned,
    // take Next away.
    m_withoutBay = true;
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

void StylusSCR200::OnBay(UINT id)
{
    // Both ranges come down to bays 1 to 6: key command 1002 and button 5179 are each bay 3.
    const int bay = id >= kFirstBayKey && id <= kLastBayKey ? static_cast<int>(id - kFirstBayKey) + 1
                                                            : static_cast<int>(id - kFirstBay) + 1;
    if (bay < 1 || bay > 6)
        return;
    m_selectedBay = bay;
    // The armed flags are tested before the maintenance flag, so an armed move wins over flipping
    // a bit.
    if (m_unloadArmed) {
        m_ctx.motion.PickUpTip(bay);
        m_ctx.db.m_activeTip = nullptr; // the module on the probe is no tip of the database now
        // Arming lasts for one bay. The page drops into maintenance mode afterwards, so the next
        // click flips a bit and does not start another move.
        m_loadArmed = m_unloadArmed = false;
        m_maintenance = true;
        MaintenanceText();
        Refresh();
        m_ctx.motion.SetMotionMode(0);
    } else if (m_loadArmed) {
        m_ctx.motion.StoreNewTipInBay(bay, false, false, true);
        m_ctx.db.m_activeTip = nullptr; // the module on the probe is no tip of the database now
        StatesFromOccupancy();
        m_loadArmed = m_unloadArmed = false;
        m_maintenance = true;
        MaintenanceText();
        Refresh();
        g_globalData.RackTip().TipRemoved();
    } else if (m_wizard) {
        // Stops before AssignBay, which may move the machine or set an occupancy bit.
        if (!RackRegistered()) {
            AfxMessageBox(kNotRegistered, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        if (AssignBay(bay)) {
            StatesFromOccupancy();
            Refresh();
        }
    } else if (m_maintenance) {
        // A plain toggle: an occupied bay becomes free and a free one occupied, as a correction of
        // the record.
        SetBayBit(bay, !IsBayOccupied(bay));
        StatesFromOccupancy();
        if (GetSafeHwnd())
            UpdateData(FALSE);
    }
    ShowControls();
}

bool StylusSCR200::AssignBay(int bay)
{
    // Both values are taken before any motion call, so the tests below judge the rack as it stood
    // at the click and not as a pickup or store leaves it.
    const bool occupied = IsBayOccupied(bay);
    const bool loaded = g_optionFlags.IsBitSet(optionbit::kRackTipLoaded);
    if (!m_bayAssigned) {
        // The filled bay is the one the loaded tip belongs to. Confirming needs no move, and its
        // occupancy bit is already set.
        if (occupied && loaded && bay == g_globalData.RackTip().LoadedBay()) {
            if (AfxMessageBox("The bay you have requested is already filled.\nPlease select another bay or press <ok> "
                              "to force a reassignment.",
                              MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
                return false;
            m_bayAssigned = true;
            m_assignedBay = bay;
            return true;
        }
        // Another tip sits in the bay, so it is picked up. The bay is not recorded as assigned,
        // and the next bay click takes this first-choice path again.
        if (occupied) {
            m_ctx.motion.PickUpTip(bay);
            SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
            return false;
        }
        m_ctx.motion.StoreNewTipInBay(bay, m_wizard, true, false);
        SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
        if (!loaded)
            return false;
        m_bayAssigned = true;
        m_assignedBay = bay;
        SetBayBit(bay, true);
        return true;
    }
    // The tip already has this bay, so a repeated click changes nothing.
    if (bay == m_assignedBay)
        return false;
    if (occupied && AfxMessageBox("You have already assigned this tip to a Bay.\nDo you want to move it here?",
                                  MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    // The old bit has to be cleared before m_assignedBay is overwritten, or the old bay would stay
    // marked. Moving from bay 2 to bay 5 frees 2 and marks 5; only the record changes, with no
    // motion call.
    SetBayBit(m_assignedBay, false);
    m_assignedBay = bay;
    SetBayBit(bay, true);
    return true;
}

LRESULT StylusSCR200::OnWizardNext()
{
    // A tip without a bay gets -1 in both fields, while bay 4 gives rack 0 and bay 4. With no tip
    // being defined there is nothing to fill in.
    if (Stylus_tp* tip = m_ctx.db.m_qualifyTip) {
        tip->m_rack = m_withoutBay ? -1 : 0;
        tip->m_bay = m_withoutBay ? -1 : m_selectedBay;
    }
    std::string prompt;
    // A motorised head leads to the head page first; any other head goes straight to the capture
    // page.
    if (IsHeadMotorised())
        return GoTo(probe_page::kHead, prompt);
    return probe_page::kCapture;
}

BOOL StylusSCR200::OnWizardFinish()
{
    (void)SaveRackState();
    return CPropertyPage::OnWizardFinish();
}
