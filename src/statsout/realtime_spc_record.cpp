#include "statsout/realtime_spc_record.h"

#include "model/report_header_texts.h"
#include "model/reported_value.h"
#include "model/angle_math.h"
#include "model/characteristic_index.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/settings_globals.h"
#include "model/size_mode.h"
#include "model/step_table.h"
#include "model/text_format.h"
#include "model/vector_math.h"
#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char kSystem[] = "SYSTEM SETTINGS";
// Its own heading, not the SPC file's: the operator looks for the file it names.
constexpr char kUnableToSave[] = "Unable to save the real-time SPC record.";

double Wrap180(double degrees)
{
    if (!std::isfinite(degrees))
        return degrees;
    degrees = std::fmod(degrees, 360.0);
    if (degrees > 180.0)
        degrees -= 360.0;
    else if (degrees < -180.0)
        degrees += 360.0;
    return degrees;
}

// Tabs and line breaks would split the record; they become blanks.
std::string OneField(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

// The items of one feature: each value kind formats as the record asks.
class Items {
public:
    explicit Items(const ent_tp& f) : m_f(f) {}

    // A length in display units, with the program's display precision.
    void Length(int bit, const char* name, double value)
    {
        if (Tagged(bit))
            m_items.push_back({name, Format("%.*lf", g_globalData.Display().Precision(), value)});
    }
    // A characteristic length of the results list, in display units.
    void Characteristic(int bit, const char* name, int index)
    {
        Length(bit, name, ReportedValue(m_f, index, false, false));
    }
    // An angle in degrees: DMS text when the feature shows DMS, else the preset's decimals.
    void Angle(int bit, const char* name, double degrees)
    {
        if (!Tagged(bit))
            return;
        if (m_f.m_formatFlags.IsBitSet(formatbit::kDms)) {
            m_items.push_back({name, FormatDms(degrees)});
            return;
        }
        const int preset = std::clamp(g_globalData.Display().ToleranceColumn(), 0, kTolerancePresets - 1);
        m_items.push_back({name, Format("%.*lf", g_anglePrecision[preset], degrees)});
    }
    void AlwaysDms(int bit, const char* name, double degrees)
    {
        if (Tagged(bit))
            m_items.push_back({name, FormatDms(degrees)});
    }
    // Six decimals whatever the settings.
    void Plain(int bit, const char* name, double value)
    {
        if (Tagged(bit))
            m_items.push_back({name, Format("%lf", value)});
    }
    void Text(int bit, const char* name, std::string value)
    {
        if (Tagged(bit))
            m_items.push_back({name, std::move(value)});
    }

    [[nodiscard]] bool Tagged(int bit) const { return m_f.m_spcFlags.IsBitSet(bit); }
    std::vector<RealTimeSpcItem> Take() { return std::move(m_items); }

private:
    const ent_tp& m_f;
    std::vector<RealTimeSpcItem> m_items;
};

enum class Plane { XY, ZX, YZ, None };

Plane RoundPlane(char code)
{
    switch (code) {
    case '2': case 'A': return Plane::XY;
    case '4': case 'C': return Plane::ZX;
    case '6': case 'B': return Plane::YZ;
    default: return Plane::None;
    }
}

// The location or polar items of a circle, cylinder or cone in its plane: prefix "XY_CIRCLE"
// and so on; the X, Y and Z items keep their own bits.
void RoundLocation(Items& items, const ent_tp& f, const char* stem)
{
    const Plane plane = RoundPlane(f.m_planeCode);
    if (plane == Plane::None)
        return;
    const char* prefix = plane == Plane::XY ? "XY_" : plane == Plane::ZX ? "ZX_" : "YZ_";
    const std::string base = std::string(prefix) + stem;
    if (f.m_formatFlags.IsBitSet(formatbit::kPolar)) {
        items.Characteristic(8, (base + "_POLRAD").c_str(), charindex::kPolarRadius);
        items.Angle(9, (base + "_POLANG").c_str(),
                    Wrap180(f.GetCharacteristicValue(charindex::kPolarAngle, false, false)));
        return;
    }
    const int first = plane == Plane::YZ ? 1 : 0;
    const int second = plane == Plane::XY ? 1 : 2;
    const char axis[] = {'X', 'Y', 'Z'};
    items.Characteristic(first, (base + "_" + axis[first]).c_str(), first);
    items.Characteristic(second, (base + "_" + axis[second]).c_str(), second);
}

// The angles of a line's, plane's, cylinder's or cone's direction in the three planes.
void AxisAngles(Items& items, const ent_tp& f, const char* stem, bool plain)
{
    const char* planes[] = {"_AXY", "_AYZ", "_AZX"};
    for (int i = 0; i < 3; ++i) {
        const std::string name = std::string(stem) + planes[i];
        const double degrees = f.GetCharacteristicValue(charindex::kAngleXy + i, false, false);
        if (plain)
            items.Plain(5 + i, name.c_str(), degrees);
        else
            items.Angle(5 + i, name.c_str(), degrees);
    }
}

// A cone reported at its apex, as the results list shows it: the apex's three coordinates,
// or its polar radius and three polar angles, whatever the working plane.
void ApexItems(Items& items, const ent_tp& f)
{
    if (f.m_formatFlags.IsBitSet(formatbit::kPolar)) {
        items.Characteristic(8, "3D_CONE_POLRAD", charindex::kPolarRadius);
        items.Angle(5, "3D_CONE_AXY", Wrap180(f.GetCharacteristicValue(charindex::kPolarAngleXy, false, false)));
        items.Angle(6, "3D_CONE_AYZ", Wrap180(f.GetCharacteristicValue(charindex::kPolarAngleYz, false, false)));
        items.Angle(7, "3D_CONE_AZX", Wrap180(f.GetCharacteristicValue(charindex::kPolarAngleZx, false, false)));
        return;
    }
    items.Characteristic(0, "3D_CONE_X", charindex::kX);
    items.Characteristic(1, "3D_CONE_Y", charindex::kY);
    items.Characteristic(2, "3D_CONE_Z", charindex::kZ);
}

void PointItems(Items& items, const ent_tp& f)
{
    const bool polar = f.m_formatFlags.IsBitSet(formatbit::kPolar);
    switch (f.m_planeCode) {
    case '4': case '6':
        items.Characteristic(0, "POINT_X", charindex::kX);
        break;
    case '1': case '9':
        items.Characteristic(1, "POINT_Y", charindex::kY);
        break;
    case '2': case '8':
        items.Characteristic(2, "POINT_Z", charindex::kZ);
        break;
    case 'A': case 'B': case 'C': {
        const char code = f.m_planeCode;
        const std::string base = code == 'A' ? "XY_POINT" : code == 'B' ? "YZ_POINT" : "ZX_POINT";
        if (polar) {
            double radius = 0.0, xy = 0.0, yz = 0.0, zx = 0.0;
            ComputePolarPoint(f, radius, xy, yz, zx);
            items.Length(8, (base + "_POLRAD").c_str(), radius * f.GetUnitScale());
            items.Angle(9, (base + "_POLANG").c_str(), Wrap180(code == 'A' ? xy : code == 'B' ? yz : zx));
            break;
        }
        // The plane's two axes on bits 0 and 1.
        const int first = code == 'B' ? 1 : 0;
        const int second = code == 'A' ? 1 : 2;
        const char axis[] = {'X', 'Y', 'Z'};
        items.Characteristic(0, (base + "_" + axis[first]).c_str(), first);
        items.Characteristic(1, (base + "_" + axis[second]).c_str(), second);
        break;
    }
    case '5': case 'D':
        if (polar) {
            items.Characteristic(8, "3D_POINT_POLRAD", charindex::kPolarRadius);
            items.Angle(5, "3D_POINT_AXY", Wrap180(f.GetCharacteristicValue(charindex::kPolarAngleXy, false, false)));
            items.Angle(6, "3D_POINT_AYZ", Wrap180(f.GetCharacteristicValue(charindex::kPolarAngleYz, false, false)));
            items.Angle(7, "3D_POINT_AZX", Wrap180(f.GetCharacteristicValue(charindex::kPolarAngleZx, false, false)));
        } else {
            items.Characteristic(0, "3D_POINT_X", charindex::kX);
            items.Characteristic(1, "3D_POINT_Y", charindex::kY);
            items.Characteristic(2, "3D_POINT_Z", charindex::kZ);
        }
        break;
    default:
        break;
    }
}

// Where the plane meets the axis its code names (the normal's largest component for other
// codes), in the plane's PCS and display units.
void PlaneAxisItem(Items& items, const ent_tp& f)
{
    double normal[3];
    MachineToPcsVector(normal, f.m_geometry.plane.normal, static_cast<short>(f.m_pcsNumber));
    int axis = -1;
    switch (f.m_directionCode) {
    case '4': case '6': axis = 0; break;
    case '1': case '9': axis = 1; break;
    case '2': case '8': axis = 2; break;
    default: axis = VecMaxAbsIndex(normal, 3); break;
    }
    if (axis < 0 || axis > 2)
        return;
    const double along = VecDot(normal, f.m_location, 3) / (normal[axis] + 1e-7);
    const char* names[] = {"PLANE_X", "PLANE_Y", "PLANE_Z"};
    items.Length(axis, names[axis], along * f.GetUnitScale());
}

const char* FormStepName(int subId)
{
    const StepInfo* step = FindStep(subId);
    return step ? step->spcName : nullptr;
}

} // namespace

