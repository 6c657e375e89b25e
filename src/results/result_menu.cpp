/*
 * Decides what the results list offers on a right-click and turns that decision into menu items.
 * ComputeResultMenuFlags reads the feature's kind, creation and subtype into flags, and
 * BuildResultFeatureMenu then adjusts a copy of the registered popup and appends the items those
 * flags and the feature itself call for. The command predicates classify ids: the served test
 * greys items while the menu is built, and the changing test drives GreyChangingResultCommands.
 * That greying pass has to come after the build, because the build enables the served items of the
 * fixed part again.
 */
#include "results/result_menu.h"

#include "model/creation_code.h"

#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/direction_codes.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/feature_subtypes.h"
#include "model/option_bits.h"
#include "model/report_bits.h"
#include "model/step_table.h"
#include "model/text_format.h"
#include "platform/ui/menu.h"

namespace {

constexpr std::int32_t kScannedPolyline = 521;

// The order inside Results matters: Feature Characteristics is at position 0, Recall Feature at 1
// and Point Direction at 2. BuildResultFeatureMenu deletes position 2 when no direction applies,
// so an entry inserted before Point Direction would be deleted in its place.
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

// Both commands are served and count as non-changing, so GreyChangingResultCommands leaves them as
// they are.
const CMenuRegistration kProfilerMenu(kResultProfilerMenu, [] {
    using namespace menu;
    return std::vector<Item>{
        Popup("Profiler", {Command(cmd::kActivateProfiler, "Activate (Update) Profiler"),
                           Command(cmd::kDeactivateProfiler, "Deactivate Profiler")})};
});

// A textId of 0 means the command id is also the string id; callers pass a textId where the
// wording has an id of its own or depends on the feature. An id that IsResultCommandServed does
// not know still appears, but greyed.
void Append(CMenu& menu, unsigned command, unsigned textId = 0)
{
    const unsigned flags = IsResultCommandServed(command) ? MF_STRING : MF_STRING | MF_GRAYED;
    menu.AppendMenu(flags, command, LoadResString(textId != 0 ? textId : command));
}

// The item must already be in the menu, so for appended items this follows their Append. Format
// items sit in nested popups, which is why they are addressed by command and not by position.
void Check(CMenu& menu, unsigned command, bool on)
{
    menu.CheckMenuItem(command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

} // namespace

// A new command has to be added here as well as to the menu, since an unlisted id falls to the
// default and is greyed.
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
    case cmd::kEditTolerance: case cmd::kPrintSelectedItems: case cmd::kPrintOotOnly:
    case cmd::kApplyReportOffset: case cmd::kFeatureLabel: case cmd::kFeatureTags: case cmd::kViewDataAttribute:
    case cmd::kEditVpProfile: case cmd::kConvertToFeature: case cmd::kRealtimeSpc:
    case cmd::kFeatureProfiler: case cmd::kCircularProfile: case cmd::kActivateProfiler:
    case cmd::kDeactivateProfiler: case cmd::kEditCircleMeasurementPoints: case cmd::kChangeRequiredHits:
    case cmd::kBuildVectors: case cmd::kEditFitFeature: case cmd::kPointDirectionPlusX: case cmd::kPointDirectionMinusX:
    case cmd::kPointDirectionPlusY: case cmd::kPointDirectionMinusY: case cmd::kPointDirectionPlusZ:
    case cmd::kPointDirectionMinusZ: case cmd::kRecallAs3dPoint: case cmd::kRecallFeature: case cmd::kUndeleteFeature:
    case cmd::kEditMotionPoints: case cmd::kConeOffset: case cmd::kConeDiameter: case cmd::kConfigureFeatureAveraging:
    case cmd::kInsertComment:
        return true;
    default:
        return false;
    }
}

// The default is true, so an id nobody has classified is treated as changing. A new command that
// only looks or prints must be listed here to stay usable under the edit lock.
bool IsResultCommandChanging(unsigned id)
{
    switch (id) {
    // Looking, printing and redrawing change nothing that is stored or reported.
    case cmd::kRefreshAll: case cmd::kPrintSelectedItems: case cmd::kPrintOotOnly: case cmd::kViewDataAttribute:
    case cmd::kHideFeature: case cmd::kFeatureProfiler: case cmd::kCircularProfile: case cmd::kActivateProfiler:
    case cmd::kDeactivateProfiler: case cmd::kRealtimeSpc:
        return false;
    default:
        return true;
    }
}

