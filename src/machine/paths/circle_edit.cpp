/*
 * Turns a circle's centre, size, sweep and probing options into a motion path that a preview
 * draws. PrepareNew or LoadFromFeature fills the members before the dialog opens, and OnInitDialog
 * shows them. A rebuild then runs ReadInput, which fetches the controls and converts the centre to
 * inches and machine coordinates, and BuildPath, which writes the generated points into the
 * store's taught path. Painting reads that taught path back, so the store links the two. OnOK
 * rebuilds once more and gives the path to the loaded feature or to a new record.
 */
#include "machine/paths/circle_edit.h"

#include "controls/data_entry.h"
#include "machine/machine_host.h"
#include "machine/machine_link.h"
#include "machine/paths/circle_path.h"
#include "machine/paths/path_store.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/pcs_transform.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/text_format.h"
#include "model/unit_scale.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/slider_ctrl.h"
#include "model/services/program_document.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";
constexpr unsigned kTooFewHits = 1502;
constexpr unsigned kTooSmall = 2122;
constexpr unsigned kAnglesTooClose = 2123;
constexpr unsigned kDiameterLabel = 1088;
constexpr unsigned kRadiusLabel = 1090;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kDarkBlue = RGB(0, 0, 192);
constexpr COLORREF kDarkRed = RGB(192, 0, 0);

