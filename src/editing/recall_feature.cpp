// The recall of one feature: the source's geometry reported anew in the current PCS, by
// kind. Every recalled feature keeps the source's id as its reference so a run repeats
// the recall with the options stored in it.
#include "editing/recall_commands.h"

#include "editing/recall_host.h"
#include "model/creation_code.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/feature_subtypes.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/line_plane.h"
#include "model/main_object.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/planar_constructions.h"
#include "model/record_copy.h"
#include "model/record_list.h"
#include "model/services/main_window_service.h"
#include "model/services/measuring_context.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/stylus_db.h"
#include "model/view_tp.h"
#include "platform/ob_list.h"
#include "platform/ui/win_constants.h"

#include <cmath>
#include <string>

namespace {

constexpr unsigned kRecallAs3dQuestion = 1330;
// This value serves both as a request mode and as a stored construction code: RecallPoint writes
// it to the new point, and a run step holding 560 gets plane code '5' again.
constexpr int kAs3dPoint = 560;
constexpr int kApexMode = 3;
// Intercepts larger than this in magnitude are flagged for the pierce-axis dialog. A plane
// parallel to an axis lands far above it, see RecallPlane.
constexpr double kInterceptLimit = 10000.0;

void SetReference(ent_tp& record, const ent_tp& source)
{
    record.m_referenceNumber = static_cast<std::int32_t>(source.GetId());
}

// Fills the fields shared by the recalls. The location is handed on as a pointer, so the caller's
// array has to live until the store's create call has returned; a distance passes null because it
// has no location.
FeatureFields Common(const ent_tp&, const double* location, char planeCode)
{
    FeatureFields f;
    f.pcs = Pcs().Current();
    f.creationCode = ToByte(CreationCode::kRecalled);
    f.planeCode = planeCode;
    f.format = g_formatFlags;
    f.location = location;
    return f;
}

// Choices 0, 1, 2 of the dialog name the X, Y and Z axes or the XY, YZ and ZX planes.
char AxisCodeOfChoice(int choice, char keep)
{
    switch (choice) {
    case 0: return '6';
    case 1: return '9';
    case 2: return '8';
    // A choice outside 0 to 2 leaves the caller's code in force: the current line axis for a line,
    // the source's own axis for a plane.
    default: return keep;
    }
}

// The keypad codes of the coordinate axes: X '4' '6', Y '1' '9', Z '2' '8'.
bool IsPierceAxisCode(char code)
{
    return code == '4' || code == '6' || code == '1' || code == '9' || code == '2' || code == '8';
}

// The pierce-axis dialog: a choice, or Enter for none, is the line axis from now on.
char AskPierceAxis(IRecallHost& host, MeasuringContext& measuring, const double intercepts[3], const double flags[3],
                   bool plane)
{
    const int chosen = host.AskPierceAxisOverIntercepts(intercepts, flags, plane, measuring.Plane());
    // A negative answer means no axis was chosen, and the measuring context is left untouched. The
    // callers treat the 0 differently: a line is made with axis code 0, a plane keeps the axis of
    // its source.
    if (chosen < 0)
        return 0;
    measuring.ChooseLineAxis(static_cast<char>(chosen));
    return static_cast<char>(chosen);
}

} // namespace

// Translates the feature number into an id, then walks the program's list for the record with that
// id that is not marked deleted. Null comes back when there is no program, no positive id or no
// live record. The result points into the program's own list, so the caller must not free it.
const ent_tp* RecallCommands::FindSource(int number) const
{
    const MainObject* program = m_document.GetStore().Program();
    if (!program)
        return nullptr;
    const int id = program->GetIdByNumber(number);
    // With no list or an id of 0 or less the position starts as null and the loop body never runs.
    for (POSITION pos = program->m_featureList && id > 0 ? program->m_featureList->GetHeadPosition() : nullptr; pos;) {
        const auto* f = static_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
        if (f && static_cast<int>(f->GetId()) == id && !f->m_formatFlags.IsBitSet(formatbit::kDeleted))
            return f;
    }
    return nullptr;
}