bool IsResultCommandKept(unsigned id)
{
    // Hide Feature is the one id where the two answers differ: not changing, yet kept. Print OOT
    // Only, for example, gives false for both.
    return id == cmd::kHideFeature || IsResultCommandChanging(id);
}

// Descends into nested popups first, so Recall Feature and the precision and direction items are
// all reached. It only greys and never enables, so items greyed as unserved stay greyed.
void GreyChangingResultCommands(CMenu& menu)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (CMenu* sub = menu.GetSubMenu(i)) {
            GreyChangingResultCommands(*sub);
            continue;
        }
        const UINT id = menu.GetMenuItemID(i);
        // Separators report id 0 and popups -1. Both must be filtered out, because
        // IsResultCommandChanging returns true for ids it does not list. Greying by position
        // touches just this entry at this level.
        if (id != 0 && id != static_cast<UINT>(-1) && IsResultCommandChanging(id))
            menu.EnableMenuItem(static_cast<UINT>(i), MF_BYPOSITION | MF_GRAYED);
    }
}

// Works in three passes whose order counts: flags from the kind table, then additions from how the
// feature was made, then removals for a multiple pick. Anything set after the last pass would
// survive a multiple pick.
ResultMenuFlags ComputeResultMenuFlags(const ent_tp& f, int pickCount, bool dcc)
{
    ResultMenuFlags m;
    // A kind without a table row offers no table items; it can still get characteristics through
    // IsGeometricKind.
    const FeatureKindInfo* row = FindFeatureKind(f.m_kind);
    const unsigned items = row ? row->resultMenu : 0;
    auto offers = [items](unsigned item) { return (items & item) != 0; };
    m.characteristics = IsGeometricKind(f.m_kind) || offers(kindmenu::kCharacteristics);
    m.closesProfiler = offers(kindmenu::kClosesProfiler);
    m.changeHits = offers(kindmenu::kChangeHits);
    m.diameterArcSwitches = offers(kindmenu::kDiameterArc);
    m.buildVectors = offers(kindmenu::kBuildVectors);
    m.editCirclePath = offers(kindmenu::kCirclePath);
    m.lengthSwitch = offers(kindmenu::kLengthSwitch);
    m.profilerMenu = offers(kindmenu::kProfiler);
    m.viewDataAttribute = offers(kindmenu::kDataAttribute);
    // The items that depend on how the feature was made.
    if (f.m_kind == Kind::Point) {
        // A vector point gets its profile editor and neither of the other two point items. Other
        // points need an approach along an axis, and the direction popup also requires that the
        // point is measured and can be deleted.
        if (CreationOf(f) == CreationCode::kVectorPoint) {
            m.editVpProfile = true;
        } else if (IsAxisApproach(f.m_planeCode)) {
            m.recallAs3dPoint = true;
            m.pointDirection = f.CanDelete() && f.IsMeasured();
        }
    } else if (f.m_kind == Kind::Line) {
        if (f.m_subtype == subtype::kScannedPolyline) {
            m.convertToFeature = true;
            // Set here whatever the kind table says for lines; the item still appears only when a
            // CAD model is loaded.
            m.buildVectors = true;
            // The scan that made the polyline: a radial surface scan can become a plane.
            m.convertToPlane = f.m_stepParameter == 585;
        } else {
            m.switchPierceAxis = true;
        }
    } else if (f.m_kind == Kind::ProgramStep) {
        const StepInfo* step = FindStep(f.m_geometry.step.subId);
        // A step missing from the step table is handled as kNone and sets no flag.
        switch (step ? step->menu : StepMenu::kNone) {
        case StepMenu::kCharacteristics: m.characteristics = true; break;
        // Also switches the later menu from Feature Tags to the print exception toggle.
        case StepMenu::kPrintException: m.characteristics = m.printException = true; break;
        case StepMenu::kCadStepView: m.cadStepView = true; break;
        case StepMenu::kNone: break;
        }
    }
    // Applies to every kind, since a fit is recognised by its creation code alone.
    m.editFitFeature = CreationOf(f) == CreationCode::kFitted;
    // The kind table only says that a circle path can exist; without DCC the flag is cleared, so
    // the build need not test dcc for it.
    m.editCirclePath = m.editCirclePath && dcc;
    // Example: two picks with a scanned polyline whose step parameter is 585 lose Convert to
    // Feature and Convert to Plane but keep buildVectors. The flags not named here, such as
    // changeHits and editVpProfile, also stay.
    if (pickCount > 1) {
        m.recallAs3dPoint = m.pointDirection = m.diameterArcSwitches = m.switchPierceAxis = false;
        m.editFitFeature = m.convertToPlane = m.convertToFeature = m.lengthSwitch = false;
    }
    return m;
}

