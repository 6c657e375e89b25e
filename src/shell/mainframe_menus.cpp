// Menu 101 of the main frame and its context menus. Texts are Windows-1252 ("\xA9" is the
// copyright sign); an ampersand marks the mnemonic and a doubled one stands for itself.
// Items whose commands nobody handles stay in the menu and show greyed.
#include "shell/mainframe_resources.h"

#include "model/command_ids.h"
#include "platform/ui/menu.h"

namespace {

using menu::Command;
using menu::Item;
using menu::Popup;
using menu::Separator;

// Describes the main menu and the frame's context menus as nested lists of items, and registers
// them with the accelerator tables under their resource ids. The builders in the unnamed namespace
// only return item lists; RegisterMainFrameResources hands them over as functions and is the one
// entry point for other code. The tool bar entries come from a single helper used by the tool bar
// menu and by both variants of the large read-out's menu, so an entry added there appears in all
// three. Registration has to happen before the frame asks for any of these ids.
std::vector<Item> MainMenu()
{
    // List order is display order, and the twelve top-level popups take positions 0 (File) to 11
    // (Help). A popup inserted between them shifts the later ones, which matters to code
    // addressing menus by position. Only two items carry a starting flag: the recent files entry
    // is greyed and the on-screen read-out checked. "R&&R" displays as R&R, while "&#" makes # the
    // mnemonic. Keep \xA9 at the end of its literal: a hex escape takes in every hex digit that
    // follows, so a letter from A to F directly after it would change the character.
    return {
        Popup(
            "&File",
            {Command(cmd::kFileNew, "&New"), Command(cmd::kFileOpen, "&Open"), Command(cmd::kFileSave, "&Save"),
             Command(cmd::kFileSaveAs, "Save &As..."), Command(cmd::kRunProgram, "R&un"),
             Popup("&Recover", {Command(cmd::kRecoverPart, "&Part"), Command(cmd::kRecoverRefSphere, "&Ref Sphere")}),
             Separator(), Popup("&Import", {Command(cmd::kImportAscii, "&Ascii"), Command(cmd::kImportIges, "Iges"),
                                                Command(cmd::kImportVectorPoints, "&Vector Points")}),
             Popup("&Export", {Command(cmd::kExport, "Export"), Command(cmd::kExportDxfPoints, "DXF Data Points"),
                               Command(cmd::kExportAsciiSpcData, "Export ASCII SPC Data"),
                               Command(cmd::kExportFittedClouds, "Export Fitted Data Clouds")}),
             Separator(), Command(cmd::kPageSetup, "P&age Setup..."), Command(cmd::kFilePrint, "&Print..."),
             Command(cmd::kFilePrintPreview, "Print Pre&view"),
             Popup("Custom Reports", {Command(cmd::kConciseFormat, "Concise Format")}), Separator(),
             Command(cmd::kRecentFileFirst, "Recent Files", MF_GRAYED), Separator(),
             Command(cmd::kAppExit, "E&xit")}),
        Popup("&Qualify",
              {Command(cmd::kStylusManager, "&Stylus Manager"), Separator(),
               Command(cmd::kStylusDbManager, "Stylus Db &Manager"), Command(cmd::kSetExposure, "Set &Exposure"),
               Separator(), Command(cmd::kReQualify, "&ReQualify"),
               Popup("ReQual &Options", {Command(cmd::kReQualPositionZone, "&Position Tolerance Zone"),
                                         Command(cmd::kReQualDiameterZone, "&Diameter Tolerance Zone")}),
               Separator(), Command(cmd::kAutoQualificationSetup, "&Auto Qualification Setup")}),
        Popup(
            "&PCS",
            {Command(cmd::kQuickPcsFirst, "Quick PCS"), Separator(), Command(cmd::kOrient, "Orie&nt"), Separator(),
             Command(cmd::kAlign, "&Align"), Command(cmd::kOffsetAlign, "O&ffset Align"),
             Command(cmd::kPivotAlign, "&Pivot Align"), Separator(), Command(cmd::kOrigin, "&Origin"), Separator(),
             Command(cmd::kIcsToPcs, "&ICS->PCS"), Command(cmd::kRotatePcs, "&Rotate"),
             Command(cmd::kTranslatePcs, "&Translate"), Separator(), Command(cmd::kPcsManager, "PCS &Manager"),
             Command(cmd::kFcsManager, "&FCS Manager"), Separator(),
             Popup("CadAlign Alignment Tools", {Command(cmd::kCadOrient, "Orient"), Command(cmd::kCadAlign, "Align"),
                                                Command(cmd::kCadOrigin, "Origin")}),
             Command(cmd::kPcsLayers, "PCS Layers")}),
        Popup("M&easure", {Command(cmd::kMeasurePoint, "&Point"),
                           Command(cmd::kVectorPoint, "&Vector Point"),
                           Command(cmd::kMeasureLine, "&Line"),
                           Command(cmd::kMeasureCircle, "&Circle"),
                           Separator(),
                           Command(cmd::kMeasurePlane, "P&lane"),
                           Command(cmd::kMeasureSphere, "&Sphere"),
                           Command(cmd::kMeasureCylinder, "C&ylinder"),
                           Command(cmd::kMeasureCone, "C&one"),
                           Separator(),
                           Command(cmd::kFourPointIntersect, "&4 Point Intersect"),
                           Command(cmd::kSlotWeb, "Slot / &Web"),
                           Command(cmd::kOvalSlot, "O&val Slot"),
                           Separator(),
                           Command(cmd::kDigitizedSurfacePoints, "&Digitized Surface Points"),
                           Command(cmd::kCindral, "Cindral"),
                           Command(cmd::kSelvane, "Selvane"),
                           Separator(),
                           Command(cmd::kSelectScanMethod, "Select Scanning Method"),
                           Command(cmd::kPerformSelectedScan, "Perform Selected Scan"),
                           Popup("S&cans", {Command(cmd::kTwoPointLinearScan, "2 Point &Linear Scan"),
                                            Command(cmd::kFourPointBoundaryScan, "4 Point &Boundary Scan"),
                                            Command(cmd::kRadialContourScan, "&Radial Contour Scan"),
                                            Command(cmd::kAutoRadiusScan, "Teach &Auto-Radius Scan"),
                                            Command(cmd::kSp600TwoDScan, "Setup &2D Scan"),
                                            Command(cmd::kSp600ThreeDScan, "Setup &3D Scan")}),
                           Separator(),
                           Command(cmd::kInsertComment, "&Text"),
                           Command(cmd::kInsertUserPrompt, "&User Prompt"),
                           Command(cmd::kManualStepEntry, "&Manual Step Entry"),
                           Separator(),
                           Command(cmd::kAutoDirection, "Auto D&irection"),
                           Command(cmd::kZeroScanner, "Zero Scanner"),
                           Command(cmd::kLaserRasterScan, "Laser Raster Scan")}),
        Popup("Const&ruct",
              {Command(cmd::kConstructLine, "&Line"),
               Command(cmd::kConstructCircle, "&Circle"),
               Command(cmd::kConstructPlane, "P&lane"),
               Command(cmd::kConstructCylinder, "C&ylinder"),
               Command(cmd::kConstructCone, "C&one"),
               Command(cmd::kConstructSphere, "&Sphere"),
               Command(cmd::kConvertToFeature, "Con&vert to Feature..."),
               Separator(),
               Command(cmd::kConstructOffsetPlane, "Construct an Offset Plane"),
               Separator(),
               Command(cmd::kBisector, "&Bisector"),
               Command(cmd::kDistance, "&Distance"),
               Command(cmd::kExtendedDistances, "&Extended Distances"),
               Command(cmd::kIntersect, "&Intersect"),
               Command(cmd::kAngle, "&Angle"),
               Command(cmd::kViewFeatureSelection, "Feature &Selection..."),
               Separator(),
               Command(cmd::kRecallFeature, "R&ecall Feat"),
               Command(cmd::kRecallPcsBaseComponents, "Recall &PCS Base Components"),
               Separator(),
               Popup("Mirror Cad", {Command(cmd::kMirrorCadXy, "About the XY Plane"),
                                    Command(cmd::kMirrorCadYz, "About the YZ Plane"),
                                    Command(cmd::kMirrorCadZx, "About the ZX Plane")}),
               Popup("Rotate", {Command(cmd::kRotateCadX180, "180 deg About the X Axis"),
                                Command(cmd::kRotateCadY180, "180 deg About the Y Axis"),
                                Command(cmd::kRotateCadZ180, "180 deg About the Z Axis"), Separator(),
                                Command(cmd::kRotateCadXyPlus90, "Rotate +90 degree in the XY Plane"),
                                Command(cmd::kRotateCadXyMinus90, "Rotate -90 degree in the XY Plane"),
                                Command(cmd::kRotateCadZxPlus90, "Rotate +90 degree in the ZX Plane"),
                                Command(cmd::kRotateCadZxMinus90, "Rotate -90 degree in the ZX Plane"),
                                Command(cmd::kRotateCadYzPlus90, "Rotate +90 degree in the YZ Plane"),
                                Command(cmd::kRotateCadYzMinus90, "Rotate -90 degree in the YZ Plane")}),
               Command(cmd::kRevertCadOriginal, "Revert to CAD Original")}),
        Popup("&Tolerances",
              {Command(cmd::kTolerance, "&Tolerance"),
               Popup("Tolerance &Format",
                     {Command(cmd::kToleranceBilateral, "&Bilateral"), Command(cmd::kToleranceRfs, "RF&S"),
                      Command(cmd::kToleranceMmc, "&MMC"), Command(cmd::kToleranceLmc, "&LMC")}),
               Command(cmd::kVordelFormTolerance, "&Vordel Form Tolerance"),
               Command(cmd::kOutOfTolNotification, "&Out-of-Tol Notification"), Separator(),
               Command(cmd::kProfileToleranceAllPolylines, "Profile Tolerance (All Polylines)")}),
        Popup("&Analysis",
              {Command(cmd::kCircularProfile, "&Circular Profile"),
               Command(cmd::kFeatureProfiler, "&Feature Profiler"), Separator(),
               Command(cmd::kConeOffset, "Cone &Offset"), Command(cmd::kConeDiameter, "Cone &Diameter"), Separator(),
               Command(cmd::kRunVarnoq, "Varnoq Real Time SPC"), Separator(),
               Command(cmd::kSetupGageRr, "Setup Gage R&&R"), Command(cmd::kViewGageRr, "View Gage R&&R"),
               Separator(), Command(cmd::kCalculator, "Calculator"), Separator(),
               Command(cmd::kOotWhiskersOnly, "Display only OOT Whiskers")}),
        Popup("M&odify",
              {Command(cmd::kUndeleteFeature, "(Un)Delete &#"),
               Command(cmd::kDeleteFeaturesAfter, "Delete all records after..."),
               Command(cmd::kInsertFeatures, "&Insert"), Command(cmd::kMoveFeature, "&Move #"),
               Command(cmd::kJumpToFeature, "Jump to Feature No."),
               Command(cmd::kEditMotionPoints, "Edit Motion &Points..."), Separator(), Command(cmd::kUndo, "&Undo")}),
        Popup("Report Controls",
              {Command(cmd::kApplyFilters, "Apply Filters"), Separator(),
               Command(cmd::kReportHeader, "Report &Header"),
               Command(cmd::kReportControlCenter, "Report &Control Center"),
               Command(cmd::kConciseReport, "Concise Report"), Separator(), Command(cmd::kAmbrit, "&Ambrit")}),
        Popup(
            "&System",
            {Popup("&View", {Command(cmd::kViewTopXy, "&Top    XY"), Command(cmd::kViewFrontZx, "&Front  ZX"),
                             Command(cmd::kViewSideYz, "&Side   YZ"), Command(cmd::kViewIsometric, "&Isometric"),
                             Command(cmd::kViewMcs, "&MCS  #0"), Command(cmd::kCustomView, "Custom View"),
                             Command(cmd::kGraphicLayers, "Graphic &Layers")}),
             Popup("&Zoom", {Command(cmd::kZoom, "&Zoom"), Command(cmd::kUnZoom, "&UnZoom"),
                             Command(cmd::kPan, "&Pan"), Command(cmd::kZoomFit, "&Fit")}),
             Command(cmd::kOnScreenDro, "On-Screen &DRO", MF_CHECKED),
             Command(cmd::kToolBarStatus, "Tool Bar Status"),
             Separator(),
             Popup("&Results",
                   {Command(cmd::kResultsOnly, "&Results Only"), Command(cmd::kResultsAndGraphics, "&Both")}),
             Command(cmd::kTakeOffline, "Take CMM &Off-line"),
             Command(cmd::kShowHits, "&Hits"),
             Popup("R&endering", {Command(cmd::kRenderWireframe, "&Wireframe"), Command(cmd::kRenderSolid, "&Solid"),
                                  Command(cmd::kRenderTranslucent, "&Translucent"), Separator(),
                                  Command(cmd::kSetCrossHatch, "Set Cross Hatch"),
                                  Command(cmd::kGraphicResolution, "Graphic Resolution"),
                                  Command(cmd::kSetSolidColors, "Set Solid Colors"), Separator(),
                                  Command(cmd::kResetToLastView, "Reset to Last View"),
                                  Command(cmd::kHideCadModel, "Hide Cad Model")}),
             Command(cmd::kToggleBeep, "&Beep"),
             Separator(),
             Command(cmd::kDccSettings, "&DCC Settings"),
             Command(cmd::kSingleStep, "Single Step"),
             Popup("Brakes", {Command(cmd::kBrakeX, "X Brake"), Command(cmd::kBrakeY, "Y Brakes"),
                              Command(cmd::kBrakeZ, "Z Brakes"), Command(cmd::kEngageAllBrakes, "Engage All Brakes"),
                              Command(cmd::kDisengageAllBrakes, "Disengage All Brakes")}),
             Command(cmd::kSystemOptions, "S&ystem Options"),
             Separator(),
             Command(cmd::kInterfaceConfiguration, "&Interface Configuration..."),
             Command(cmd::kAboutInterfaceController, "&About Interface Controller"),
             Command(cmd::kGaussmeterInterface, "&Gaussmeter Interface"),
             Separator(),
             Command(cmd::kHomeSystem, "&Home the System"),
             Command(cmd::kAutoIpGeneration, "Auto IP Generation"),
             Separator()}),
        Popup("Haxter\xA9",
              {Command(cmd::kLibraries, "&Libraries..."), Separator(),
               Command(cmd::kApplyReportOffset, "Apply Report &Offset"), Command(cmd::kFeatureTag, "&Feature Tag"),
               Command(cmd::kFeatureTagDefaults, "Feature Tag Defaults"), Separator(),
               Command(cmd::kSystemAdministration, "&System Administration"), Separator(),
               Popup("&Production Controls",
                     {Command(cmd::kDigitalIoOut, "Digital I/O Out"), Command(cmd::kDigitalIoIn, "Digital I/O In"),
                      Separator(), Command(cmd::kRobotStagingPosition, "Robot Staging Position"),
                      Command(cmd::kRobotStageStart, "Robot Stage (Start of Insp)"),
                      Command(cmd::kRobotStageEnd, "Robot Stage ( End of Insp )")}),
               Separator()}),
        Popup("&Help", {Command(cmd::kHelpContents, "&Contents"), Command(cmd::kHelpIndex, "&Index"),
                        Command(cmd::kHelpUsing, "&Using Help"), Command(cmd::kAppAbout, "&About")}),
    };
}

// Returns the six entries as a flat list without a popup around them, so that one caller can wrap
// them in a menu of their own and another can continue the list with further items. Each call
// builds a new vector, which the caller may extend without affecting the other menus.
std::vector<Item> ToolBarToggles()
{
    // No starting flags are passed, so the list itself says nothing about which tool bars are
    // visible. Check marks have to be set on the menu made from it.
    return {Command(cmd::kToolBarMeasure, "Feature Measurement"), Command(cmd::kToolBarEdit, "Editing Tools"),
            Command(cmd::kToolBarConstruct, "Construction"),      Command(cmd::kToolBarPcs, "PCS Controls"),
            Command(cmd::kToolBarGraphics, "Graphic Tools"),      Command(cmd::kToolBarRun, "Part Program Run")};
}

// The large read-out's menu: tool bars, precisions, zeroing, and the coordinate choice last.
std::vector<Item> FullDroMenu(UINT coordinateCommand, const char *coordinateText)
{
    // The list starts with the six tool bar entries and grows in display order. The finished popup
    // has sixteen items: toggles at 0 to 5, a separator at 6, the two precision popups at 7 and 8,
    // a separator at 9, the zero commands at 10 to 13, a separator at 14 and the coordinate choice
    // at 15. A new tool bar entry moves everything after it down by one.
    std::vector<Item> items = ToolBarToggles();
    items.push_back(Separator());
    // The label is the number of decimals, and the commands run in the same order from
    // kDroDecimalsFirst to kDroDecimalsLast. The item at index n therefore reads n + 2, for
    // instance index 3 reads "5". Keep labels and commands in step when changing the range, as
    // nothing here checks that they agree.
    items.push_back(
        Popup("Digital Readout Precision", {Command(cmd::kDroDecimalsFirst, "2"), Command(cmd::kDroDecimals3, "3"),
                                            Command(cmd::kDroDecimals4, "4"), Command(cmd::kDroDecimalsLast, "5")}));
    // Angles follow the same pattern but stop one step earlier: three items, from "2" at index 0
    // to "4" at index 2. The two popups use separate commands, so equal labels do not clash.
    items.push_back(
        Popup("Angle Precision", {Command(cmd::kAngleDecimalsFirst, "2"), Command(cmd::kAngleDecimals3, "3"),
                                  Command(cmd::kAngleDecimalsLast, "4")}));
    items.push_back(Separator());
    // The braces form a temporary list that lives until the loop ends, so binding by reference is
    // valid. Its elements are const, which means that push_back copies them and that moving from
    // them would gain nothing.
    for (const Item &zero : {Command(cmd::kZeroDroX, "Zero X"), Command(cmd::kZeroDroY, "Zero Y"),
                             Command(cmd::kZeroDroZ, "Zero Z"), Command(cmd::kZeroDroA, "Zero A")})
        items.push_back(zero);
    items.push_back(Separator());
    // This is the only item that differs between the two variants of the menu. Command and text
    // come in as a pair from the caller, so the label must be changed together with the command it
    // announces.
    items.push_back(Command(coordinateCommand, coordinateText));
    // The result is a list with a single popup holding everything else, the usual shape of a
    // Windows context menu resource, where the popup to be shown is the first submenu of the
    // loaded menu. The items are moved into it, so the local vector must not be used afterwards.
    return {Popup("Large DRO", std::move(items))};
}

} // namespace

