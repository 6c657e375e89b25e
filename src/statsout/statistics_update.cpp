#include "statsout/statistics_update.h"

#include "model/creation_code.h"
#include "model/ent_tp.h"
#include "model/size_mode.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/step_table.h"
#include "platform/ob_list.h"
#include "platform/text.h"
#include "statsout/spcdata.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char kCodeOrder[] = "698RPJKLABC24IGT";

// '6', '9' or '8' for the keypad code of an axis direction; 0 for any other code.
char AxisCodeOf(char keypad)
{
    switch (keypad) {
    case '4': case '6': return '6';
    case '1': case '9': return '9';
    case '2': case '8': return '8';
    default: return 0;
    }
}

// The form and orientation results whose value is recorded; sphericity is not among them.
bool IsToleranceResultStep(int subId)
{
    switch (static_cast<StepId>(subId)) {
    case StepId::kCircularity: case StepId::kStraightness: case StepId::kFlatness: case StepId::kCylindricity:
    case StepId::kConcentricity: case StepId::kAngularity: case StepId::kParallelism: case StepId::kPerpendicularity:
        return true;
    default:
        return false;
    }
}

// The location codes of a feature in a coordinate plane: polar radius and angle, or the
// two axes of the plane.
void AddPlaneLocation(std::string& codes, char plane, bool polar)
{
    if (polar) {
        codes += "RP";
        return;
    }
    switch (plane) {
    case 'A': codes += "69"; break;
    case 'B': codes += "98"; break;
    case 'C': codes += "68"; break;
    default: break;
    }
}

} // namespace

RunStamp CurrentRunStamp()
{
    RunStamp stamp;
    const CTime& t = g_runStartTime;
    stamp.time = t.GetTime() == 0 ? COleDateTime::GetCurrentTime()
                                  : COleDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(),
                                                 t.GetSecond());
    stamp.op = g_headerOperator;
    stamp.serial = g_headerSerialNumber;
    stamp.fixture1 = g_headerText7;
    stamp.fixture2 = g_headerText8;
    stamp.fixture3 = g_headerText9;
    return stamp;
}

std::string StatisticsCodes(const ent_tp& f)
{
    const bool polar = f.m_formatFlags.IsBitSet(formatbit::kPolar);
    const bool position = !f.m_formatFlags.IsBitSet(formatbit::kBilateral);
    const char plane = f.m_planeCode;
    const char size = IsRadiusForm(SizeModeOf(f)) ? '4' : '2';
    // Plane codes of circles, cylinders and cones name the plane by its normal's keypad key.
    auto circlePlane = [](char code) -> char {
        switch (code) {
        case '2': case 'A': return 'A';
        case '6': case 'B': return 'B';
        case '4': case 'C': return 'C';
        default: return code;
        }
    };
    std::string codes;
    switch (f.m_kind) {
    case Kind::Point: case Kind::Distance:
        if (CreationOf(f) == CreationCode::kVectorPoint) {
            codes = "698";
        } else if (const char axis = AxisCodeOf(plane)) {
            codes += axis;
        } else if (plane == 'A' || plane == 'B' || plane == 'C') {
            AddPlaneLocation(codes, plane, polar);
            if (position)
                codes += 'G';
        } else if (plane == '5' || plane == 'D') {
            codes = polar ? "RJKL" : "698";
            if (position)
                codes += 'G';
        }
        break;
    case Kind::Circle: {
        const char p = circlePlane(plane);
        if (p == '5' || p == 'D')
            codes = "698";
        else
            AddPlaneLocation(codes, p, polar);
        codes += size;
        if (position)
            codes += 'G';
        break;
    }
    case Kind::Line:
        if (const char p = f.GetProjectionPlane(); p == 'A' || p == 'B' || p == 'C')
            codes += p;
        if (const char axis = AxisCodeOf(f.m_axisCode))
            codes += axis;
        break;
    case Kind::Plane:
        codes = "ABC";
        if (const char axis = AxisCodeOf(f.m_axisCode))
            codes += axis;
        break;
    case Kind::Sphere:
        codes = polar ? "RJKL" : "698";
        codes += size;
        break;
    case Kind::Cylinder: case Kind::Cone: {
        codes = "ABC";
        if (const char p = circlePlane(plane); p == 'A' || p == 'B' || p == 'C')
            AddPlaneLocation(codes, p, polar);
        codes += size;
        if (f.m_kind == Kind::Cone)
            codes += 'I';
        if (position)
            codes += 'G';
        break;
    }
    case Kind::Angle:
        codes = "ABC";
        break;
    case Kind::ProgramStep:
        if (IsToleranceResultStep(f.m_geometry.step.subId))
            codes = "T";
        break;
    default:
        break;
    }
    std::string ordered;
    for (const char c : std::string_view(kCodeOrder))
        if (codes.find(c) != std::string::npos)
            ordered += c;
    return ordered;
}