// Picks the recall by kind and returns a record that is not yet in the program; Finish completes
// and stores it. A null result has two meanings, told apart by cancelled: the operator backed out,
// or this kind has nothing to recall.
ent_tp* RecallCommands::MakeRecalled(const ent_tp& source, const RecallRequest& request, bool& cancelled)
{
    // The recalled feature reports, it was not probed: no hits, the source's tolerance format.
    g_globalData.Format().SetFromHits(false);
    g_globalData.Format().TakeToleranceFormat(source.m_formatFlags.GetWord());
    cancelled = false;
    ent_tp* created = nullptr;
    switch (source.KindOf()) {
    case FeatureKind::kPoint: created = RecallPoint(source, request); break;
    // Lines and circles can ask for a plane key, so a null from them is read as a cancel;
    // RecallFeature then keeps the run on the same step.
    case FeatureKind::kLine: created = RecallLine(source, request); cancelled = !created; break;
    case FeatureKind::kPlane: created = RecallPlane(source, request); break;
    case FeatureKind::kCircle: case FeatureKind::kThreadLocation: created = RecallCircle(source, request); cancelled = !created; break;
    case FeatureKind::kCylinder: case FeatureKind::kCone: created = RecallAxisFeature(source, request); break;
    case FeatureKind::kSphere: created = RecallSphere(source); break;
    case FeatureKind::kAngle: case FeatureKind::kDistance: created = RecallAngleOrDistance(source, request); break;
    case FeatureKind::kIntersect4: created = RecallSlotPoint(source); break;
    // These kinds give null with cancelled still false, so a run steps past them.
    case FeatureKind::kPointCloud: case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kPcsState: case FeatureKind::kVersion: case FeatureKind::kNone: break;
    }
    return created;
}

// Runs the same MakeRecalled as the real recall but stops before Finish, so the record gets no
// reference to its source, no copied tolerances and no place in the program. The fromDialog and
// preview flags make the recalls take the dialog's choice instead of asking the operator.
ent_tp* RecallCommands::PreviewRecall(int number, int choice)
{
    const ent_tp* source = FindSource(number);
    if (!source)
        return nullptr;
    RecallRequest request;
    request.number = number;
    request.fromDialog = true;
    request.preview = true;
    request.choice = choice;
    // Making the record numbers it: the program's counters and the format are put back.
    FeatureStore& store = m_document.GetStore();
    // The numbering, last id and format must be saved before MakeRecalled, which changes them, and
    // put back after it. Otherwise each preview would use up a number and an id.
    const FeatureStore::Numbering numbering = store.SaveNumbering();
    const std::uint32_t lastId = store.LastFeatureId();
    const Bitflags format = g_formatFlags;
    bool cancelled = false;
    ent_tp* created = MakeRecalled(*source, request, cancelled);
    store.RestoreNumbering(numbering);
    store.ContinueFeatureIdsAfter(lastId);
    g_globalData.Format().Take(format.GetWord());
    return created;
}

