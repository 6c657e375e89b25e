/*
 * Turns the features of a finished run into measurements in the statistics database file. For each
 * feature, StatisticsCodes lists the characteristics, the database gives the header tracking each
 * one, and StatisticsValue supplies the number. UpdateStatisticsDatabase gathers these in copies
 * of the headers first, merges them after any runs kept aside earlier, and then saves. If another
 * program holds the database, the old and new values go together to a side file, which a later
 * update takes in. StatisticsUpdateMessage words what a stored update has to tell.
 */
#include "statsout/statistics_update.h"

#include "model/report_header_texts.h"
#include "model/reported_value.h"
#include "model/creation_code.h"
#include "model/characteristic_index.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/size_mode.h"
#include "model/global_data.h"
#include "platform/date_time.h"
#include "model/option_bits.h"
#include "model/step_table.h"
#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "platform/text.h"
#include "statsout/spcdata.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// StatisticsCodes and StatisticsValue both rely on this test, so that the codes chosen for such a
// cone and the values read for them agree.
bool IsApexCone(const ent_tp& f)
{
    return f.m_kind == Kind::Cone && f.m_geometry.cone.formCode == kConeFormApex;
}

// The order of the codes in a result, and also a filter: StatisticsCodes drops a code that is
// missing here, so a new code must be added to this string too.
constexpr char kCodeOrder[] = "698RPJKLABC24IGT";

// '6', '9' or '8' for the keypad code of an axis direction; 0 for any other code.
char AxisCodeOf(char keypad)
{
    switch (keypad) {
    // Both directions along an axis share one code, so turning a direction round does not change
    // which header it belongs to.
    case '4': case '6': return '6';
    case '1': case '9': return '9';
    case '2': case '8': return '8';
    // Callers test the result as a condition, so 0 means that no axis code is added.
    default: return 0;
    }
}

// The location codes of a feature in a coordinate plane: polar radius and angle, or the
// two axes of the plane.
void AddPlaneLocation(std::string& codes, char plane, bool polar)
{
    // The polar form takes precedence over the plane: it adds the same two codes for any plane
    // code, even one the switch below does not know.
    if (polar) {
        codes += "RP";
        return;
    }
    switch (plane) {
    case 'A': codes += "69"; break;
    // The order within these strings does not matter, since StatisticsCodes sorts the result at
    // the end.
    case 'B': codes += "98"; break;
    case 'C': codes += "68"; break;
    default: break;
    }
}

} // namespace

RunStamp CurrentRunStamp(const CTime& runStart, const ReportHeaderTexts& header)
{
    RunStamp stamp;
    const CTime& t = runStart;
    // The start time is carried over field by field down to whole seconds. It is taken once per
    // run, so all measurements of that run share it.
    stamp.time = t.GetTime() == 0 ? COleDateTime::GetCurrentTime()
                                  : COleDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(),
                                                 t.GetSecond());
    stamp.op = header.Operator();
    stamp.serial = header.SerialNumber();
    stamp.fixture1 = header.FixtureText(7);
    stamp.fixture2 = header.FixtureText(8);
    stamp.fixture3 = header.FixtureText(9);
    return stamp;
}

