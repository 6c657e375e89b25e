#include "results/result_menu.h"

#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/direction_codes.h"
#include "model/ent_tp.h"
#include "model/option_bits.h"
#include "model/text_format.h"
#include "platform/ui/menu.h"

namespace {

const CMenuRegistration kFeatureMenu(kResultFeatureMenu, [] {
    using namespace menu;
    return std::vector<Item>{Popup(
        "Results",
        {Popup("Feature Characteristics",
               {Command(cmd::kResultInch, "Inch"), Command(cmd::kResultMetric, "Metric"),
                Command(cmd::kResultCartesian, "Cartesian"), Command(cmd::kResultPolar, "Polar"),
                Command(cmd::kResultDecimalDegrees, "Decimal . Degree"),
                Command(cmd::kResultDegMinSec, "Deg-Min-Sec"),
                Popup("Decimal Precision",
                      {Command(cmd::kResultPrecisionFirst, "2"), Command(cmd::kResultPrecision3, "3"),
                       Command(cmd::kResultPrecision4, "4"), Command(cmd::kResultPrecision5, "5"),
                       Command(cmd::kResultPrecisionLast, "6"), Command(cmd::kResultPrecisionDefault, "#")}),
                Command(cmd::kViewDataAttribute, "View Data Attribute"), Command(cmd::kHideFeature, "Hide Feature")}),
         Command(cmd::kRecallFeature, "Recall Feature"),
         Popup("Point Direction",
               {Command(cmd::kPointDirectionPlusX, "+ X"), Command(cmd::kPointDirectionMinusX, "- X"),
                Command(cmd::kPointDirectionPlusY, "+ Y"), Command(cmd::kPointDirectionMinusY, "- Y"),
                Command(cmd::kPointDirectionPlusZ, "+ Z"), Command(cmd::kPointDirectionMinusZ, "-Z")})})};
});

const CMenuRegistration kProfilerMenu(kResultProfilerMenu, [] {
    using namespace menu;
    return std::vector<Item>{
        Popup("Profiler", {Command(cmd::kActivateProfiler, "Activate (Update) Profiler"),
                           Command(cmd::kDeactivateProfiler, "Deactivate Profiler")})};
});

void Append(CMenu& menu, unsigned command, unsigned textId = 0)
{
    const unsigned flags = IsResultCommandServed(command) ? MF_STRING : MF_STRING | MF_GRAYED;
    menu.AppendMenu(flags, command, LoadResString(textId != 0 ? textId : command));
}

void Check(CMenu& menu, unsigned command, bool on)
{
    menu.CheckMenuItem(command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

} // namespace

bool IsResultCommandServed(unsigned id)
{
    switch (id) {
    case cmd::kResultInch: case cmd::kResultMetric: case cmd::kResultCartesian: case cmd::kResultPolar:
    case cmd::kResultDecimalDegrees: case cmd::kResultDegMinSec:
    case cmd::kResultPrecisionFirst: case cmd::kResultPrecision3: case cmd::kResultPrecision4:
    case cmd::kResultPrecision5: case cmd::kResultPrecisionLast: case cmd::kResultPrecisionDefault:
    case cmd::kHideFeature: case cmd::kTogglePrintException: case cmd::kRefreshAll:
    case cmd::kSwitchExtendedLength: case cmd::kSwitchDiaRad: case cmd::kSwitchPierceAxis:
    case cmd::kUpperBoundaryPlane: case cmd::kLowerBoundaryPlane: case cmd::kConvertToPlane:
    case cmd::kProjectionAngles: case cmd::kSwitchArcFullCircle: case cmd::kThetaAngle:
    case cmd::kEditTolerance:
        return true;
    default:
        return false;
    }
}

ResultMenuFlags ComputeResultMenuFlags(const ent_tp& f, int pickCount, bool dcc)
{
    ResultMenuFlags m;
    switch (f.m_kind) {
    case Kind::Point: case Kind::Line: case Kind::Circle: case Kind::Plane: case Kind::Cylinder: case Kind::Cone:
    case Kind::Sphere: case Kind::PointCloud: case Kind::ThreadLocation: case Kind::Intersect4:
        m.characteristics = true;
        break;
    default:
        break;
    }
    switch (f.m_kind) {
    case Kind::Point:
        m.closesProfiler = true;
        if (f.m_creationCode == 'E') {
            m.editVpProfile = true;
        } else if (IsAxisApproach(f.m_planeCode)) {
            m.recallAs3dPoint = true;
            m.pointDirection = f.CanDelete() && f.IsMeasured();
        }
        break;
    case Kind::Line:
        m.closesProfiler = true;
        m.changeHits = true;
        if (f.m_subtype == 521) {
            m.convertToFeature = true;
            m.buildVectors = true;
            // The scan that made the polyline: a radial surface scan can become a plane.
            m.convertToPlane = f.m_stepParameter == 585;
        } else {
            m.switchPierceAxis = true;
        }
        break;
    case Kind::Circle:
        m.closesProfiler = true;
        m.editCirclePath = m.buildVectors = m.changeHits = m.diameterArcSwitches = true;
        break;
    case Kind::Plane:
        m.changeHits = m.buildVectors = true;
        break;
    case Kind::Cylinder: case Kind::Cone: case Kind::Sphere:
        m.closesProfiler = true;
        m.changeHits = m.diameterArcSwitches = true;
        break;
    case Kind::Angle: case Kind::Distance: case Kind::StylusChange: case Kind::Intersect4:
        m.closesProfiler = true;
        m.characteristics = m.lengthSwitch = true;
        break;
    case Kind::PointCloud:
        m.buildVectors = true;
        break;
    case Kind::PlanarProfileStep:
        m.profilerMenu = true;
        m.characteristics = false;
        break;
    case Kind::CadTransformStep:
        m.viewDataAttribute = true;
        break;
    case Kind::ProgramStep: {
        m.closesProfiler = true;
        const int subId = f.m_geometry.step.subId;
        if (subId == 101 || subId == 102 || subId == 200 || (subId >= 301 && subId <= 305)
            || (subId >= 323 && subId <= 326) || (subId >= 920 && subId <= 927)) {
            m.characteristics = true;
        } else if (subId == 750 || (subId >= 752 && subId <= 756)) {
            m.characteristics = m.printException = true;
        } else if (subId == 950) {
            m.cadStepView = true;
        }
        break;
    }
    default:
        break;
    }
    m.editFitFeature = f.m_creationCode == 'F';
    m.editCirclePath = m.editCirclePath && dcc;
    if (pickCount > 1) {
        m.recallAs3dPoint = m.pointDirection = m.diameterArcSwitches = m.switchPierceAxis = false;
        m.editFitFeature = m.convertToPlane = m.convertToFeature = m.lengthSwitch = false;
    }
    return m;
}

void BuildResultFeatureMenu(CMenu& menu, const ent_tp& f, const ResultMenuFlags& m, bool dcc, bool motionPoints,
                            bool cadModel)
{
    const Bitflags& format = f.m_formatFlags;
    Check(menu, 40154, !format.IsBitSet(formatbit::kMetric));
    Check(menu, 40155, format.IsBitSet(formatbit::kMetric));
    Check(menu, 40156, !format.IsBitSet(formatbit::kPolar));
    Check(menu, 40157, format.IsBitSet(formatbit::kPolar));
    Check(menu, 208, !format.IsBitSet(formatbit::kDms));
    Check(menu, 40183, format.IsBitSet(formatbit::kDms));
    const int precision = f.GetPrecision();
    if (precision >= 2 && precision <= 6)
        Check(menu, 40173 + static_cast<unsigned>(precision - 2), true);
    Check(menu, 154, f.m_attributes && f.m_attributes->GetInt(attr::kHideFromView) != 0);
    // Every served item of the fixed part is enabled, the others greyed.
    for (unsigned id : {40154u, 40155u, 40156u, 40157u, 208u, 40183u, 40173u, 40174u, 40175u, 40176u, 40177u, 40178u,
                        1017u, 154u, 10080u, 5406u, 5407u, 5408u, 5409u, 5410u, 5411u})
        menu.EnableMenuItem(id, MF_BYCOMMAND | (IsResultCommandServed(id) ? MF_ENABLED : MF_GRAYED));
    if (!m.pointDirection)
        menu.DeleteMenu(2, MF_BYPOSITION); // a popup: deleting frees it, removing would not

    const bool step = f.m_kind == Kind::ProgramStep;
    const int subId = step ? f.m_geometry.step.subId : 0;
    if (m.recallAs3dPoint)
        Append(menu, 560);
    menu.AppendMenu(MF_SEPARATOR);
    if (!step || (subId >= 301 && subId <= 305) || (subId >= 323 && subId <= 326))
        Append(menu, 40001);
    if (motionPoints)
        Append(menu, 40019);
    if (!m.printException)
        Append(menu, 216, 1619);
    else
        Append(menu, 223, f.m_printFlags.IsBitSet(12) ? 1656 : 1655);
    Append(menu, 40040, 26);
    if (f.m_kind == Kind::Circle)
        Append(menu, 40057);
    if (m.editVpProfile)
        Append(menu, 750);
    if (m.lengthSwitch)
        Append(menu, 289);
    if (m.diameterArcSwitches) {
        Append(menu, 319, 318);
        Append(menu, 747);
    }
    if (f.m_kind == Kind::Plane) {
        Append(menu, 452);
        if (f.CanDelete()) {
            Append(menu, 515);
            Check(menu, 515, f.m_subtype == 515);
            Append(menu, 516);
            Check(menu, 516, f.m_subtype == 516);
        }
    }
    if (m.switchPierceAxis)
        Append(menu, 336);
    if (m.editFitFeature)
        Append(menu, 587);
    if (m.convertToPlane)
        Append(menu, 588);
    if (m.buildVectors && cadModel)
        Append(menu, 961);
    if (m.convertToFeature)
        Append(menu, 10072);
    if (f.m_kind == Kind::Cone) {
        Append(menu, 40181, 125);
        Append(menu, 40182, 126);
    }
    if (!step)
        Append(menu, 10178, f.m_label.empty() ? 10178 : 10088);
    if (f.CanDelete())
        Append(menu, 10118, 10117);
    if (f.IsReRunCandidate(dcc))
        Append(menu, 780);
    if (subId == 750 || subId == 755)
        Append(menu, 10108, 160);
    if (f.m_kind == Kind::Angle)
        f.m_constructionChoice == 684 ? Append(menu, 1093, 685) : Append(menu, 684);
    if (m.changeHits)
        Append(menu, 772);
    Append(menu, 432);
    Append(menu, 5774);
    if (m.editCirclePath)
        Append(menu, 443);
    menu.AppendMenu(MF_SEPARATOR);
    Append(menu, 345);
}
