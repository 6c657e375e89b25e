/*
 * Plots the hits of one feature against an upper and a lower limit in a dialog, with a legend,
 * result rows, view and symbol controls and a menu. The hits come from a bound feature or, when
 * none is bound, from the command being measured. UpdateProfile is the centre: it rebuilds m_data
 * through BuildProfileData when hits, view or limits change, or keeps it when just the drawing
 * changes, and then repaints. Painting packs the members into a view with MakeView and hands it to
 * the plot and legend functions. Limits are held without the unit factor; it is multiplied in for
 * the fields and divided out of typed values. Settings are read when the window opens and written
 * back by the destructor.
 */
#include "profiles/feature_profiler.h"

#include "platform/number_text.h"

#include "controls/window_placement.h"
#include "geometry/fit/hit_list_fits.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/settings_globals.h"
#include "model/services/main_window_service.h"
#include "model/services/measured_command.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "model/stylus_db.h"
#include "model/text_format.h"
#include "model/unit_scale.h"
#include "platform/number_text.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/color_dialog.h"
#include "platform/ui/dc.h"
#include "platform/ui/dc_mapping.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/slider_ctrl.h"
#include "profiles/plot_extents.h"
#include "profiles/planar_nominal_dialog.h"
#include "profiles/profile_host.h"
#include "profiles/profile_page_setup.h"
#include "scanning/whisker_plot.h"
#include "profiles/profile_print.h"
#include "model/feature_store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using P = CFeatureProfiler;
// The profile section that ReadSettings and WriteSettings share. An entry name has to be spelled
// alike in both methods, or a setting silently falls back to its default at the next opening.
constexpr const char* kSection = "SYSTEM SETTINGS";
constexpr const char* kPlacementSection = "Settings";
constexpr const char* kPlacementEntry = "ProfilerPos";
// MakeView compares this with the current tip type of the stylus database to set the view's
// laserTip flag.
constexpr int kLaserTip = 7;

// PushTexts reaches the six label and value rows as kRowLabel1 + r and kRowValue1 + r, and the
// view as kViewNormal + m_mainView, so these ids must stay consecutive and in this order. The
// hidden default button is what turns Return in a limit field into a call of OnOK.
const CDialogTemplateRegistration kFeatureProfilerTemplate(P::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(P::IDD, "Feature Profile", Row{
        Custom(P::kPlotArea, 560, 470).Stretch(),
        Column{
            Custom(P::kLegendArea, 230, 120),
            Group("Feature Properties", Grid(2, {
                Static(P::kRowLabel1 + 0).Width(110), Static(P::kRowValue1 + 0).Right().Width(100),
                Static(P::kRowLabel1 + 1), Static(P::kRowValue1 + 1).Right(),
                Static(P::kRowLabel1 + 2), Static(P::kRowValue1 + 2).Right(),
                Static(P::kRowLabel1 + 3), Static(P::kRowValue1 + 3).Right(),
                Static(P::kRowLabel1 + 4), Static(P::kRowValue1 + 4).Right(),
                Static(P::kRowLabel1 + 5), Static(P::kRowValue1 + 5).Right(),
                Label("Upper Limit :"), Edit(P::kUpperEdit),
                Label("Lower Limit :"), Edit(P::kLowerEdit),
            })),
            Group("View Controls", Column{
                Radio(P::kViewNormal, "Feature Normal").Group(), Radio(P::kViewX, "View From +X"),
                Radio(P::kViewY, "View From +Y"), Radio(P::kViewZ, "View From +Z"),
                Row{Static(P::kTailLabel, "Tail Length").Width(80), Slider(P::kTailSlider).Width(140)},
                Row{Label("Symbol Size").Width(80), Slider(P::kSymbolSlider).Width(140)},
                Row{Check(P::kTails, "Tails").Group(), Check(P::kShowOrder, "Show Order")},
            }),
            Row{Push(P::kMenuButton, "&Menu..."), Push(P::kAttach, "&Attach Print Step")},
            DefPush(IDOK, "OK").Hidden(),
            Stretch(),
        },
    }, CDialogTemplate::kDialogStyle | WS_THICKFRAME);
});

// Menu 820: the dialog shows it from its Menu button.
const CMenuRegistration kMenu820(P::kMenu, [] {
    using namespace menu;
    // Builds four entries with consecutive ids. OnMenuCommand subtracts the first id to get the
    // view number, so first + 2 means view 2, the view from Y.
    const auto views = [](UINT first) {
        return std::vector<Item>{Command(first, "Feature Normal"), Command(first + 1, "View from X"),
                                 Command(first + 2, "View from Y"), Command(first + 3, "View from Z")};
    };
    return std::vector<Item>{Popup("Profile", {
        Popup("&Print", {Command(P::kPrint, "&Print...\tCtrl+P"), Command(P::kPageSetup, "P&age Setup..."),
                         Command(P::kOneUp, "&1-Up"), Command(P::kTwoUp, "&2-Up")}),
        Popup("System Options", {Popup("Set &Colors", {
                                     Command(P::kColourExceedsHigh, "Points Out of Profile - High"),
                                     Command(P::kColourInProfile, "Points in Profile"),
                                     Command(P::kColourExceedsLow, "Points Out of Profile - Low"),
                                     Command(P::kColourHighest, "Highest Point in Feature"),
                                     Command(P::kColourLowest, "Lowest Point if Feature"),
                                     Command(P::kResetColours, "Reset all Colors")}),
                                 Command(P::kHeavyLines, "Print Heavy Lines"),
                                 Command(P::kProfileEvaluator, "Profile &Evaluator...")}),
        Popup("Views", {Popup("View &1 - Upper", views(P::kUpperViewFirst)),
                        Popup("View &2 - Lower", views(P::kLowerViewFirst))}),
        Popup("Nominals", {Command(P::kSetNominal, "Set Nominal &Position"),
                           Command(P::kClearNominal, "Clear Nominal Position")}),
    })};
});

// Keeps the order of the hits, so that index i in the result belongs to hit i.
std::vector<Vec3> Positions(const std::vector<hit_tp>& hits)
{
    std::vector<Vec3> out;
    out.reserve(hits.size());
    for (const hit_tp& h : hits)
        out.push_back(Vec3::FromArray(h.m_position));
    return out;
}

} // namespace

// In the message map below, a menu id has to lie inside one of the command ranges to reach
// OnMenuCommand. A new command needs both a range there and a case in that method.
IMPLEMENT_DYNAMIC(CFeatureProfiler, CDialogDefault)