// Each kind collects its codes in any order, and the loop at the end sorts them and removes
// repeats. A circle in plane 'A' with a diameter, neither polar nor bilateral, collects "69", '2'
// and 'G' and returns "692G"; in radius form it returns "694G".
std::string StatisticsCodes(const ent_tp& f)
{
    const bool polar = f.m_formatFlags.IsBitSet(formatbit::kPolar);
    // True position is recorded unless the feature has the bilateral format, and only for the
    // kinds that ask for it below.
    const bool position = !f.m_formatFlags.IsBitSet(formatbit::kBilateral);
    const char plane = f.m_planeCode;
    // A sized feature gets exactly one of the two codes, so a change of size form moves its values
    // to a different header.
    const char size = IsRadiusForm(SizeModeOf(f)) ? '4' : '2';
    // Plane codes of circles, cylinders and cones name the plane by its normal's keypad key.
    auto circlePlane = [](char code) -> char {
        // The same key means something else for points: '2' is plane 'A' here, but AxisCodeOf
        // turns it into axis '8'. The two translations must not be swapped.
        switch (code) {
        case '2': case 'A': return 'A';
        case '6': case 'B': return 'B';
        case '4': case 'C': return 'C';
        default: return code;
        }
    };
    const FeatureKindInfo* kind = FindFeatureKind(f.m_kind);
    if (!kind || !kind->statistics)
        return {};
    std::string codes;
    switch (kind->result) {
    case KindResult::kPoint: case KindResult::kDistance:
        // Tested before the plane code, so a vector point has all three axes whatever its plane or
        // polar format, and no true position.
        if (CreationOf(f) == CreationCode::kVectorPoint) {
            codes = "698";
        } else if (const char axis = AxisCodeOf(plane)) {
            // A point measured along one axis has that single code and no true position.
            codes += axis;
        } else if (plane == 'A' || plane == 'B' || plane == 'C') {
            AddPlaneLocation(codes, plane, polar);
            if (position)
                codes += 'G';
        } else if (plane == '5' || plane == 'D') {
            // In space the polar form needs the radius and three angles, while in a plane the
            // radius and one angle do.
            codes = polar ? "RJKL" : "698";
            if (position)
                codes += 'G';
        }
        break;
    case KindResult::kCircle: {
        const char p = circlePlane(plane);
        // Without a single coordinate plane a circle records all three axes, whether or not its
        // format is polar.
        if (p == '5' || p == 'D')
            codes = "698";
        else
            AddPlaneLocation(codes, p, polar);
        codes += size;
        if (position)
            codes += 'G';
        break;
    }
    case KindResult::kLine:
        // The plane letter serves directly as the angle code: a line projected in plane 'A'
        // records the angle that StatisticsValue reads for 'A', the one in XY.
        if (const char p = f.GetProjectionPlane(); p == 'A' || p == 'B' || p == 'C')
            codes += p;
        // A line has no location in its plane, only the one axis position its axis code names, if
        // there is one.
        if (const char axis = AxisCodeOf(f.m_axisCode))
            codes += axis;
        break;
    case KindResult::kPlane:
        codes = "ABC";
        if (const char axis = AxisCodeOf(f.m_axisCode))
            codes += axis;
        break;
    case KindResult::kSphere:
        codes = polar ? "RJKL" : "698";
        codes += size;
        break;
    case KindResult::kCylinder: case KindResult::kCone: {
        // Leaves the case before size, included angle and true position are added, so such a cone
        // never gets '2', '4', 'I' or 'G'.
        if (IsApexCone(f)) {
            // Reported at its apex: the apex's place alone, as the results list shows it.
            codes = polar ? "RABC" : "698";
            break;
        }
        codes = "ABC";
        // With any other plane code the location is left out, but angles and size remain. A
        // cylinder with plane code '4', a diameter and true position collects "ABC", "68", '2' and
        // 'G', which becomes "68ABC2G".
        if (const char p = circlePlane(plane); p == 'A' || p == 'B' || p == 'C')
            AddPlaneLocation(codes, p, polar);
        codes += size;
        if (kind->result == KindResult::kCone)
            codes += 'I';
        if (position)
            codes += 'G';
        break;
    }
    case KindResult::kAngle:
        codes = "ABC";
        break;
    case KindResult::kStep:
        // A step number without a table entry is treated like a step that records nothing.
        if (const StepInfo* step = FindStep(f.m_geometry.step.subId); step && step->recordsStatistics)
            codes = "T";
        break;
    // These kinds leave the codes empty, so AddFeatureMeasurements has nothing to go through for
    // them.
    case KindResult::kNone: case KindResult::kPointCloud: case KindResult::kPlanarProfile:
    case KindResult::kCircularProfile: case KindResult::kCadTransform: case KindResult::kStylusChange:
    case KindResult::kSlot:
        break;
    }
    std::string ordered;
    // Walks the fixed order and keeps each code that was collected, so a code collected twice
    // still appears once.
    for (const char c : std::string_view(kCodeOrder))
        if (codes.find(c) != std::string::npos)
            ordered += c;
    return ordered;
}

