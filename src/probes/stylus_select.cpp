/*
 * Runs the page that lists the database's tips and acts on the highlighted one. OnSetActive
 * rebuilds the page on every entry. After that OnItemChanged keeps db.m_qualifyTip in step with
 * the highlighted row, and OnWizardNext reads that pointer to choose between qualifying and
 * re-qualifying. Having no highlighted row is a valid choice with its own meaning for each of Set
 * Active, Remove and Next. The handlers change the database first, then refill the list and save
 * where needed, and finally push the text members to the controls with UpdateData(FALSE).
 */
#include "probes/stylus_select.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/unit_scale.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/property_sheet.h"
#include "machine/measuring_session.h"
#include "machine/motion_service.h"
#include "probes/probes_host.h"
#include "probes/stylus_db_ops.h"
#include "probes/stylus_db_store.h"
#include "probes/tip_activation.h"
#include "probes/tip_list.h"
#include "probes/stylus_texts.h"
#include "model/services/status_line.h"
#include "model/services/run_progress.h"

namespace {

// The bare numbers are the control ids that DoDataExchange ties to the text members, so an id
// changed here must be changed there too.
const CDialogTemplateRegistration kStylusSelectTemplate(StylusSelect::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(
        StylusSelect::IDD, "Probes / Sensor Database",
        Column{Row{Label("Current Db ->"), Static(5697).Stretch()},
               ListView(StylusSelect::kList, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_NOSORTHEADER)
                   .Size(380, 150),
               Group("Current Selected Probe",
                     Grid(2, {Label("Tip No:"), Static(5539).Width(200), Label("Type:"), Static(5557), Static(5586),
                              Static(5540), Static(5587), Static(5541), Static(5588), Static(5542), Space(0),
                              Static(5543)})),
               Static(StylusSelect::kPrompt).Size(380, 36),
               Row{Push(StylusSelect::kSetActive, "&+ Set Active"), Push(StylusSelect::kRemove, "&- Remove All"),
                   Push(StylusSelect::kCleanUp, "&Clean Up"), Stretch()}},
        WS_CHILD);
});

// String table ids. kNotQualified goes straight to AfxMessageBox; the others are loaded with
// LoadString.
constexpr unsigned kSafeProbeChange = 69;
constexpr unsigned kNotQualified = 1250;
constexpr unsigned kClearAllQuestion = 1253;
constexpr unsigned kRemoveHighlighted = 31;
constexpr unsigned kCleanUpAgain = 71;
constexpr unsigned kNoActiveTip = 19;
constexpr unsigned kTipClearsAll = 2212;
constexpr unsigned kTipRemovesOne = 20;
constexpr unsigned kAnglesCaption = 604;
constexpr unsigned kSensorCaption = 541;
constexpr unsigned kDensityCaption = 542;

// Replaces only the first "%1". A text without the mark comes back as loaded and the value is
// dropped.
std::string Numbered(unsigned id, const std::string& value)
{
    std::string text = LoadString(id);
    const std::size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(StylusSelect, CPropertyPage)
    ON_BN_CLICKED(StylusSelect::kSetActive, OnSetActiveTip)
    ON_BN_CLICKED(StylusSelect::kRemove, OnRemove)
    ON_BN_CLICKED(StylusSelect::kCleanUp, OnCleanUp)
    ON_NOTIFY(LVN_ITEMCHANGED, StylusSelect::kList, OnItemChanged)
END_MESSAGE_MAP()

StylusSelect::StylusSelect(ProbesContext& context) : StylusPage(IDD, context) {}

BOOL StylusSelect::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CDataExchange dx(this, FALSE);
    // The list is attached here once, not in DoDataExchange, which runs on each UpdateData. Until
    // then m_list has no window, a state SelectedRow and Refill allow for.
    DDX_Control(&dx, static_cast<int>(kList), m_list);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_toolTips.Create(this);
    m_toolTips.AddTool(GetDlgItem(static_cast<int>(kList)), LoadString(5538));
    m_toolTips.AddTool(GetDlgItem(static_cast<int>(kSetActive)), LoadString(1488));
    m_toolTips.AddTool(GetDlgItem(static_cast<int>(kRemove)), LoadString(12));
    m_toolTips.Activate(g_optionFlags.IsBitSet(optionbit::kToolTips));
    return TRUE;
}