// Finds the source, makes the new record, finishes and stores it, then counts the reference, shows
// the result and moves the run on. The run advances on each way out except a cancel.
ent_tp* RecallCommands::RecallFeature(const RecallRequest& request)
{
    FeatureStore& store = m_document.GetStore();
    MainObject* program = &store.EnsureProgram();
    const int id = program->GetIdByNumber(request.number);
    const ent_tp* source = FindSource(request.number);
    if (!source) {
        // A number without a live source is passed over, so that a run does not stop on it.
        m_run.AdvanceAfterFeature();
        return nullptr;
    }
    bool cancelled = false;
    ent_tp* created = MakeRecalled(*source, request, cancelled);
    if (!created) {
        // After a cancel the run is not advanced, which leaves the same step to be tried again.
        if (cancelled) {
            m_status.SetStatusText(std::string());
            return nullptr;
        }
        m_run.AdvanceAfterFeature();
        return nullptr;
    }
    // Kind and tip are copied now because Finish can open the tolerance sheet, after which the
    // source pointer may no longer be valid. Do not read through source below the call to Finish.
    const std::int16_t sourceKind = source->m_kind;
    const std::int16_t sourceTip = source->m_probeNumber;
    ent_tp* stored = Finish(created, *source, request);
    // A recalled point keeps the tip its source was probed with; storing took the active one.
    if (stored && sourceKind == Kind::Point)
        stored->m_probeNumber = sourceTip;
    // The source is looked up again: the tolerance sheet may have run the event loop.
    if (ent_tp* again = program->FindById(static_cast<std::uint32_t>(id)))
        again->AddReference();
    m_window.ShowFeatureResult(stored);
    m_window.RefreshGraphics();
    m_host.BeginCommand(0);
    m_status.SetStatusText(std::string());
    m_run.AdvanceAfterFeature();
    return stored;
}

// Gives the new record its reference, tolerances, label and format, then adds it to the store.
// Settings come from the run step when a program is repeated and from the source otherwise. Use
// the returned pointer afterwards, since both the tolerance sheet and the store hand back a record
// of their own choosing.
ent_tp* RecallCommands::Finish(ent_tp* created, const ent_tp& source, const RecallRequest& request)
{
    SetReference(*created, source);
    const ent_tp& settings = request.runStep ? *request.runStep : source;
    // The list the record was created with is released before it is replaced, or it would leak.
    // The new one is a copy, so the two features do not share tolerance records.
    FreeRecordList(&created->m_tolList, 'T');
    created->m_tolList = CopyTolList(settings.m_tolList);
    if (!settings.m_label.empty())
        created->m_label = settings.m_label;
    if (request.runStep)
        created->m_formatFlags = request.runStep->m_formatFlags;
    // The measure vectors go across even if the new record has no data array yet; one is then
    // allocated for it.
    if (source.m_attributes) {
        double first[3], second[3], third[3];
        source.m_attributes->GetMeasureVectors(first, second, third);
        if (!created->m_attributes)
            created->m_attributes = new CDataArray;
        created->m_attributes->SetMeasureVectors(0, first, second, third);
    }
    // The sheet opens for interactive recalls; a run step already brings its stored tolerances.
    // All reads of source are done by this point, because the sheet may run the event loop.
    if (!request.runStep)
        created = m_dialogs.EditFeatureTolerance(created);
    return m_document.GetStore().AddFeature(created);
}

bool RecallCommands::AskRecallAs3d(const ent_tp& source, const RecallRequest& request)
{
    // No question is put when a run repeats the step, when previewing, or when the source already
    // belongs to the current PCS.
    if (request.runStep || request.preview || source.m_pcsNumber == Pcs().Current())
        return false;
    // Both No and Cancel count as "not as 3D" here; a cancel does not abandon the recall.
    return m_dialogs.AskYesNoCancel(kRecallAs3dQuestion) == IDYES;
}

