/*
 * Turns the values of the thread dialog, typed or taught, into points on the taught path and a
 * feature in the store. PrepareNew fills the members before the dialog opens, OnTeach starts a
 * measurement whose circle comes back through OnThreadTaught, and OnOK reads the controls,
 * validates, builds the path and only then creates the feature. Lengths are held as text in
 * display units and divided by UnitScale() to get inches.
 */
#include "machine/paths/auto_thread.h"

#include "machine/machine_host.h"
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/paths/auto_thread_path.h"
#include "machine/paths/path_store.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/pcs_transform.h"
#include "machine/probing/probing_globals.h"
#include "model/pmac_array.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/text_format.h"
#include "model/unit_scale.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "model/services/program_document.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr unsigned kInsufficientData = 1396;
constexpr unsigned kTooSmall = 2122;
constexpr unsigned kAnglesTooClose = 2123;
constexpr unsigned kDiameterLabel = 1088;
// Largest value of a signed 16-bit number, the type OnOK casts the hit total to for the record's
// m_hitCount.
constexpr int kMostHits = 32767;

const CDialogTemplateRegistration kAutoThreadTemplate(CAutoThread::IDD, [] {
    using namespace dlg;
    using D = CAutoThread;
    // The sweep angles are disabled edits, so they show what PrepareNew or OnThreadTaught put
    // there. Outside is disabled too, in line with OnOK, which marks every thread as inside.
    return CDialogTemplate(D::IDD, "Haxter\xA9 ~ Auto Thread Parameters", Column{
        Group("Thread Location", Grid(2, {
            Label("Center Point X:"), Edit(D::kCentreX).Width(90),
            Label("Y:"), Edit(D::kCentreY).Width(90),
            Label("Z:"), Edit(D::kCentreZ).Width(90),
            Static(D::kSizeLabel, "Diameter"), Edit(D::kSize).Width(90),
        })),
        Group("Sweep", Grid(2, {
            Label("Sweep Start Angle:"), Edit(D::kStart).Width(90).Disabled(),
            Label("Sweep Stop Angle:"), Edit(D::kStop).Width(90).Disabled(),
        })),
        Grid(2, {
            Label("No. of Hits / Thread:"), Edit(D::kHits, ES_NUMBER).Width(70),
            Label("Number of Threads:"), Edit(D::kThreads, ES_NUMBER).Width(70),
            Label("Pitch of Threads:"), Edit(D::kPitch).Width(70),
        }),
        Row{
            Column{Radio(D::kInside, "Inside (ID/IR)").Group(), Radio(D::kOutside, "Outside (OD/OR)").Disabled()},
            Column{Radio(D::kRadius, "Radius").Group().Disabled(), Radio(D::kDiameter, "Diameter").Group()},
            Column{Radio(D::kCw, "CW Rotation").Group(), Radio(D::kCcw, "CCW Rotation")},
            Column{Radio(D::kPlaneXY, "XY Plane").Group(), Radio(D::kPlaneYZ, "YZ Plane"),
                   Radio(D::kPlaneZX, "ZX Plane")},
        },
        Row{Label("Feature Number ->"), Static(D::kFeatureNumber).Width(60), Stretch()},
        Row{Push(D::kTeach, "&Teach").Group(), Push(D::kAutoRun, "&Auto Run").Disabled(), Stretch(),
            DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

double ParseNumber(const std::string& text)
{
    return TextToDouble(text);
}

// Takes the index of the checked plane button. It follows the order of the buttons in the
// template, XY, YZ, ZX, and not that of their control numbers. An index other than 1 or 2 gives
// XY.
CirclePlane PlaneOf(int plane)
{
    return plane == 1 ? CirclePlane::YZ : (plane == 2 ? CirclePlane::ZX : CirclePlane::XY);
}

} // namespace

BEGIN_MESSAGE_MAP(CAutoThread, CDialogDefault)
    ON_BN_CLICKED(CAutoThread::kTeach, OnTeach)
END_MESSAGE_MAP()

CAutoThread::CAutoThread(MachineLink& link) : CDialogDefault(IDD), m_link(link) {}

// Call this before the dialog opens, since OnInitDialog copies the members to the controls. The
// pitch starts empty, and ValidateInput refuses OK until one is entered. The rotary angle is
// captured here, and again by OnTeach, and goes with the path points when they are appended.
void CAutoThread::PrepareNew(int featureNumber)
{
    m_featureNumberText = Format("%d", featureNumber);
    for (std::string& text : m_centreText)
        text.clear();
    m_startText = "0.0";
    m_stopText = "360.0";
    m_rotation = 1;
    m_hitsPerThread = 5;
    m_sizeText.clear();
    m_pitchText.clear();
    m_threads = 2;
    m_sizeMode = 0;
    m_side = 0;
    m_plane = 0;
    m_sizeLabel = LoadString(kDiameterLabel);
    m_rotaryAngle = g_reportedRotaryAngle;
}

BOOL CAutoThread::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    // Lower limit for the hits per thread in ValidateInput, and the count OnTeach puts in the
    // dialog.
    m_minimumHits = GetProfileInt("SYSTEM SETTINGS", "Min. Pts Circle", 4);
    m_toolTips.AddTool(GetDlgItem(kCentreX), "Enter a position value here.");
    m_toolTips.AddTool(GetDlgItem(kSize), "Enter the diameter for this feature.");
    UpdateData(FALSE);
    return TRUE;
}

// Works both ways: UpdateData(TRUE) reads the controls into the members and UpdateData(FALSE)
// shows the members, so a value set in code appears only after the latter.
void CAutoThread::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    const UINT centre[3] = {kCentreX, kCentreY, kCentreZ};
    for (int i = 0; i < 3; ++i)
        DDX_Text(pDX, static_cast<int>(centre[i]), m_centreText[i]);
    DDX_Text(pDX, kSize, m_sizeText);
    DDX_Text(pDX, kSizeLabel, m_sizeLabel);
    DDX_Text(pDX, kStart, m_startText);
    DDX_Text(pDX, kStop, m_stopText);
    DDX_Text(pDX, kHits, m_hitsPerThread);
    DDX_Text(pDX, kThreads, m_threads);
    DDX_Text(pDX, kPitch, m_pitchText);
    DDX_Radio(pDX, kInside, m_side);
    // Diameter opens a button group of its own in the template, so index 0 means that the size is
    // a diameter.
    DDX_Radio(pDX, kDiameter, m_sizeMode);
    DDX_Radio(pDX, kCw, m_rotation);
    DDX_Radio(pDX, kPlaneXY, m_plane);
    DDX_Text(pDX, kFeatureNumber, m_featureNumberText);
}

bool CAutoThread::ValidateInput()
{
    // Without a window there are no controls to check, and only the limits below apply.
    if (GetSafeHwnd() && !CheckNumberTexts(this, {kCentreX, kCentreY, kCentreZ, kSize, kStart, kStop, kPitch}))
        return false;
    const bool pitchGiven = m_pitchText.find_first_not_of(" \t") != std::string::npos;
    // Neighbouring turns share a hit, so the total is 1 + threads x (hits - 1), computed in 64
    // bits so that a large thread count cannot overflow. With 5 hits per thread, 8191 threads give
    // 32765 and pass, while 8192 give 32769 and are refused.
    if (m_hitsPerThread < m_minimumHits || m_hitsPerThread > kMostHits || m_threads < 1 || !pitchGiven ||
        1LL + static_cast<long long>(m_threads) * (m_hitsPerThread - 1) > kMostHits) {
        AfxMessageBox(kInsufficientData, MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CAutoThread::OnTeach()
{
    m_centre = {};
    m_startAngle = m_stopAngle = m_radius = 0.0;
    m_hitsPerThread = m_minimumHits;
    m_threads = 2;
    m_rotation = 1;
    m_side = 0;
    m_plane = 0;
    m_sizeMode = 0;
    m_sizeText.clear();
    m_rotaryAngle = g_reportedRotaryAngle;
    CPmacArray& path = m_link.Document().GetStore().TaughtPath();
    // Taken before the measurement starts, so that OnThreadTaught can tell the points it adds from
    // the earlier ones.
    m_pathSize = static_cast<int>(path.GetSize());
    if (GetSafeHwnd())
        UpdateData(FALSE);
    (void)m_link.Measure().OnMeasureFeature(cmd::kAutoThread);
}

void CAutoThread::OnThreadTaught(Vec3 centre, double radius, double startDegrees, double stopDegrees)
{
    m_centre = centre;
    m_radius = radius;
    m_startAngle = startDegrees;
    m_stopAngle = stopDegrees;
    CPmacArray& path = m_link.Document().GetStore().TaughtPath();
    // The path holds raw pointers, so each point is deleted before its slot is removed. Working
    // from the end leaves the earlier points at their indices.
    while (path.GetSize() > m_pathSize) {
        delete path.GetAt(path.GetUpperBound());
        path.RemoveAt(path.GetUpperBound());
    }
    const double scale = UnitScale();
    const double size = m_sizeMode == 0 ? 2.0 * radius : radius;
    m_sizeLabel = LoadString(kDiameterLabel);
    for (int i = 0; i < 3; ++i)
        m_centreText[i] = Format("%.*lf", g_globalData.Display().Precision(), centre[i] * scale);
    m_sizeText = Format("%.*lf", g_globalData.Display().Precision(), size * scale);
    m_startText = Format("%.*lf", g_anglePrecision[g_globalData.Display().ToleranceColumn()], startDegrees);
    m_stopText = Format("%.*lf", g_anglePrecision[g_globalData.Display().ToleranceColumn()], stopDegrees);
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

bool CAutoThread::BuildPath(Vec3 centre)
{
    ThreadPathInput input;
    input.centre = centre;
    // Back to inches, then to a radius: at a scale of 25.4, a diameter of 12.7 becomes 0.5 and the
    // radius 0.25.
    const double size = ParseNumber(m_sizeText) / UnitScale();
    input.radius = m_sizeMode == 0 ? size / 2.0 : size;
    input.startAngle = ParseNumber(m_startText);
    input.stopAngle = ParseNumber(m_stopText);
    input.counterClockwise = m_rotation == 1;
    input.hitsPerThread = m_hitsPerThread;
    input.threads = m_threads;
    input.pitch = ParseNumber(m_pitchText) / UnitScale();
    input.plane = PlaneOf(m_plane);
    input.tipRadius = g_stylusDb.GetCurrentTipRadius();
    input.standOff = g_globalData.Motion().StandOff();
    input.overTravel = g_globalData.Motion().OverTravel();
    const ThreadPath path = BuildThreadPath(input);
    // A refusal returns before AppendPathPoints, so the taught path stays as it was.
    switch (path.refusal) {
    case ThreadPathRefusal::None: break;
    case ThreadPathRefusal::TooSmall: AfxMessageBox(kTooSmall, MB_ICONEXCLAMATION); return false;
    case ThreadPathRefusal::AnglesTooClose: AfxMessageBox(kAnglesTooClose, MB_ICONEXCLAMATION); return false;
    case ThreadPathRefusal::TooFewHits: AfxMessageBox(kInsufficientData, MB_ICONEXCLAMATION); return false;
    }
    AppendPathPoints(m_link.Document().GetStore().TaughtPath(), path.points, m_rotaryAngle, false);
    return true;
}

void CAutoThread::OnOK()
{
    if (!UpdateData(TRUE) || !ValidateInput())
        return;
    const double scale = UnitScale();
    double centrePcs[3];
    for (int i = 0; i < 3; ++i)
        centrePcs[i] = ParseNumber(m_centreText[i]) / scale;
    double centreMachine[3];
    PcsToMachine(centreMachine, centrePcs, Pcs().Current(), true);
    m_centre = Vec3::FromArray(centrePcs);

    // Set before the record is filled, because planeCode is read back from the session.
    m_link.Session().Measuring().SetWorkingPlane(CirclePlaneCode(PlaneOf(m_plane)));
    m_rotationCode = m_rotation == 1 ? 'W' : 'C';
    // The path comes before the record so that a refusal leaves the dialog open and creates no
    // feature.
    if (!BuildPath(m_centre))
        return;

    const double size = ParseNumber(m_sizeText) / scale;
    m_radius = m_sizeMode == 0 ? size / 2.0 : size;
    // GetCircleSizeMode is given this session state further down, so the flags are set first.
    m_link.Session().Measuring().radius = m_sizeMode != 0;
    m_link.Session().Measuring().inside = true;
    g_globalData.Format().SetFromHits(true);
    const double normal[3] = {0.0, 0.0, 1.0};
    double start = ParseNumber(m_startText);
    double stop = ParseNumber(m_stopText);
    // The same shift as in BuildThreadPath, so that record and path agree: -90 becomes 270
    // degrees.
    if (start < 0.0)
        start += 360.0;
    if (stop < 0.0)
        stop += 360.0;
    CircleFields fields;
    fields.kind = Kind::ThreadLocation;
    fields.centre = centreMachine;
    fields.location = centrePcs;
    fields.normal = normal;
    fields.radius = m_radius;
    fields.startAngle = start * std::numbers::pi / 180.0;
    fields.secondAngle = stop * std::numbers::pi / 180.0;
    fields.count = Pcs().Current();
    fields.pcs = Pcs().Current();
    fields.sizeCode = GetCircleSizeMode(m_link.Session().Measuring());
    fields.creationCode = 'M';
    fields.planeCode = m_link.Session().Measuring().Plane();
    fields.axisCode = m_rotationCode;
    fields.format = g_formatFlags;
    fields.hits = &m_link.Session();
    ent_tp* record = m_link.Document().GetStore().CreateCircleFeature(fields);
    // Equals the number of measured points in the path, for example 1 + 2 x 4 = 9. The limit in
    // ValidateInput keeps it within 16 bits.
    if (record)
        record->m_hitCount = static_cast<std::int16_t>(1 + m_threads * (m_hitsPerThread - 1));
    StoreGeneratedFeature(m_link, record);
    EndDialog(IDOK);
}