// The order of the radio buttons inside a group matters: the bound member holds the button's
// index, so XY, YZ, ZX must stay 0, 1, 2 as PlaneOf expects, whatever the control ids are.
const CDialogTemplateRegistration kCircleEditTemplate(CCircleEdit::IDD, [] {
    using namespace dlg;
    using D = CCircleEdit;
    return CDialogTemplate(D::IDD, "Haxter\xA9 ~ Auto-Circle Parameters", Column{
        Row{
            Column{
                Row{Custom(D::kPreview, D::kPreviewWidth, D::kPreviewHeight), Slider(D::kStopSlider, TBS_VERT).Height(D::kPreviewHeight)},
                Slider(D::kStartSlider).Width(D::kPreviewWidth),
            },
            Column{
                Group("Center", Grid(2, {
                    Label("X:"), Edit(D::kCentreX).Width(90), Label("Y:"), Edit(D::kCentreY).Width(90),
                    Label("Z:"), Edit(D::kCentreZ).Width(90), Static(D::kSizeLabel, "Radius"), Edit(D::kSize).Width(90),
                })),
                Group("Sweep", Grid(2, {
                    Label("Start:"), Edit(D::kStart).Width(90), Label("Stop:"), Edit(D::kStop).Width(90),
                    Label("Number of Hits"), Edit(D::kHits, ES_NUMBER).Width(90),
                })),
                Row{
                    Column{Radio(D::kInside, "Inside (ID/IR)").Group(), Radio(D::kOutside, "Outside (OD/OR)")},
                    Column{Radio(D::kRadius, "Radius").Group(), Radio(D::kDiameter, "Diameter")},
                },
                Row{
                    Column{Radio(D::kCw, "CW Rotation").Group(), Radio(D::kCcw, "CCW Rotation")},
                    Column{Radio(D::kPlaneXY, "XY Plane").Group(), Radio(D::kPlaneYZ, "YZ Plane"),
                           Radio(D::kPlaneZX, "ZX Plane")},
                },
                Row{Check(D::kDrawBalls, "Draw Stylus Ball").Group(), Check(D::kAutoRecalc, "Auto Recalc")},
                Group("DCC Settings", Row{Push(D::kStandOffEntry, "Standoff Distance..."),
                                           Push(D::kOverTravelEntry, "Over Travel Distance...")}),
            },
        },
        Row{Push(D::kCreatePath, "&Create Path"), Push(D::kAutoRun, "Auto&Run"), Push(D::kDefaults, "&Defaults"),
            Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

double ParseNumber(const std::string& text)
{
    return TextToDouble(text);
}

CirclePlane PlaneOf(int plane)
{
    return plane == 1 ? CirclePlane::YZ : (plane == 2 ? CirclePlane::ZX : CirclePlane::XY);
}

// The texts are parsed back as the path's input, so fewer than four decimals would round the
// geometry itself, even when the display shows less.
int Decimals()
{
    return std::max(4, g_globalData.Display().Precision());
}

} // namespace

// Several buttons share OnRebuildClick because a rebuild reads all the controls again and needs no
// word of which one changed. Centre, size, hit count and plane have no entry: a change there is
// taken up by the next rebuild.
BEGIN_MESSAGE_MAP(CCircleEdit, CDialogDefault)
    ON_WM_PAINT()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_BN_CLICKED(CCircleEdit::kRadius, OnRadius)
    ON_BN_CLICKED(CCircleEdit::kDiameter, OnDiameter)
    ON_BN_CLICKED(CCircleEdit::kInside, OnRebuildClick)
    ON_BN_CLICKED(CCircleEdit::kOutside, OnRebuildClick)
    ON_BN_CLICKED(CCircleEdit::kCw, OnRebuildClick)
    ON_BN_CLICKED(CCircleEdit::kCcw, OnRebuildClick)
    ON_BN_CLICKED(CCircleEdit::kDrawBalls, OnRebuildClick)
    ON_BN_CLICKED(CCircleEdit::kCreatePath, OnRebuildClick)
    ON_BN_CLICKED(CCircleEdit::kAutoRecalc, OnAutoRecalc)
    ON_BN_CLICKED(CCircleEdit::kDefaults, OnDefaults)
    ON_BN_CLICKED(CCircleEdit::kStandOffEntry, OnStandOffEntry)
    ON_BN_CLICKED(CCircleEdit::kOverTravelEntry, OnOverTravelEntry)
    ON_EN_CHANGE(CCircleEdit::kStart, OnStartEdited)
    ON_EN_CHANGE(CCircleEdit::kStop, OnStopEdited)
END_MESSAGE_MAP()

CCircleEdit::CCircleEdit(MachineLink& link) : CDialogDefault(IDD), m_link(link) {}

// The kept prefix is this dialog's own array; its items are cleared before the array goes.
CCircleEdit::~CCircleEdit()
{
    if (m_keptPrefix) {
        m_keptPrefix->DeleteAll();
        delete m_keptPrefix;
    }
}

// Call before the dialog opens. Clearing m_editing makes OnOK create a new feature, and centre and
// size stay empty for the user to fill in.
void CCircleEdit::PrepareNew()
{
    for (std::string& text : m_centreText)
        text.clear();
    m_sizeText.clear();
    m_startText = "0.0";
    m_stopText = "360.0";
    m_hits = 3;
    m_rotation = 1;
    m_sizeMode = m_shownSizeMode = 0;
    m_sizeLabel = LoadString(kRadiusLabel);
    m_plane = 0;
    m_side = 0;
    m_editing = false;
    m_standOff = g_globalData.Motion().StandOff();
}

// Works the dialog's input back out of a stored feature: size, side and plane come from its codes,
// while direction and sweep are measured from the path points. The feature is kept as a plain
// pointer that OnOK writes through, so it must outlive the dialog.
bool CCircleEdit::LoadFromFeature(ent_tp* feature)
{
    if (!feature || feature->m_kind != Kind::Circle || feature->m_creationCode != 'M' || !feature->m_motionPath)
        return false;
    CPmacArray& path = *feature->m_motionPath;
    const int measured = path.CountMeasured();
    if (measured < 3)
        return false;
    const CircleGeometry& g = feature->m_geometry.circle;
    double centre[3];
    // The stored centre is in machine coordinates; the path points it is compared with below need
    // it in the feature's part coordinates.
    MachineToPcs(centre, g.centre, static_cast<short>(feature->m_pcsNumber), true);
    // A first answer from the stored angles, kept only when the path points cannot settle the
    // direction.
    m_rotation = g.startAngle < g.secondAngle ? 1 : 0;
    const char size = g.sizeMode;
    // Codes 6 and 8 mean outside; 4 and 8 mean the size is given as a radius, and the others as a
    // diameter.
    m_side = (size == '6' || size == '8') ? 1 : 0;
    m_sizeMode = m_shownSizeMode = (size == '4' || size == '8') ? 0 : 1;
    m_sizeLabel = LoadString(m_sizeMode == 0 ? kRadiusLabel : kDiameterLabel);
    // The geometry holds a radius, so diameter mode doubles it: radius 0.5 at a unit scale of 25.4
    // shows as 25.4000.
    m_sizeText = Format("%.*lf", Decimals(), g.radius * (m_sizeMode == 1 ? 2.0 : 1.0) * UnitScale());
    m_hits = measured;
    m_plane = feature->m_planeCode == '4' ? 2 : (feature->m_planeCode == '6' ? 1 : 0);
    const CirclePlaneAxes axes = AxesOf(PlaneOf(m_plane));

    // The sweep as the path runs it: the first point's angle, then each step to the next
    // point in the direction of travel, so that a clockwise path and one across 0 degrees
    // load as they were measured.
    std::vector<double> angles;
    double axial = 0.0;
    // Measured points are numbered from 1, unlike the array indexes.
    for (int k = 1; k <= measured; ++k) {
        const CPmacPt* point = path.GetMeasuredAt(path.IndexOfMeasured(k));
        if (!point)
            continue;
        double angle = std::atan2(point->m_position[axes.sine] - centre[axes.sine],
                                  point->m_position[axes.cosine] - centre[axes.cosine]) * 180.0 / std::numbers::pi;
        if (angle < 0.0)
            angle += 360.0;
        // A tiny negative angle plus 360 can round to exactly 360.0; it is folded to 0 so that the
        // list stays below 360.
        if (angle >= 360.0)
            angle = 0.0;
        angles.push_back(angle);
        axial += point->m_position[axes.normal];
    }
    if (angles.size() < 3)
        return false;
    double turning = 0.0;
    bool halfTurn = false;
    for (std::size_t k = 1; k < angles.size(); ++k) {
        // The remainder is the shorter way round with its sign: from 350 to 10 degrees the
        // difference of -340 becomes +20, a counter-clockwise step.
        double step = std::remainder(angles[k] - angles[k - 1], 360.0);
        halfTurn = halfTurn || std::fabs(std::fabs(step) - 180.0) < 1e-6;
        turning += step;
    }
    // Steps of half a turn say nothing of the direction: the feature's sweep does.
    if (!halfTurn && std::fabs(turning) > 1e-6)
        m_rotation = turning > 0.0 ? 1 : 0;
    double sweep = 0.0;
    for (std::size_t k = 1; k < angles.size(); ++k) {
        // Adding 720 keeps the argument of fmod positive, giving the counter-clockwise distance
        // from 0 up to 360. Going clockwise from 10 to 350, ahead is 340 and the sweep takes 340 -
        // 360 = -20.
        const double ahead = std::fmod(angles[k] - angles[k - 1] + 720.0, 360.0);
        // Two points at the same angle add nothing; without the zero case a clockwise path would
        // count them as a full turn.
        sweep += m_rotation == 1 ? ahead : (ahead == 0.0 ? 0.0 : ahead - 360.0);
    }
    double start = angles.front();
    double stop = 0.0;
    if (m_rotation == 1) {
        stop = start + sweep;
        // Start 350 with a sweep of 40 gives 390, shown as 30. A full turn is left above 360:
        // start 90 stays with stop 450, because folding it to 90 would make start and stop equal
        // and BuildCirclePath would refuse it.
        if (stop > 360.0 + 1e-9 && sweep < 360.0 - 1e-9)
            stop -= 360.0;
    } else {
        // Clockwise travel from 0 counts down from 360, so a full turn reads 360 to 0.
        if (start == 0.0)
            start = 360.0;
        stop = start + sweep;
        // Start 30 with a sweep of -60 gives -30, shown as 330. The tolerance keeps a rounding
        // residue just below zero from turning into 360.
        if (stop < -1e-9)
            stop += 360.0;
    }
    // The height along the plane's normal comes from the measured points, not from the feature's
    // centre.
    centre[axes.normal] = axial / measured;
    const CPmacPt* firstPoint = path.GetFirstPoint();
    m_probe = firstPoint ? firstPoint->m_probe : -1;

    // The items before the first point that is not an interim point stay in front of the
    // new path.
    if (m_keptPrefix) {
        m_keptPrefix->DeleteAll();
        delete m_keptPrefix;
    }
    // Copies the whole path and then cuts the copy back, so the feature's own path stays as it is
    // until OnOK.
    m_keptPrefix = new CPmacArray(path);
    m_rotaryAngle = 0.0;
    int cut = 0;
    while (cut < m_keptPrefix->GetSize()) {
        // Items that are not points fail the cast and count as part of the prefix, just as interim
        // points do.
        const auto* point = dynamic_cast<const CPmacPt*>(m_keptPrefix->GetAt(cut));
        if (point && point->GetType() != CPmacPt::typeInterim) {
            // BuildPath gives this rotary angle to the points it appends, so the new path runs at
            // the angle of the old one.
            m_rotaryAngle = point->m_rotaryAngle;
            break;
        }
        ++cut;
    }
    while (m_keptPrefix->GetSize() > cut) {
        // Items are deleted from the end, each before its slot is removed, because the array holds
        // plain pointers and the indexes in front must not shift.
        delete m_keptPrefix->GetAt(m_keptPrefix->GetUpperBound());
        m_keptPrefix->RemoveAt(m_keptPrefix->GetUpperBound());
    }
    m_startText = Format("%.1lf", start);
    // A stop such as -0.01 would print as "-0.0", so values that round to zero are set to zero
    // first.
    m_stopText = Format("%.1lf", std::fabs(stop) < 0.05 ? 0.0 : stop);
    for (int i = 0; i < 3; ++i)
        m_centreText[i] = Format("%.*lf", Decimals(), centre[i] * UnitScale());
    m_editing = true;
    m_feature = feature;
    m_featureId = feature->GetId();
    return true;
}

BOOL CCircleEdit::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    m_autoRecalc = GetProfileInt(kSystem, "cerepaint", 0);
    m_drawBalls = GetProfileInt(kSystem, "ceprobe", 0);
    // An edited circle starts with the stand-off last accepted in this dialog; a new one starts
    // with the general motion setting.
    if (m_editing)
        m_standOff = GetProfileDouble(kSystem, "ceso", g_globalData.Motion().StandOff());
    else
        m_standOff = g_globalData.Motion().StandOff();
    // Filling the edit boxes raises their change messages. The flag makes OnStartEdited and
    // OnStopEdited ignore them while the controls are still being set up.
    m_syncing = true;
    UpdateData(FALSE);
    for (UINT id : {kStartSlider, kStopSlider}) {
        if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(static_cast<int>(id)))) {
            // The range comes first: a trackbar starts with 0 to 100 and would clamp a position of
            // 360.
            slider->SetRange(0, 360);
            slider->SetPos(static_cast<int>(std::lround(ParseNumber(id == kStartSlider ? m_startText : m_stopText))));
        }
    }
    m_syncing = false;
    // A loaded circle has complete input, so its path can be shown at once. A new one has no size
    // yet and a rebuild would only raise a message.
    if (m_editing)
        (void)Rebuild();
    return TRUE;
}

// Centre, size and angles travel as text, so half-typed input passes through here and is judged
// later by ReadInput.
void CCircleEdit::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    const UINT centre[3] = {kCentreX, kCentreY, kCentreZ};
    for (int i = 0; i < 3; ++i)
        DDX_Text(pDX, static_cast<int>(centre[i]), m_centreText[i]);
    DDX_Text(pDX, kSize, m_sizeText);
    DDX_Text(pDX, kSizeLabel, m_sizeLabel);
    DDX_Text(pDX, kStart, m_startText);
    DDX_Text(pDX, kStop, m_stopText);
    DDX_Text(pDX, kHits, m_hits);
    // The upper bound matches the 16-bit hit count stored in the feature. Values below 3 pass, so
    // that ReadInput can report them with its own message.
    DDV_MinMaxInt(pDX, m_hits, 0, 32767);
    DDX_Radio(pDX, kInside, m_side);
    DDX_Radio(pDX, kRadius, m_sizeMode);
    DDX_Radio(pDX, kCw, m_rotation);
    DDX_Radio(pDX, kPlaneXY, m_plane);
    DDX_Check(pDX, kDrawBalls, m_drawBalls);
    DDX_Check(pDX, kAutoRecalc, m_autoRecalc);
}