BEGIN_MESSAGE_MAP(CFeatureProfiler, CDialogDefault)
    ON_WM_PAINT()
    ON_WM_HSCROLL()
    ON_WM_DESTROY()
    ON_BN_CLICKED(CFeatureProfiler::kViewNormal, OnViewChanged)
    ON_BN_CLICKED(CFeatureProfiler::kViewX, OnViewChanged)
    ON_BN_CLICKED(CFeatureProfiler::kViewY, OnViewChanged)
    ON_BN_CLICKED(CFeatureProfiler::kViewZ, OnViewChanged)
    ON_BN_CLICKED(CFeatureProfiler::kTails, OnCheckBoxes)
    ON_BN_CLICKED(CFeatureProfiler::kShowOrder, OnCheckBoxes)
    ON_BN_CLICKED(CFeatureProfiler::kAttach, OnAttachPrintStep)
    ON_BN_CLICKED(CFeatureProfiler::kMenuButton, OnMenuButton)
    ON_EN_CHANGE(CFeatureProfiler::kUpperEdit, OnUpperChanged)
    ON_EN_CHANGE(CFeatureProfiler::kLowerEdit, OnLowerChanged)
    ON_COMMAND_RANGE(CFeatureProfiler::kOneUp, CFeatureProfiler::kTwoUp, OnMenuCommand)
    ON_COMMAND_RANGE(CFeatureProfiler::kUpperViewFirst, CFeatureProfiler::kLowerViewFirst + 3, OnMenuCommand)
    ON_COMMAND_RANGE(CFeatureProfiler::kColourHighest, CFeatureProfiler::kColourExceedsLow, OnMenuCommand)
    ON_COMMAND_RANGE(CFeatureProfiler::kPrint, CFeatureProfiler::kPrint, OnMenuCommand)
    ON_COMMAND_RANGE(CFeatureProfiler::kPageSetup, CFeatureProfiler::kPageSetup, OnMenuCommand)
    ON_COMMAND_RANGE(CFeatureProfiler::kProfileEvaluator, CFeatureProfiler::kProfileEvaluator, OnMenuCommand)
    ON_COMMAND_RANGE(CFeatureProfiler::kResetColours, CFeatureProfiler::kResetColours, OnMenuCommand)
    ON_COMMAND_RANGE(CFeatureProfiler::kHeavyLines, CFeatureProfiler::kHeavyLines, OnMenuCommand)
    ON_COMMAND_RANGE(CFeatureProfiler::kSetNominal, CFeatureProfiler::kClearNominal, OnMenuCommand)
END_MESSAGE_MAP()

CFeatureProfiler::CFeatureProfiler(IProfileHost& host, const IMeasuredCommand* measured, IProgramDocument& document,
                                   IMainWindowService& window, IStatusLine& status, IRunProgress& run,
                                   ent_tp* feature, CWnd* parent)
    : CDialogDefault(IDD, parent), m_boundFeature(feature), m_bound(feature != nullptr), m_host(host),
      m_measured(measured), m_document(document), m_window(window), m_status(status), m_run(run)
{
}

// The order matters: the owner's callback runs first, then the window goes, and the settings are
// written last from members that are still alive.
CFeatureProfiler::~CFeatureProfiler()
{
    if (m_onDestroy)
        m_onDestroy();
    // Destroyed here, while the viewer is whole, so that its own destroy handler keeps the
    // window's place.
    if (GetSafeHwnd())
        DestroyWindow();
    // Without a window ReadSettings has never run, and writing then would replace the stored
    // settings with the members' initial values.
    if (m_windowCreated)
        WriteSettings();
}

bool CFeatureProfiler::CreateWindowed(CWnd* parent)
{
    return Create(IDD, parent) != FALSE;
}

// A display precision of zero or less counts as unset and gives 4 decimals. Limits and deviations
// are shown with one digit more than this, the pierce value with exactly this many.
int CFeatureProfiler::Precision() const
{
    return g_globalData.Display().Precision() > 0 ? g_globalData.Display().Precision() : 4;
}

// Each entry has a default for the first use. The limits are read as stored, without the unit
// factor, so they stay valid when the display unit changes.
void CFeatureProfiler::ReadSettings()
{
    m_upperLimit = GetProfileDouble(kSection, "Profile Plus", 0.001);
    m_lowerLimit = GetProfileDouble(kSection, "Profile Minus", -0.001);
    m_symbolSize = GetProfileInt(kSection, "Profiler Radius", 3);
    m_showOrder = GetProfileFlag(kSection, "Profiler Labels", 0) != 0;
    m_showTails = GetProfileFlag(kSection, "Profiler Tails", 0) != 0;
    m_penWidth = GetProfileInt(kSection, "Profiler Prt Lines", 1);
    // One length for each of the views from X, Y and Z, in that order; OnViewChanged picks from
    // them by m_mainView - 1.
    m_tailLength[0] = GetProfileInt(kSection, "Profiler Tail1 Len", 20);
    m_tailLength[1] = GetProfileInt(kSection, "Profiler Tail2 Len", 20);
    m_tailLength[2] = GetProfileInt(kSection, "Profiler Tail3 Len", 20);
    m_layout = GetProfileInt(kSection, "Profiler Prt Layout", 0);
    m_printViewCopy = GetProfileInt(kSection, "Profiler Prt View", 0);
    const char* margins[] = {"Profile MT", "Profile MB", "Profile ML", "Profile MR"};
    for (int i = 0; i < 4; ++i)
        m_margins[i] = GetProfileDouble(kSection, margins[i], 500.0);
    m_upperView = GetProfileInt(kSection, "U", 0);
    m_lowerView = GetProfileInt(kSection, "L", 2);
    // A colour is stored as a floating-point number. It uses 24 bits, which a double holds
    // exactly, so the cast back loses nothing.
    const ProfileColours defaults;
    m_colours.exceedsHigh = static_cast<COLORREF>(GetProfileDouble(kSection, "Profile HO", defaults.exceedsHigh));
    m_colours.exceedsLow = static_cast<COLORREF>(GetProfileDouble(kSection, "Profile LO", defaults.exceedsLow));
    m_colours.lowest = static_cast<COLORREF>(GetProfileDouble(kSection, "Profile LP", defaults.lowest));
    m_colours.highest = static_cast<COLORREF>(GetProfileDouble(kSection, "Profile HP", defaults.highest));
    m_colours.inProfile = static_cast<COLORREF>(GetProfileDouble(kSection, "Profile IP", defaults.inProfile));
}