// Works out the machine position p by the way the source was created, converts it to q in the
// current PCS for reporting, and passes both to the store. The construction code written at the
// end lets a later run step choose the same plane code.
ent_tp* RecallCommands::RecallPoint(const ent_tp& source, const RecallRequest& request)
{
    // -1 stands for no construction. Of the source's own codes just 'B' and 'W' are carried over.
    int construction = -1;
    if (source.m_constructionCode == 'B' || source.m_constructionCode == 'W')
        construction = source.m_constructionCode;
    if (request.mode == kAs3dPoint)
        construction = kAs3dPoint;

    double p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = source.m_geometry.point.position2[i];
    // A vector point is rebuilt from its reported location in the PCS it was measured in. A
    // constructed point is taken as it stands, without tip compensation. Other points are
    // compensated with the tip the source was probed with, not the active one.
    const CreationCode creation = CreationOf(source);
    const bool radial = subtype::IsRadialPoint(source.m_subtype);
    if (creation == CreationCode::kVectorPoint)
        PcsToMachine(p, source.m_location, static_cast<short>(source.m_pcsNumber), true);
    else if (creation != CreationCode::kConstructed)
        g_stylusDb.CompensateTipRadius(p, Pcs().Current(), source.m_probeNumber, source.m_planeCode,
                                       radial ? source.m_subtype : request.mode);
    double q[3];
    MachineToPcs(q, p, Pcs().Current(), true);

    char planeCode = request.mode == kAs3dPoint ? '5' : source.m_planeCode;
    const bool spatial = source.m_planeCode == '5' || source.m_planeCode == 'D';
    // The step's construction code decides the plane: 0 gives 'A', 1 'B', 2 'C' and 560 '5'; other
    // codes keep the source's plane.
    if (request.runStep) {
        construction = request.runStep->m_constructionCode;
        planeCode = construction == 0 ? 'A' : construction == 1 ? 'B' : construction == 2 ? 'C'
                                        : construction == kAs3dPoint ? '5' : source.m_planeCode;
    } else if (request.fromDialog && spatial) {
        // The choice itself is stored as the construction code. Choice 1 gives plane 'B' and code
        // 1, and a repeat of the step reads 1 and arrives at 'B' again.
        construction = request.choice;
        planeCode = request.choice == 0 ? 'A' : request.choice == 1 ? 'B' : request.choice == 2 ? 'C' : planeCode;
    }

    PointFields f;
    static_cast<FeatureFields&>(f) = Common(source, q, planeCode);
    f.axisCode = source.GetApproachCode();
    f.first = p;
    // Both positions are the same for a vector point. For the rest the second one is the source's
    // stored position, before any compensation made above.
    f.second = creation == CreationCode::kVectorPoint ? p : source.m_geometry.point.position2;
    f.direction = source.m_geometry.point.direction;
    f.subtype = 1;
    ent_tp* point = m_document.GetStore().CreatePointFeature(f);
    if (point)
        point->m_constructionCode = construction;
    return point;
}

// Reports a line either by its intercepts in its projection plane or, as 3D, by the point where it
// pierces a chosen coordinate plane. In both cases the stored end points stay the source's machine
// coordinates, and just the reported location is new.
ent_tp* RecallCommands::RecallLine(const ent_tp& source, const RecallRequest& request)
{
    const bool as3d = AskRecallAs3d(source, request) || source.GetProjectionPlane() == '5';
    double a[3], b[3];
    MachineToPcs(a, source.m_geometry.line.start, Pcs().Current(), true);
    MachineToPcs(b, source.m_geometry.line.end, Pcs().Current(), true);
    LineFields f;
    f.kind = Kind::Line;
    f.first = source.m_geometry.line.start;
    f.second = source.m_geometry.line.end;
    if (!as3d) {
        const char plane = source.GetProjectionPlane();
        double intercepts[3] = {0, 0, 0}, zero[3] = {0, 0, 0}, nearAxis[3] = {0, 0, 0};
        LineAxisIntercept(a, b, intercepts, plane, zero, nearAxis);
        // Stays 0 if the operator leaves the pierce-axis dialog without choosing; the line is
        // still created.
        char axis = 0;
        if (request.runStep)
            axis = request.runStep->m_axisCode;
        else if (request.fromDialog)
            axis = AxisCodeOfChoice(request.choice, m_measuring.LineAxis());
        else
            axis = AskPierceAxis(m_host, m_measuring, intercepts, zero, false);
        static_cast<FeatureFields&>(f) = Common(source, intercepts, plane);
        f.axisCode = axis;
        f.directionCode = axis;
        f.approach = m_measuring.Approach();
        return m_document.GetStore().CreateLineOrPlaneFeature(f);
    }
    char key = 0;
    if (request.runStep)
        key = request.runStep->m_axisCode;
    else if (request.preview)
        key = request.choice == 1 ? 'B' : request.choice == 2 ? 'C' : 'A'; // the pad is asked only on OK
    else if (!m_host.AskPlaneKey(true, key))
        return nullptr;
    // The key picks the plane to pierce through its normal: 'A' gives (0,0,1), the XY plane, 'B'
    // gives (1,0,0), YZ, and 'C' gives (0,1,0), ZX. The plane passes through the PCS origin, which
    // is why a and b were converted first.
    const double normal[3] = {key == 'B' ? 1.0 : 0.0, key == 'C' ? 1.0 : 0.0, key == 'A' ? 1.0 : 0.0};
    const double origin[3] = {0, 0, 0};
    double pierce[3] = {0, 0, 0};
    (void)IntersectLinePlane(pierce, a, b, origin, normal);
    static_cast<FeatureFields&>(f) = Common(source, pierce, '5');
    f.axisCode = key;
    f.directionCode = key;
    f.approach = m_measuring.Approach();
    return m_document.GetStore().CreateLineOrPlaneFeature(f);
}