// Used for both the path and the drawn balls, so the two agree. An edited path keeps its own tip
// if the stylus database still finds it; otherwise the current tip counts.
double CCircleEdit::TipRadius() const
{
    if (m_editing && m_probe >= 0)
        if (const Stylus_tp* tip = g_stylusDb.FindTip(m_probe))
            return tip->m_diameter / 2.0;
    return g_stylusDb.GetCurrentTipRadius();
}

// Brings controls into members, converts the centre and sets the session's plane and side. Without
// a window it works on the members as they stand. The session keeps these settings even if
// BuildPath then refuses the input.
bool CCircleEdit::ReadInput()
{
    if (GetSafeHwnd() && !UpdateData(TRUE))
        return false;
    // Checked before parsing, so that a text that is no number does not go on as a coordinate.
    if (GetSafeHwnd() && !CheckNumberTexts(this, {kCentreX, kCentreY, kCentreZ, kSize, kStart, kStop}))
        return false;
    if (m_hits < 3) {
        AfxMessageBox(kTooFewHits, MB_ICONEXCLAMATION);
        return false;
    }
    const double scale = UnitScale();
    double centre[3];
    // The texts are in display units; dividing by the scale gives inches.
    for (int i = 0; i < 3; ++i)
        centre[i] = ParseNumber(m_centreText[i]) / scale;
    m_centre = Vec3::FromArray(centre);
    double machine[3];
    PcsToMachine(machine, centre, Pcs().Current(), true);
    m_machineCentre = Vec3::FromArray(machine);
    m_link.Session().Measuring().SetWorkingPlane(CirclePlaneCode(PlaneOf(m_plane)));
    // The codes are 'W' for counter-clockwise and 'C' for clockwise.
    m_rotationCode = m_rotation == 1 ? 'W' : 'C';
    m_link.Session().Measuring().inside = m_side == 0;
    return true;
}