// The counterpart of ReadSettings. Results of the profile writes are dropped: the destructor calls
// this and could do nothing about a failure.
void CFeatureProfiler::WriteSettings() const
{
    (void)WriteProfileDouble(kSection, "Profile Plus", m_upperLimit, 8);
    (void)WriteProfileDouble(kSection, "Profile Minus", m_lowerLimit, 8);
    WriteProfileInt(kSection, "Profiler Radius", m_symbolSize);
    (void)WriteProfileFlag(kSection, "Profiler Labels", m_showOrder ? 1 : 0);
    (void)WriteProfileFlag(kSection, "Profiler Tails", m_showTails ? 1 : 0);
    WriteProfileInt(kSection, "Profiler Prt Lines", m_penWidth);
    WriteProfileInt(kSection, "Profiler Tail1 Len", m_tailLength[0]);
    WriteProfileInt(kSection, "Profiler Tail2 Len", m_tailLength[1]);
    WriteProfileInt(kSection, "Profiler Tail3 Len", m_tailLength[2]);
    WriteProfileInt(kSection, "Profiler Prt Layout", m_layout);
    WriteProfileInt(kSection, "Profiler Prt View", m_printViewCopy);
    WriteProfileInt(kSection, "Profiler Prt Main View", m_mainView);
    const char* margins[] = {"Profile MT", "Profile MB", "Profile ML", "Profile MR"};
    for (int i = 0; i < 4; ++i)
        (void)WriteProfileDouble(kSection, margins[i], m_margins[i], 2);
    WriteProfileInt(kSection, "U", m_upperView);
    WriteProfileInt(kSection, "L", m_lowerView);
    (void)WriteProfileDouble(kSection, "Profile HO", m_colours.exceedsHigh, 2);
    (void)WriteProfileDouble(kSection, "Profile LO", m_colours.exceedsLow, 2);
    (void)WriteProfileDouble(kSection, "Profile LP", m_colours.lowest, 2);
    (void)WriteProfileDouble(kSection, "Profile HP", m_colours.highest, 2);
    (void)WriteProfileDouble(kSection, "Profile IP", m_colours.inProfile, 2);
}

// The controls exist once the base call returns, so slider positions and texts are set after it.
// ReadSettings overwrites limits, tail lengths, views and layout, so values meant to replace the
// stored ones, such as those of ApplyStep, have to be set after the window is created.
BOOL CFeatureProfiler::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    m_windowCreated = true;
    ReadSettings();
    // A bound viewer keeps the factor it already has, which ApplyStep may set; a live one takes
    // the current display unit.
    if (!m_bound)
        m_unitFactor = UnitScale();
    m_currentTailLength = 1;
    UpdateAttachButton();
    // The transient state starts afresh at each opening. A selected number of -1 means that no
    // point is picked.
    m_printing = m_secondView = m_printMode = m_nominalSet = false;
    m_selectedCount = m_selectedNumber = -1;
    m_zoom = 1.0;
    m_knownIjk = {};
    m_nominalValue = 0.0;
    m_tailScale = 1.0;
    m_nominalText.clear();
    if (auto* tail = static_cast<CSliderCtrl*>(GetDlgItem(kTailSlider))) {
        // The range includes 0, but UpdateProfile replaces a first tail length below 1 by 10.
        tail->SetRange(0, 10);
        tail->SetTicFreq(1);
        tail->SetPos(m_tailLength[0]);
    }
    if (auto* symbol = static_cast<CSliderCtrl*>(GetDlgItem(kSymbolSlider))) {
        symbol->SetRange(2, 10);
        symbol->SetTicFreq(1);
        symbol->SetPos(m_symbolSize);
    }
    m_mainView = 0;
    // One digit more than the display precision. With precision 4 and a unit factor of 1, the
    // default limit 0.001 becomes "0.00100".
    const int p = Precision() + 1;
    m_upperText = Format("%.*lf", p, m_upperLimit * m_unitFactor);
    m_lowerText = Format("%.*lf", p, m_lowerLimit * m_unitFactor);
    PushTexts();
    // Remembered for OnDestroy, which must judge by the state at opening: the run may have ended
    // by the time the window closes.
    m_openedInRun = m_run.IsRunning();
    CWindowPlacement placement;
    if (ReadWindowPlacement(placement, kPlacementSection, kPlacementEntry)) {
        if (m_openedInRun)
            CenterWindow();
        else
            ApplyWindowPlacement(*this, placement);
    }
    // The first build comes last because it needs the settings, the unit factor and the final size
    // of the plot area.
    UpdateProfile(false);
    return TRUE;
}

void CFeatureProfiler::OnDestroy()
{
    // A viewer a run opened stood centred by the run, not where the operator put it.
    if (!m_openedInRun)
        (void)WriteWindowPlacement(GetWindowPlacementOf(*this), kPlacementSection, kPlacementEntry);
    CDialogDefault::OnDestroy();
}

// Copies the members into the controls, never the other way. It does nothing without a window, so
// printing code and setters can call it freely.
void CFeatureProfiler::PushTexts()
{
    if (!GetSafeHwnd())
        return;
    // The upper limit has to be written before the lower one. Setting its text raises the change
    // notification, and OnUpperChanged then mirrors the negated value into the lower limit and
    // field. With limits 0.002 and -0.001 the lower field briefly reads -0.002, and the next line
    // puts -0.001 back.
    SetDlgItemText(kUpperEdit, m_upperText);
    SetDlgItemText(kLowerEdit, m_lowerText);
    CheckRadioButton(kViewNormal, kViewZ, kViewNormal + static_cast<UINT>(m_mainView));
    CheckDlgButton(kTails, m_showTails ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kShowOrder, m_showOrder ? BST_CHECKED : BST_UNCHECKED);
    for (int r = 0; r < 6; ++r) {
        SetDlgItemText(kRowLabel1 + static_cast<UINT>(r), m_rowLabel[r]);
        SetDlgItemText(kRowValue1 + static_cast<UINT>(r), m_rowValue[r]);
    }
}

// The hits passed in are not used: the rebuild fetches the whole set again from its own source, so
// a single path fills m_hitCopies.
void CFeatureProfiler::OnHitsChanged(std::span<const hit_tp>)
{
    UpdateProfile(false);
}

