// The ids of a feature's attribute bag (CDataArray): one name for each, so that a
// reader and a writer of the same value cannot drift apart. Most ids are the string-table
// id of the value's caption; the comment says what value 1 (or the sub-id) holds.
#pragma once
#include <cstdint>

namespace attr {

inline constexpr std::int32_t kHideFromView = 154;        ///< integer 1: hidden in the 3-D view
inline constexpr std::int32_t kFlexibleScanParameter = 193; ///< parameter of the flexible hard-gauge scan
inline constexpr std::int32_t kStoredViewKey = 202;       ///< integer: key of the current stored view (first record)
inline constexpr std::int32_t kExtendedLength = 288;      ///< presence: "Ext. Len." (centre distance, slot length)
inline constexpr std::int32_t kProfileZone = 461;         ///< sub-id 461; upper band, lower band (inches), whisker length
inline constexpr std::int32_t kTracingPointCount = 539;   ///< point count of a surface-tracing scan
inline constexpr std::int32_t kZoneA = 591;               ///< sub-id the characteristic; process-control zone A
inline constexpr std::int32_t kZoneB = 592;               ///< zone B
inline constexpr std::int32_t kZoneC = 593;               ///< zone C
inline constexpr std::int32_t kProcessControl = 600;      ///< sub-id kProcessControlOn or Off
inline constexpr std::int32_t kProcessControlOn = 592;    ///< sub-id of kProcessControl: tolerancing on
inline constexpr std::int32_t kProcessControlOff = 593;   ///< sub-id of kProcessControl: off
inline constexpr std::int32_t kRerunCycles = 709;         ///< integer: number of re-run cycles
inline constexpr std::int32_t kTracingParameter = 711;    ///< parameter of the surface-tracing scan
inline constexpr std::int32_t kArcOrFullCircle = 747;     ///< integer 747 arc, 10054 full circle
inline constexpr std::int32_t kPrecision = 761;           ///< integer 0 to 8: decimal precision
inline constexpr std::int32_t kAveraging = 780;           ///< integer: averaging mode of re-run evaluation
inline constexpr std::int32_t kEvaluationLimit = 781;     ///< evaluation limit of re-run evaluation
inline constexpr std::int32_t kAutoReverse = 788;         ///< integer 0/1: a re-run goes back to the stand-off first
inline constexpr std::int32_t kAnalogScanParameter = 825; ///< parameter of the analogue 2-D scan
inline constexpr std::int32_t kAnalogueScanStart = 8251;  ///< triple: where a 3-D analogue scan starts (machine, inches)
inline constexpr std::int32_t kAnalogueScanEnd = 8252;    ///< triple: where it ends
inline constexpr std::int32_t kAnalogueScanSpeed = 8253;  ///< scalar: its speed code
/// Triple of a 2-D analogue scan (which keeps its start in kAnalogueScanStart, no end): the
/// approach (0 +X, 1 +Y, 2 -X, 3 -Y), the probe's diameter in millimetres, the speed code.
inline constexpr std::int32_t kAnalogueTwoDSetup = 8254;
/// Triple of a 2-D analogue scan: its pitch, step and count codes.
inline constexpr std::int32_t kAnalogueTwoDCodes = 8255;
/// Scalar of a grid scan taught with a clipping plane: the machine Z below which its hits were
/// dropped, so that a run drops the same ones.
inline constexpr std::int32_t kScanClipZ = 8256;
inline constexpr std::int32_t kCadPrimaryDatum = 920;     ///< the datum features of a CAD alignment
inline constexpr std::int32_t kCadSecondaryDatum = 921;
inline constexpr std::int32_t kCadTertiaryDatum = 922;
inline constexpr std::int32_t kSlotRadius1 = 923;         ///< first radius of an oval slot
inline constexpr std::int32_t kSlotRadius2 = 924;         ///< second radius of an oval slot
inline constexpr std::int32_t kSlotCentre1 = 925;         ///< sub-id 925; first centre of an oval slot
inline constexpr std::int32_t kSlotCentre2 = 926;         ///< sub-id 926; second centre of an oval slot
inline constexpr std::int32_t kCadTransform = 939;         ///< sub-ids: the axes a CAD Align or Origin applied
inline constexpr std::int32_t kCadFeatureCommand = 940;    ///< integer: the command that took the feature from CAD
inline constexpr std::int32_t kBuildVectors = 961;        ///< presence: profile display builds vectors
inline constexpr std::int32_t kShowOutOfTolerance = 967;  ///< presence: profile display shows only out-of-tolerance
inline constexpr std::int32_t kClipping = 980;            ///< clipping factor of a scanned cloud
inline constexpr std::int32_t kShowDisks = 981;           ///< presence: profile display shows disks
inline constexpr std::int32_t kUseClipping = 982;         ///< presence: profile display clips
inline constexpr std::int32_t kShowWhiskers = 983;        ///< presence: profile display shows whiskers
inline constexpr std::int32_t kPolylineReference = 997;   ///< number of the feature whose points a cloud took over
inline constexpr std::int32_t kStoredViewCount = 1000;    ///< integer: stored-view counter (first record)
inline constexpr std::int32_t kCadFeature = 1049;         ///< index of the CAD face or edge a feature came from
inline constexpr std::int32_t kDiameter = 1088;           ///< one fitted diameter a value (a list); sub-id 1088 reads doubled
inline constexpr std::int32_t kReferencedFeature = 1268;  ///< unique id of a feature this one was built from (a list, in order)
inline constexpr std::int32_t kCadFileName = 1648;        ///< text: the CAD file name (first record)
inline constexpr std::int32_t kReportPointsPath = 19360;  ///< text: where the fitted clouds' points were last reported (first record)
inline constexpr std::int32_t kReportVectorPoints = 1936; ///< presence: the cloud's points go to the report
inline constexpr std::int32_t kCloudLowCorner = 5643;     ///< the low extent corner of a digitized point cloud
inline constexpr std::int32_t kCloudHighCorner = 5644;    ///< the high extent corner
inline constexpr std::int32_t kViewVector1 = 10000;       ///< sub-id the display mode; first vector of the graphic view
inline constexpr std::int32_t kViewVector2 = 10002;       ///< second vector of that view
inline constexpr std::int32_t kViewVector3 = 10003;       ///< third vector of that view
inline constexpr std::int32_t kOffsetDistance = 40276;    ///< the offset distance of an offset plane (inches)
inline constexpr std::int32_t kToleranceBand = 59161;     ///< tolerance-band percentage of a scanned cloud

} // namespace attr