// Converts the plane into the current PCS, computes where it cuts the three axes, and settles
// which axis the pierce point is reported on: by the step, by the dialog's choice or by asking.
ent_tp* RecallCommands::RecallPlane(const ent_tp& source, const RecallRequest& request)
{
    double p[3], n[3];
    MachineToPcs(p, source.m_geometry.plane.point, Pcs().Current(), true);
    MachineToPcsVector(n, source.m_geometry.plane.normal, Pcs().Current());
    // The plane satisfies n · x = d, so it cuts axis i at d / n[i].
    const double d = p[0] * n[0] + p[1] * n[1] + p[2] * n[2];
    double intercepts[3], flags[3];
    for (int i = 0; i < 3; ++i) {
        // The small term keeps a normal component of exactly 0 from dividing by zero. With normal
        // (0,0,1) and d = 5, Z comes out just under 5, while X and Y become 5e7, exceed the limit
        // and are flagged.
        intercepts[i] = d / (n[i] + 1e-7);
        flags[i] = std::fabs(intercepts[i]) > kInterceptLimit ? 1.0 : 0.0;
    }
    char axis = source.m_axisCode;
    if (request.runStep || request.fromDialog) {
        axis = request.runStep ? request.runStep->m_axisCode : AxisCodeOfChoice(request.choice, axis);
        // The axis chosen here is the one the pierce point is reported on, as an answer to
        // the pierce-axis dialog would be.
        if (IsPierceAxisCode(axis))
            m_measuring.ChooseLineAxis(axis);
    } else if (const char chosen = AskPierceAxis(m_host, m_measuring, intercepts, flags, true)) {
        axis = chosen;
    }
    PlaneFields f;
    static_cast<FeatureFields&>(f) = Common(source, intercepts, source.m_planeCode);
    f.axisCode = axis;
    f.point = source.m_geometry.plane.point;
    f.normal = source.m_geometry.plane.normal;
    // Read after the axis has been chosen above, since ChooseLineAxis changes it. An axis code
    // outside the pierce set leaves the earlier line axis here.
    f.directionCode = m_measuring.LineAxis();
    f.approach = m_measuring.Approach();
    ent_tp* plane = m_document.GetStore().CreatePlaneFeature(f);
    if (plane) {
        plane->m_axisCode = axis;
        plane->m_subtype = request.runStep ? request.runStep->m_subtype : source.m_subtype;
    }
    return plane;
}

