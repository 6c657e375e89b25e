/*
 * Turns each program record into lines of the results list. ShowFeatureLines puts the number, then
 * Dispatch picks a formatter from the kind table, and ShowProgramStep picks again by step sub-id;
 * both drop what the report filter hides. RebuildResultLines empties the list and feeds it the
 * header entries and then the records through the caller's showFeature hook. All of them write
 * through one shared ResultLineBuilder, so its columns have to be cleared before a record is shown
 * and its per-record state reset afterwards.
 */
#include "results/result_dispatch.h"

#include "model/creation_code.h"
#include "model/feature_subtypes.h"
#include "model/report_bits.h"

#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/step_table.h"
#include "model/text_format.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "results/result_format_internal.h"
#include "results/result_formatters.h"
#include "results/result_win.h"

#include <algorithm>
#include <mutex>
#include <cstring>

namespace {

constexpr unsigned kFixtureLabel = 276;
constexpr unsigned kUnderscoreRule = 1620;
constexpr unsigned kColumnHeader = 1059;
constexpr unsigned kMacronRule = 1060;

// Takes either a plain index 0 to 2 or one of the digit characters listed: '6' (54) gives the same
// name as 0, '9' the same as 1. The character '0' (48) is not among them and falls to the default
// text, as does any other code.
std::string AxisName(int code)
{
    switch (code) {
    case 0: case '4': case '6': return LoadResString(1039);
    case 1: case '1': case '9': return LoadResString(1040);
    case 2: case '2': case '8': return LoadResString(1041);
    default: return LoadResString(1334);
    }
}

// The file name without folder and extension.
std::string BareFileName(const std::string& path)
{
    // Both separators count, so paths of either style work. The folder goes first, so a dot in a
    // folder name can't be taken for the extension: "C:\Parts\PART7.PDX" becomes "PART7.PDX" and
    // then "PART7".
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last extension is cut: "A.B.PDX" leaves "A.B". A name whose only dot is its first
    // character ends up empty.
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

// Shows a program step by the formatter its table row names. Two filter bits apply, one for
// coordinate-system and stylus steps and one for the other actions; the header cases ask neither,
// so report headers stay whatever the filter says.
void ShowProgramStep(ResultLineBuilder& b, ent_tp& step, const MainObject* program, const std::string& programPath)
{
    const std::int16_t subId = step.m_geometry.step.subId;
    const StepInfo* row = FindStep(subId);
    const bool steps = FilterBit(filterbit::kOtherActions);
    const bool pcsSteps = FilterBit(filterbit::kCoordinateSystems);
    // A sub-id without a table row is shown as a plain text line. The cases that read row->nameId
    // are reached only through a row, so row can't be null there; keep that in mind when moving
    // code into the kTextLine case.
    switch (row ? row->formatter : StepFormatter::kTextLine) {
    case StepFormatter::kPcsTranslate:
        if (pcsSteps)
            FormatPcsTranslateStep(b, step);
        return;
    case StepFormatter::kPcsRotate:
        if (pcsSteps)
            FormatPcsRotateStep(b, step);
        return;
    case StepFormatter::kPcsPivot:
        if (pcsSteps) {
            const int pcs = Pcs().CurrentSerial();
            const auto id = static_cast<std::uint16_t>(step.m_geometry.step.value);
            // The step stores the unique id of a feature, while the line shows its number. Without
            // a program there is nothing to look up and the line carries -1.
            const int number = program ? program->GetNumberById(id) : -1;
            FormatStepTextLine(b, subId,
                               Format(LoadResString(1651).c_str(), pcs, number, AxisName(step.m_stepParameter).c_str()),
                               step.m_printFlags.IsBitSet(printbit::kStepLine));
        }
        return;
    case StepFormatter::kStylus:
        if (pcsSteps)
            FormatProbeStep(b, step);
        return;
    case StepFormatter::kFormCharacteristic:
        if (steps)
            FormatFormCharacteristicStep(b, step);
        return;
    case StepFormatter::kConcentricity:
        if (steps)
            FormatConcentricityStep(b, step);
        return;
    case StepFormatter::kAngularity:
        if (steps)
            FormatAngularityStep(b, step);
        return;
    case StepFormatter::kParallelism:
        if (steps)
            FormatParallelismStep(b, step);
        return;
    case StepFormatter::kPerpendicularity:
        if (steps)
            FormatPerpendicularityStep(b, step);
        return;
    case StepFormatter::kOutputSignal:
        if (steps)
            FormatOutputSignalStep(b, step);
        return;
    case StepFormatter::kWaitInput:
        if (steps)
            FormatWaitInputStep(b, step);
        return;
    case StepFormatter::kExceptionText:
        if (steps)
            FormatStepTextLine(b, subId, StepText(step), step.m_printFlags.IsBitSet(printbit::kText));
        return;
    case StepFormatter::kHeaderEntry:
        b.AddHeaderEntryLine(row->nameId, step.m_label);
        return;
    case StepFormatter::kFixtureHeader:
        // A fixture entry without a label adds no line at all, not even the blank one after it.
        if (!step.m_label.empty())
            b.AddHeaderEntryLine(kFixtureLabel, step.m_label);
        return;
    case StepFormatter::kFileNameHeader: {
        b.AddHeaderEntryLine(row->nameId, BareFileName(programPath));
        CResultWin& list = b.GetList();
        // The column header sits between its two rules, directly under the file name. These lines
        // bypass the builder's columns and carry item data 0, which ties them to no feature.
        for (unsigned id : {kUnderscoreRule, kColumnHeader, kMacronRule})
            list.AddLine(LoadResString(id), 0, 0);
        return;
    }
    case StepFormatter::kTextLine:
        if (steps)
            FormatStepTextLine(b, subId, StepText(step), step.m_printFlags.IsBitSet(printbit::kStepLine));
        return;
    }
}

// Chooses the formatter from the kind's table row. A negative listFilter means no filter bit can
// hide the kind here; program steps are filtered further in ShowProgramStep, by sub-id. program
// and programPath are only passed on to the steps.
void Dispatch(ResultLineBuilder& b, ent_tp& f, const MainObject* program, const std::string& programPath)
{
    const FeatureKindInfo* kind = FindFeatureKind(f.m_kind);
    if (!kind || (kind->listFilter >= 0 && !FilterBit(kind->listFilter)))
        return; // the header record, unknown kinds and kinds the report filter hides show nothing
    switch (kind->result) {
    case KindResult::kPoint: FormatPointResult(b, f); break;
    case KindResult::kLine: FormatLineResult(b, f); break;
    case KindResult::kCircle: FormatCircleResult(b, f); break;
    case KindResult::kPlane: FormatPlaneResult(b, f); break;
    case KindResult::kCylinder: FormatCylinderResult(b, f); break;
    case KindResult::kCone: FormatConeResult(b, f); break;
    case KindResult::kSphere: FormatSphereResult(b, f); break;
    case KindResult::kAngle: FormatAngleResult(b, f); break;
    case KindResult::kDistance: FormatDistanceResult(b, f); break;
    case KindResult::kPointCloud: FormatPointCloudResult(b, f); break;
    case KindResult::kPlanarProfile: FormatProfilePrintStep(b, f); break;
    case KindResult::kCircularProfile: FormatCircularProfileStep(b, f); break;
    case KindResult::kCadTransform: FormatCadTransformResult(b, f); break;
    case KindResult::kStep: ShowProgramStep(b, f, program, programPath); break;
    case KindResult::kStylusChange:
        // The record that adds the default list to the file shows nothing.
        if (f.m_subtype != subtype::kDefaultStylusList)
            FormatStylusChangeResult(b, f);
        break;
    // Kinds listed as slots share one filter bit but not one layout, so the creation code decides;
    // a code other than the two tested gets the slot/web formatter.
    case KindResult::kSlot:
        if (CreationOf(f) == CreationCode::kIntersect4)
            FormatFourPointIntersectResult(b, f);
        else if (CreationOf(f) == CreationCode::kOvalSlot)
            FormatOvalSlotResult(b, f);
        else
            FormatSlotWebResult(b, f);
        break;
    case KindResult::kNone: break;
    }
}

bool PasswordSet(const ent_tp& header)
{
    // The lock is a fixed-size character field that may be full without a terminator, so the
    // length is bounded by the field's size. An empty lock or one starting with '~' means no
    // password is set: "~" gives false, "abc" true.
    const char* lock = header.m_geometry.version.lock;
    const std::string text(lock, strnlen(lock, sizeof(header.m_geometry.version.lock)));
    return !text.empty() && text.front() != '~';
}

// Writes the framed message through the builder like a feature's lines. The ids are symmetrical
// because the outer and inner frame lines are each used twice, above and below the two lines of
// text.
void AddNoOutOfToleranceMessage(ResultLineBuilder& b)
{
    b.ClearResultColumns();
    const unsigned ids[6] = {1507, 1508, 1509, 1510, 1508, 1507};
    for (int i = 0; i < 6; ++i) {
        b.SetLine(i, LoadResString(ids[i]));
        b.SetShown(i, true);
    }
    // The six lines are 0 to 5; the emit walks up to the last index.
    b.SetLastLineIndex(5);
    b.EmitFeatureLines(0, 0);
}

} // namespace

// Keeps the switches in statics and reads the profile again only when its generation differs from
// the one they were read under. The result is a copy made while the lock is still held, so a
// caller can't see one switch from an old read and the other from a new one.
ResultListSettings CurrentResultListSettings()
{
    static std::mutex mutex;
    static std::uint64_t readUnder = 0; // no generation is 0: the first call reads
    static ResultListSettings settings;
    // Taken before the values are read: if the profile changes in between, the values are stored
    // under the older generation and the next call reads again. Taken afterwards, a change could
    // be missed.
    const std::uint64_t now = GetProfileGeneration();
    const std::lock_guard lock(mutex);
    if (now != readUnder) {
        settings.printHits = GetProfileInt("Showcode", "Printhits", 0) != 0;
        settings.printMotion = GetProfileInt("Showcode", "Print Motion", 0) != 0;
        readUnder = now;
    }
    return settings;
}

bool ShowFeatureLines(ResultLineBuilder& builder, ent_tp& feature, const MainObject* program,
                      const std::string& programPath, const ResultListSettings& settings)
{
    // The number goes in before the deleted check, as the "Deleted" line needs it too. A deleted
    // record returns before any builder state is set, so there is nothing to reset on that path.
    builder.PutFeatureNumber(feature);
    if (feature.m_formatFlags.IsBitSet(formatbit::kDeleted)) {
        FormatDeletedFeature(builder);
        return false;
    }
    // The formatters take the feature's own word; the program's word is never touched, so
    // the next feature measured cannot take this one's hidden and unit bits.
    builder.SetShownFeatureWord(feature.m_formatFlags.GetWord());
    builder.SetProgram(FeaturesOf(program));
    Dispatch(builder, feature, program, programPath);
    // The builder holds the program only while the formatter runs; the pointer is borrowed and
    // must not outlive the call.
    builder.SetProgram(nullptr);
    // The listings come after the dispatch so that they stand under the record's own lines. They
    // are asked for even when the report filter kept Dispatch from writing any.
    if (settings.printHits)
        builder.AddHitListing(feature);
    if (settings.printMotion)
        builder.AddMotionListing(&feature);
    builder.SetShownFeatureWord(std::nullopt);
    return true;
}

bool RebuildResultLines(CResultWin& list, MainObject* program, bool replayCad, const ResultRebuildHooks& hooks,
                        int& featureCount, std::uint32_t& largestId)
{
    // Every feature asks the same settings: the profile is looked at once for the rebuild.
    const CProfileReadScope settingsRead;
    ResultLineBuilder& b = list.GetBuilder();
    // Cleared before the first record, so the outcome of an earlier rebuild can't be taken for
    // this one's.
    g_globalData.Options().SetOutOfTolerance(false);
    list.RemoveAllLines();
    list.SetRedraw(false);
    bool completed = true;
    // Without a program, its list or a showFeature hook the rebuild just empties the list and
    // returns true; featureCount and largestId keep the caller's values.
    if (program && program->m_featureList && hooks.showFeature) {
        CObList& features = *program->m_featureList;
        // Set before the walk, so the count is the whole program's even when an unreadable CAD
        // model stops the rebuild.
        featureCount = features.GetCount();
        const bool printMotion = CurrentResultListSettings().printMotion;

        for (StepId header : kReportHeaderSteps) {
            ent_tp* entry = program->FindProgramEntry(ToInt(header));
            if (!entry)
                continue;
            // Changes the stored record itself: a header entry marked as deleted is restored, as
            // ShowFeatureLines would otherwise write the deleted line in its place.
            entry->m_formatFlags.ClearFormat(formatbit::kDeleted);
            b.ClearResultColumns();
            b.SetItemData(0);
            // Tagged as both, so the tagged print modes show the header too.
            b.MarkTagged(0, true, true);
            hooks.showFeature(*entry);
            if (printMotion)
                b.AddMotionListing(entry);
        }

        // The header lines are shown in every mode; only the features tell whether
        // anything was out of tolerance.
        b.SetOotOutput(false);
        std::uint32_t largest = 0;
        // One-shot flag that passes over a single record. It starts set for the program's first
        // record, except while a selection is printed, and is set again below for header entries,
        // which the loop above has shown already.
        bool skip = !list.m_printSelectedMode;
        for (POSITION pos = features.GetHeadPosition(); pos;) {
            auto* f = dynamic_cast<ent_tp*>(features.GetNext(pos));
            if (!f)
                continue;
            // Every record counts, shown or not, so no id is ever handed out twice.
            largest = std::max(largest, f->GetId());
            if (list.m_printSelectedMode) {
                skip = false;
                // Stands above the CAD hooks, so a record that isn't picked replays nothing
                // either, but below the id count, which needs every record.
                if (!list.IsSelectedForPrint(f->GetId()))
                    continue;
            }
            if (f->m_kind == Kind::CadTransformStep && replayCad && hooks.replayCadAlignment)
                hooks.replayCadAlignment(*f);
            if (f->m_kind == Kind::ProgramStep) {
                const int subId = f->m_geometry.step.subId;
                // The hook is asked only when a replay is wanted and a reader is given; otherwise
                // the import step is shown like any other and the rebuild goes on.
                if (subId == ToInt(StepId::kCadImport) && replayCad && hooks.readCadModel && !hooks.readCadModel(*f)) {
                    completed = false;
                    // Leaves the loop rather than the function, so redrawing is still switched on
                    // at the end. The lines written so far stay, and completed keeps largestId
                    // from being set from a partial walk.
                    break;
                }
                if (const StepInfo* step = FindStep(subId); step && step->headerEntry)
                    skip = true;
                if (subId >= ToInt(StepId::kCadMirrorFirst) && subId <= ToInt(StepId::kCadMirrorLast) && replayCad && hooks.transformCadModel)
                    hooks.transformCadModel(subId);
            }
            // Tested after the CAD hooks, so a record that isn't shown can still have its
            // alignment or model step replayed.
            if (skip) {
                skip = false;
                continue;
            }
            if (f->m_kind == Kind::Version) {
                g_globalData.Options().SetEditLock(PasswordSet(*f));
            } else if (printMotion) {
                b.AddMotionListing(f);
            }
            b.ClearResultColumns();
            hooks.showFeature(*f);
        }
        if (completed) {
            largestId = largest;
            // GetOotOutput was reset after the header entries, so it speaks for the records alone.
            // A walk cut short doesn't get the message, as the remaining records were not looked
            // at.
            if (g_globalData.Print().OutOfTolOnly() && !b.GetOotOutput())
                AddNoOutOfToleranceMessage(b);
        }
    }
    g_globalData.Format().ClearDeleted();
    list.SetRedraw(true);
    return completed;
}