// Relies on ReadInput having set m_centre. On a refusal it shows the matching message and returns
// false, and the caller must not use the taught path as a finished one.
bool CCircleEdit::BuildPath()
{
    if (m_hits < 3) {
        AfxMessageBox(kTooFewHits, MB_ICONEXCLAMATION);
        return false;
    }
    FeatureStore& store = m_link.Document().GetStore();
    // The taught path starts over from the kept prefix before the input is judged, so a refusal
    // does not bring the previous path back. The prefix is null for a new circle.
    CPmacArray& taught = store.RestartTaughtPath(m_keptPrefix);

    CirclePathInput input;
    input.centre = m_centre;
    const double size = ParseNumber(m_sizeText) / UnitScale();
    // The generator takes a radius, so a diameter of 3 goes in as 1.5.
    input.radius = m_sizeMode == 1 ? size / 2.0 : size;
    input.startAngle = ParseNumber(m_startText);
    input.stopAngle = ParseNumber(m_stopText);
    input.counterClockwise = m_rotation == 1;
    input.inside = m_side == 0;
    input.hits = m_hits;
    input.plane = PlaneOf(m_plane);
    input.tipRadius = TipRadius();
    input.standOff = m_standOff;
    // Read afresh at each build, which is how a value set in OnOverTravelEntry reaches the path.
    input.overTravel = g_globalData.Motion().OverTravel();
    const CirclePath path = BuildCirclePath(input);
    switch (path.refusal) {
    case CirclePathRefusal::None: break;
    case CirclePathRefusal::TooFewHits: AfxMessageBox(kTooFewHits, MB_ICONEXCLAMATION); return false;
    case CirclePathRefusal::TooSmall: AfxMessageBox(kTooSmall, MB_ICONEXCLAMATION); return false;
    case CirclePathRefusal::AnglesTooClose: AfxMessageBox(kAnglesTooClose, MB_ICONEXCLAMATION); return false;
    }
    // Set only after a successful build; the preview scale and the new feature's radius both use
    // it.
    m_size = input.radius;
    m_link.Session().Measuring().SetWorkingPlane(CirclePlaneCode(input.plane));
    // Marks where the generated points begin, so that the loop below gives them the edited path's
    // tip and leaves the prefix items alone.
    const int before = static_cast<int>(taught.GetSize());
    AppendPathPoints(taught, path.points, m_rotaryAngle, false);
    if (m_editing && m_probe >= 0)
        for (int i = before; i < taught.GetSize(); ++i)
            if (auto* point = dynamic_cast<CPmacPt*>(taught.GetAt(i)))
                point->m_probe = m_probe;
    return true;
}