// Settles a type first, then moves the centre to suit it and creates the record. Type 1 projects
// the centre into a coordinate plane, 2 takes a tangent point, 3 reports the centre in space, and
// 0 is the circle recalled without a stored option. Types 2 and 3 produce a point, not a circle.
ent_tp* RecallCommands::RecallCircle(const ent_tp& source, const RecallRequest& request)
{
    int type = 0;
    int choice = 1;
    char plane = source.m_planeCode;
    bool tangent = false;
    bool spatial = false;
    if (request.runStep) {
        type = request.runStep->m_constructionCode;
        choice = request.runStep->m_constructionChoice;
        if (type == 1)
            plane = request.runStep->m_planeCode;
        tangent = type == 2;
        spatial = type == 3;
    } else if (request.fromDialog) {
        choice = request.choice;
        // Dialog choices 0 to 2 are the planes '2', '6' and '4', choice 3 is spatial and 4 to 7
        // are the tangent points T1 to T4.
        if (choice >= 0 && choice <= 2) {
            type = 1;
            plane = choice == 0 ? '2' : choice == 1 ? '6' : '4';
        } else if (choice == 3) {
            type = 3;
            spatial = true;
        } else if (choice >= 4 && choice <= 7) {
            type = 2;
            tangent = true;
        }
    }
    // Tangent points use letters for the same planes: '2' becomes 'A', '6' becomes 'B' and '4'
    // becomes 'C'. The choice of u and v below relies on this.
    if (tangent)
        plane = plane == '2' || plane == 'A' ? 'A' : plane == '6' || plane == 'B' ? 'B' : plane == '4' || plane == 'C' ? 'C' : plane;
    // A run step has its answers stored and a tangent point is already fully chosen, so neither
    // asks anything.
    if (!tangent && !request.runStep) {
        if (AskRecallAs3d(source, request) || plane == '5' || plane == '9')
            spatial = true;
        else if (!request.fromDialog) {
            char key = 0;
            if (!m_host.AskPlaneKey(false, key))
                return nullptr;
            plane = key;
            spatial = key == '9';
        }
    }
    // Whatever led to spatial, type and plane are brought into line here, so that the stored type
    // repeats the same recall.
    if (spatial) {
        type = 3;
        plane = '9';
    }

    double c2[3];
    MachineToPcs(c2, source.m_geometry.circle.centre, Pcs().Current(), true);
    if (tangent) {
        // Tangent points T1..T4 of the plane's axes (u, v): v + R, u + R, v - R, u - R; the
        // third coordinate stays the centre's.
        const int u = plane == 'B' ? 1 : 0;
        // Plane 'A' uses X and Y, 'B' uses Y and Z, 'C' uses X and Z. In 'A' with centre (10, 20,
        // 5) and radius 4, choice 4 gives (10, 24, 5) and choice 7 gives (6, 20, 5).
        const int v = plane == 'A' ? 1 : 2;
        const double r = source.m_geometry.circle.radius;
        switch (choice) {
        case 4: c2[v] += r; break;
        case 5: c2[u] += r; break;
        case 6: c2[v] -= r; break;
        case 7: c2[u] -= r; break;
        default: break;
        }
    } else if (!spatial) {
        // Projection drops the coordinate normal to the plane: Z for '2', X for '6', Y for '4'.
        if (plane == '2')
            c2[2] = 0.0;
        else if (plane == '6')
            c2[0] = 0.0;
        else if (plane == '4')
            c2[1] = 0.0;
    }
    double m[3];
    // The shift was made in PCS coordinates, so the machine position is derived from the moved c2
    // and not from the source's centre.
    PcsToMachine(m, c2, Pcs().Current(), true);

    ent_tp* created = nullptr;
    if (spatial || tangent) {
        const double zero[3] = {0, 0, 0};
        PointFields f;
        static_cast<FeatureFields&>(f) = Common(source, c2, spatial ? '5' : plane);
        f.first = m;
        f.second = m;
        f.direction = zero;
        f.subtype = 1;
        created = m_document.GetStore().CreatePointFeature(f);
    } else {
        CircleFields f;
        static_cast<FeatureFields&>(f) = Common(source, c2, plane);
        f.kind = source.m_kind;
        f.centre = m;
        f.normal = source.m_geometry.circle.normal;
        f.radius = source.m_geometry.circle.radius;
        f.startAngle = source.m_geometry.circle.startAngle;
        f.secondAngle = source.m_geometry.circle.secondAngle;
        f.count = source.m_geometry.circle.count;
        f.sizeCode = source.m_geometry.circle.sizeMode;
        f.axisCode = source.GetApproachCode();
        created = m_document.GetStore().CreateCircleFeature(f);
    }
    if (created) {
        // A run step reads these two back at the top of this method; without them a repeat could
        // not tell a tangent point from a projected centre.
        created->m_constructionCode = type;
        created->m_constructionChoice = choice;
    }
    return created;
}