// With keepData false the profile is computed anew from the hits; with true just the drawing is
// repeated. Use true after changes to symbols, colours, check boxes or a picked point, and false
// after changes to hits, view or limits.
void CFeatureProfiler::UpdateProfile(bool keepData)
{
    // Guards against stored or slider values that would give no visible tail or symbol.
    if (m_tailLength[0] < 1)
        m_tailLength[0] = 10;
    if (m_symbolSize < 1)
        m_symbolSize = 3;
    if (!keepData)
        BuildProfileData();
    if (GetSafeHwnd()) {
        // Invalidate only marks the window; UpdateWindow paints at once, so the plot follows a
        // dragged slider or a new hit without waiting for the message queue.
        Invalidate();
        UpdateWindow();
    }
    // The keys go back to the main window, but not from under the operator's hands while
    // they type a limit or pick a point here.
    if (!m_printing && !HoldsTheKeys())
        m_host.FocusMainWindow();
}

// True when the focus is on the dialog itself or on one of its child controls. Without a window it
// is false.
bool CFeatureProfiler::HoldsTheKeys() const
{
    const CWnd* focus = GetSafeHwnd() ? CWnd::GetFocus() : nullptr;
    return focus && (focus == this || IsChild(focus));
}

// Runs in a fixed order: copy the hits, settle the view code, work out the planar frame, take the
// plot size, build m_data, then fill the rows. The frame must come before the build, because its
// deviation axis and tip offset are inputs there.
void CFeatureProfiler::BuildProfileData()
{
    // The hits are copied, so later steps don't depend on a list that may change while measuring
    // goes on.
    m_hitCopies.clear();
    if (m_bound) {
        if (m_boundFeature && m_boundFeature->m_hitList)
            for (POSITION pos = m_boundFeature->m_hitList->GetHeadPosition(); pos;)
                m_hitCopies.push_back(*static_cast<const hit_tp*>(m_boundFeature->m_hitList->GetNext(pos)));
    } else {
        // With no measured command the span is empty, and the viewer shows an empty profile.
        const std::span<const hit_tp> live = m_measured ? m_measured->Hits() : std::span<const hit_tp>();
        m_hitCopies.assign(live.begin(), live.end());
        // With no hits left, a live viewer falls back to the normal view, and the radio buttons
        // are updated to match.
        if (m_hitCopies.empty()) {
            m_mainView = 0;
            PushTexts();
        }
    }
    // These two rows are filled for a planar profile only and would otherwise keep the text of an
    // earlier one. The remaining rows are set or cleared further down on each build.
    for (int r = 0; r < 2; ++r)
        m_rowLabel[r].clear(), m_rowValue[r].clear();
    // The main view looks at the measuring plane; without a session, at the bound feature's.
    if (m_mainView == 0 && m_measured)
        m_viewCode = m_measured->Measuring().Plane();
    else if (m_mainView == 0 && m_boundFeature)
        m_viewCode = m_boundFeature->m_planeCode;
    const std::vector<Vec3> points = Positions(m_hitCopies);

    // A plane (being measured, or bound) gives a planar profile; anything else does not,
    // so a frame of an earlier plane is never used again.
    const int command = m_bound || !m_measured ? 0 : m_measured->Command();
    const bool planeTest = m_bound ? (m_boundFeature && m_boundFeature->m_kind == Kind::Plane)
                                   : (command == static_cast<int>(cmd::kMeasurePlane) ||
                                      command == static_cast<int>(cmd::kMeasurePlaneMulti));
    // Reset first, so that a feature that is no plane, or a frame that could not be made, ends up
    // as a non-planar profile.
    m_planar = false;
    if (planeTest) {
        bool known = false;
        Vec3 n{0, 0, 1}, p{};
        // A bound plane brings its own normal and point, so they are used as stored. A live one
        // has to be fitted to the hits so far, which can fail with too few; known passes that
        // outcome on to ComputePlanarProfile.
        if (m_bound) {
            n = Vec3::FromArray(m_boundFeature->m_geometry.plane.normal);
            p = Vec3::FromArray(m_boundFeature->m_geometry.plane.point);
            known = true;
        } else {
            double normal[3], point[3], sum = 0.0;
            known = FitHitPlane(m_hitCopies, normal, point, sum, 'M', 0) != 0;
            n = Vec3::FromArray(normal);
            p = Vec3::FromArray(point);
        }
        PlanarFrameSettings s;
        s.tipRadius = g_stylusDb.GetCurrentTipRadius();
        // Compensation is left off in one case only: a bound feature whose creation code is 'F'.
        // Live measurements are compensated.
        s.compensate = !(m_bound && m_boundFeature->m_creationCode == 'F');
        s.live = !m_bound;
        s.nominalSet = m_nominalSet;
        s.nominalValue = m_nominalValue;
        s.currentPcs = Pcs().Current();
        m_planarResult = ComputePlanarProfile(known, n, p, points, s);
        m_planar = m_planarResult.planar;
        if (m_planar) {
            m_flatness = m_planarResult.flatness;
            m_rowLabel[0] = "Flatness";
            // The axis index 0, 1 or 2 names X, Y or Z. The same index selects the view code from
            // "698": axis 2, for example, gives '8', the code OnViewChanged uses for the view from
            // Z.
            const int k = m_planarResult.axis;
            m_rowLabel[1] = k == 0 ? "X" : (k == 1 ? "Y" : "Z");
            // When no pierce point was found the value stays empty, as cleared above, while its
            // axis label is still shown.
            if (m_planarResult.pierceFound)
                m_rowValue[1] = Format("%.*lf", Precision(), m_planarResult.pierce * m_unitFactor);
            m_deviationAxis = k;
            m_rowLabel[5] = "Average";
            // In the normal view the plane's own axis replaces the measuring plane chosen earlier.
            // A view the operator picked is left alone.
            if (m_mainView == 0)
                m_viewCode = "698"[k];
            if (m_nominalSet)
                m_nominalText = Format("%.*lf", Precision() + 1, m_nominalValue * m_unitFactor);
        }
        // A new set of points makes an old pick meaningless. While printing, the pick is kept so
        // that the screen comes back as it was.
        if (!m_printing)
            m_selectedNumber = -1;
    }

    // Print output has its own plot size. On screen the whole plot area counts, in pixels;
    // DrawArea passes the same window size to the drawing, and the two have to agree or points are
    // scaled for another area than the one they are drawn in. Without a window the last size
    // stays.
    if (m_printMode) {
        m_plotWidth = std::abs(m_printPlotWidth);
        m_plotHeight = std::abs(m_printPlotHeight);
    } else if (CWnd* area = GetSafeHwnd() ? GetDlgItem(kPlotArea) : nullptr) {
        CRect r;
        area->GetWindowRect(&r);
        m_plotWidth = std::abs(r.Width());
        m_plotHeight = std::abs(r.Height());
    }
    ProfileSetup setup;
    setup.planar = m_planar;
    setup.tipOffset = m_planarResult.tipOffset;
    setup.currentPcs = Pcs().Current();
    // View 0 is the normal view; the others look along a fixed axis, given by the view code.
    setup.normalView = m_mainView == 0;
    setup.viewCode = m_viewCode;
    setup.deviationAxis = m_deviationAxis;
    setup.upperLimit = m_upperLimit;
    setup.lowerLimit = m_lowerLimit;
    setup.unitFactor = m_unitFactor;
    setup.plotWidth = m_plotWidth;
    setup.plotHeight = m_plotHeight;
    // The leading :: is needed, because inside the class the plain name means this method, which
    // takes no arguments.
    m_data = ::BuildProfileData(points, setup);
    m_hasData = true;
    // The builder has the last word on the deviation axis. The row labels and the coordinate index
    // below use its answer, not the value passed in.
    m_deviationAxis = m_data.deviationAxis;
    // One flag for each point, all cleared. The size has to follow m_data.points, since the
    // drawing gets both through MakeView.
    if (!m_printing)
        m_selected.assign(m_data.points.size(), 0);

    const int count = static_cast<int>(m_data.points.size());
    const int p1 = Precision() + 1;
    // With no points these texts stay empty instead of showing a zero that looks like a result.
    m_rowValue[0] = count > 0 ? Format("%.*lf", p1, m_flatness * m_unitFactor) : std::string();
    m_scaleBarText = count > 0 ? Format("%.*lf", 3, m_data.quarter * m_unitFactor) : std::string();
    const char axis = "XYZ"[m_deviationAxis];
    // A minimum and a maximum need at least two points. Below that the values are cleared.
    if (count >= 2) {
        m_rowLabel[2] = Format("%c Min :", axis);
        m_rowLabel[3] = Format("%c Max :", axis);
        // The coordinate is printed as the builder returns it; the builder was given the unit
        // factor in its setup. The average below is scaled here instead.
        m_rowValue[2] = Format("%.*lf", p1, m_data.points[static_cast<std::size_t>(m_data.lowestIndex)].coords[m_deviationAxis]);
        m_rowValue[3] = Format("%.*lf", p1, m_data.points[static_cast<std::size_t>(m_data.highestIndex)].coords[m_deviationAxis]);
        // The mean deviation in display units: a sum of 0.003 over 3 points with factor 1 and
        // precision 4 gives "0.00100".
        m_rowValue[5] = Format("%.*lf", p1, m_data.deviationSum / count * m_unitFactor);
    } else {
        m_rowValue[2].clear();
        m_rowValue[3].clear();
        m_rowValue[5].clear();
    }
    // Counts all points of the profile, inside the limits or not.
    m_rowLabel[4] = "Points in Profile";
    m_rowValue[4] = Format("%d", count);
    // No number without its name: a flatness belongs to a planar profile only, and the
    // mean along the deviation axis is the average whatever the profile.
    if (!m_planar)
        m_rowValue[0].clear();
    // Label and value appear together: with fewer than two points both are empty.
    m_rowLabel[5] = m_rowValue[5].empty() ? std::string() : std::string("Average");
    PushTexts();
}