// Expects a fresh copy of the popup on each call, as it deletes by position and appends at the
// end. The characteristics, closesProfiler, profilerMenu, viewDataAttribute and cadStepView flags
// are not read here.
void BuildResultFeatureMenu(CMenu& menu, const ent_tp& f, const ResultMenuFlags& m, bool dcc, bool motionPoints,
                            bool cadModel)
{
    const Bitflags& format = f.m_formatFlags;
    // Each pair hangs on one format bit, and both items are set explicitly so that exactly one
    // carries the mark. A clear bit means inch, Cartesian or decimal degrees.
    Check(menu, cmd::kResultInch, !format.IsBitSet(formatbit::kMetric));
    Check(menu, cmd::kResultMetric, format.IsBitSet(formatbit::kMetric));
    Check(menu, cmd::kResultCartesian, !format.IsBitSet(formatbit::kPolar));
    Check(menu, cmd::kResultPolar, format.IsBitSet(formatbit::kPolar));
    Check(menu, cmd::kResultDecimalDegrees, !format.IsBitSet(formatbit::kDms));
    Check(menu, cmd::kResultDegMinSec, format.IsBitSet(formatbit::kDms));
    const int precision = f.GetPrecision();
    // The five precision ids must be consecutive in label order: precision 4 gives
    // kResultPrecisionFirst + 2, the item labelled 4. A value outside 2 to 6 leaves them all
    // unmarked.
    if (precision >= 2 && precision <= 6)
        Check(menu, cmd::kResultPrecisionFirst + static_cast<unsigned>(precision - 2), true);
    // A feature without an attribute array counts as visible.
    Check(menu, cmd::kHideFeature, f.m_attributes && f.m_attributes->GetInt(attr::kHideFromView) != 0);
    // Every served item of the fixed part is enabled, the others greyed.
    for (unsigned id : {cmd::kResultInch, cmd::kResultMetric, cmd::kResultCartesian, cmd::kResultPolar,
                        cmd::kResultDecimalDegrees, cmd::kResultDegMinSec, cmd::kResultPrecisionFirst,
                        cmd::kResultPrecision3, cmd::kResultPrecision4, cmd::kResultPrecision5,
                        cmd::kResultPrecisionLast, cmd::kResultPrecisionDefault, cmd::kViewDataAttribute,
                        cmd::kHideFeature, cmd::kRecallFeature, cmd::kPointDirectionPlusX, cmd::kPointDirectionMinusX,
                        cmd::kPointDirectionPlusY, cmd::kPointDirectionMinusY, cmd::kPointDirectionPlusZ,
                        cmd::kPointDirectionMinusZ})
        menu.EnableMenuItem(id, MF_BYCOMMAND | (IsResultCommandServed(id) ? MF_ENABLED : MF_GRAYED));
    // Position 2 holds only for the popup as registered. Appended items go to the end and do not
    // shift it, but on a second call with the same menu another entry would be deleted.
    if (!m.pointDirection)
        menu.DeleteMenu(2, MF_BYPOSITION); // a popup: deleting frees it, removing would not

    const bool step = f.m_kind == Kind::ProgramStep;
    // Null for every feature that is not a step and for steps missing from the table, hence the
    // row tests below.
    const StepInfo* row = step ? FindStep(f.m_geometry.step.subId) : nullptr;
    if (m.recallAs3dPoint)
        Append(menu, cmd::kRecallAs3dPoint);
    menu.AppendMenu(MF_SEPARATOR);
    // Features always offer the tolerance editor; a step does so only when its table row has
    // formResult.
    if (!step || (row && row->formResult))
        Append(menu, cmd::kEditTolerance);
    if (motionPoints)
        Append(menu, cmd::kEditMotionPoints);
    // The toggle takes the place of Feature Tags, and its text follows the current state of the
    // feature's text print bit.
    if (!m.printException)
        Append(menu, cmd::kFeatureTags, 1619);
    else
        Append(menu, cmd::kTogglePrintException, f.m_printFlags.IsBitSet(printbit::kText) ? 1656 : 1655);
    Append(menu, cmd::kApplyReportOffset, 26);
    if (f.m_kind == Kind::Circle)
        Append(menu, cmd::kCircularProfile);
    if (m.editVpProfile)
        Append(menu, cmd::kEditVpProfile);
    if (m.lengthSwitch)
        Append(menu, cmd::kSwitchExtendedLength);
    if (m.diameterArcSwitches) {
        Append(menu, cmd::kSwitchDiaRad, 318);
        Append(menu, cmd::kSwitchArcFullCircle);
    }
    // A scan's points have a profile too: the live profiler lets go of them once stored.
    if (f.m_kind == Kind::PointCloud || (f.m_kind == Kind::Line && f.m_subtype == kScannedPolyline))
        Append(menu, cmd::kFeatureProfiler);
    if (f.m_kind == Kind::Plane) {
        Append(menu, cmd::kFeatureProfiler);
        // The boundary items are offered only while the plane can be deleted; the mark shows which
        // boundary subtype it has now, if either.
        if (f.CanDelete()) {
            Append(menu, cmd::kUpperBoundaryPlane);
            Check(menu, cmd::kUpperBoundaryPlane, f.m_subtype == subtype::kUpperBoundaryPlane);
            Append(menu, cmd::kLowerBoundaryPlane);
            Check(menu, cmd::kLowerBoundaryPlane, f.m_subtype == subtype::kLowerBoundaryPlane);
        }
    }
    if (m.switchPierceAxis)
        Append(menu, cmd::kSwitchPierceAxis);
    if (m.editFitFeature)
        Append(menu, cmd::kEditFitFeature);
    if (m.convertToPlane)
        Append(menu, cmd::kConvertToPlane);
    if (m.buildVectors && cadModel)
        Append(menu, cmd::kBuildVectors);
    if (m.convertToFeature)
        Append(menu, cmd::kConvertToFeature);
    if (f.m_kind == Kind::Cone) {
        Append(menu, cmd::kConeOffset, 125);
        Append(menu, cmd::kConeDiameter, 126);
    }
    if (!step)
        Append(menu, cmd::kFeatureLabel, f.m_label.empty() ? 10178 : 10088);
    if (f.CanDelete())
        Append(menu, cmd::kUndeleteFeature, 10117);
    // The only use of dcc in this function; the circle path item already has it folded into its
    // flag.
    if (f.IsReRunCandidate(dcc))
        Append(menu, cmd::kConfigureFeatureAveraging);
    if (row && row->editable)
        Append(menu, cmd::kInsertComment, 160);
    // m_constructionChoice holds a command id, and the menu offers the opposite choice: Theta
    // Angle when projection angles are in use, Projection Angles for any other value.
    if (f.m_kind == Kind::Angle)
        f.m_constructionChoice == cmd::kProjectionAngles ? Append(menu, cmd::kThetaAngle, 685)
                                                         : Append(menu, cmd::kProjectionAngles);
    if (m.changeHits)
        Append(menu, cmd::kChangeRequiredHits);
    Append(menu, cmd::kPrintSelectedItems);
    Append(menu, cmd::kPrintOotOnly);
    if (m.editCirclePath)
        Append(menu, cmd::kEditCircleMeasurementPoints);
    menu.AppendMenu(MF_SEPARATOR);
    Append(menu, cmd::kRealtimeSpc);
}