// Handles cylinders and cones alike up to the last step: normalise the axis, intersect it with a
// plane of the current PCS in machine coordinates, then convert the pierce point for reporting.
// The axis end points and radii go to the new record unchanged.
ent_tp* RecallCommands::RecallAxisFeature(const ent_tp& source, const RecallRequest& request)
{
    const bool cone = source.m_kind == Kind::Cone;
    const double* p1 = cone ? source.m_geometry.cone.axisPoint1 : source.m_geometry.cylinder.axisPoint1;
    const double* p2 = cone ? source.m_geometry.cone.axisPoint2 : source.m_geometry.cylinder.axisPoint2;
    // Where the axis pierces the PCS coordinate plane it runs most nearly along.
    double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // An axis of zero length keeps a zero direction; the denominator is then 0, t stays 0 and the
    // first axis point is reported.
    if (length > 0.0)
        for (double& c : d)
            c /= length;
    double dp[3];
    MachineToPcsVector(dp, d, Pcs().Current());
    // k is the PCS axis with the largest share of the direction, the lower index winning a tie.
    // Taking the plane normal to it keeps the denominator away from zero.
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(dp[i]) > std::fabs(dp[k]))
            k = i;
    const view_tp& pcs = Pcs().CurrentEntry();
    const double* n = pcs.m_axes[k];
    const double denominator = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
    double t = 0.0;
    // Solves (p1 + t·d - origin) · n = 0 for t. With p1 = (0,0,10), d = (0,0,-1), origin 0 and n =
    // (0,0,1), t is -10 / -1 = 10 and the pierce point is (0,0,0).
    if (std::fabs(denominator) > 1e-12)
        t = ((pcs.m_origin[0] - p1[0]) * n[0] + (pcs.m_origin[1] - p1[1]) * n[1] + (pcs.m_origin[2] - p1[2]) * n[2]) /
            denominator;
    const double pierce[3] = {p1[0] + t * d[0], p1[1] + t * d[1], p1[2] + t * d[2]};
    double location[3];
    MachineToPcs(location, pierce, Pcs().Current(), true);

    char plane = k == 0 ? '6' : k == 1 ? '4' : '2';
    int mode = cone ? source.m_geometry.cone.formCode : 0;
    double offset = cone ? source.m_geometry.cone.gaugeValue : 0.0;
    if (request.runStep) {
        plane = request.runStep->m_planeCode;
        if (cone) {
            mode = request.runStep->m_geometry.cone.formCode;
            offset = request.runStep->m_geometry.cone.gaugeValue;
        }
    } else if (request.fromDialog) {
        plane = request.choice == 1 ? '6' : request.choice == 2 ? '4' : '2';
        if (cone) {
            mode = 0;
            // Choice 3 exists for cones alone and selects the apex form with plane code '5'; the
            // other choices reset the form code to 0.
            if (request.choice == 3) {
                plane = '5';
                mode = kApexMode;
            }
        }
    }
    if (!cone) {
        CylinderFields f;
        static_cast<FeatureFields&>(f) = Common(source, location, plane);
        f.axisPoint1 = p1;
        f.axisPoint2 = p2;
        f.radius = source.m_geometry.cylinder.radius;
        f.sizeCode = source.m_geometry.cylinder.sizeMode;
        return m_document.GetStore().CreateCylinderFeature(f);
    }
    ConeFields f;
    static_cast<FeatureFields&>(f) = Common(source, location, plane);
    f.axisPoint1 = p1;
    f.axisPoint2 = p2;
    f.radius1 = source.m_geometry.cone.radius1;
    f.radius2 = source.m_geometry.cone.radius2;
    f.includedAngle = source.m_geometry.cone.includedAngle;
    f.sizeCode = source.m_geometry.cone.sizeMode;
    ent_tp* created = m_document.GetStore().CreateConeFeature(f);
    // The form code and gauge value are not among the fields filled above, so they are set on the
    // finished record.
    if (created) {
        created->m_geometry.cone.formCode = mode;
        created->m_geometry.cone.gaugeValue = offset;
    }
    return created;
}