double StatisticsValue(const ent_tp& f, char code)
{
    switch (code) {
    case '6': return f.GetCharacteristicValue(0, true, false);
    case '9': return f.GetCharacteristicValue(1, true, false);
    case '8': return f.GetCharacteristicValue(2, true, false);
    case 'R': return f.GetCharacteristicValue(13, true, false);
    case 'P': return f.GetCharacteristicValue(16, true, true);
    case 'J': return f.GetCharacteristicValue(19, true, true);
    case 'K': return f.GetCharacteristicValue(20, true, true);
    case 'L': return f.GetCharacteristicValue(21, true, true);
    case 'A': return f.GetCharacteristicValue(4, true, true);
    case 'B': return f.GetCharacteristicValue(5, true, true);
    case 'C': return f.GetCharacteristicValue(6, true, true);
    case '2': case '4': return f.GetDiameter(false);
    case 'I': return f.GetCharacteristicValue(7, false, true);
    case 'G': return f.GetTruePosition();
    case 'T': return f.GetCharacteristicValue(0, false, false);
    default: return 0.0;
    }
}

int AddFeatureMeasurements(CVarnoqDb& database, const ent_tp& feature, const RunStamp& stamp,
                           std::vector<std::string>* leftOut)
{
    int appended = 0;
    const auto id = static_cast<std::int32_t>(feature.GetId());
    if (database.HasFeatureId(id)) {
        for (const char code : StatisticsCodes(feature)) {
            CVarnoqObject* header = database.FindFeatureTag(id, code);
            if (!header || header->m_notCaptured != 0)
                continue;
            const double value = StatisticsValue(feature, code);
            // A value that is not a number would make every reader refuse the whole file.
            if (!std::isfinite(value)) {
                if (leftOut)
                    leftOut->push_back(Format("feature %d, characteristic %s (header \"%s\")",
                                              feature.m_featureNumber, spcdata::CodeLabel(code),
                                              header->GetName().c_str()));
                continue;
            }
            header->AddMeasurement(value, std::string(), 0, stamp.time, stamp.op,
                                   stamp.serial, stamp.fixture1, stamp.fixture2, stamp.fixture3,
                                   header->GetLastRunIndex() + 1);
            ++appended;
        }
    }
    database.SetSerialNumber(stamp.serial);
    return appended;
}

StatisticsUpdateResult UpdateStatisticsDatabase(const std::string& path, const CObList* features,
                                                const RunStamp& stamp)
{
    StatisticsUpdateResult result;
    CVarnoqDb database;
    VarnoqResult loaded = database.Load(path);
    if (!loaded.ok()) {
        result.error = loaded.error + " This run's values were not added to it, and the file was left as it was.";
        return result;
    }
    if (features)
        for (POSITION pos = features->GetHeadPosition(); pos;) {
            const auto* feature = dynamic_cast<const ent_tp*>(features->GetNext(pos));
            if (feature && !feature->m_formatFlags.IsBitSet(formatbit::kDeleted))
                result.appended += AddFeatureMeasurements(database, *feature, stamp, &result.leftOut);
        }
    result.notes = std::move(loaded.notes);
    if (const VarnoqResult saved = database.Save(path); !saved.ok()) {
        result.error = saved.error + " This run's values were not added to it.";
        return result;
    }
    result.stored = true;
    return result;
}

std::string StatisticsUpdateMessage(const std::string& path, const StatisticsUpdateResult& result)
{
    std::string text;
    if (!result.leftOut.empty()) {
        text = "These values of the run are not numbers and were not added to the statistics database:";
        for (const std::string& item : result.leftOut)
            text += "\n  " + item;
    }
    if (const std::string notes = VarnoqNotesMessage(path, result.notes); !notes.empty())
        text += (text.empty() ? "" : "\n\n") + notes;
    return text;
}
