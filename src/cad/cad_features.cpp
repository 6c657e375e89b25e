// Nominal features taken from the CAD model: a plane, cylinder, cone or sphere from a
// face, a line or circle from a curve, located in the current PCS.
#include "cad/cad_commands.h"

#include "cad/cad_alignment.h"
#include "cad/cad_entities.h"
#include "cad/cad_host.h"
#include "model/services/main_window_service.h"
#include "model/services/measured_command.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/services/run_progress.h"

#include <cmath>
#include <numbers>

namespace {

// Codes of an axis by its index: cylinders and cones take '6' X, '4' Y, '2' Z; a line's
// second plane code is 'B' X, 'C' Y, 'A' Z.
constexpr char kAxialCode[3] = {'6', '4', '2'};
constexpr char kLineAxisCode[3] = {'B', 'C', 'A'};

// A zero-length vector comes back unchanged instead of being divided by zero, so callers can still
// get a result that is not of length 1. For example, (0, 3, 4) becomes (0, 0.6, 0.8).
IwVector3d Unit(const IwVector3d& v)
{
    const double length = v.Length();
    return length > 0 ? v * (1.0 / length) : v;
}

// The PCS axis for a plane's direction code.
int AxisOfCode(char code)
{
    // These codes are not those of kAxialCode: '4' stands for X here but for Y there, so the two
    // must not be mixed. Codes other than '4', '6', '1' and '9' give Z.
    return (code == '4' || code == '6') ? 0 : (code == '1' || code == '9') ? 1 : 2;
}

} // namespace