// A centre needs no projection plane or axis, so there is no option to choose and no request to
// read.
ent_tp* RecallCommands::RecallSphere(const ent_tp& source)
{
    double location[3];
    MachineToPcs(location, source.m_geometry.sphere.centre, Pcs().Current(), true);
    SphereFields f;
    static_cast<FeatureFields&>(f) = Common(source, location, '5');
    f.centre = source.m_geometry.sphere.centre;
    f.radius = source.m_geometry.sphere.radius;
    f.sizeCode = source.m_geometry.sphere.sizeMode;
    return m_document.GetStore().CreateSphereFeature(f);
}

// Copies a value instead of transforming geometry: the angle or the distance vector is taken over
// as stored in the source.
ent_tp* RecallCommands::RecallAngleOrDistance(const ent_tp& source, const RecallRequest& request)
{
    ent_tp* created = nullptr;
    if (source.m_kind == Kind::Angle) {
        AngleFields f;
        static_cast<FeatureFields&>(f) = Common(source, source.m_location, source.m_planeCode);
        f.pcs = static_cast<std::int16_t>(source.m_pcsNumber); // an angle keeps its own system
        f.angle = source.m_geometry.angle.angle;
        created = m_document.GetStore().CreateAngleFeature(f);
        if (created)
            created->m_constructionChoice =
                request.runStep ? request.runStep->m_constructionChoice : source.m_constructionChoice;
    } else {
        DistanceFields f;
        static_cast<FeatureFields&>(f) = Common(source, nullptr, source.m_planeCode);
        f.distance = source.m_geometry.distance.vector;
        created = m_document.GetStore().CreateDistanceFeature(f);
    }
    if (!created)
        return nullptr;
    created->m_creationCode = ToByte(CreationCode::kRecalled);
    // The array made on creation is deleted before a full copy of the source's takes its place, so
    // each record owns its own. Finish later writes the measure vectors into this copy.
    if (source.m_attributes) {
        delete created->m_attributes;
        created->m_attributes = new CDataArray(*source.m_attributes);
    }
    return created;
}

// Recalls the two slot kinds that reduce to a single point. Others return null without a cancel,
// so the run moves on to the next step.
ent_tp* RecallCommands::RecallSlotPoint(const ent_tp& source)
{
    const CreationCode creation = CreationOf(source);
    if (creation != CreationCode::kIntersect4 && creation != CreationCode::kOvalSlot)
        return nullptr; // slots and webs are not recalled
    double location[3];
    MachineToPcs(location, source.m_geometry.slot.point, Pcs().Current(), true);
    const double zero[3] = {0, 0, 0};
    PointFields f;
    static_cast<FeatureFields&>(f) = Common(source, location, source.GetProjectionPlane());
    f.first = source.m_geometry.slot.point;
    f.second = source.m_geometry.slot.point;
    f.direction = zero;
    f.axisCode = creation == CreationCode::kOvalSlot ? source.GetApproachCode() : 0;
    ent_tp* point = m_document.GetStore().CreatePointFeature(f);
    // The construction code marks the point as coming from an intersection; a point from an oval
    // slot carries the source's approach code instead.
    if (point && creation == CreationCode::kIntersect4)
        point->m_constructionCode = ToByte(CreationCode::kIntersect4);
    return point;
}