// Invalidate only requests a repaint; by the time OnPaint runs, the store already holds the new
// path.
bool CCircleEdit::Rebuild()
{
    if (!ReadInput() || !BuildPath())
        return false;
    if (GetSafeHwnd())
        Invalidate();
    return true;
}

void CCircleEdit::OnRebuildClick()
{
    (void)Rebuild();
}

void CCircleEdit::OnAutoRecalc()
{
    // The member still has the old tick until the controls are read. Ticking the box rebuilds at
    // once, to catch up with earlier edits.
    UpdateData(TRUE);
    if (m_autoRecalc)
        (void)Rebuild();
}

// Converts the size text when the user switches between radius and diameter, so the circle itself
// stays the same.
void CCircleEdit::OnSizeMode(int mode)
{
    // m_shownSizeMode tells what the text means now. m_sizeMode cannot, because a data exchange
    // already loads the newly clicked button into it. A second click on the active button must not
    // convert again.
    if (mode == m_shownSizeMode) {
        m_sizeMode = mode;
        return;
    }
    UpdateData(TRUE);
    const double size = ParseNumber(m_sizeText);
    // Radius 2.5 becomes diameter 5.0000, and the reverse halves it. No unit scale is needed, as
    // both texts are in display units.
    m_sizeText = Format("%.*lf", Decimals(), mode == 0 ? size / 2.0 : size * 2.0);
    m_sizeLabel = LoadString(mode == 0 ? kRadiusLabel : kDiameterLabel);
    m_sizeMode = m_shownSizeMode = mode;
    UpdateData(FALSE);
    (void)Rebuild();
}

