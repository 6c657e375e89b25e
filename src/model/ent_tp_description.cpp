// The one-line description of a feature record that lists, dialogs and reports show:
// a base text by kind from string-table words, then the extras the caller asks for.
#include "model/ent_tp.h"
#include "model/creation_code.h"

#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/direction_codes.h"
#include "model/feature_subtypes.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/step_table.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/text_format.h"
#include "platform/ob_list.h"
#include "platform/text.h"

#include <cmath>
#include <cstring>

namespace {

// What a kind's base text decides for the extras that follow.
struct Extras {
    // Borrowed for one GetDescription call and never freed here.
    const CObList* program = nullptr; // numbers the referenced features; none leaves them -1
    // String-table id of the caption GetDescription hands to FormatRefList; it stays 0 unless a
    // kind's text picks one.
    unsigned labelId = 0;
    // Limit on the references FormatRefList is asked for. Kinds that list more raise it to 4 or 6.
    int maximumCount = 2;
    // A kind's veto on the hit count: both this and the caller's pointCount must be true for the
    // count to appear.
    bool pointCount = true;
    // The same kind of veto for the reference list, cleared by offset planes and by steps flagged
    // formResult.
    bool referenceList = true;
};

// The number of the referenced feature in the program being described; -1 when unknown.
int NumberOf(const Extras& extras, std::uint32_t uniqueId)
{
    // Id 0 means no reference, so a record whose m_uniqueId is 0 is never found.
    if (uniqueId == 0 || !extras.program)
        return -1;
    // A linear walk on each lookup, with the first match winning. GetNext moves pos forward, so it
    // must run exactly once per pass.
    for (POSITION pos = extras.program->GetHeadPosition(); pos;) {
        // The list holds general objects; the cast gives null for entries that are not features,
        // and those are skipped.
        const auto* f = dynamic_cast<const ent_tp*>(extras.program->GetNext(pos));
        if (f && f->m_uniqueId == uniqueId)
            return f->m_featureNumber;
    }
    // Callers print this value as it is, so a dangling reference reads as feature -1.
    return -1;
}

// Bracketed signed axis for a direction digit: '6' gives [+X] and '9' gives [+Y]. Other codes give
// an empty text, which LineText tests to leave out the separating space.
std::string AxisLabel(char code)
{
    switch (code) {
    case '1': return LoadResString(1450);
    case '2': return LoadResString(1452);
    case '4': return LoadResString(1448);
    case '6': return LoadResString(1447);
    case '8': return LoadResString(1451);
    case '9': return LoadResString(1449);
    default: return std::string();
    }
}

// The plane word of circles, cylinders and cones; 0 for codes without one.
unsigned PlaneWordId(char code)
{
    // Callers treat the 0 differently: circles put the 3D word in its place, while cylinders and
    // cones show no plane word at all.
    switch (code) {
    case '2': return 1042;
    case '4': return 1043;
    case '6': return 1044;
    default: return 0;
    }
}

// Takes either a small index or a direction digit as a character code. The two ranges cannot
// collide, since '4' is 52. The sign is dropped: 0, '4' and '6' all give the same word.
std::string AxisWord(std::int32_t selector)
{
    switch (selector) {
    case 0: case '4': case '6': return LoadResString(1039);
    case 1: case '1': case '9': return LoadResString(1040);
    case 2: case '2': case '8': return LoadResString(1041);
    default: return LoadResString(1334);
    }
}

// The codes are matched as whole values, not tested as bits, so 3 gives an empty text. They do not
// overlap with those of ReferencePlaneText, which lets ToleranceReferenceText join both results.
std::string ReferenceAxisText(std::int32_t axis)
{
    switch (axis) {
    case 1: return LoadResString(1039) + " " + LoadResString(1084);
    case 2: return LoadResString(1040) + " " + LoadResString(1084);
    case 4: return LoadResString(1041) + " " + LoadResString(1084);
    default: return std::string();
    }
}

std::string ReferencePlaneText(std::int32_t plane)
{
    switch (plane) {
    case 8: return LoadResString(1264);
    case 16: return LoadResString(1266);
    case 32: return LoadResString(1265);
    default: return std::string();
    }
}

// Copies a value out of the raw geometry bytes; memcpy avoids alignment and aliasing trouble. T
// must be trivially copyable, and position plus its size must stay inside the array, as nothing
// here checks it.
template <typename T>
T BlockValue(const ent_tp& f, int position)
{
    T v;
    std::memcpy(&v, f.m_geometry.bytes + position, sizeof v);
    return v;
}

std::string StepText(const ent_tp& f)
{
    // The text may fill its array with no terminator, so the length is bounded by the array size.
    const char* text = f.m_geometry.step.text;
    return std::string(text, strnlen(text, sizeof f.m_geometry.step.text));
}

// The tip texts of a stylus, as the stylus records show them; a missing tip gives the
// empty texts and a single apostrophe for its type.
std::string TipLabelText(const Stylus_tp* tip)
{
    if (!tip)
        return std::string();
    // A tip without a label of its own goes by its number.
    return tip->m_label.empty() ? Format("%d", tip->m_tipNumber) : tip->m_label;
}

std::string TipTypeText(const Stylus_tp* tip)
{
    if (!tip)
        return "'";
    // Codes without a case, such as 6, read as Undefined.
    switch (tip->m_probeType) {
    case 0: return "Ball";
    case 1: return "Taper";
    case 2: return "Cylinder";
    case 3: return "Entered Dia.";
    case 4: return "Video CR";
    case 5: return "Edge Finder";
    case 7: return "RPS 150/450  Laser Scanner";
    case 20: return "Pre-Qual Ball";
    case 21: return "Pre-Qual Taper";
    case 22: return "Pre-Qual Cylinder";
    case 23: return "Pre-Qual Manual";
    case 24: return "Pre-Qual Video";
    default: return "Undefined";
    }
}

// In the stylus-change step's own units.
std::string TipDiameterText(const Stylus_tp* tip, bool metric)
{
    if (!tip)
        return std::string();
    // The diameter is kept in inches and converted only for metric display: 0.25 reads 6.3500mm,
    // or 0.25000" otherwise.
    if (metric)
        return Format("%.*lfmm", 4, tip->m_diameter * 25.4);
    return Format("%.*lf\"", 5, tip->m_diameter);
}

// A bay of -1 means none. The empty result makes the stylus step leave out its bay phrase.
std::string TipBayText(const Stylus_tp* tip)
{
    return (!tip || tip->m_bay == -1) ? std::string() : Format("%d", tip->m_bay);
}

// Takes a reference, so the caller must rule out a missing tip first. The leading space separates
// the angles from the text before them.
std::string TipHeadAnglesText(const Stylus_tp& tip)
{
    if (!g_optionFlags.IsBitSet(optionbit::kIndexingHead))
        return std::string();
    // Each angle is left blank on its own when not set, but the slash stays: 90 with no B gives "
    // A:90.0\xB0 / ", where \xB0 is the single-byte degree sign.
    const std::string a = tip.m_angleA == Stylus_tp::kAngleNotSet ? std::string() : Format(" A:%.*lf\xB0", 1, tip.m_angleA);
    const std::string b = tip.m_angleB == Stylus_tp::kAngleNotSet ? std::string() : Format("B:%.*lf\xB0", 1, tip.m_angleB);
    return a + " / " + b;
}

std::string PointText(const ent_tp& f, Extras& extras)
{
    // Vector points return before any caption is chosen, so a reference list keeps the default
    // caption id 0 and limit of 2.
    if (CreationOf(f) == CreationCode::kVectorPoint)
        return LoadResString(55);
    const unsigned nameId = f.m_subtype == subtype::kInnerRadiusPoint   ? 1616
                            : f.m_subtype == subtype::kOuterRadiusPoint ? 1617
                                                                        : 1076;
    // The trailing space is part of the result, giving "-Z Point " with nothing after it. The PCS
    // origin text below relies on it as its separator.
    std::string text = f.GetPlaneDirectionText() + " " + LoadResString(nameId) + " ";
    switch (CreationOf(f)) {
    case CreationCode::kAverage:
        extras.labelId = 803, extras.maximumCount = 6;
        break;
    case CreationCode::kMaximum:
        extras.labelId = 805, extras.maximumCount = 6;
        break;
    case CreationCode::kMinimum:
        extras.labelId = 804, extras.maximumCount = 6;
        break;
    case CreationCode::kConstructed:
        // Only construction code 'B' gets a caption here; the limit stays at 2.
        if (f.m_constructionCode == 'B')
            extras.labelId = 1445;
        break;
    case CreationCode::kPcsOrigin:
        // The reference number is printed directly as the PCS number, not looked up with NumberOf.
        // The string-table entry serves as the format, so its conversions must match the arguments
        // in type and order, here and wherever a loaded string goes to Format.
        text += Format(LoadResString(1629).c_str(), f.m_referenceNumber);
        break;
    default:
        break;
    }
    return text;
}

std::string LineText(const ent_tp& f, Extras& extras)
{
    // OrEmpty lets the lookups below run on a feature that has no attribute array.
    const CDataArray& bag = CDataArray::OrEmpty(f.m_attributes);
    // Scanned polylines return from this block, so they show no dimension, plane or axis words and
    // set no caption.
    if (f.m_subtype == subtype::kScannedPolyline) {
        if (bag.HasId(attr::kBuildVectors)) {
            // GetTriple fills three values, but only the first two are shown.
            double band[3];
            bag.GetTriple(attr::kProfileZone, attr::kProfileZone, band);
            const int precision = f.GetPrecision();
            // The zone text goes without a hit count, whatever the caller asks for.
            extras.pointCount = false;
            // The numbers are turned into strings first, so the string-table entry needs only %s
            // and the feature's own precision applies.
            return Format(LoadResString(989).c_str(), Format("%.*lf", precision, band[0]).c_str(),
                          Format("%.*lf", precision, band[1]).c_str());
        }
        std::string text = LoadResString(521);
        if (bag.HasId(attr::kPolylineReference)) {
            const double reference = bag.GetScalar(attr::kPolylineReference);
            // Zero or a negative value adds nothing. A positive one is printed as stored, without
            // a lookup in the program.
            if (reference > 0.0)
                text += Format(" (Ref. Feat. %d )", static_cast<int>(reference));
        }
        return text;
    }
    // Starts as the 3D case with no plane word; a projection plane of A, B or C switches to the 2D
    // word plus that plane.
    unsigned dimensionId = 1053, planeId = 0;
    switch (f.GetProjectionPlane()) {
    case 'A':
        dimensionId = 1052, planeId = 1042;
        break;
    case 'B':
        dimensionId = 1052, planeId = 1044;
        break;
    case 'C':
        dimensionId = 1052, planeId = 1043;
        break;
    default:
        break;
    }
    // Without a plane, the word for id 0 is empty but both spaces around it remain, so the text
    // reads "3D  Line". The tests expect that double space.
    std::string text = LoadResString(dimensionId) + " " + LoadResString(planeId) + " " + LoadResString(1077);
    const std::string axis = AxisLabel(f.m_axisCode);
    if (!axis.empty())
        text += " " + axis;
    // Constructed lines with any other code keep caption id 0 and the limit of 2.
    if (CreationOf(f) == CreationCode::kConstructed && f.m_constructionCode == 'B')
        extras.labelId = 1445;
    else if (CreationOf(f) == CreationCode::kConstructed && f.m_constructionCode == 'T')
        extras.labelId = 1098;
    else if (CreationOf(f) == CreationCode::kFitted)
        extras.labelId = 1302, extras.maximumCount = 6;
    return text;
}

std::string PlaneText(const ent_tp& f, Extras& extras)
{
    const unsigned nameId = f.m_subtype == subtype::kUpperBoundaryPlane   ? 515
                            : f.m_subtype == subtype::kLowerBoundaryPlane ? 516
                                                                          : 1083;
    // LoadResStringLead brings its own leading space, so none is added here.
    std::string text = f.GetPlaneDirectionText() + LoadResStringLead(nameId);
    // Code 'B' is tested first, so such a plane never reaches the offset text below.
    if (CreationOf(f) == CreationCode::kConstructed && f.m_constructionCode == 'B') {
        extras.labelId = 1445;
    } else if (CreationOf(f) == CreationCode::kConstructed) {
        extras.labelId = 1303, extras.maximumCount = 6;
        const CDataArray& bag = CDataArray::OrEmpty(f.m_attributes);
        if (bag.HasId(attr::kOffsetDistance)) {
            // The stored distance is multiplied by the feature's unit scale to get the value
            // shown.
            const std::string distance =
                Format("%.*lf", f.GetPrecision(), bag.GetScalar(attr::kOffsetDistance) * f.GetUnitScale());
            const auto referenced = static_cast<std::uint32_t>(bag.GetNthScalar(attr::kReferencedFeature, 1, -1.0));
            text += Format(LoadResString(837).c_str(), distance.c_str(), NumberOf(extras, referenced));
            // The offset text already names its reference, so the list would repeat it.
            extras.referenceList = false;
        }
    } else if (CreationOf(f) == CreationCode::kFitted) {
        extras.labelId = 1302, extras.maximumCount = 6;
    }
    return text;
}

std::string ToleranceReferenceText(const ent_tp& f, const Extras& extras)
{
    const int subId = f.m_geometry.step.subId;
    // These three positions are the layout of a tolerance step in the raw block.
    // SetToleranceReference in the tests writes the same places and sizes, so change both
    // together.
    const auto type = BlockValue<std::int16_t>(f, 216);
    const auto axis = BlockValue<std::int32_t>(f, 220);
    const auto datum = BlockValue<std::uint32_t>(f, 264);
    std::string text;
    // Angularity goes by type alone and ignores the datum: type 2 reads the code as an axis, types
    // 8, 16 and 32 as a plane. Type 2 with axis 4 gives "reference: Z Axis". Other types add
    // nothing.
    if (static_cast<StepId>(subId) == StepId::kAngularity) {
        if (type == 2)
            text = LoadResString(59146) + ReferenceAxisText(axis);
        else if (type == 8 || type == 16 || type == 32)
            text = LoadResString(59146) + ReferencePlaneText(axis);
    } else if (datum != 0) {
        // A datum feature takes precedence over the axis code: unique id 103 on feature 3 reads
        // "Feature 3".
        text = Format("Feature %d", NumberOf(extras, datum));
    } else {
        // At most one of the two is non-empty. Code 8 gives only the plane, and 64 gives neither,
        // which leaves the step name alone.
        text = ReferenceAxisText(axis) + ReferencePlaneText(axis);
    }
    // The dash is added only when there is text to follow it.
    return text.size() > 1 ? " - " + text : std::string();
}

std::string ProgramStepText(const ent_tp& f, Extras& extras)
{
    // A sub-id that is not in the step table gives an empty description.
    const StepInfo* step = FindStep(f.m_geometry.step.subId);
    if (!step)
        return std::string();
    if (step->formResult)
        extras.referenceList = false;
    switch (step->description) {
    case StepDescription::kStoredText:
        return StepText(f);
    case StepDescription::kName:
        return LoadResString(step->nameId);
    // The suffix for a missing datum comes complete from the string table, dash included:
    // "Concentricity - PCS Origin", against "Concentricity - to Feature 4".
    case StepDescription::kNameToDatum: {
        const auto datum = BlockValue<std::uint32_t>(f, 264);
        return LoadResString(step->nameId) +
               (datum != 0 ? Format(" - to Feature %d", NumberOf(extras, datum)) : LoadResString(1267));
    }
    case StepDescription::kNameAndReference:
        return LoadResString(step->nameId) + ToleranceReferenceText(f, extras);
    case StepDescription::kPivotAxis: {
        // The range check must come before the table access; a PCS number outside the table shows
        // as 0.
        const int pcs = (f.m_pcsNumber >= 0 && f.m_pcsNumber < kPcsTableSize) ? Pcs().Entry(f.m_pcsNumber).m_serial : 0;
        // For this step the step value holds the unique id of a feature, and the step parameter
        // selects the axis word.
        return Format(LoadResString(1651).c_str(), pcs,
                      NumberOf(extras, static_cast<std::uint32_t>(f.m_geometry.step.value)),
                      AxisWord(f.m_stepParameter).c_str());
    }
    case StepDescription::kStylus: {
        // TipBayText accepts a missing tip, so an unknown probe number only loses the bay phrase.
        const std::string bay = TipBayText(g_stylusDb.FindTip(f.m_probeNumber));
        std::string bayText;
        if (!bay.empty()) {
            bayText = LoadResString(190);
            // The %1 mark is no printf conversion, so it is replaced by hand before the phrase
            // goes to Format as an argument. A phrase without the mark is used unchanged.
            const size_t at = bayText.find("%1");
            if (at != std::string::npos)
                bayText.replace(at, 2, bay);
        }
        return Format(LoadResString(59198).c_str(), static_cast<int>(f.m_probeNumber), bayText.c_str());
    }
    case StepDescription::kPrompt:
        // The stored prompt is passed as an argument, never as the format, so a percent sign in it
        // prints as typed.
        return Format(LoadResString(763).c_str(), StepText(f).c_str());
    case StepDescription::kCadFile: {
        // The file name alone: no folder, no extension.
        std::string name = StepText(f);
        // The folder must go before the extension. Otherwise a dot in a folder name would cut the
        // path: "C:\a.b\part" has to give "part", not "a".
        const size_t slash = name.find_last_of("\\/:");
        if (slash != std::string::npos)
            name.erase(0, slash + 1);
        // Only the last extension is removed, so "part.v2.igs" becomes "part.v2".
        const size_t dot = name.find_last_of('.');
        if (dot != std::string::npos)
            name.erase(dot);
        return Format(LoadResString(942).c_str(), name.c_str());
    }
    case StepDescription::kHeaderEntry:
        return LoadResStringPadded(step->nameId) + f.m_label;
    case StepDescription::kNone:
        break;
    }
    return std::string();
}

// Returns the base text and, as a side effect, sets the caption, limit and vetoes in extras. The
// program must already be in extras, because several cases look up feature numbers while building
// their text.
std::string KindText(const ent_tp& f, Extras& extras)
{
    const CDataArray& bag = CDataArray::OrEmpty(f.m_attributes);
    switch (f.KindOf()) {
    case FeatureKind::kPoint:
        return PointText(f, extras);
    case FeatureKind::kLine:
        return LineText(f, extras);
    case FeatureKind::kCircle: {
        // Code '5' has no plane word, so the circle reads "ID 3D Circle".
        const unsigned planeId = PlaneWordId(f.m_planeCode);
        std::string text = CircleSizeModeText(f.m_geometry.circle.sizeMode) + " " +
                           LoadResString(planeId ? planeId : 1053) + " " + LoadResString(1079);
        if (CreationOf(f) == CreationCode::kConstructed)
            extras.labelId = 1030, extras.maximumCount = 6;
        else if (CreationOf(f) == CreationCode::kFitted)
            extras.labelId = 1302, extras.maximumCount = 6;
        return text;
    }
    case FeatureKind::kPlane:
        return PlaneText(f, extras);
    case FeatureKind::kCylinder:
        return CircleSizeModeText(f.m_geometry.cylinder.sizeMode) + LoadResStringLead(PlaneWordId(f.m_planeCode)) +
               LoadResStringLead(1080);
    case FeatureKind::kCone:
        // Form code 3 is shown as the cone's apex, without size mode or plane.
        if (f.m_geometry.cone.formCode == 3)
            return LoadResString(770);
        return CircleSizeModeText(f.m_geometry.cone.sizeMode) + LoadResStringLead(PlaneWordId(f.m_planeCode)) +
               LoadResStringLead(1081);
    case FeatureKind::kSphere:
        return CircleSizeModeText(f.m_geometry.sphere.sizeMode) + LoadResStringLead(1082);
    case FeatureKind::kAngle:
        return LoadResString(1093);
    case FeatureKind::kDistance:
        if (CreationOf(f) == CreationCode::kMathDistance)
            extras.labelId = 806, extras.maximumCount = 4;
        return LoadResString(1097);
    case FeatureKind::kPointCloud:
        return LoadResString(687);
    case FeatureKind::kThreadLocation:
        // Thread locations take their size mode from the circle layout of the geometry block.
        return CircleSizeModeText(f.m_geometry.circle.sizeMode) + " " + f.GetPlaneDirectionText() + " " +
               LoadResString(1568);
    case FeatureKind::kPlanarProfileStep:
        // Here the reference number is a unique id and needs a lookup, unlike the PCS number of an
        // origin point.
        return Format(LoadResString(493).c_str(), NumberOf(extras, static_cast<std::uint32_t>(f.m_referenceNumber)));
    case FeatureKind::kCircleProfileStep:
        return Format(LoadResString(446).c_str(), NumberOf(extras, static_cast<std::uint32_t>(f.m_referenceNumber)));
    case FeatureKind::kCadTransformStep: {
        // The order decides the text: the first positive number wins, so a record with both a
        // primary and a tertiary datum is described by the tertiary one.
        const struct { int id; unsigned textId; } steps[] = {
            {attr::kCadTertiaryDatum, 969}, {attr::kCadSecondaryDatum, 970}, {attr::kCadPrimaryDatum, 971}};
        for (const auto& step : steps) {
            const double number = bag.GetScalar(step.id);
            if (number > 0.0)
                return Format(LoadResString(step.textId).c_str(), static_cast<int>(number));
        }
        // None of the three datums has a number, so the general text is used.
        return LoadResString(939);
    }
    case FeatureKind::kProgramStep:
        return ProgramStepText(f, extras);
    case FeatureKind::kStylusChange:
        // These two sentences are fixed here and do not come from the string table.
        if (f.m_subtype == subtype::kStylusesCleared)
            return "All Styli cleared";
        if (f.m_subtype == subtype::kStylusesReset)
            return "All Styli have been reset to previous values.";
        if (f.m_subtype == subtype::kTipChange) {
            // The tip may be missing. The label, type and diameter helpers accept null, but the
            // head angles need the check below.
            const Stylus_tp* tip = g_stylusDb.FindTip(f.m_probeNumber);
            std::string text = Format(LoadResString(1121).c_str(), TipLabelText(tip).c_str(), TipTypeText(tip).c_str(),
                                      TipDiameterText(tip, f.m_formatFlags.IsBitSet(formatbit::kMetric)).c_str());
            if (tip)
                text += TipHeadAnglesText(*tip);
            return text;
        }
        return std::string();
    case FeatureKind::kIntersect4:
        // The creation code tells these records apart: 'I' shows its two approach axes, 'O' is the
        // oval slot, and others get the general text.
        if (CreationOf(f) == CreationCode::kIntersect4)
            return LoadResString(342) + Format(" %s / %s", AxisLabel(f.m_geometry.slot.approach1).c_str(),
                                               AxisLabel(f.m_geometry.slot.approach2).c_str());
        if (CreationOf(f) == CreationCode::kOvalSlot)
            return LoadResString(290);
        return LoadResString(436);
    case FeatureKind::kVersion: {
        // Bounded like the step text, since the marker may fill its array.
        const char* marker = f.m_geometry.version.marker;
        return LoadResString(2124) + " " + std::string(marker, strnlen(marker, sizeof f.m_geometry.version.marker));
    }
    // With no default label, a compiler can warn when a new FeatureKind is left without a case.
    case FeatureKind::kPcsState: case FeatureKind::kNone:
        break;
    }
    return std::string();
}

} // namespace