// An unknown code gives 0.0, which cannot be told from a real measurement. Any code added to
// StatisticsCodes therefore needs a case here as well.
double StatisticsValue(const ent_tp& f, char code)
{
    // The angle rows of a cone reported at its apex are the apex's polar angles.
    const bool apex = IsApexCone(f);
    switch (code) {
    case '6': return ReportedValue(f, charindex::kX, true, false);
    case '9': return ReportedValue(f, charindex::kY, true, false);
    case '8': return ReportedValue(f, charindex::kZ, true, false);
    case 'R': return f.GetCharacteristicValue(charindex::kPolarRadius, true, false);
    case 'P': return f.GetCharacteristicValue(charindex::kPolarAngle, true, true);
    case 'J': return f.GetCharacteristicValue(charindex::kPolarAngleXy, true, true);
    case 'K': return f.GetCharacteristicValue(charindex::kPolarAngleYz, true, true);
    case 'L': return f.GetCharacteristicValue(charindex::kPolarAngleZx, true, true);
    case 'A': return f.GetCharacteristicValue(apex ? charindex::kPolarAngleXy : charindex::kAngleXy, true, true);
    case 'B': return f.GetCharacteristicValue(apex ? charindex::kPolarAngleYz : charindex::kAngleYz, true, true);
    case 'C': return f.GetCharacteristicValue(apex ? charindex::kPolarAngleZx : charindex::kAngleZx, true, true);
    case '2': return ReportedValue(f, charindex::kDiameter, false, false);
    case '4': return ReportedValue(f, charindex::kRadius, false, false);
    case 'I': return f.GetCharacteristicValue(charindex::kIncludedAngle, false, true);
    case 'G': return f.GetTruePosition();
    case 'T': return f.GetCharacteristicValue(charindex::kX, false, false);
    default: return 0.0;
    }
}