// Tails are scaled from the plot size, both limits and the chosen length, so this has to be called
// when a limit or the length changes. With no points the last scale is kept, as there is no plot
// size to go by.
void CFeatureProfiler::ComputeTailScale()
{
    if (!m_data.points.empty())
        m_tailScale = ::ComputeTailScale(m_data.plotSize, m_upperLimit, m_lowerLimit, m_currentTailLength);
}

// Brings the members in line with the chosen view, then rebuilds the profile. OnOK and the nominal
// commands call it too, as they need the same rescaling and rebuilding.
void CFeatureProfiler::OnViewChanged()
{
    if (!m_printing) {
        m_selectedNumber = -1;
        // Taken before the radio buttons are read, so it holds the view that was shown until now.
        m_printViewCopy = m_mainView;
    }
    // While printing, the view is set by the print code, and reading the buttons would overwrite
    // it.
    if (GetSafeHwnd() && !m_printing) {
        const int checked = GetCheckedRadioButton(kViewNormal, kViewZ);
        m_mainView = checked >= static_cast<int>(kViewNormal) ? checked - static_cast<int>(kViewNormal) : 0;
        m_showTails = IsDlgButtonChecked(kTails) != 0;
        m_showOrder = IsDlgButtonChecked(kShowOrder) != 0;
    }
    // Views 1 to 3 have a fixed code and their own tail length. The normal view keeps the current
    // length, and BuildProfileData finds its code from the plane.
    switch (m_mainView) {
    case 1: m_viewCode = '6', m_currentTailLength = m_tailLength[0]; break;
    case 2: m_viewCode = '9', m_currentTailLength = m_tailLength[1]; break;
    case 3: m_viewCode = '8', m_currentTailLength = m_tailLength[2]; break;
    default: break;
    }
    if (auto* tail = GetSafeHwnd() ? static_cast<CSliderCtrl*>(GetDlgItem(kTailSlider)) : nullptr)
        tail->SetPos(m_currentTailLength);
    ComputeTailScale();
    UpdateProfile(false);
}

// Both flags affect just the drawing, so the data is kept.
void CFeatureProfiler::OnCheckBoxes()
{
    m_showTails = IsDlgButtonChecked(kTails) != 0;
    m_showOrder = IsDlgButtonChecked(kShowOrder) != 0;
    UpdateProfile(true);
}

void CFeatureProfiler::OnUpperChanged()
{
    // While a value is being typed ("-", "0.") the limits keep their last number.
    double typed = 0.0;
    // An unfinished entry changes nothing, neither the limit nor the mirrored lower field.
    if (!ParseWholeNumber(GetDlgItemText(kUpperEdit), typed))
        return;
    // The field is in display units, so the factor is divided out. A typed 0.002 with factor 1
    // gives the limits 0.002 and -0.002.
    m_upperLimit = typed / m_unitFactor;
    m_lowerLimit = -m_upperLimit;
    // The field mirrors the upper limit; the plot's labels change when Return takes both.
    SetDlgItemText(kLowerEdit, Format("%.*lf", Precision() + 1, m_lowerLimit * m_unitFactor));
}