// Codes without a text of their own, such as 'D' or 0, read as "3D".
std::string ent_tp::GetPlaneDirectionText() const
{
    return PlaneOrApproachText(m_planeCode);
}

// Builds the text in a fixed order: base text, recall note, number prefix, hit count, references,
// averaging runs, then the length limit. With the first four on, a recalled circle reads "  12 OD
// XY Circle (RCL 5) [3 pts]". A null program is allowed.
std::string ent_tp::GetDescription(const CObList* program, bool recallNote, bool referenceList, int maximumLength, bool pointCount,
                                   bool numberPrefix) const
{
    Extras extras;
    // Must be set before KindText runs, which already looks up numbers.
    extras.program = program;
    std::string text;
    // A label takes precedence even over the deleted mark. In both cases KindText does not run, so
    // the extras keep their defaults: caption id 0, at most 2 references, no veto.
    if (!m_label.empty())
        text = m_label;
    else if (m_formatFlags.IsBitSet(formatbit::kDeleted))
        text = LoadResString(1297);
    else
        text = KindText(*this, extras);

    const CDataArray& bag = CDataArray::OrEmpty(m_attributes);
    if (recallNote && CreationOf(*this) == CreationCode::kRecalled) {
        // A CAD feature number is printed as stored. Without one, the reference number is a unique
        // id to look up: 105 on feature 5 gives "(RCL 5)".
        const int cadFeature = static_cast<int>(bag.GetScalar(attr::kCadFeature));
        text += cadFeature != 0 ? Format(LoadResString(941).c_str(), cadFeature)
                                : Format(LoadResString(1288).c_str(),
                                         NumberOf(extras, static_cast<std::uint32_t>(m_referenceNumber)));
    }
    // Padded to four places so that lists line up; larger numbers simply widen the prefix.
    if (numberPrefix)
        text = Format("%4d %s", m_featureNumber, text.c_str());
    // A single hit is not worth a count, and a feature without a hit list is passed over.
    if (pointCount && extras.pointCount && m_hitList && m_hitList->GetCount() > 1)
        text = Format("%s [%d pts]", text.c_str(), m_hitList->GetCount());
    if (referenceList && extras.referenceList) {
        // Without any numbered reference the list counts as empty, caption or not.
        const auto lookup = [&extras](std::uint32_t id) { return NumberOf(extras, id); };
        const bool anyReference =
            !bag.FormatRefList(0, attr::kReferencedFeature, extras.maximumCount, false, lookup).empty();
        // With nothing to list, constructed and fitted features get a fixed word instead, as in
        // "XY Plane - Fit"; other creation codes add nothing.
        if (anyReference)
            text += bag.FormatRefList(extras.labelId, attr::kReferencedFeature, extras.maximumCount, true, lookup);
        else if (CreationOf(*this) == CreationCode::kConstructed || CreationOf(*this) == CreationCode::kFitted)
            text = Format("%s - %s", text.c_str(), LoadResString(1302).c_str());
    }
    // The number of diameter entries serves as the number of averaged runs, and it is shown from
    // two upwards.
    if (bag.GetInt(attr::kAveraging) != 0) {
        const int runs = bag.CountId(attr::kDiameter);
        if (runs > 1)
            text += Format(LoadResString(786).c_str(), runs);
    }
    // Comes last, so the limit covers the prefix and all extras. It counts bytes and may cut
    // inside a word; 1 or less means no limit.
    if (maximumLength > 1 && static_cast<int>(text.size()) > maximumLength)
        text.resize(static_cast<size_t>(maximumLength));
    return text;
}