void CCircleEdit::OnDefaults()
{
    // Fetches what the user typed first, so that writing the controls back keeps the centre, size,
    // side and plane.
    UpdateData(TRUE);
    m_startText = "0.0";
    m_stopText = "360.0";
    m_rotation = 1;
    m_hits = 16;
    // With the change handlers muted, the sliders are set by hand and the path is rebuilt at most
    // once, at the end.
    m_syncing = true;
    UpdateData(FALSE);
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kStartSlider)))
        slider->SetPos(0);
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kStopSlider)))
        slider->SetPos(360);
    m_syncing = false;
    if (m_autoRecalc)
        (void)Rebuild();
}

// The new stand-off belongs to this dialog and rebuilds the path at once, with or without auto
// recalculation; it reaches the profile only through OnOK.
void CCircleEdit::OnStandOffEntry()
{
    CDataEntry entry(this);
    entry.Setup(0.005, m_standOff, 10.0, 4, 229, 624, false);
    if (entry.DoModal() != IDOK)
        return;
    m_standOff = entry.m_value;
    (void)Rebuild();
}

void CCircleEdit::OnOverTravelEntry()
{
    CDataEntry entry(this);
    entry.Setup(0.005, g_globalData.Motion().OverTravel(), 10.0, 4, 232, 624, false);
    // Goes straight into the shared motion settings, so it stays even if this dialog is cancelled.
    // The path changes at the next build.
    if (entry.DoModal() == IDOK)
        g_globalData.Motion().SetOverTravel(entry.m_value);
}

void CCircleEdit::OnStartEdited()
{
    if (m_syncing)
        return;
    // The slider holds whole degrees: 44.6 puts it at 45 while the text keeps 44.6. Setting a
    // position from code sends no scroll message, so nothing echoes back.
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kStartSlider)))
        slider->SetPos(static_cast<int>(std::lround(ParseNumber(GetDlgItemText(kStart)))));
    // A text being typed ("-", "1e") is no number yet: no path and no message for it.
    double typed = 0.0;
    // Asks the control itself, as the member may not have been exchanged since the last click.
    if (IsDlgButtonChecked(kAutoRecalc) && ParseWholeNumber(GetDlgItemText(kStart), typed))
        (void)Rebuild();
}

// Mirrors OnStartEdited for the other end of the sweep. A stop above 360, such as 450 for a full
// turn from 90, leaves the slider at its end while the text keeps its value.
void CCircleEdit::OnStopEdited()
{
    if (m_syncing)
        return;
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kStopSlider)))
        slider->SetPos(static_cast<int>(std::lround(ParseNumber(GetDlgItemText(kStop)))));
    // A text being typed ("-", "1e") is no number yet: no path and no message for it.
    double typed = 0.0;
    if (IsDlgButtonChecked(kAutoRecalc) && ParseWholeNumber(GetDlgItemText(kStop), typed))
        (void)Rebuild();
}

void CCircleEdit::OnHScroll(UINT code, UINT position, CWnd* scrollBar)
{
    CDialogDefault::OnHScroll(code, position, scrollBar);
    // The position is read from the slider itself, because the message carries one for only some
    // scroll codes.
    OnSliderMoved(kStartSlider);
}

void CCircleEdit::OnVScroll(UINT, UINT, CWnd*)
{
    OnSliderMoved(kStopSlider);
}

void CCircleEdit::OnSliderMoved(UINT sliderId)
{
    auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(static_cast<int>(sliderId)));
    if (!slider)
        return;
    // Writing the text would call the edit handler, which could rebuild a first time before the
    // rebuild below.
    m_syncing = true;
    SetDlgItemText(sliderId == kStartSlider ? kStart : kStop, Format("%.1lf", static_cast<double>(slider->GetPos())));
    m_syncing = false;
    if (IsDlgButtonChecked(kAutoRecalc))
        (void)Rebuild();
}