// Sets the lower limit alone, which allows unequal limits. The upper has to be typed first, since
// typing there overwrites the lower one.
void CFeatureProfiler::OnLowerChanged()
{
    double typed = 0.0;
    if (ParseWholeNumber(GetDlgItemText(kLowerEdit), typed))
        m_lowerLimit = typed / m_unitFactor;
}

// The base class is not called, so Return accepts the limits without closing the window.
void CFeatureProfiler::OnOK()
{
    // Return in a field takes both typed limits. A limit that is no number is refused, not
    // drawn as 0: its field is named and keeps the text to mend, and the plot goes back to
    // the limits the fields showed before (typing "1,5" drew 1 on the way).
    struct SField {
        UINT id;
        const char* name;
        double* limit;
        // The text last accepted for this field. On a refusal the limit is restored from it,
        // because the change handlers have already altered the limit during typing.
        const std::string* shown;
    };
    const SField fields[] = {{kUpperEdit, "Upper Limit", &m_upperLimit, &m_upperText},
                             {kLowerEdit, "Lower Limit", &m_lowerLimit, &m_lowerText}};
    // Both fields are parsed before either limit is set, so a bad lower limit cannot leave a new
    // upper one behind.
    double typed[std::size(fields)] = {};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (ParseWholeNumber(GetDlgItemText(fields[i].id), typed[i]))
            continue;
        // Both limits are restored, not just the refused one, as typing an upper limit also moves
        // the lower.
        for (const SField& f : fields) {
            double shown = 0.0;
            if (ParseWholeNumber(*f.shown, shown))
                *f.limit = shown / m_unitFactor;
        }
        if (fields[i].id == kUpperEdit)
            SetDlgItemText(kLowerEdit, m_lowerText); // what the mirror wrote while the upper was typed
        AfxMessageBox(Format("%s: please enter a number.", fields[i].name), MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* edit = GetDlgItem(fields[i].id))
            GotoDlgCtrl(edit);
        return;
    }
    m_upperLimit = typed[0] / m_unitFactor;
    m_lowerLimit = typed[1] / m_unitFactor;
    const int p = Precision() + 1;
    // The texts are formatted again from the numbers, so at precision 4 and factor 1 a typed "0.5"
    // is shown as "0.50000" in the field and as the plot's label.
    m_upperText = Format("%.*lf", p, m_upperLimit * m_unitFactor);
    m_lowerText = Format("%.*lf", p, m_lowerLimit * m_unitFactor);
    PushTexts();
    // New limits change both the tail scale and the profile itself, so the full path is needed
    // here.
    OnViewChanged();
}

// Both sliders send this message, and which one moved is not examined: each is simply read again.
void CFeatureProfiler::OnHScroll(UINT code, UINT pos, CWnd* bar)
{
    if (auto* symbol = static_cast<CSliderCtrl*>(GetDlgItem(kSymbolSlider)))
        m_symbolSize = symbol->GetPos();
    auto* tail = static_cast<CSliderCtrl*>(GetDlgItem(kTailSlider));
    // The tail slider is hidden when the view has no tails or they are switched off; its position
    // must not change the stored length then.
    if (tail && tail->IsWindowVisible()) {
        m_currentTailLength = tail->GetPos();
        // View 2 writes slot 1 and view 3 slot 2; the normal view shares slot 0 with the view from
        // X.
        m_tailLength[m_mainView == 2 ? 1 : (m_mainView == 3 ? 2 : 0)] = m_currentTailLength;
        ComputeTailScale();
    }
    UpdateProfile(true);
    CDialogDefault::OnHScroll(code, pos, bar);
}

// Collects what the drawing functions need, so that they don't depend on the dialog. The data and
// the selection are passed as pointers to members: use the view at once, and not after a rebuild
// or after the viewer is gone. Before the first build the data pointer is null.
ProfilePlotView CFeatureProfiler::MakeView() const
{
    ProfilePlotView v;
    v.data = m_hasData ? &m_data : nullptr;
    v.mainView = m_mainView;
    v.viewCode = m_viewCode;
    v.showTails = m_showTails;
    v.showOrder = m_showOrder;
    v.symbolSize = m_symbolSize;
    v.penWidth = m_penWidth;
    v.zoom = m_zoom;
    v.tailScale = m_tailScale;
    v.printMode = m_printMode;
    v.secondView = m_secondView;
    v.nominalSet = m_nominalSet;
    v.upperLimit = m_upperLimit;
    v.lowerLimit = m_lowerLimit;
    v.upperText = m_upperText;
    v.lowerText = m_lowerText;
    v.nominalText = m_nominalText;
    v.scaleBarText = m_scaleBarText;
    v.dateText = FormatCurrentDateTime(2);
    // Zero stands for a viewer without a bound feature.
    v.boundNumber = m_bound && m_boundFeature ? m_boundFeature->m_featureNumber : 0;
    v.colours = m_colours;
    v.selectedNumber = m_selectedNumber;
    v.selectedCount = m_selectedCount;
    v.selected = &m_selected;
    v.precision = Precision();
    v.laserTip = g_stylusDb.GetCurrentTipType() == kLaserTip;
    return v;
}

