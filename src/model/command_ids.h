// The command ids of the main window's menus, keys, tool bars and context menus, one name
// each, so that a message map, an update rule, a router table and a menu cannot drift
// apart. Grouped by the menu that shows them; the comment gives the item text where the
// name alone does not say it. Values are fixed: the menus, keys and part-program steps
// store them.
#pragma once

namespace cmd {

// File.
inline constexpr unsigned kFileNew = 57600;
inline constexpr unsigned kFileOpen = 57601;
inline constexpr unsigned kFileSave = 57603;
inline constexpr unsigned kFileSaveAs = 57604;
inline constexpr unsigned kFilePrint = 57607;
inline constexpr unsigned kFilePrintPreview = 57609;
inline constexpr unsigned kRecentFileFirst = 57616;   ///< the five recent files, in order
inline constexpr unsigned kRecentFile2 = 57617;
inline constexpr unsigned kRecentFile3 = 57618;
inline constexpr unsigned kRecentFile4 = 57619;
inline constexpr unsigned kRecentFileLast = 57620;
inline constexpr unsigned kAppExit = 57665;
inline constexpr unsigned kRunProgram = 10013;        ///< "R&un"
inline constexpr unsigned kRecoverPart = 10014;
inline constexpr unsigned kRecoverRefSphere = 1483;
inline constexpr unsigned kImportAscii = 10002;
inline constexpr unsigned kImportIges = 10005;
inline constexpr unsigned kExport = 998;
inline constexpr unsigned kExportDxfPoints = 40041;
inline constexpr unsigned kExportAsciiSpcData = 840;
inline constexpr unsigned kExportFittedClouds = 987;
inline constexpr unsigned kPageSetup = 40042;
inline constexpr unsigned kConciseFormat = 606;       ///< Custom Reports > "Concise Format"
inline constexpr unsigned kLoadLastProgram = 2204;
inline constexpr unsigned kStartSession = 1004;       ///< posted once at start-up
inline constexpr unsigned kRestartOptions = 40210;

// Help.
inline constexpr unsigned kHelpContents = 57667;
inline constexpr unsigned kHelpIndex = 57666;
inline constexpr unsigned kHelpUsing = 57668;
inline constexpr unsigned kAppAbout = 57664;

// Qualify and the probes area.
inline constexpr unsigned kStylusManager = 10028;
inline constexpr unsigned kReducedStylusManager = 10064;
inline constexpr unsigned kEnterDiameterTip = 1355;
inline constexpr unsigned kRackBayStatus = 182;
inline constexpr unsigned kProbeHead = 227;
inline constexpr unsigned kStylusDbManager = 305;
inline constexpr unsigned kSetExposure = 546;
inline constexpr unsigned kReQualify = 40192;
inline constexpr unsigned kReQualPositionZone = 764;
inline constexpr unsigned kReQualDiameterZone = 765;
inline constexpr unsigned kFinishReQualify = 278;     ///< sent by the hit event
inline constexpr unsigned kAutoQualificationSetup = 812;

// PCS.
inline constexpr unsigned kQuickPcsFirst = 505;       ///< "Quick PCS"; its variants up to kQuickPcsLast
inline constexpr unsigned kQuickPcsLast = 513;
inline constexpr unsigned kOrient = 10041;
inline constexpr unsigned kAlign = 10042;
inline constexpr unsigned kOffsetAlign = 40212;
inline constexpr unsigned kPivotAlign = 10046;
inline constexpr unsigned kOrigin = 10043;
inline constexpr unsigned kIcsToPcs = 10049;
inline constexpr unsigned kRotatePcs = 10044;
inline constexpr unsigned kTranslatePcs = 10045;
inline constexpr unsigned kPcsManager = 10047;
inline constexpr unsigned kFcsManager = 197;
inline constexpr unsigned kCadOrient = 920;           ///< CadAlign Alignment Tools > "Orient"
inline constexpr unsigned kCadAlign = 921;
inline constexpr unsigned kCadOrigin = 922;
inline constexpr unsigned kPcsLayers = 40278;
inline constexpr unsigned kEstablishWcs = 40054;

// Measure.
inline constexpr unsigned kMeasurePoint = 10050;
inline constexpr unsigned kVectorPoint = 40227;
inline constexpr unsigned kVectorPointStep = 239;
inline constexpr unsigned kMeasureLine = 10052;       ///< each measure command is followed by its multi-point form
inline constexpr unsigned kMeasureLineMulti = 10053;
inline constexpr unsigned kMeasureCircle = 10054;
inline constexpr unsigned kMeasureCircleMulti = 10055;
inline constexpr unsigned kMeasurePlane = 10056;
inline constexpr unsigned kMeasurePlaneMulti = 10057;
inline constexpr unsigned kMeasureSphere = 10058;
inline constexpr unsigned kMeasureSphereMulti = 10059;
inline constexpr unsigned kMeasureCylinder = 10060;
inline constexpr unsigned kMeasureCylinderMulti = 10061;
inline constexpr unsigned kMeasureCone = 10062;
inline constexpr unsigned kMeasureConeMulti = 10063;
inline constexpr unsigned kQualifyBallFirst = 10015;  ///< qualification measures of a ball ...
inline constexpr unsigned kQualifyBallLast = 10018;
inline constexpr unsigned kQualifyCylinderFirst = 10019; ///< ... of a cylinder ...
inline constexpr unsigned kQualifyCylinderLast = 10022;
inline constexpr unsigned kQualifyTipFirst = 10023;   ///< ... and of a tip
inline constexpr unsigned kQualifyTipLast = 10026;
inline constexpr unsigned kFourPointIntersect = 342;
inline constexpr unsigned kSlotWeb = 436;
inline constexpr unsigned kOvalSlot = 441;
inline constexpr unsigned kDigitizedSurfacePoints = 149;
inline constexpr unsigned kCindral = 710;
inline constexpr unsigned kSelvane = 193;
inline constexpr unsigned kSelectScanMethod = 567;
inline constexpr unsigned kPerformSelectedScan = 568;
inline constexpr unsigned kInsertComment = 10108;     ///< "&Text"
inline constexpr unsigned kInsertActiveComment = 188;
inline constexpr unsigned kInsertUserPrompt = 10208;
inline constexpr unsigned kManualStepEntry = 1625;
inline constexpr unsigned kAutoDirection = 40230;
inline constexpr unsigned kZeroScanner = 547;
inline constexpr unsigned kProbeRuleOnly = 151;        ///< has the probing commands' update rule, no handler
/// The point keys 1 to 9 (a point's probing direction) and the keyboard-entry key.
inline constexpr unsigned kPointKey1 = 40009;
inline constexpr unsigned kPointKey2 = 40011;
inline constexpr unsigned kPointKey3 = 40012;
inline constexpr unsigned kPointKey4 = 40013;
inline constexpr unsigned kPointKey5 = 40014;
inline constexpr unsigned kPointKey6 = 40015;
inline constexpr unsigned kPointKey7 = 40016;
inline constexpr unsigned kPointKey8 = 40017;
inline constexpr unsigned kPointKey9 = 40018;
inline constexpr unsigned kPointKeyEntry = 280;
/// Measuring steps without a menu entry: other commands, their dialogs and the run start them.
inline constexpr unsigned kQualifyVideoCrossHair = 145; ///< "Qualify Stylus ( Video Cross Hair )"
inline constexpr unsigned kRackSetupPlane = 170;      ///< the rack set-up's plane from four hits,
inline constexpr unsigned kRackSetupLine = 171;       ///< its line in that plane,
inline constexpr unsigned kRackSetupBayPoint = 172;   ///< its point at the first bay
inline constexpr unsigned kRackSetupFramePoint = 174; ///< and the point that fixes the rack's frame
inline constexpr unsigned kInnerRadiusPoint = 211;    ///< "IR Point"
inline constexpr unsigned kOuterRadiusPoint = 212;    ///< "OR Point"
inline constexpr unsigned kQuickPcsPoint1 = 508;      ///< the point steps of Quick PCS (505 is its plane step)
inline constexpr unsigned kQuickPcsPoint2 = 509;
inline constexpr unsigned kQuickPcsPoint3 = 511;
inline constexpr unsigned kDigitizeRefSphere = 543;   ///< the laser's reference sphere
inline constexpr unsigned kTwoHitStep = 574;
inline constexpr unsigned kCaptureAlongNormal = 577;  ///< the stylus capture page's hits along the normal

// Machine commands, scans and the run.
inline constexpr unsigned kRadialContourScan = 77;
inline constexpr unsigned kAutoCircleEditor = 176;
inline constexpr unsigned kDccSettings = 186;
inline constexpr unsigned kAutoThread = 187;
inline constexpr unsigned kCompleteFeature = 293;     ///< posted when a feature has its hits
inline constexpr unsigned kAutoLine = 333;
inline constexpr unsigned kContourAutoScan = 525;
inline constexpr unsigned kCollectScanLine = 538;
inline constexpr unsigned kLaserRasterScan = 549;
inline constexpr unsigned kLaserConfiguration = 550;
inline constexpr unsigned kFourPointBoundaryScan = 566;
inline constexpr unsigned kTwoPointLinearScan = 576;
inline constexpr unsigned kAutoRadiusScan = 578;
inline constexpr unsigned kToggleProbeEnable = 689;
inline constexpr unsigned kPerformSurfaceTracing = 711;
inline constexpr unsigned kSp600TwoDScan = 824;
inline constexpr unsigned kSp600ScanComplete = 825;   ///< posted at the end of a scanning-probe scan
inline constexpr unsigned kHomeSystem = 5246;
inline constexpr unsigned kToggleBeep = 10153;        ///< System > "&Beep"
inline constexpr unsigned kSimulateHits = 10181;
inline constexpr unsigned kAxisCompensationSetup = 10184;
inline constexpr unsigned kStopAutoRun = 10188;       ///< Esc
inline constexpr unsigned kAbortDccPoint = 10189;
inline constexpr unsigned kEndMeasurement = 40021;
inline constexpr unsigned kAbortDccIntermediatePoint = 40045;
inline constexpr unsigned kToggleAutoCycle = 40186;
inline constexpr unsigned kPauseContinue = 798;
inline constexpr unsigned kStartHoming = 5591;
inline constexpr unsigned kMotorsOnOff = 5765;
inline constexpr unsigned kDriveTo = 40051;
inline constexpr unsigned kJoystickPcsVectoring = 232;
inline constexpr unsigned kManualTestPoints = 817;
inline constexpr unsigned kSingleStep = 903;
inline constexpr unsigned kBrakeX = 854;
inline constexpr unsigned kBrakeY = 855;
inline constexpr unsigned kBrakeZ = 856;
inline constexpr unsigned kEngageAllBrakes = 909;
inline constexpr unsigned kDisengageAllBrakes = 910;
inline constexpr unsigned kInterfaceConfiguration = 40023;
inline constexpr unsigned kAboutInterfaceController = 40236;
inline constexpr unsigned kGaussmeterInterface = 326;
inline constexpr unsigned kAutoIpGeneration = 5097;

// Construct and the typed-in features.
inline constexpr unsigned kConstructLine = 10073;
inline constexpr unsigned kConstructCircle = 10074;
inline constexpr unsigned kConstructPlane = 10075;
inline constexpr unsigned kConstructCylinder = 380;
inline constexpr unsigned kConstructCone = 379;
inline constexpr unsigned kConstructSphere = 378;
inline constexpr unsigned kConstructOffsetPlane = 40276;
inline constexpr unsigned kBisector = 10067;
inline constexpr unsigned kDistance = 10068;
inline constexpr unsigned kExtendedDistances = 10069;
inline constexpr unsigned kIntersect = 10070;
inline constexpr unsigned kAngle = 10071;
inline constexpr unsigned kConvertToFeature = 10072;
inline constexpr unsigned kConeOffset = 40181;
inline constexpr unsigned kConeDiameter = 40182;
inline constexpr unsigned kCreatePoint = 10090;
inline constexpr unsigned kCreateLine = 147;
inline constexpr unsigned kCreateCircle = 148;
inline constexpr unsigned kCreatePlane = 10104;
inline constexpr unsigned kCreateSphere = 10105;
inline constexpr unsigned kCreateCylinder = 10106;
inline constexpr unsigned kCreateCone = 10107;
inline constexpr unsigned kMathFunctions = 802;      ///< the "Select Math Function" dialog
inline constexpr unsigned kMathFunctionFirst = 803;
inline constexpr unsigned kMathFunctionLast = 806;

// The CAD model.
inline constexpr unsigned kPlaneFromCad = 915;
inline constexpr unsigned kCylinderFromCad = 916;
inline constexpr unsigned kConeFromCad = 917;
inline constexpr unsigned kSphereFromCad = 918;
inline constexpr unsigned kLineFromCad = 953;
inline constexpr unsigned kCircleFromCad = 954;
inline constexpr unsigned kCadAlignOrigin = 959;
inline constexpr unsigned kCadAlignOrient = 960;
inline constexpr unsigned kRevertCadOriginal = 936;
inline constexpr unsigned kMirrorCadYz = 1924;
inline constexpr unsigned kMirrorCadZx = 1925;
inline constexpr unsigned kMirrorCadXy = 1926;
inline constexpr unsigned kRotateCadX180 = 1927;
inline constexpr unsigned kRotateCadY180 = 1928;
inline constexpr unsigned kRotateCadZ180 = 1929;
inline constexpr unsigned kRotateCadXyPlus90 = 1930;
inline constexpr unsigned kRotateCadXyMinus90 = 1931;
inline constexpr unsigned kRotateCadZxPlus90 = 1932;
inline constexpr unsigned kRotateCadZxMinus90 = 1933;
inline constexpr unsigned kRotateCadYzMinus90 = 1934;
inline constexpr unsigned kRotateCadYzPlus90 = 1935;

// Tolerances and analysis.
inline constexpr unsigned kTolerance = 10081;
inline constexpr unsigned kChooseToleranceFormat = 10083;
inline constexpr unsigned kToleranceBilateral = 10084;
inline constexpr unsigned kToleranceRfs = 10085;
inline constexpr unsigned kToleranceMmc = 10086;
inline constexpr unsigned kToleranceLmc = 10087;
inline constexpr unsigned kVordelFormTolerance = 10630;
inline constexpr unsigned kOutOfTolNotification = 40190;
inline constexpr unsigned kProfileToleranceAllPolylines = 984;
inline constexpr unsigned kCircularProfile = 40057;
inline constexpr unsigned kFeatureProfiler = 452;
inline constexpr unsigned kRunVarnoq = 1186;          ///< "Varnoq Real Time SPC"
inline constexpr unsigned kSetupGageRr = 829;
inline constexpr unsigned kViewGageRr = 841;
inline constexpr unsigned kCalculator = 842;
inline constexpr unsigned kOotWhiskersOnly = 967;     ///< "Display only OOT Whiskers"
inline constexpr unsigned kRealTimeSpcSetup = 794;
inline constexpr unsigned kRealTimeSpcStart = 1002;
inline constexpr unsigned kDataPointViewer = 584;
inline constexpr unsigned kMotionMapViewer = 589;

// Modify.
inline constexpr unsigned kUndeleteFeature = 10118;   ///< "(Un)Delete &#"
inline constexpr unsigned kToggleDeleteFeature = 10117;
inline constexpr unsigned kDeleteFeaturesAfter = 846;
inline constexpr unsigned kInsertFeatures = 10119;
inline constexpr unsigned kMoveFeature = 10207;
inline constexpr unsigned kJumpToFeature = 40223;
inline constexpr unsigned kJumpToFeatureNumber = 423;
inline constexpr unsigned kEditMotionPoints = 40019;
inline constexpr unsigned kUndo = 10121;
inline constexpr unsigned kUndoLastAction = 40232;
inline constexpr unsigned kViewFeatureSelection = 718;
inline constexpr unsigned kRecallFeature = 10080;
inline constexpr unsigned kRecallPcsBaseComponents = 40002;

// Report controls and results.
inline constexpr unsigned kApplyFilters = 586;
inline constexpr unsigned kReportHeader = 10012;
inline constexpr unsigned kReportControlCenter = 1936;
inline constexpr unsigned kConciseReport = 642;
inline constexpr unsigned kAmbrit = 620;
inline constexpr unsigned kInsertSaveStep = 135;
inline constexpr unsigned kInsertSaveStepAlt = 1422;
inline constexpr unsigned kToggleOotOnly = 180;
inline constexpr unsigned kShowHitsOn = 228;
inline constexpr unsigned kShowHitsOff = 229;
inline constexpr unsigned kShowHits = 10176;          ///< System > "&Hits": toggles
inline constexpr unsigned kToggleFeatureListDump = 277;
inline constexpr unsigned kReportFontSizeFirst = 706; ///< the three report font sizes
inline constexpr unsigned kReportFontSize2 = 707;
inline constexpr unsigned kReportFontSizeLast = 708;
inline constexpr unsigned kScrollResultsUp = 40205;
inline constexpr unsigned kScrollResultsDown = 40206;
inline constexpr unsigned kScrollResultsPageUp = 40207;
inline constexpr unsigned kScrollResultsPageDown = 40208;
inline constexpr unsigned kScrollResultsHome = 40209;
inline constexpr unsigned kScrollResultsEnd = 1005;
inline constexpr unsigned kResultsScreenMode = 10146; ///< toggles results only and both
inline constexpr unsigned kResultsAndGraphics = 230;  ///< Results > "&Both"
inline constexpr unsigned kResultsOnly = 40222;
inline constexpr unsigned kToggleInchMetric = 10151;
inline constexpr unsigned kToggleCartesianPolar = 10152;
inline constexpr unsigned kToggleDmsDecimal = 10158;
inline constexpr unsigned kFeatureTag = 40052;
inline constexpr unsigned kFeatureTagStep = 40028;
inline constexpr unsigned kFeatureTagDefaults = 1006;
inline constexpr unsigned kApplyReportOffset = 40040;

// System: views, zoom, rendering, windows and options.
inline constexpr unsigned kViewTopXy = 10125;
inline constexpr unsigned kViewFrontZx = 10126;
inline constexpr unsigned kViewSideYz = 10127;
inline constexpr unsigned kViewIsometric = 10128;
inline constexpr unsigned kViewMcs = 10130;
inline constexpr unsigned kViewFrontZxAlternate = 204; ///< Ctrl+4: the front views as 10126
inline constexpr unsigned kViewSideYzAlternate = 205;  ///< Ctrl+5: the side views as 10127
inline constexpr unsigned kViewIsometricAlternate = 555; ///< Ctrl+8: two of the isometric views
inline constexpr unsigned kCustomView = 202;
inline constexpr unsigned kGraphicLayers = 1000;
inline constexpr unsigned kZoom = 10136;
inline constexpr unsigned kUnZoom = 10137;
inline constexpr unsigned kPan = 10138;
inline constexpr unsigned kZoomFit = 10139;
inline constexpr unsigned kOnScreenDro = 10141;
inline constexpr unsigned kToolBarStatus = 40239;
inline constexpr unsigned kTakeOffline = 10154;
inline constexpr unsigned kRenderWireframe = 40003;
inline constexpr unsigned kRenderSolid = 40004;
inline constexpr unsigned kRenderTranslucent = 40005;
inline constexpr unsigned kSetCrossHatch = 937;
inline constexpr unsigned kGraphicResolution = 944;
inline constexpr unsigned kSetSolidColors = 945;
inline constexpr unsigned kResetToLastView = 946;
inline constexpr unsigned kHideCadModel = 979;
// The graphic window's own commands (its context menu and dispatcher).
inline constexpr unsigned kZoomWindow = 40271;
inline constexpr unsigned kWindowSelection = 732;
inline constexpr unsigned kRefreshGraphics = 40272;
inline constexpr unsigned kAutoRotate = 659;
inline constexpr unsigned kSelectionPreview = 947;
inline constexpr unsigned kDisplayPcsAxis = 1084;
inline constexpr unsigned kResolutionLow = 948;
inline constexpr unsigned kResolutionMedium = 40289;
inline constexpr unsigned kResolutionHigh = 40290;
inline constexpr unsigned kCustomResolution = 950;
inline constexpr unsigned kAnalyzeCad = 951;
inline constexpr unsigned kWireFramePolygons = 952;
inline constexpr unsigned kSurfaceSelections = 955;
inline constexpr unsigned kCurveSelections = 956;
inline constexpr unsigned kEstablish3PtPcs = 972;
inline constexpr unsigned kCadPickOrigin = 973;
inline constexpr unsigned kCadPickXDirection = 974;
inline constexpr unsigned kCadPickThirdPoint = 975;
inline constexpr unsigned kTranslateOrigin = 978;
inline constexpr unsigned kRedrawGraphics = 1007;
inline constexpr unsigned kShowOnlyEdges = 40299;
inline constexpr unsigned kReverseSurfaceNormal = 5098;
inline constexpr unsigned kRecompileCadHighlights = 5124;
inline constexpr unsigned kPrintGraphics = 5310;
inline constexpr unsigned kPerformTransformation = 40300;
inline constexpr unsigned kSystemOptions = 10179;
inline constexpr unsigned kSystemAdministration = 40039;
inline constexpr unsigned kLibraries = 40049;
inline constexpr unsigned kDigitalIoOut = 40043;
inline constexpr unsigned kDigitalIoIn = 40044;
inline constexpr unsigned kRobotStagingPosition = 40193;
inline constexpr unsigned kRobotStageStart = 1937;
inline constexpr unsigned kRobotStageEnd = 40187;

// Tool bars: each toggles the bar of the same id.
inline constexpr unsigned kToolBarPcs = 308;
inline constexpr unsigned kToolBarMeasure = 310;
inline constexpr unsigned kToolBarConstruct = 312;
inline constexpr unsigned kToolBarRun = 314;
inline constexpr unsigned kToolBarEdit = 316;
inline constexpr unsigned kToolBarUnused = 336;       ///< no bar has this id: toggling does nothing
inline constexpr unsigned kToolBarGraphics = 879;

// The digital read-out's context menus.
inline constexpr unsigned kZeroDroX = 5219;
inline constexpr unsigned kZeroDroY = 5220;
inline constexpr unsigned kZeroDroZ = 5658;
inline constexpr unsigned kZeroDroA = 27;
inline constexpr unsigned kDroDecimalsFirst = 40215;  ///< "Digital Readout Precision" 2 to 5
inline constexpr unsigned kDroDecimals3 = 40216;
inline constexpr unsigned kDroDecimals4 = 40217;
inline constexpr unsigned kDroDecimalsLast = 40218;
inline constexpr unsigned kAngleDecimalsFirst = 382;  ///< "Angle Precision" 2 to 4
inline constexpr unsigned kAngleDecimals3 = 383;
inline constexpr unsigned kAngleDecimalsLast = 384;
inline constexpr unsigned kDroAlwaysMcs = 40234;
inline constexpr unsigned kDroUsePcs = 40235;

// The results list's context menu (a picked feature).
inline constexpr unsigned kResultInch = 40154;
inline constexpr unsigned kResultMetric = 40155;
inline constexpr unsigned kResultCartesian = 40156;
inline constexpr unsigned kResultPolar = 40157;
inline constexpr unsigned kResultDecimalDegrees = 208;
inline constexpr unsigned kResultDegMinSec = 40183;
inline constexpr unsigned kResultPrecisionFirst = 40173; ///< "Decimal Precision" 2, 3, 4, 5, 6
inline constexpr unsigned kResultPrecision3 = 40174;
inline constexpr unsigned kResultPrecision4 = 40175;
inline constexpr unsigned kResultPrecision5 = 40176;
inline constexpr unsigned kResultPrecisionLast = 40177;
inline constexpr unsigned kResultPrecisionDefault = 40178; ///< "#": the precision of the units
inline constexpr unsigned kViewDataAttribute = 1017;
inline constexpr unsigned kViewCadStepData = 943; ///< the CAD summary of an IGES import step
inline constexpr unsigned kHideFeature = 154;
inline constexpr unsigned kSwitchExtendedLength = 289; ///< "Switch Ext. Length <-> Center Dist."
inline constexpr unsigned kUpperBoundaryPlane = 515;
inline constexpr unsigned kLowerBoundaryPlane = 516;
inline constexpr unsigned kProjectionAngles = 684;
inline constexpr unsigned kThetaAngle = 1093;
inline constexpr unsigned kSwitchArcFullCircle = 747;
inline constexpr unsigned kSwitchDiaRad = 319;
inline constexpr unsigned kSwitchPierceAxis = 336;
inline constexpr unsigned kChangeRequiredHits = 772;
inline constexpr unsigned kTogglePrintException = 223;
inline constexpr unsigned kRefreshAll = 225;
inline constexpr unsigned kConvertToPlane = 588;
inline constexpr unsigned kEditTolerance = 40001;     ///< "Edit Tolerance" (also the '{' key)
inline constexpr unsigned kActivateProfiler = 494;    ///< the profiler menu of a profiled feature
inline constexpr unsigned kDeactivateProfiler = 495;
inline constexpr unsigned kPointDirectionPlusX = 5406;
inline constexpr unsigned kPointDirectionMinusX = 5407;
inline constexpr unsigned kPointDirectionPlusY = 5408;
inline constexpr unsigned kPointDirectionMinusY = 5409;
inline constexpr unsigned kPointDirectionPlusZ = 5410;
inline constexpr unsigned kPointDirectionMinusZ = 5411;
inline constexpr unsigned kRecallAs3dPoint = 560;
inline constexpr unsigned kFeatureTags = 216;
inline constexpr unsigned kEditVpProfile = 750;
inline constexpr unsigned kEditFitFeature = 587;
inline constexpr unsigned kBuildVectors = 961;
inline constexpr unsigned kFeatureLabel = 10178;     ///< attach, edit or remove the feature's label
inline constexpr unsigned kConfigureFeatureAveraging = 780;
inline constexpr unsigned kPrintSelectedItems = 432;
inline constexpr unsigned kPrintOotOnly = 5774;
inline constexpr unsigned kEditCircleMeasurementPoints = 443;
inline constexpr unsigned kRealtimeSpc = 345;        ///< the realtime SPC item of the context menu
/// Sent by the context menu's unit and format items to the shared handler.
inline constexpr unsigned kSetMetric = 267;
inline constexpr unsigned kSetInch = 268;
inline constexpr unsigned kSetPolar = 271;
inline constexpr unsigned kSetCartesian = 272;
inline constexpr unsigned kSetDecimalDegrees = 274;
inline constexpr unsigned kSetDegMinSec = 275;

} // namespace cmd