std::vector<RealTimeSpcItem> RealTimeSpcItems(const ent_tp& f)
{
    Items items(f);
    const bool polar = f.m_formatFlags.IsBitSet(formatbit::kPolar);
    const bool radiusForm = IsRadiusForm(SizeModeOf(f));
    const FeatureKindInfo* kind = FindFeatureKind(f.m_kind);
    switch (kind ? kind->result : KindResult::kNone) {
    case KindResult::kPoint:
        PointItems(items, f);
        break;
    case KindResult::kLine:
        for (int i = 0; i < 3; ++i) {
            const char* names[] = {"LINE_AXY", "LINE_AYZ", "LINE_AZX"};
            items.AlwaysDms(5 + i, names[i], f.GetCharacteristicValue(charindex::kAngleXy + i, false, false));
        }
        items.Characteristic(0, "LINE_X", charindex::kX);
        items.Characteristic(1, "LINE_Y", charindex::kY);
        items.Characteristic(2, "LINE_Z", charindex::kZ);
        break;
    case KindResult::kCircle:
        RoundLocation(items, f, "CIRCLE");
        items.Characteristic(3, radiusForm ? "CIRCLE_RAD" : "CIRCLE_DIA",
                             radiusForm ? charindex::kRadius : charindex::kDiameter);
        break;
    case KindResult::kPlane:
        AxisAngles(items, f, "PLANE", true);
        PlaneAxisItem(items, f);
        break;
    case KindResult::kCylinder:
        RoundLocation(items, f, "CYL");
        items.Characteristic(3, radiusForm ? "XY_CYL_RAD" : "XY_CYL_DIA",
                             radiusForm ? charindex::kRadius : charindex::kDiameter);
        AxisAngles(items, f, "CYL", false);
        break;
    case KindResult::kCone: {
        const bool apex = f.m_geometry.cone.formCode == kConeFormApex;
        if (apex)
            ApexItems(items, f);
        else
            RoundLocation(items, f, "CONE");
        items.Length(3, "CONE_DIA", ReportedValue(f, charindex::kDiameter, false, false));
        const int preset = std::clamp(g_globalData.Display().ToleranceColumn(), 0, kTolerancePresets - 1);
        items.Text(4, "CONE_INC_ANG",
                   FormatSignedAngle(f.GetCharacteristicValue(charindex::kIncludedAngle, false, false),
                                     g_anglePrecision[preset], &f.m_formatFlags));
        // A polar apex reports its own angles on the bits of the axis angles.
        if (!(apex && polar))
            AxisAngles(items, f, "CONE", false);
        break;
    }
    case KindResult::kSphere:
        if (polar) {
            double radius = 0.0, xy = 0.0, yz = 0.0, zx = 0.0;
            ComputePolarPoint(f.m_location, 'D', radius, xy, yz, zx);
            items.Angle(5, "SPHERE_AXY", Wrap180(xy));
            items.Angle(6, "SPHERE_AYZ", Wrap180(yz));
            items.Angle(7, "SPHERE_AZX", Wrap180(90.0 - zx));
        } else {
            items.Characteristic(0, "ZX_SPHERE_X", charindex::kX);
            items.Characteristic(1, "ZX_SPHERE_Y", charindex::kY);
            items.Characteristic(2, "ZX_SPHERE_Z", charindex::kZ);
        }
        items.Characteristic(3, "ZX_SPHERE_RAD", radiusForm ? charindex::kRadius : charindex::kDiameter);
        break;
    case KindResult::kDistance:
        if (polar) {
            items.Length(8, "POLARDIST", VecNorm(f.m_geometry.distance.vector, 3) * f.GetUnitScale());
        } else {
            items.Characteristic(0, "X_DIST", charindex::kX);
            items.Characteristic(1, "Y_DIST", charindex::kY);
            items.Characteristic(2, "Z_DIST", charindex::kZ);
        }
        break;
    case KindResult::kStep:
        if (const char* name = FormStepName(f.m_geometry.step.subId))
            items.Plain(11, name, f.m_location[0] * f.GetUnitScale());
        break;
    case KindResult::kNone: case KindResult::kAngle: case KindResult::kPointCloud: case KindResult::kPlanarProfile:
    case KindResult::kCircularProfile: case KindResult::kCadTransform: case KindResult::kStylusChange:
    case KindResult::kSlot:
        break;
    }
    return items.Take();
}