// Draws one of the two areas straight onto its child control and, on the way, shows or hides the
// tail controls to suit the current view.
void CFeatureProfiler::DrawArea(UINT id, bool legend)
{
    CWnd* area = GetDlgItem(id);
    if (!area)
        return;
    CRect client;
    area->GetClientRect(&client);
    CClientDC dc(area);
    dc.FillSolidRect(client, RGB(255, 255, 255));
    // In this mapping mode a unit is a hundredth of an inch and y grows upwards. That is why the
    // origin is moved near the bottom edge before drawing: in a plot area 470 pixels high it lies
    // at pixel row 466.
    dc.SetMapMode(MM_LOENGLISH);
    const ProfilePlotView view = MakeView();
    // Tails depend on the view and the deviation axis, which a rebuild can change, so their
    // controls are brought up to date at each painting. The slider and its label also need the
    // Tails box to be ticked.
    const bool tailMode = TailsPossible(m_mainView == 0, m_viewCode, m_deviationAxis);
    if (CWnd* tails = GetDlgItem(kTails))
        tails->ShowWindow(tailMode ? SW_SHOW : SW_HIDE);
    for (UINT tailId : {kTailSlider, kTailLabel})
        if (CWnd* w = GetDlgItem(tailId))
            w->ShowWindow(tailMode && m_showTails ? SW_SHOW : SW_HIDE);
    if (legend) {
        // The usable size is converted with the origin at the top left, and the origin then moves
        // to the bottom for drawing. As y points upwards the converted height is negative, hence
        // the absolute values.
        dc.SetViewportOrg(4, 4);
        CSize size(client.Width() - 8, client.Height() - 2);
        dc.DPtoLP(&size);
        dc.SetViewportOrg(4, client.Height() - 2);
        DrawProfileLegend(dc, view, std::abs(size.cx), std::abs(size.cy));
        return;
    }
    dc.SetViewportOrg(4, client.Height() - 4);
    CRect window;
    area->GetWindowRect(&window);
    DrawProfilePlot(dc, view, std::abs(window.Width()), std::abs(window.Height()));
}

void CFeatureProfiler::OnPaint()
{
    // Needed although nothing is drawn with it: it marks the window as painted, and without it
    // Windows would send the paint message again and again.
    CPaintDC paint(this);
    DrawArea(kPlotArea, false);
    DrawArea(kLegendArea, true);
}

// Mouse messages are looked at here, before dispatch, because a press on a child control would not
// reach the dialog's own handlers. A pick lasts while the button is held, and releasing it ends
// the pick.
BOOL CFeatureProfiler::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_LBUTTONDOWN && m_hasData) {
        // A press anywhere in the window picks at the pointer's place in the plot area: the
        // press on the area and the same press passed on to the window pick alike.
        CWnd* area = GetDlgItem(kPlotArea);
        CWnd* target = CWnd::FromHandle(msg->hwnd);
        if (area && target) {
            CPoint pixel = msg->pt;
            target->ClientToScreen(&pixel);
            area->ScreenToClient(&pixel);
            CRect client;
            area->GetClientRect(&client);
            CClientDC dc(area);
            // Translates the pixel into the plot's own units, using the client height and the
            // vertical resolution to match the mapping set up in DrawArea. A change to the origin
            // or mapping mode there has to be repeated here.
            const CPoint at = PlotPositionOfPixel(pixel, client.Height(), dc.GetDeviceCaps(LOGPIXELSY));
            m_selected = PickPoints(m_data, m_zoom, at, m_symbolSize, m_selectedNumber, m_selectedCount);
        } else {
            m_selectedNumber = -1;
            m_selectedCount = 0;
        }
        // The data must be kept: a rebuild would clear the selection flags that were just set.
        UpdateProfile(true);
    } else if (msg->message == WM_LBUTTONUP && m_selectedNumber != -1) {
        m_selectedNumber = -1;
        m_selectedCount = 0;
        UpdateProfile(true);
    }
    // The message goes on in either case, so buttons, fields and sliders still react to the press.
    return CDialogDefault::PreTranslateMessage(msg);
}

