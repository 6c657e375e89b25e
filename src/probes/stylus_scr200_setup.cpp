/*
 * Leads the operator through measuring the rack: a staging point, the front plane, a line, a
 * docking point and two walls of bay 1, from which the rack's frame is computed and stored. m_step
 * is the state machine: StoreStagingPoint and CompleteRackStep drop whatever does not fit the
 * current step. An accepted step copies its points to m_data, advances m_step and lets Measure
 * start the next measurement. While active, the page is registered in g_rackSetupPage. Tip 999
 * serves the set-up alone and is removed on leaving or destruction, after which the earlier tip is
 * made active again.
 */
#include "probes/stylus_scr200_setup.h"

#include "machine/measuring_session.h"
#include "machine/rack/scr200_moves.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/measure_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/win_constants.h"
#include "probes/probes_host.h"
#include "probes/stylus_db_ops.h"
#include "probes/tip_activation.h"

namespace {

// This number must not end up in m_tipBefore, or the set-up would try to return to a tip it has
// just removed.
constexpr int kSetupTip = 999;
constexpr char kPressStart[] = "Press the \"Start Setup\" button to install your SCR200 Stylus Rack.";

// The guide pictures, described: what the operator probes at each step.
constexpr const char* kGuides[] = {
    "The rack",
    "Four points on the front face of the centre block",
    "Two points under the two end blocks",
    "One point under the centre block",
    "Bay 1 with its cover open",
    "The two inside surfaces of bay 1",
};
// The order is that of the mark controls, counted from kMarkStage, and of the values 0 to 4 of
// m_marked.
constexpr const char* kMarks[] = {"Set stage", "Set plane", "Alignment", "Set docking", "Centre of port 1"};

const CDialogTemplateRegistration kSetupTemplate(StylusSCR200SetUp::IDD, [] {
    using namespace dlg;
    using P = StylusSCR200SetUp;
    return CDialogTemplate(P::IDD, "SCR200 Setup Orientation",
                           Column{Row{Push(P::kStart, "Start Setup"), Static(P::kGuide).Width(360), Stretch()},
                                  Row{Static(P::kMarkStage).Width(100), Static(P::kMarkPlane).Width(100),
                                      Static(P::kMarkAlign).Width(100), Static(P::kMarkDocking).Width(100),
                                      Static(P::kMarkBay).Width(110)},
                                  Static(P::kPrompt).Size(520, 90)},
                           WS_CHILD);
});

// The probing direction code the operator chose for a measurement, kept with its hits.
char DirectionOfHits(std::span<const hit_tp> hits)
{
    // The first hit speaks for the whole measurement; without hits the code is 0.
    return hits.empty() ? 0 : hits.front().m_approachCode;
}

Vec3 HitPoint(const hit_tp& hit)
{
    return {hit.m_position[0], hit.m_position[1], hit.m_position[2]};
}

} // namespace

BEGIN_MESSAGE_MAP(StylusSCR200SetUp, CPropertyPage)
    ON_BN_CLICKED(StylusSCR200SetUp::kStart, OnStart)
END_MESSAGE_MAP()

StylusSCR200SetUp::~StylusSCR200SetUp()
{
    // A sheet cancelled on this page does not leave it first.
    if (m_ctx.db.FindTip(kSetupTip))
        RemoveSetupTip();
    // Cleared only if it still points here, so that another page registered in the meantime keeps
    // its place.
    if (g_rackSetupPage == this)
        g_rackSetupPage = nullptr;
}

void StylusSCR200SetUp::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(kPrompt), m_prompt);
    DDX_Text(pDX, static_cast<int>(kGuide), m_guide);
    // With m_marked at 2 the third text reads "> Alignment" and the others are indented by two
    // blanks. -1 matches no mark. The five control ids must be consecutive.
    for (int i = 0; i < 5; ++i) {
        std::string mark = (i == m_marked ? "> " : "  ") + std::string(kMarks[i]);
        DDX_Text(pDX, static_cast<int>(kMarkStage) + i, mark);
    }
}