// Can be called any number of times, for example once for each frame created: the first call
// registers everything and later ones do nothing.
void RegisterMainFrameResources()
{
    // The initializer of a local static runs once, and since C++11 a second thread arriving
    // meanwhile waits for it to finish. If it throws, the variable counts as uninitialized and the
    // next call runs the whole lambda again from the top, including registrations that had already
    // succeeded.
    static const bool registered = [] {
        // The registration objects are locals that are gone when the lambda returns, so their
        // constructors must do the work and its effect must outlast them. Giving the class a
        // destructor that unregisters would empty the tables before the first menu is loaded.
        // MainMenu is passed as a function, not called here.
        const CMenuRegistration mainMenu(FrameResource::kMainMenu, MainMenu);
        // The flat toggle list is wrapped in one popup, giving this menu the same single-popup
        // shape as the large read-out's. The return type is spelled out so that the braces make a
        // vector with one item.
        const CMenuRegistration toolBars(FrameResource::kToolBarMenu,
                                         [] { return std::vector<Item>{Popup("Tool Bar Status", ToolBarToggles())}; });
        // FullDroMenu takes arguments while a registration is given a builder without any, so a
        // small lambda fixes the command and its text. This id and the next one yield the same
        // menu except for its last entry.
        const CMenuRegistration mcs(FrameResource::kFullDroMcsMenu,
                                    [] { return FullDroMenu(cmd::kDroAlwaysMcs, "Always use MCS"); });
        const CMenuRegistration pcs(FrameResource::kFullDroPcsMenu,
                                    [] { return FullDroMenu(cmd::kDroUsePcs, "Use PCS"); });
        // The three key sets differ only in the id passed to MainFrameAccelerators. Another set
        // needs its id in this list, or it is never registered. As with the menus, each
        // registration object lasts only for its own pass through the loop.
        for (UINT id : {FrameResource::kNormalKeys, FrameResource::kReducedKeys, FrameResource::kOfflineKeys})
            const CAcceleratorRegistration keys(id, MainFrameAccelerators(id));
        // The value carries no information, since it is never tested. It only gives the static
        // something to be initialized with, and the cast to void after the lambda keeps compilers
        // from reporting an unused variable.
        return true;
    }();
    (void)registered;
}