// Works on whichever database it is given; UpdateStatisticsDatabase passes copies of the headers
// and not the loaded database itself.
int AddFeatureMeasurements(CVarnoqDb& database, const ent_tp& feature, const RunStamp& stamp,
                           std::vector<std::string>* leftOut)
{
    int appended = 0;
    const auto id = static_cast<std::int32_t>(feature.GetId());
    // Features that no header tracks are passed over before their codes are worked out.
    if (database.HasFeatureId(id)) {
        for (const char code : StatisticsCodes(feature)) {
            CVarnoqObject* header = database.FindFeatureTag(id, code);
            // Most features have more codes than headers, so a missing header is normal and is not
            // reported in leftOut.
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
    // Set even when nothing was appended, so the database names the latest part in any case.
    database.SetSerialNumber(stamp.serial);
    return appended;
}

std::string HeldRunsPath(const std::string& databasePath)
{
    // The suffix goes after the whole name, extension included, so each database has its own side
    // file in the same folder.
    return databasePath + ".held";
}

namespace {

// The header of `into` that takes the measurements of `from`: the same name tracking the
// same characteristic of the same feature.
CVarnoqObject* MatchingHeader(CVarnoqDb& into, const CVarnoqObject& from)
{
    if (!into.GetHeaders())
        return nullptr;
    for (POSITION pos = into.GetHeaders()->GetHeadPosition(); pos;) {
        auto* header = static_cast<CVarnoqObject*>(into.GetHeaders()->GetNext(pos));
        // All three must agree. A header that was renamed or moved to another feature since the
        // values were kept aside no longer matches, and its values count as unplaced.
        if (header->GetName() == from.GetName() && header->m_featureId == from.m_featureId &&
            header->m_characteristic == from.m_characteristic)
            return header;
    }
    return nullptr;
}

// A header of the same settings without measurements.
CVarnoqObject* SettingsCopy(const CVarnoqObject& header)
{
    auto* copy = new CVarnoqObject;
    copy->Copy(header);
    // Carried over separately so that a copy skips the same characteristics as the original when
    // AddFeatureMeasurements fills it.
    copy->m_notCaptured = header.m_notCaptured;
    return copy;
}

// Appends copies of the measurements of `from`'s headers to the matching headers of
// `into`, each after the header's last run. With `addHeaders`, a header `into` lacks is
// added as a copy; without, its measurements go to `unplaced` instead (when given). With
// `skipKnown`, one already there (the same value, time and serial number: a side file
// taken in before it could be removed) is not added twice. Returns the number placed.
int TakeMeasurements(CVarnoqDb& into, const CVarnoqDb& from, bool addHeaders, bool skipKnown,
                     CVarnoqDb* unplaced = nullptr)
{
    int placed = 0;
    if (!from.GetHeaders())
        return 0;
    for (POSITION pos = from.GetHeaders()->GetHeadPosition(); pos;) {
        const auto* source = static_cast<const CVarnoqObject*>(from.GetHeaders()->GetNext(pos));
        // Headers without measurements are skipped, so a side file holds only headers that have
        // values waiting.
        if (!source->m_data || source->m_data->empty())
            continue;
        CVarnoqObject* target = MatchingHeader(into, *source);
        if (!target && (addHeaders || unplaced)) {
            target = SettingsCopy(*source);
            (addHeaders ? into : *unplaced).AddHeader(target);
            // Unplaced values keep their place under a copy of their old header. They are neither
            // renumbered nor counted as placed.
            if (!addHeaders) {
                for (const CVarnoqData* data : *source->m_data)
                    target->AddCopy(*data);
                continue;
            }
        }
        // Reached when there is no matching header and nowhere else to put the values.
        if (!target)
            continue;
        for (const CVarnoqData* data : *source->m_data) {
            // Counted before the check for known values, because a value that is already there has
            // its place too.
            ++placed;
            if (skipKnown && target->FindMeasurement(*data))
                continue;
            // Worked out before the copy goes in, as the copy would otherwise count towards the
            // last run. A header whose last run is 5 takes two values as runs 6 and 7, whatever
            // index they had in the source.
            const std::int32_t runIndex = target->GetLastRunIndex() + 1;
            target->AddCopy(*data)->m_runIndex = runIndex;
        }
    }
    return placed;
}

// A database without a header list counts as 0, which is the case for one that was never given a
// header.
int MeasurementCount(const CVarnoqDb& db)
{
    int count = 0;
    if (db.GetHeaders())
        for (POSITION pos = db.GetHeaders()->GetHeadPosition(); pos;)
            count += static_cast<const CVarnoqObject*>(db.GetHeaders()->GetNext(pos))->GetCount();
    return count;
}

} // namespace

// The order matters: load the database, collect the run, load the side file, merge, save, and only
// then touch the side file. Until the save succeeds, the changes exist only in memory, so an early
// return leaves the database file alone.
StatisticsUpdateResult UpdateStatisticsDatabase(const std::string& path, const CObList* features,
                                                const RunStamp& stamp, const FolderLockWait& wait)
{
    StatisticsUpdateResult result;
    CVarnoqDb database;
    database.SetLockWait(wait);
    VarnoqResult loaded = database.Load(path);
    // Returning here keeps an unreadable file from being replaced by an almost empty one.
    if (!loaded.ok()) {
        result.error = loaded.error + " This run's values were not added to it, and the file was left as it was.";
        return result;
    }
    result.notes = std::move(loaded.notes);
    // The run's values first go to copies of the headers, so that they can be kept aside
    // when the database stays held.
    CVarnoqDb run;
    if (database.GetHeaders())
        for (POSITION pos = database.GetHeaders()->GetHeadPosition(); pos;)
            run.AddHeader(SettingsCopy(*static_cast<const CVarnoqObject*>(database.GetHeaders()->GetNext(pos))));
    // Without a feature list the update still goes on, so that values kept aside earlier can be
    // taken in.
    if (features)
        for (POSITION pos = features->GetHeadPosition(); pos;) {
            // Objects in the list that are not features come back as null from the cast and are
            // skipped.
            const auto* feature = dynamic_cast<const ent_tp*>(features->GetNext(pos));
            if (feature && !feature->m_formatFlags.IsBitSet(formatbit::kDeleted))
                result.appended += AddFeatureMeasurements(run, *feature, stamp, &result.leftOut);
        }
    // AddFeatureMeasurements set the serial number only on the copies in `run`, so the database to
    // be saved needs it too.
    database.SetSerialNumber(stamp.serial);

    // Runs kept aside earlier, while another program held the database.
    const std::string heldPath = HeldRunsPath(path);
    CVarnoqDb aside;
    aside.SetLockWait([](int) { return false; }); // only this program writes it
    // Remembered for the end, where the side file is cleaned up only if there was one to take in.
    const bool hadAside = std::filesystem::exists(heldPath);
    if (hadAside) {
        // A side file that cannot be read stops the whole update before the save; going on could
        // end with the file being overwritten and its runs lost.
        if (const VarnoqResult read = aside.Load(heldPath); !read.ok()) {
            result.error = read.error + Format(" The values of earlier runs kept there were not added to %s, nor "
                                               "were this run's; both files were left as they were.",
                                               path.c_str());
            return result;
        }
    }
    CVarnoqDb unplaced; // kept aside for headers the database no longer has
    // Earlier runs go in first so that run indexes follow the order of the runs. If a header's
    // last run is 10 and two values were waiting, they become 11 and 12 and this run's value 13.
    result.fromAside = TakeMeasurements(database, aside, false, true, &unplaced);
    // No check for known values here, since these were measured just now and have not been stored
    // before.
    TakeMeasurements(database, run, false, false);

    if (const VarnoqResult saved = database.Save(path); !saved.ok()) {
        // Only a database held by another program leads to the side file. After any other failure
        // this run's values are given up, and an existing side file stays as it is.
        if (!saved.held) {
            result.error = saved.error + " This run's values were not added to it.";
            return result;
        }
        // The merged database in memory is dropped, so nothing has left the side file after all.
        result.fromAside = 0;
        CVarnoqDb waiting;
        // Starts from an empty database and adds every header needed, so values whose header the
        // database has lost are kept as well.
        TakeMeasurements(waiting, aside, true, false);
        TakeMeasurements(waiting, run, true, false);
        result.keptAside = MeasurementCount(waiting);
        // With nothing new from this run the side file already holds everything, so it is not
        // written again and the count comes from what was read.
        if (result.appended == 0) {
            result.keptAside = MeasurementCount(aside);
            result.error = saved.error + " This run had no values for it.";
            if (result.keptAside > 0)
                result.error += Format(" The %d values of earlier runs waiting in %s stay there.", result.keptAside,
                                       heldPath.c_str());
            return result;
        }
        try {
            // Replaces the side file with the earlier and the new values together, so it must be
            // written from `waiting` and not from `run` alone.
            WriteFileAtomically(heldPath, StoreVarnoqDatabase(waiting.GetHeaders()));
        } catch (const CException& e) {
            // Only the earlier runs are still waiting now, so the count goes back to those.
            result.keptAside = MeasurementCount(aside);
            result.error = saved.error + Format(" This run's values could not be kept aside in %s either (%s), so "
                                                "they were not added.",
                                                heldPath.c_str(), e.what());
            return result;
        }
        result.error = saved.error + Format(" This run's %d values were kept in %s, with every value waiting there, "
                                            "and go into the database at the end of the next run that finds it "
                                            "free.",
                                            result.appended, heldPath.c_str());
        return result;
    }
    // Set before the side file is tidied up, because a failure there does not undo the save.
    result.stored = true;
    if (hadAside) {
        // Everything else from the side file is in the database now; what is left are the values
        // without a matching header.
        result.keptAside = MeasurementCount(unplaced);
        // Should this fail, the next update takes the side file in again without doubling
        // what the database already holds.
        try {
            if (result.keptAside == 0) {
                // The error code overload keeps a failed removal from throwing, so it does not
                // turn a stored update into a failure.
                std::error_code ignored;
                std::filesystem::remove(heldPath, ignored);
            } else {
                // Shrinks the side file to the unplaced values, so that those already stored are
                // not taken in again each time.
                WriteFileAtomically(heldPath, StoreVarnoqDatabase(unplaced.GetHeaders()));
            }
        } catch (const CException&) {
        }
    }
    return result;
}

// Builds up to four paragraphs and puts a blank line before one only if text already stands above
// it. An update with nothing to tell gives an empty string.
std::string StatisticsUpdateMessage(const std::string& path, const StatisticsUpdateResult& result)
{
    std::string text;
    if (result.fromAside > 0)
        text = Format("%d values of earlier runs, kept in %s while another program held the statistics database, "
                      "were added to it.",
                      result.fromAside, HeldRunsPath(path).c_str());
    // The count has two meanings. Only after a successful save does it stand for values without a
    // header; when the database was held it includes waiting runs, which the error text reports.
    if (result.stored && result.keptAside > 0)
        text += Format("%s%d values kept in %s belong to headers the statistics database no longer has; they stay "
                       "there.",
                       text.empty() ? "" : "\n\n", result.keptAside, HeldRunsPath(path).c_str());
    if (!result.leftOut.empty()) {
        text += std::string(text.empty() ? "" : "\n\n") +
                "These values of the run are not numbers and were not added to the statistics database:";
        for (const std::string& item : result.leftOut)
            text += "\n  " + item;
    }
    // The notes are about values already in the loaded file, unlike the left-out values above,
    // which come from this run.
    if (const std::string notes = VarnoqNotesMessage(path, result.notes); !notes.empty())
        text += (text.empty() ? "" : "\n\n") + notes;
    return text;
}