void StylusSCR200SetUp::Show()
{
    // Without a window the members still hold the texts, and the steps run the same way.
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

BOOL StylusSCR200SetUp::OnSetActive()
{
    g_rackSetupPage = this;
    SetButtons(PSWIZB_BACK);
    m_step = Step::Idle;
    m_marked = -1;
    // Looked up before AddRackTip works on the database. If the set-up tip is itself active, the
    // number remembered earlier is kept; with no active tip, -1 records that there is nothing to
    // go back to.
    const Stylus_tp* active = m_ctx.db.GetCurrentTip();
    if (!active || active->m_tipNumber != kSetupTip)
        m_tipBefore = active ? active->m_tipNumber : -1;
    AddRackTip(m_ctx.db, m_ctx.host);
    m_prompt = kPressStart;
    m_guide = kGuides[0];
    Show();
    return CPropertyPage::OnSetActive();
}

BOOL StylusSCR200SetUp::OnKillActive()
{
    // Back to idle first, so a staging point or completed measurement that still arrives is
    // ignored.
    m_step = Step::Idle;
    RemoveSetupTip();
    if (g_rackSetupPage == this)
        g_rackSetupPage = nullptr;
    return CPropertyPage::OnKillActive();
}

void StylusSCR200SetUp::RemoveSetupTip()
{
    // Has to be asked before the removal, as the current tip can no longer tell afterwards. If
    // some other tip has become active, that choice stands and nothing is restored.
    const bool setupTipActive = m_ctx.db.GetCurrentTip() && m_ctx.db.GetCurrentTipNumber() == kSetupTip;
    RemoveTip(m_ctx.db, kSetupTip);
    // Without this the machine would go on with no stylus at all after the set-up.
    if (setupTipActive && m_tipBefore >= 0 && m_ctx.db.FindTip(m_tipBefore))
        SetActiveTip(m_ctx.db, m_ctx.host, m_tipBefore, 0);
    else if (setupTipActive)
        m_ctx.host.ActiveTipChanged();
}

void StylusSCR200SetUp::Stop(const std::string& prompt)
{
    // The common way back to the start, for a press of the button during a run, a declined prompt
    // and a failed result. m_data is left alone because OnStart replaces it.
    m_step = Step::Idle;
    m_marked = -1;
    m_guide = kGuides[0];
    m_prompt = prompt;
    if (m_ctx.session.Command() >= kPlaneCommand && m_ctx.session.Command() <= kBayWall1Command)
        m_ctx.session.SetCommand(0);
    Show();
}

void StylusSCR200SetUp::OnStart()
{
    // During a run the same button cancels: pressed at the line step it returns to idle. Only from
    // idle or after completion does it begin a new run.
    if (m_step != Step::Idle && m_step != Step::Done) {
        Stop(kPressStart);
        return;
    }
    // Finish is visible but disabled until CompleteRackStep has stored a frame.
    SetButtons(PSWIZB_BACK | PSWIZB_DISABLEDFINISH);
    m_marked = 0;
    // The literal is split after \xD8 because a hex escape swallows every hex digit that follows;
    // joined up, the 3 of 3mm would become part of the character code.
    if (AfxMessageBox("Please install a module with a PS16R Stylus ( \xD8" "3mm X 20mm ). \nPress < OK > to Proceed.",
                      MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
        Stop(kPressStart);
        return;
    }
    // Fresh data, so no point of a cancelled run gets into the new one.
    m_data = RackSetupData();
    m_step = Step::Staging;
    m_prompt = "Move to the Staging area for this SCR200 Rack.\nPress < IP > when there.";
    Show();
}

void StylusSCR200SetUp::Measure(int command, int hits, const std::string& prompt, int marked, const char* guide)
{
    // The caller has to set m_step beforehand, since it is not touched here. The command passed on
    // is the one CompleteRackStep later compares with that step.
    m_prompt = prompt;
    m_marked = marked;
    m_guide = guide;
    m_ctx.session.StartMeasure(static_cast<unsigned>(command));
    m_ctx.session.SetRequiredHits(hits);
    Show();
}

void StylusSCR200SetUp::StoreStagingPoint(double x, double y, double z)
{
    // Outside this step a reported position is ignored, so it cannot replace the stored staging
    // point. An accepted one goes to the profile at once, while the measured points wait in
    // m_data.
    if (m_step != Step::Staging)
        return;
    (void)WriteProfileDouble("SCR200", "Rack 0 X Staging", x, 8);
    (void)WriteProfileDouble("SCR200", "Rack 0 Y Staging", y, 8);
    (void)WriteProfileDouble("SCR200", "Rack 0 Z Staging", z, 8);
    m_step = Step::Plane;
    Measure(kPlaneCommand, 4,
            "Probe the 4 points as shown in setup guide.\nNote: these points will establish the main axis "
            "orientation for the SCR200 Rack.",
            1, kGuides[1]);
}

void StylusSCR200SetUp::CompleteRackStep(int command)
{
    // A span only views the hits, so each branch copies its points before the next measurement
    // starts or the session is aborted.
    const std::span<const hit_tp> hits = m_ctx.session.Hits();
    // Step, command and number of hits must all fit. Otherwise no branch runs and the page keeps
    // waiting in the same step.
    const auto expect = [&](Step step, int cmd, std::size_t count) {
        return m_step == step && command == cmd && hits.size() >= count;
    };
    // Four points are requested but three are accepted, as three define a plane. All hits taken
    // are passed on.
    if (expect(Step::Plane, kPlaneCommand, 3)) {
        m_data.plane.clear();
        for (const hit_tp& hit : hits)
            m_data.plane.push_back(HitPoint(hit));
        m_data.planeDirection = DirectionOfHits(hits);
        m_step = Step::Line;
        Measure(kLineCommand, 2,
                "Probe the two points as shown in setup guide.\nThese will be used to establish the alignment of "
                "the SCR200 Rcak.",
                2, kGuides[2]);
    } else if (expect(Step::Line, kLineCommand, 2)) {
        m_data.line[0] = HitPoint(hits[0]);
        m_data.line[1] = HitPoint(hits[1]);
        m_data.lineDirection = DirectionOfHits(hits);
        m_step = Step::Docking;
        // The point under the centre block is probed in the line's direction.
        m_ctx.session.Measuring().SetApproach(m_data.lineDirection);
        Measure(kDockingCommand, 1, "Probe a point as shown in setup guide.\nNote: enter the correct probing direction!",
                3, kGuides[3]);
    } else if (expect(Step::Docking, kDockingCommand, 1)) {
        // The steps with a single point use the last hit, so with two hits the second one counts.
        m_data.docking = HitPoint(hits.back());
        m_step = Step::BayWall1;
        m_ctx.session.Measuring().SetApproach('5');
        Measure(kBayWall1Command, 1,
                "Probe the inside surfaces of Bay 1 as shown.\nTo lock open the Bay cover, lift the cover by hand and "
                "when fully open slide gently to the right ( towards center ) and release slowly.",
                4, kGuides[5]);
    } else if (expect(Step::BayWall1, kBayWall1Command, 1)) {
        m_data.bay[0] = HitPoint(hits.back());
        m_step = Step::BayWall2;
        Measure(kBayWall2Command, 1, "Probe the point B2 as shown in setup guide.", 4, kGuides[5]);
    } else if (expect(Step::BayWall2, kBayWall2Command, 1)) {
        m_data.bay[1] = HitPoint(hits.back());
        // Every point is copied into the set-up data: the rack's hits end here.
        m_ctx.session.Abort();
        m_ctx.session.Publish();
        // Taken now, while the measuring tip is still in the database; it goes when the page is
        // left. A diameter of 3 gives a radius of 1.5, and no current tip gives 0.
        const Stylus_tp* tip = m_ctx.db.GetCurrentTip();
        m_data.tipRadius = tip ? tip->m_diameter / 2.0 : 0.0;
        std::string error;
        // Without a result the function leaves before WriteRackFrame, and error supplies the
        // reason shown to the operator.
        const std::optional<RackSetupResult> result = ComputeRackSetup(ConfiguredRackType(), m_data, error);
        if (!result) {
            AfxMessageBox(error + "\nThe rack's frame is unchanged; press \"Start Setup\" to measure again.",
                          MB_OK | MB_ICONEXCLAMATION);
            Stop(kPressStart);
            return;
        }
        const RackType type = ConfiguredRackType();
        if (!WriteRackFrame(type, result->frame)) {
            AfxMessageBox("The rack's frame could not be stored in the settings.", MB_OK | MB_ICONEXCLAMATION);
            Stop(kPressStart);
            return;
        }
        (void)WriteProfileInt(RackSection(type), "Rack 0 Orient Plane", result->primaryAxis);
        // Reached only after the frame has been stored, so the rack's moves do not take up one
        // that the settings failed to keep.
        CScr200Moves::UseRackFrame(result->frame);
        // Done accepts no further measurement, yet lets the start button begin a new run without
        // cancelling first.
        m_step = Step::Done;
        m_marked = -1;
        m_guide = kGuides[0];
        m_prompt = "The Setup of your SCR200 has been completed.\n\nPress Finish to return.";
        SetButtons(PSWIZB_BACK | PSWIZB_FINISH);
        Show();
    }
}