// Builds again even without auto recalculation, so that what is stored matches the controls. If
// the input is refused, the dialog stays open.
void CCircleEdit::OnOK()
{
    if (!ReadInput() || !BuildPath())
        return;
    // Has to be set before GetCircleSizeMode receives these settings below; ReadInput has already
    // set the side.
    m_link.Session().Measuring().radius = m_sizeMode == 0;
    g_globalData.Format().SetFromHits(true);
    double start = ParseNumber(m_startText);
    double stop = ParseNumber(m_stopText);
    // Same folding as in BuildCirclePath, so -30 is stored as 330 degrees, in radians.
    if (start < 0.0)
        start += 360.0;
    if (stop < 0.0)
        stop += 360.0;
    const double startRadians = start * std::numbers::pi / 180.0;
    const double stopRadians = stop * std::numbers::pi / 180.0;
    FeatureStore& store = m_link.Document().GetStore();
    // An edited feature gets the new path, sweep and hit count; its stored centre, radius and
    // codes are not touched here.
    if (m_editing && m_feature) {
        if (!m_feature->m_motionPath)
            m_feature->m_motionPath = new CPmacArray;
        *m_feature->m_motionPath = store.TaughtPath();
        m_feature->m_geometry.circle.startAngle = startRadians;
        m_feature->m_geometry.circle.secondAngle = stopRadians;
        m_feature->m_hitCount = static_cast<std::int16_t>(m_hits);
        // Emptied only after the feature has taken the path over.
        store.TaughtPath().DeleteAll();
        if (m_keptPrefix)
            m_keptPrefix->DeleteAll();
    } else {
        double centreMachine[3];
        double centrePcs[3];
        m_machineCentre.ToArray(centreMachine);
        m_centre.ToArray(centrePcs);
        const double normal[3] = {0.0, 0.0, 1.0};
        CircleFields fields;
        fields.kind = Kind::Circle;
        // The record takes the centre twice: in machine coordinates here and in part coordinates
        // as the location.
        fields.centre = centreMachine;
        fields.location = centrePcs;
        fields.normal = normal;
        // A radius even in diameter mode; the size code carries how it is to be shown.
        fields.radius = m_size;
        fields.startAngle = startRadians;
        fields.secondAngle = stopRadians;
        fields.count = Pcs().Current();
        fields.pcs = Pcs().Current();
        fields.sizeCode = GetCircleSizeMode(m_link.Session().Measuring());
        // LoadFromFeature accepts only circles with this code, so it lets the new circle be edited
        // later.
        fields.creationCode = 'M';
        fields.planeCode = m_link.Session().Measuring().Plane();
        fields.axisCode = m_rotationCode;
        fields.format = g_formatFlags;
        fields.hits = &m_link.Session();
        ent_tp* record = store.CreateCircleFeature(fields);
        if (record)
            record->m_hitCount = static_cast<std::int16_t>(m_hits);
        StoreGeneratedFeature(m_link, record);
    }
    (void)WriteProfileDouble(kSystem, "ceso", m_standOff, 4);
    (void)WriteProfileInt(kSystem, "cerepaint", m_autoRecalc);
    (void)WriteProfileInt(kSystem, "ceprobe", m_drawBalls);
    // Cancel does not come through here, so the stand-off and the two check boxes are remembered
    // only with an accepted circle.
    EndDialog(IDOK);
}

void CCircleEdit::OnPaint()
{
    // Must be created even if nothing is drawn: it validates the window, and without it Windows
    // would keep sending paint messages.
    CPaintDC paint(this);
    CWnd* frame = GetDlgItem(kPreview);
    if (!frame)
        return;
    CRect client;
    frame->GetClientRect(&client);
    // The drawing goes into the preview control through its own client context, so coordinates
    // start at that control's corner.
    CClientDC dc(frame);
    DrawPreview(dc, client.Width(), client.Height());
}