void StylusSelect::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, 5539, m_tipNumberShown);
    DDX_Text(pDX, 5697, m_dbNameText);
    DDX_Text(pDX, 5557, m_typeText);
    DDX_Text(pDX, static_cast<int>(kPrompt), m_promptText);
    // Labels use ids 5586 to 5588 and values 5540 to 5543. The fourth value has no label beside
    // it, so the two loops differ in length.
    for (int i = 0; i < 3; ++i)
        DDX_Text(pDX, 5586 + i, m_rowLabel[i]);
    for (int i = 0; i < 4; ++i)
        DDX_Text(pDX, 5540 + i, m_rowValue[i]);
}

BOOL StylusSelect::PreTranslateMessage(MSG* pMsg)
{
    // Relayed before the key handling, because the early returns below would otherwise hide those
    // messages from the tool tips.
    m_toolTips.RelayEvent(pMsg);
    // The keypad plus and minus stand for Set Active and Remove, but only while the list itself
    // has the focus. Returning TRUE keeps the key from reaching the list as well.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_list.m_hWnd) {
        if (pMsg->wParam == VK_ADD) {
            OnSetActiveTip();
            return TRUE;
        }
        if (pMsg->wParam == VK_SUBTRACT) {
            OnRemove();
            return TRUE;
        }
    }
    return CPropertyPage::PreTranslateMessage(pMsg);
}