// The menu is loaded afresh for each use, so the ticks are set from the members each time and need
// no upkeep elsewhere.
void CFeatureProfiler::OnMenuButton()
{
    CMenu menu;
    if (!menu.LoadMenu(kMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    popup->CheckMenuItem(kOneUp, MF_BYCOMMAND | (m_layout == 0 ? MF_CHECKED : 0));
    popup->CheckMenuItem(kTwoUp, MF_BYCOMMAND | (m_layout == 1 ? MF_CHECKED : 0));
    popup->CheckMenuItem(kHeavyLines, MF_BYCOMMAND | (m_penWidth == 2 ? MF_CHECKED : 0));
    for (UINT i = 0; i < 4; ++i) {
        popup->CheckMenuItem(kUpperViewFirst + i, MF_BYCOMMAND | (m_upperView == static_cast<int>(i) ? MF_CHECKED : 0));
        popup->CheckMenuItem(kLowerViewFirst + i, MF_BYCOMMAND | (m_lowerView == static_cast<int>(i) ? MF_CHECKED : 0));
    }
    CRect r;
    if (CWnd* button = GetDlgItem(kMenuButton))
        button->GetWindowRect(&r);
    // Opens below the button. With this window as the owner, the chosen command comes back through
    // the message map to OnMenuCommand.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, r.left, r.bottom, this);
}

// Cases that break change the look of the plot and end in a redraw. Those that return either touch
// print settings only or call a method that sees to its own updating.
void CFeatureProfiler::OnMenuCommand(UINT id)
{
    // The dialog starts from the present colour, and cancelling leaves it unchanged.
    const auto pick = [this](COLORREF& colour) {
        CColorDialog dialog(colour, CC_FULLOPEN | CC_RGBINIT, this);
        if (dialog.DoModal() == IDOK)
            colour = dialog.GetColor();
    };
    switch (id) {
    case kPrint: (void)OnFilePrint(); return;
    case kPageSetup: OnPageSetup(); return;
    case kProfileEvaluator: OnProfileEvaluator(); return;
    case kOneUp: m_layout = 0; return;
    case kTwoUp: m_layout = 1; return;
    case kColourHighest: pick(m_colours.highest); break;
    case kColourLowest: pick(m_colours.lowest); break;
    case kColourInProfile: pick(m_colours.inProfile); break;
    case kColourExceedsHigh: pick(m_colours.exceedsHigh); break;
    case kColourExceedsLow: pick(m_colours.exceedsLow); break;
    case kResetColours: m_colours = ProfileColours(); break;
    // Switches between widths 1 and 2. Any stored width of 2 or more goes back to 1.
    case kHeavyLines: m_penWidth = m_penWidth < 2 ? 2 : 1; break;
    case kSetNominal: OnSetNominalPosition(); return;
    case kClearNominal: OnClearNominalPosition(); return;
    default:
        // The id's distance from the first one is the view number: kLowerViewFirst + 3 sets
        // m_lowerView to 3, the view from Z.
        if (id >= kUpperViewFirst && id < kUpperViewFirst + 4)
            m_upperView = static_cast<int>(id - kUpperViewFirst);
        else if (id >= kLowerViewFirst && id < kLowerViewFirst + 4)
            m_lowerView = static_cast<int>(id - kLowerViewFirst);
        return;
    }
    UpdateProfile(true);
    return;
}

void CFeatureProfiler::OnPageSetup()
{
    CProfilePageSetup dialog(m_margins, this);
    (void)dialog.DoModal();
    // Focus returns to the main window whether the dialog was accepted or cancelled.
    m_host.FocusMainWindow();
}

void CFeatureProfiler::OnProfileEvaluator()
{
    // The host may have no display to offer, and the command then does nothing.
    IWhiskerDisplay* display = m_host.WhiskerDisplay();
    if (!display)
        return;
    CWhiskerPlot dialog(*display, this);
    dialog.precision = Precision();
    dialog.unitFactor = UnitScale();
    (void)dialog.DoModal();
}

void CFeatureProfiler::OnSetNominalPosition()
{
    CPlanarNomValues dialog(this);
    dialog.m_ijk = m_knownIjk;
    // The dialog works in display units, so the factor is multiplied in here and divided out again
    // once it is accepted.
    dialog.m_nominal = m_nominalValue * m_unitFactor;
    dialog.m_precision = Precision() + 1;
    // Cancelling also switches off a nominal that was set before.
    if (dialog.DoModal() != IDOK) {
        m_nominalSet = false;
        return;
    }
    // The direction is brought to length 1: (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0). A
    // zero vector has no direction and stays zero, which avoids dividing by zero.
    const double len = std::sqrt(dialog.m_ijk.x * dialog.m_ijk.x + dialog.m_ijk.y * dialog.m_ijk.y +
                                 dialog.m_ijk.z * dialog.m_ijk.z);
    m_knownIjk = len > 0 ? dialog.m_ijk * (1.0 / len) : Vec3{};
    m_nominalValue = dialog.m_nominal / m_unitFactor;
    // Has to be set before the rebuild, which passes the flag and the value on to the planar
    // frame.
    m_nominalSet = true;
    OnViewChanged();
}

void CFeatureProfiler::OnClearNominalPosition()
{
    // Only the flag is cleared. The value and direction stay and are offered again when the
    // nominal dialog is next opened.
    m_nominalSet = false;
    OnViewChanged();
}

// Attaching needs a stored feature to refer to, so the button is hidden in a live viewer or when
// attaching is not allowed.
void CFeatureProfiler::UpdateAttachButton()
{
    if (CWnd* attach = GetSafeHwnd() ? GetDlgItem(kAttach) : nullptr)
        attach->ShowWindow(m_bound && m_attachAllowed ? SW_SHOW : SW_HIDE);
    PushTexts();
}

// Packs the settings a print step carries. The limits go in without the unit factor, as they are
// held here.
PrintStepSettings CFeatureProfiler::StepSettings() const
{
    PrintStepSettings s;
    for (int i = 0; i < 3; ++i)
        s.tailLength[i] = m_tailLength[i];
    s.upperLimit = m_upperLimit;
    s.lowerLimit = m_lowerLimit;
    s.showOrder = m_showOrder;
    s.upperView = m_upperView;
    // A lower view of -1 marks a page with one plot. ApplyStep reads the same mark to restore the
    // layout.
    s.lowerView = m_layout == 1 ? m_lowerView : -1;
    return s;
}

// Takes limits without the unit factor and renews their texts, but leaves the fields alone; they
// change at the next PushTexts.
void CFeatureProfiler::SetLimits(double upper, double lower)
{
    m_upperLimit = upper;
    m_lowerLimit = lower;
    const int p = Precision() + 1;
    m_upperText = Format("%.*lf", p, m_upperLimit * m_unitFactor);
    m_lowerText = Format("%.*lf", p, m_lowerLimit * m_unitFactor);
}

// The reverse of StepSettings, with the unit factor given by the caller.
void CFeatureProfiler::ApplyStep(const PrintStepSettings& step, double unitFactor)
{
    m_unitFactor = unitFactor;
    for (int i = 0; i < 3; ++i)
        m_tailLength[i] = step.tailLength[i];
    m_upperLimit = step.upperLimit;
    m_lowerLimit = step.lowerLimit;
    m_showOrder = step.showOrder;
    const int p = Precision() + 1;
    m_upperText = Format("%.*lf", p, m_upperLimit * UnitScale());
    m_lowerText = Format("%.*lf", p, m_lowerLimit * UnitScale());
    m_upperView = step.upperView;
    // A value of -1 means one plot on the page. The lower view is then left as it was, so that -1
    // never becomes a view number.
    m_layout = step.lowerView == -1 ? 0 : 1;
    if (step.lowerView != -1)
        m_lowerView = step.lowerView;
    PushTexts();
}

void CFeatureProfiler::OnAttachPrintStep()
{
    // The step is written from the bound feature, so there is nothing to attach without one.
    if (!m_bound || !m_boundFeature)
        return;
    FeatureStore& store = m_document.GetStore();
    auto* step = new ent_tp;
    // The step is filled in and numbered before it is handed over, so the store receives it
    // complete.
    WritePrintStep(*step, StepSettings(), *m_boundFeature);
    store.AssignFeatureId(*step);
    step->m_featureNumber = store.TakeNextFeatureNumber();
    // The reference on the bound feature is added only once the store has returned a stored step,
    // so that a step that was not added leaves the count unchanged.
    if (ent_tp* stored = store.AddFeature(step)) {
        m_window.ShowFeatureResult(stored);
        m_boundFeature->AddReference();
    }
    UpdateProfile(true);
    // The recovery copy is saved after the store has changed, so that it includes the new step.
    m_document.SaveRecoveryCopy();
    m_host.FocusMainWindow();
}

// Reuses the row texts and counts of the last build, so the printed table agrees with the dialog.
// A build has to come first.
std::vector<ProfileTableRow> CFeatureProfiler::PrintTableRows() const
{
    // The highest point comes from row 3 and the lowest from row 2, the maximum and minimum set in
    // BuildProfileData; keep these indexes in step with the rows there.
    return {
        {"Pierce Point", m_rowLabel[1] + " = " + m_rowValue[1]},
        {"Flatness", m_planar ? m_rowValue[0] : std::string()},
        {"Profile Zone", m_upperText + " / " + m_lowerText},
        {"Points in Profile", Format("%d", static_cast<int>(m_data.points.size()))},
        {"Exceeds Profile - High", Format("%d", m_data.highOutCount)},
        {"Exceeds Profile - Low", Format("%d", m_data.lowOutCount)},
        {"Highest Point", m_rowValue[3]},
        {"Lowest Point", m_rowValue[2]},
        {"Average", m_rowValue[5]},
    };
}