// Draws from the members and the taught path without changing either. Until a path exists, only
// the axes and the two circles appear.
void CCircleEdit::DrawPreview(CDC& dc, int c, int d) const
{
    dc.FillSolidRect(CRect(0, 0, c, d), RGB(255, 255, 255));
    CPen black(PS_SOLID, 1, kBlack);
    CPen dotted(PS_DOT, 1, kDarkBlue);
    CPen red(PS_SOLID, 1, kDarkRed);
    CBrush blue(kDarkBlue);
    CPen* previous = dc.SelectObject(&black);

    // Axis arrows from near the lower left corner: the plane's cosine axis right, its sine
    // axis up.
    const int inset = std::max(2, static_cast<int>(0.02 * d));
    const int length = static_cast<int>(0.15 * c);
    const int ox = inset;
    const int oy = d - inset;
    dc.MoveTo(ox, oy);
    dc.LineTo(ox + length, oy);
    dc.LineTo(ox + length - 6, oy - 3);
    dc.MoveTo(ox + length, oy);
    dc.LineTo(ox + length - 6, oy + 3);
    dc.MoveTo(ox, oy);
    dc.LineTo(ox, oy - length);
    dc.LineTo(ox - 3, oy - length + 6);
    dc.MoveTo(ox, oy - length);
    dc.LineTo(ox + 3, oy - length + 6);

    const bool inside = m_side == 0;
    const int cx = c / 2;
    const int cy = d / 2;
    // An outside path runs around the circle and needs room, so the circle is drawn smaller: in a
    // 260 pixel frame its radius is 52 pixels, against 104 for inside.
    const double shown = (inside ? 0.4 : 0.2) * std::min(c, d);
    const double radius = m_size;
    // Pixels per inch. Before the first build m_size is 0, and the fallback of 1 avoids a division
    // by zero.
    const double scale = radius > 0.0 ? shown / radius : 1.0;
    const auto circle = [&](double r) {
        const int pixels = static_cast<int>(std::lround(r));
        dc.Ellipse(cx - pixels, cy - pixels, cx + pixels, cy + pixels);
    };
    // Hollow circles: for an outside circle the dotted one is larger and drawn later, so a filled
    // one would cover the first.
    dc.SelectStockObject(NULL_BRUSH);
    circle(shown);
    dc.SelectObject(&dotted);
    circle((inside ? radius - m_standOff : radius + m_standOff) * scale);

    const FeatureStore& store = const_cast<MachineLink&>(m_link).Document().GetStore();
    const CPmacArray* path = store.FindTaughtPath();
    if (!path)
        return;
    const CirclePlaneAxes axes = AxesOf(PlaneOf(m_plane));
    // Offsets are taken from the centre in the chosen plane; the vertical one is subtracted
    // because pixel rows count downwards.
    const auto toPixel = [&](const CPmacPt& p) {
        const double u = p.m_position[axes.cosine] - m_centre[axes.cosine];
        const double v = p.m_position[axes.sine] - m_centre[axes.sine];
        return CPoint(cx + static_cast<int>(std::lround(u * scale)), cy - static_cast<int>(std::lround(v * scale)));
    };
    if (radius > 0.0 && m_drawBalls) {
        dc.SelectObject(&black);
        const double tip = TipRadius();
        for (int i = 0; i < path->GetSize(); ++i) {
            const auto* p = dynamic_cast<const CPmacPt*>(path->GetAt(i));
            if (!p || p->GetType() != CPmacPt::typeMeasured)
                continue;
            const double u = p->m_position[axes.cosine] - m_centre[axes.cosine];
            const double v = p->m_position[axes.sine] - m_centre[axes.sine];
            const double norm = std::hypot(u, v);
            // A point on the centre has no direction to place a ball in.
            if (norm <= 0.0)
                continue;
            // The ball is drawn touching the circle, not at its target, which lies beyond contact
            // by the over travel. Inside radius 1 with tip 0.1 and over travel 0.05, the target is
            // at 0.95 and the ball at 0.9.
            const double at = (inside ? radius - tip : radius + tip) * scale;
            const int bx = cx + static_cast<int>(std::lround(u / norm * at));
            const int by = cy - static_cast<int>(std::lround(v / norm * at));
            const int r = std::max(1, static_cast<int>(std::lround(tip * scale)));
            dc.Ellipse(bx - r, by - r, bx + r, by + r);
        }
    }
    dc.SelectObject(&red);
    bool started = false;
    for (int i = 0; i < path->GetSize(); ++i) {
        const auto* p = dynamic_cast<const CPmacPt*>(path->GetAt(i));
        if (!p)
            continue;
        const CPoint at = toPixel(*p);
        // The first item may not be a point, so a flag and not the index decides where the line
        // starts.
        if (started)
            dc.LineTo(at.x, at.y);
        else
            dc.MoveTo(at.x, at.y);
        started = true;
    }
    // A second pass puts the markers on top of the lines.
    for (int i = 0; i < path->GetSize(); ++i) {
        const auto* p = dynamic_cast<const CPmacPt*>(path->GetAt(i));
        if (!p)
            continue;
        const CPoint at = toPixel(*p);
        // FillRect leaves out the right and bottom edges, so -2 to +3 gives a 5 pixel square
        // centred on the point.
        dc.FillRect(CRect(at.x - 2, at.y - 2, at.x + 3, at.y + 3), &blue);
    }
    dc.SelectObject(previous);
}