// Returns -1 both when no row is selected and when the list has no window yet; callers treat the
// two alike.
int StylusSelect::SelectedRow() const
{
    return m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void StylusSelect::ClearGroup()
{
    for (std::string& s : m_rowLabel)
        s.clear();
    for (std::string& s : m_rowValue)
        s.clear();
    m_typeText.clear();
    m_tipNumberShown = 0;
}

// Fills the members only; the caller must follow with UpdateData(FALSE) to show them. A null tip
// leaves the group blank.
void StylusSelect::ShowTip(Stylus_tp* tip)
{
    ClearGroup();
    if (!tip)
        return;
    m_tipNumberShown = tip->m_tipNumber;
    m_typeText = TipTypeText(tip);
    // For a laser tip m_rack and m_bay carry the sensor and density numbers, so the return keeps
    // them from also being shown as a rack and bay.
    if (tip->m_probeType == Stylus_tp::kLaser) {
        m_rowLabel[0] = LoadString(kSensorCaption);
        m_rowValue[0] = Format("%d", tip->m_rack);
        m_rowLabel[1] = LoadString(kDensityCaption);
        m_rowValue[1] = Format("%d", tip->m_bay);
        return;
    }
    if (!TipAngleAText(*tip).empty()) {
        m_rowLabel[0] = LoadString(kAnglesCaption);
        m_rowValue[0] = Format("%s / %s", TipAngleAText(*tip).c_str(), TipAngleBText(*tip).c_str());
    }
    // The rack text is empty when the tip has no rack or neither rack option is on; the bay is
    // then left out as well.
    const std::string rack = TipRackText(*tip);
    if (!rack.empty()) {
        m_rowLabel[1] = Numbered(189, rack);
        m_rowValue[1] = Numbered(190, TipBayText(*tip));
    }
}

void StylusSelect::Refill()
{
    FillTipList(m_ctx.db, m_list.m_hWnd ? &m_list : nullptr);
}

BOOL StylusSelect::OnSetActive()
{
    CPropertyPage::OnSetActive();
    // With no hits taken the pending command can be dropped. If hits exist, the command stays and
    // the wizard buttons below are left as they are.
    if (m_ctx.session.HitCount() == 0) {
        m_ctx.session.SetCommand(0);
        m_ctx.status.SetStatusText(std::string());
    }
    if (m_ctx.session.Command() == 0)
        SetButtons(m_qualified ? PSWIZB_NEXT | PSWIZB_FINISH : PSWIZB_NEXT);
    StylusDb& db = m_ctx.db;
    // A tip numbered -1 that the list does not hold, such as a new one not yet stored, has no
    // other owner here and is deleted. A listed tip belongs to the database and must survive,
    // hence the Find test.
    if (db.m_qualifyTip && db.m_qualifyTip->m_tipNumber == -1 && !db.Find(db.m_qualifyTip))
        delete db.m_qualifyTip;
    db.m_qualifyTip = nullptr;
    Refill();
    ClearGroup();
    m_dbNameText = StylusDbFileName();
    // A first press made before the page was left must not count as confirmation now.
    m_cleanUpArmed = false;
    m_removeArmed = false;
    ShowTip(db.GetCurrentTip());
    m_promptText = m_ctx.motion.IsDccMachine() ? LoadString(kSafeProbeChange) : std::string();
    // The result replaces the probe change prompt, and it stays on re-entry until OnWizardNext
    // resets it. A display precision of 0 or less falls back to 4 decimals.
    if (m_qualified) {
        const double unit = UnitScale();
        const int decimals = g_globalData.Display().Precision() > 0 ? g_globalData.Display().Precision() : 4;
        m_promptText = Format("Tip %d qualified: diameter %.*lf, form %.*lf. Finish closes the manager; Next "
                              "goes on with the tip chosen in the list.",
                              m_qualified->tipNumber, decimals, m_qualified->diameter * unit, decimals,
                              m_qualified->formError * unit);
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL StylusSelect::OnQueryCancel()
{
    m_cancelled = true;
    return TRUE;
}

void StylusSelect::OnItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // The XOR leaves LVIS_SELECTED set only if the selection itself changed. A row that merely
    // gains the focus gives 0 for that bit and is ignored, so it neither disarms the buttons nor
    // clears the prompt.
    if (!(change->uChanged & LVIF_STATE) || ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0)
        return;
    m_cleanUpArmed = false;
    m_removeArmed = false;
    m_promptText.clear();
    StylusDb& db = m_ctx.db;
    if (change->uNewState & LVIS_SELECTED) {
        // Rows carry the tip number, not a pointer, so a row whose tip is gone finds nothing
        // instead of reaching freed memory.
        if (Stylus_tp* tip = db.FindTip(static_cast<int>(m_list.GetItemData(change->iItem)))) {
            if (db.m_qualifyTip && db.m_qualifyTip != tip && db.m_qualifyTip->m_tipNumber == -1 &&
                !db.Find(db.m_qualifyTip))
                delete db.m_qualifyTip;
            db.m_qualifyTip = tip;
            ShowTip(tip);
        }
    } else {
        db.m_qualifyTip = nullptr;
        ClearGroup();
    }
    UpdateData(FALSE);
}

// An unknown number or an empty label changes nothing. Otherwise the page ends with no tip chosen
// for qualification, whichever row was highlighted before.
void StylusSelect::RenameTip(int tipNumber, const std::string& label)
{
    Stylus_tp* tip = m_ctx.db.FindTip(tipNumber);
    if (!tip || label.empty())
        return;
    tip->m_label = label;
    m_ctx.db.ReplaceTip(tip);
    (void)SaveStylusDb(m_ctx.db);
    Refill();
    m_ctx.db.m_qualifyTip = nullptr;
}

// With no row highlighted the current tip is activated again; with one, that row's tip is. Both
// pass force as true, so a tip that is already active still goes through the activation steps. A
// missing or undefined tip gets a message and the sheet stays open.
void StylusSelect::OnSetActiveTip()
{
    m_cleanUpArmed = false;
    m_removeArmed = false;
    StylusDb& db = m_ctx.db;
    const int row = SelectedRow();
    // The head event is fed only outside a run and with a motorised head, and it must come before
    // ActivateTip, which may turn the head.
    const bool headEvent = IsHeadMotorised() && !m_ctx.run.Context().IsRunning();
    if (row < 0) {
        if (Stylus_tp* active = db.GetCurrentTip()) {
            if (headEvent)
                m_ctx.motion.FeedHeadEvent();
            ActivateTip(m_ctx, active->m_tipNumber, true);
        }
        if (CPropertySheet* sheet = GetSheet())
            sheet->PressButton(PSBTN_FINISH);
        m_toolTips.UpdateTipText(LoadString(kTipClearsAll), GetDlgItem(static_cast<int>(kRemove)));
        m_promptText = LoadString(kNoActiveTip);
    } else {
        m_toolTips.UpdateTipText(LoadString(kTipRemovesOne), GetDlgItem(static_cast<int>(kRemove)));
        const int number = static_cast<int>(m_list.GetItemData(row));
        const Stylus_tp* tip = db.FindTip(number);
        if (!tip || tip->m_probeType == Stylus_tp::kUndefined) {
            AfxMessageBox(kNotQualified, MB_OK | MB_ICONEXCLAMATION);
        } else {
            if (headEvent)
                m_ctx.motion.FeedHeadEvent();
            ActivateTip(m_ctx, number, true);
            if (CPropertySheet* sheet = GetSheet())
                sheet->PressButton(PSBTN_FINISH);
        }
    }
    Refill();
    // The Finish press above can close the sheet, so the exchange runs only while the page still
    // has a window.
    if (m_hWnd)
        UpdateData(FALSE);
}

void StylusSelect::OnRemove()
{
    m_cleanUpArmed = false;
    const int row = SelectedRow();
    // Read again on every press, which works because OnItemChanged disarms the button. For
    // example, a first press with no row asks about clearing all; highlighting a row then disarms
    // it, so the next press asks about that row instead of deleting anything.
    m_removeAll = row < 0;
    if (!m_removeArmed) {
        m_promptText = LoadString(m_removeAll ? kClearAllQuestion : kRemoveHighlighted);
        m_removeArmed = true;
        UpdateData(FALSE);
        return;
    }
    StylusDb& db = m_ctx.db;
    if (m_removeAll) {
        db.Clear();
        // The rack's bay assignments stay with the rack, which is not part of this manager.
    } else {
        Stylus_tp* tip = db.FindTip(static_cast<int>(m_list.GetItemData(row)));
        if (tip) {
            // These pointers are settled while the tip still exists. With tip 3 active and tip 1
            // as master, removing 3 makes 1 active; removing 1 leaves neither a master nor an
            // active tip.
            if (tip == db.GetCurrentTip())
                db.m_activeTip = db.m_masterTip;
            if (tip == db.m_masterTip) {
                db.m_masterTip = nullptr;
                db.m_activeTip = nullptr;
            }
            RemoveTip(db, tip->m_tipNumber);
        }
        db.m_qualifyTip = nullptr;
    }
    ShowTip(db.GetCurrentTip());
    m_promptText.clear();
    m_removeArmed = false;
    Refill();
    (void)SaveStylusDb(db);
    UpdateData(FALSE);
}

void StylusSelect::OnCleanUp()
{
    if (!m_cleanUpArmed) {
        m_promptText = LoadString(kCleanUpAgain);
        m_cleanUpArmed = true;
        UpdateData(FALSE);
        return;
    }
    StylusDb& db = m_ctx.db;
    // Each removal changes the list being walked, so the walk starts again from the head. The loop
    // ends after a full pass that removes nothing.
    for (bool removed = true; removed;) {
        removed = false;
        for (POSITION pos = db.GetHeadPosition(); pos;) {
            auto* tip = static_cast<Stylus_tp*>(db.GetNext(pos));
            // RemoveTip keeps tip 0 in the list, so without the number test a pre-qualified tip 0
            // would be found again on every pass and the loop would not end.
            if (tip->m_tipNumber != 0 && IsPrequalified(*tip)) {
                RemoveTip(db, tip->m_tipNumber);
                db.m_qualifyTip = nullptr;
                removed = true;
                break;
            }
        }
    }
    m_cleanUpArmed = false;
    Refill();
    (void)SaveStylusDb(db);
    UpdateData(FALSE);
}

// No row, or a row whose tip is of undefined type, leads to the qualify page; any other row leads
// to re-qualifying.
LRESULT StylusSelect::OnWizardNext()
{
    m_qualified.reset();
    StylusDb& db = m_ctx.db;
    if (SelectedRow() < 0) {
        // The qualify page needs a tip to work on. This one is in no list yet, which is why
        // OnSetActive checks for such a tip on return.
        if (!db.m_qualifyTip)
            db.m_qualifyTip = new Stylus_tp();
        return GoTo(probe_page::kQualify, m_promptText);
    }
    if (db.m_qualifyTip && db.m_qualifyTip->m_probeType == Stylus_tp::kUndefined)
        return GoTo(probe_page::kQualify, m_promptText);
    return GoTo(probe_page::kReQualify, m_promptText);
}