// Returns true on every path, even when nothing is created, so OnCommand reports the id as
// handled. During a run the pick comes from pickId; otherwise the graphic selection replaces it.
bool CadCommands::OnFeatureFromCad(unsigned id, std::uint32_t pickId)
{
    const IwBrep* model = m_store.GetModel();
    const bool faceCommand = id >= cmd::kPlaneFromCad && id <= cmd::kSphereFromCad;
    const bool curveCommand = id == cmd::kLineFromCad || id == cmd::kCircleFromCad;
    if (!model || (!faceCommand && !curveCommand))
        return true;
    const bool running = IsRunning();
    if (!running) {
        const std::vector<std::uint32_t> selection = m_host.GetSelectedPickIds();
        if (!IsCadEntitySelected(selection))
            return true;
        pickId = selection[0];
    }
    // The pick must be of the sort the command works on: a face for plane to sphere, a curve for
    // line and circle.
    if ((faceCommand && !IsFacePick(pickId)) || (curveCommand && !IsCurvePick(pickId)))
        return true;

    const short pcsNumber = Pcs().Current();
    const CadPcsFrame pcs = PcsFrameOf(pcsNumber);
    FeatureStore& store = m_document.GetStore();
    IwCanonicalSurface face;
    IwCanonicalCurve curve;
    if (faceCommand ? !GetCadFace(model, pickId, face) : !GetCadCurve(model, pickId, curve))
        return true;

    // Only this location is converted to the PCS; the points and normals in the cases below are
    // copied in machine coordinates. Each case must call setLocation before fillCommon hands the
    // array to its fields.
    double location[3] = {};
    auto setLocation = [&](const IwVector3d& machinePoint) { pcs.ToPcsPoint(machinePoint).CopyTo(location); };
    auto fillCommon = [&](FeatureFields& f) {
        f.pcs = pcsNumber;
        f.creationCode = 'R';
        f.format = g_formatFlags;
        f.location = location;
    };

    ent_tp* feature = nullptr;
    // Kept apart from feature: it tells that the geometry suited the command, which still has to
    // be ended below when no feature came out of the store.
    bool converted = false;
    switch (id) {
    case cmd::kLineFromCad: {
        if (curve.kind != IwCurveKind::Line)
            break;
        converted = true;
        const IwVector3d u = Unit(curve.vector);
        // The line is located where it crosses the PCS plane normal to its dominant axis, a plane
        // it cannot run parallel to. With the PCS at the machine origin, a line from (2, 1, 5)
        // along (0, 0, 10) gives k = 2, t = -5 and the location (2, 1, 0).
        const int k = LargestAbsComponent(pcs.ToPcsVector(curve.vector));
        double t = 0.0;
        (void)LinePlaneParameter(curve.point, u, pcs.origin, pcs.axes[k], t);
        setLocation(curve.point + u * t);
        // The end point adds the full vector, not the unit one, so the feature keeps the length of
        // the CAD line.
        double first[3], second[3];
        curve.point.CopyTo(first);
        (curve.point + curve.vector).CopyTo(second);
        m_measured.Measuring().SetWorkingPlane('5');
        LineFields f;
        fillCommon(f);
        f.kind = Kind::Line;
        f.planeCode = '5';
        f.directionCode = kLineAxisCode[k];
        m_measured.Measuring().ChooseLineAxis(f.directionCode);
        f.approach = m_measured.Measuring().Approach();
        f.first = first;
        f.second = second;
        feature = store.CreateLineOrPlaneFeature(f);
        break;
    }
    case cmd::kCircleFromCad: {
        if (curve.kind != IwCurveKind::Circle)
            break;
        converted = true;
        setLocation(curve.placement.GetOrigin());
        double centre[3], normal[3];
        curve.placement.GetOrigin().CopyTo(centre);
        curve.placement.GetZAxis().CopyTo(normal);
        CircleFields f;
        fillCommon(f);
        f.kind = Kind::Circle;
        f.planeCode = '5';
        f.axisCode = 'C';
        f.sizeCode = '2';
        f.centre = centre;
        f.normal = normal;
        f.radius = curve.radius;
        // The angles are fixed at a full turn; nothing is read from the curve for them.
        f.startAngle = 0.0;
        f.secondAngle = 2.0 * std::numbers::pi;
        feature = store.CreateCircleFeature(f);
        break;
    }
    case cmd::kPlaneFromCad: {
        if (face.kind != IwSurfaceKind::Plane)
            break;
        converted = true;
        const IwVector3d& o = face.placement.GetOrigin();
        const IwVector3d& n = face.placement.GetZAxis();
        // The location is where the PCS axis nearest the normal pierces the plane, not the CAD
        // origin of the face. With the PCS at the machine origin, a plane through (0, 5, 0) with
        // normal (0, 0.6, 0.8), coded as Z, gives t = 3 / 0.8 = 3.75 and the location (0, 0,
        // 3.75).
        const char code = DominantAxisCode(pcs.ToPcsVector(n));
        const IwVector3d& d = pcs.axes[AxisOfCode(code)];
        double t = 0.0;
        (void)LinePlaneParameter(pcs.origin, d, o, n, t);
        setLocation(pcs.origin + d * t);
        double point[3], normal[3];
        o.CopyTo(point);
        n.CopyTo(normal);
        m_measured.Measuring().SetApproach(code);
        m_measured.Measuring().SetWorkingPlane(code);
        PlaneFields f;
        fillCommon(f);
        f.planeCode = code;
        // In a run the direction code of the current feature wins, if there is one; otherwise the
        // plane's own code serves.
        f.directionCode = running && m_run.Context().Feature() ? m_run.Context().Feature()->m_directionCode : code;
        m_measured.Measuring().ChooseLineAxis(f.directionCode);
        f.approach = code;
        f.point = point;
        f.normal = normal;
        feature = store.CreatePlaneFeature(f);
        break;
    }
    case cmd::kCylinderFromCad:
    case cmd::kConeFromCad: {
        const bool cone = id == cmd::kConeFromCad;
        if (face.kind != (cone ? IwSurfaceKind::Cone : IwSurfaceKind::Cylinder))
            break;
        converted = true;
        const IwVector3d& o = face.placement.GetOrigin();
        const IwVector3d a = Unit(face.placement.GetZAxis());
        // The axis was made unit length first, so multiplying it by the height puts the second
        // axis point exactly that far from the first.
        const int k = LargestAbsComponent(pcs.ToPcsVector(a));
        double p1[3], p2[3];
        o.CopyTo(p1);
        (o + a * face.height).CopyTo(p2);
        // A cone's radius changes along its axis, so its location stays at the origin its first
        // radius belongs to. A cylinder's location may slide along the axis to the PCS plane
        // normal to the dominant axis.
        if (cone) {
            setLocation(o);
        } else {
            double t = 0.0;
            (void)LinePlaneParameter(o, a, pcs.origin, pcs.axes[k], t);
            setLocation(o + a * t);
        }
        if (cone) {
            ConeFields f;
            fillCommon(f);
            f.planeCode = kAxialCode[k];
            f.sizeCode = '4';
            f.axisPoint1 = p1;
            f.axisPoint2 = p2;
            f.radius1 = face.radius;
            f.radius2 = face.topRadius;
            // Twice the half angle, whichever end is wider: radii 10 and 5 over a height of 5 give
            // atan2(5, 5) = 45 degrees, so 90 included. A zero height is no division by zero with
            // atan2.
            double angle = 2.0 * std::atan2(std::fabs(face.topRadius - face.radius), face.height);
            if (angle < 0)
                angle += 2.0 * std::numbers::pi;
            f.includedAngle = angle * 180.0 / std::numbers::pi;
            feature = store.CreateConeFeature(f);
        } else {
            CylinderFields f;
            fillCommon(f);
            f.planeCode = kAxialCode[k];
            f.sizeCode = '4';
            f.axisPoint1 = p1;
            f.axisPoint2 = p2;
            f.radius = face.radius;
            feature = store.CreateCylinderFeature(f);
        }
        break;
    }
    case cmd::kSphereFromCad: {
        if (face.kind != IwSurfaceKind::Sphere)
            break;
        converted = true;
        setLocation(face.placement.GetOrigin());
        double centre[3];
        face.placement.GetOrigin().CopyTo(centre);
        SphereFields f;
        fillCommon(f);
        f.planeCode = '5';
        f.sizeCode = '4';
        f.centre = centre;
        f.radius = face.radius;
        feature = store.CreateSphereFeature(f);
        break;
    }
    default:
        break;
    }
    // A face or curve of the wrong kind leaves here, before the measuring command is ended.
    if (!converted)
        return true;
    if (feature) {
        if (!feature->m_attributes)
            feature->m_attributes = new CDataArray;
        // The pick id and command id are the two arguments this method takes. A double holds any
        // 32-bit pick id exactly.
        feature->m_attributes->AddScalar(attr::kCadFeature, static_cast<double>(pickId));
        feature->m_attributes->SetInt(attr::kCadFeatureCommand, static_cast<std::int32_t>(id));
        if (store.AddFeature(feature)) {
            // The settings are copied before the result is shown, so the display already has them.
            if (running)
                m_host.CopyRunFeatureSettings(feature);
            m_window.ShowFeatureResult(feature);
        }
    }
    m_measured.SetCommand(0);
    m_window.RefreshGraphics();
    return true;
}