RealTimeSpcRunTexts CurrentRealTimeSpcRunTexts(const std::string& programFileName, const ReportHeaderTexts& header)
{
    return {FormatCurrentDateTime(2), programFileName, header.SerialNumber()};
}

std::string RealTimeSpcRecord(const RealTimeSpcRunTexts& t, const CObList* features)
{
    std::string items;
    for (POSITION pos = features ? features->GetHeadPosition() : nullptr; pos;) {
        const auto* f = dynamic_cast<const ent_tp*>(features->GetNext(pos));
        if (!f || f->m_formatFlags.IsBitSet(formatbit::kDeleted) || f->m_spcFlags.GetWord() == 0)
            continue;
        for (const RealTimeSpcItem& item : RealTimeSpcItems(*f))
            items += Format("\t\"%d%s\"\t", f->m_featureNumber, item.name.c_str()) + item.value;
    }
    if (items.empty())
        return {};
    return OneField(t.date) +
           Format("\t\"PROG NAME\"\t\"%32.32s\"\t\"S/N\"\t%12.12s\t", OneField(t.programName).c_str(),
                  OneField(t.serial).c_str()) +
           items + "\n";
}

RealTimeSpcWriteResult AppendRealTimeSpcRecord(const std::string& path, const RealTimeSpcRunTexts& texts,
                                                const CObList* features)
{
    RealTimeSpcWriteResult result;
    const std::string record = RealTimeSpcRecord(texts, features);
    if (record.empty())
        return result;
    try {
        if (AppendFileDurably(path, record) == AppendedAfter::kPartialLine)
            result.note = Format("%s ended in a record without its line end, perhaps cut short when the program was "
                                 "stopped. It was kept as it stood and ended; this run's record follows it.",
                                 path.c_str());
    } catch (const CException& e) {
        result.error = Format("%s\n%s (%s). The file on disk is unchanged.", kUnableToSave, path.c_str(), e.what());
        return result;
    }
    result.written = true;
    return result;
}

bool IsRealTimeSpcRecordOn()
{
    return GetProfileInt(kSystem, kRealTimeSpcRecordKey, 0) != 0;
}

std::string RealTimeSpcFileName(const std::string& programTitle)
{
    return (programTitle.empty() ? std::string("spcdata") : programTitle) + ".RTS";
}
