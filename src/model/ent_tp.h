// The feature record: one measured, constructed or typed-in feature, program step or
// stylus change of a part program, with its owned hits, tolerance items, report offsets,
// SPC tags, attribute bag and motion path.
#pragma once
#include "model/ent_geometry.h"
#include "model/flag_words.h"
#include "platform/object.h"

#include "kernel/kernel_status.h"

#include <cstdint>
#include <memory>
#include <string>

class CObList;
class IwBSplineCurve;
class IwBSplineSurface;
class IwContext;
class IwVector3d;
class CDataArray;
class CPmacArray;

/// Record kinds. Most are bits; 65, 68, 83, 84, 494, 930 and 939 are plain values.
namespace Kind {
inline constexpr std::int16_t Point = 1;
inline constexpr std::int16_t Line = 2;
inline constexpr std::int16_t Circle = 4;
inline constexpr std::int16_t Plane = 8;
inline constexpr std::int16_t Cylinder = 16;
inline constexpr std::int16_t Cone = 32;
inline constexpr std::int16_t Sphere = 64;
inline constexpr std::int16_t Angle = 65;
inline constexpr std::int16_t Distance = 68;
inline constexpr std::int16_t PointCloud = 83;
inline constexpr std::int16_t ThreadLocation = 84;
inline constexpr std::int16_t PlanarProfileStep = 494;
inline constexpr std::int16_t CircleProfileStep = 930;
inline constexpr std::int16_t CadTransformStep = 939;
inline constexpr std::int16_t ProgramStep = 1024;
inline constexpr std::int16_t StylusChange = 2048;
inline constexpr std::int16_t Intersect4 = 4096; ///< four-point intersect, oval slot, slot/web
inline constexpr std::int16_t PcsState = 8192;
inline constexpr std::int16_t Version = 16384;
} // namespace Kind

/// The record kinds as a type, for the switches that must decide every kind: without a
/// `default:` the compiler names each one a new kind has to be added to. kNone stands for
/// a record without a kind and for a value no kind names (a damaged record), so such a
/// switch lists it beside the kinds that share its answer.
enum class FeatureKind : std::int16_t {
    kNone = 0,
    kPoint = Kind::Point,
    kLine = Kind::Line,
    kCircle = Kind::Circle,
    kPlane = Kind::Plane,
    kCylinder = Kind::Cylinder,
    kCone = Kind::Cone,
    kSphere = Kind::Sphere,
    kAngle = Kind::Angle,
    kDistance = Kind::Distance,
    kPointCloud = Kind::PointCloud,
    kThreadLocation = Kind::ThreadLocation,
    kPlanarProfileStep = Kind::PlanarProfileStep,
    kCircleProfileStep = Kind::CircleProfileStep,
    kCadTransformStep = Kind::CadTransformStep,
    kProgramStep = Kind::ProgramStep,
    kStylusChange = Kind::StylusChange,
    kIntersect4 = Kind::Intersect4,
    kPcsState = Kind::PcsState,
    kVersion = Kind::Version,
};

/// Every named kind (kNone aside), in value order.
inline constexpr FeatureKind kFeatureKinds[] = {
    FeatureKind::kPoint, FeatureKind::kLine, FeatureKind::kCircle, FeatureKind::kPlane, FeatureKind::kCylinder,
    FeatureKind::kCone, FeatureKind::kSphere, FeatureKind::kAngle, FeatureKind::kDistance, FeatureKind::kPointCloud,
    FeatureKind::kThreadLocation, FeatureKind::kPlanarProfileStep, FeatureKind::kCircleProfileStep,
    FeatureKind::kCadTransformStep, FeatureKind::kProgramStep, FeatureKind::kStylusChange, FeatureKind::kIntersect4,
    FeatureKind::kPcsState, FeatureKind::kVersion,
};

/// The typed kind of a stored kind value; kNone for a value no kind names.
[[nodiscard]] constexpr FeatureKind KindOf(int kind)
{
    for (const FeatureKind named : kFeatureKinds) {
        if (static_cast<int>(named) == kind)
            return named;
    }
    return FeatureKind::kNone;
}

/// Geometry bytes a record of the kind carries in the archive at the given stored schema
/// (kind 4096 carries none before schema 2 or at an unknown schema).
[[nodiscard]] int GeometryBytesForKind(int kind, unsigned schema = 3);

/// True for the kinds with fitted geometry: 1, 2, 4, 8, 16, 32, 64, 83, 84 and 4096.
[[nodiscard]] bool IsGeometricKind(int kind);

/// One scanned point against the CAD model: the CAD point, the unit direction from it
/// towards the measured point, the CAD point moved by the deviation along it, and the
/// deviation (inches, less the tip radius).
struct CadDeviationRecord {
    double cadPoint[3];
    double direction[3];
    double corrected[3];
    double deviation;
};

class ent_tp : public CObject {
    DECLARE_SERIAL(ent_tp)

public:
    /// A new record: everything zero or absent, probe -1, PCS the current one, geometry cleared.
    ent_tp();
    /// Frees the motion path, the attribute bag and the four lists with their records.
    ~ent_tp() override;
    /// A deep copy: new hits, tolerance items, report offsets, SPC tags, attribute bag and
    /// motion path; the geometry block as far as the kind uses it (the rest zero).
    ent_tp(const ent_tp& source);
    /// A deep copy as the copy constructor; what the target owned before is freed.
    ent_tp& operator=(const ent_tp& source);

    /// Stores schema 3; loads schemas 1, 2, 3 and any other with the fields each carries.
    /// Lists must hold records of their own class, else the load fails (badClass).
    void Serialize(CArchive& ar) override;

    // Identity and references (ent_tp_ops.cpp).
    [[nodiscard]] std::uint32_t GetId() const { return m_uniqueId; }
    void SetId(std::uint32_t id) { m_uniqueId = id; }
    /// The id is handed out by the feature store (FeatureStore::AssignFeatureId).
    /// Another feature was built from this one, or no longer is.
    void AddReference() { ++m_referenceCount; }
    void ReleaseReference();
    /// False while other features refer to this one or it belongs to a linked library block.
    [[nodiscard]] bool CanDelete() const { return m_linked != 1 && m_referenceCount == 0; }
    /// Measured or digitized geometry (kinds 1, 4, 8, 16, 32, 64, 84, 4096 with creation
    /// code 'M' or 'D'; a line when measured or a scanned cloud).
    [[nodiscard]] bool IsMeasured() const;
    /// Kinds 1, 2, 4, 8, 16, 32, 64, 83, 84 and 4096.
    [[nodiscard]] bool IsGeometryFeature() const { return IsGeometricKind(m_kind); }
    /// The kind as a type, for a switch that decides every kind; kNone for a value no kind names.
    [[nodiscard]] FeatureKind KindOf() const { return ::KindOf(m_kind); }
    /// The approach code a re-measurement uses ('5' for 3-D). For a vector point the
    /// code stays '5' and its approach direction, in machine axes, goes to approachVector
    /// when one is given.
    [[nodiscard]] char GetApproachCode(double* approachVector = nullptr) const;

    // Owned sub-records; null when absent (a record with no hits has no hit list).
    CObList* m_hitList = nullptr;      ///< hit_tp records
    CObList* m_tolList = nullptr;      ///< tol_tp records
    CObList* m_offsetList = nullptr;   ///< offset_tp records
    CObList* m_spcTagList = nullptr;   ///< spctag_tp records
    CDataArray* m_attributes = nullptr;
    CPmacArray* m_motionPath = nullptr;

    std::int16_t m_kind = 0;
    char m_creationCode = 0;           ///< 'M' measured, 'C' constructed, ...
    std::int32_t m_subtype = 0;
    std::string m_label;
    char m_axisCode = 0;               ///< keypad code of the approach direction
    std::int32_t m_featureNumber = 0;  ///< 1..n in list order; 0 for unnumbered entries
    std::int32_t m_referenceNumber = 0;
    std::int32_t m_pcsNumber = 0;
    double m_location[3] = {};         ///< in the record's PCS, inches
    char m_planeCode = 0;
    char m_directionCode = 0;
    std::int16_t m_probeNumber = -1;
    std::int16_t m_hitCount = 0;
    /// X, Y, Z (inches), I, J, K (degrees), three polar angles (degrees), E (inches).
    double m_reportOffsets[10] = {};
    std::uint8_t m_linked = 0;
    Bitflags m_formatFlags;
    SPCflags m_spcFlags;
    PEflags m_printFlags;
    Offflags m_offsetFlags;
    std::int32_t m_toleranceGroup = 0; ///< only the low byte is stored
    std::int32_t m_constructionCode = 0;
    std::int32_t m_constructionChoice = 0;
    std::int32_t m_stepParameter = 0;
    std::int32_t m_runValue = 0;       ///< run-time only, not stored
    double m_runVector[3] = {};        ///< run-time only, not stored
    GeometryBlock m_geometry;
    std::int32_t m_referenceCount = 0;
    std::uint32_t m_uniqueId = 0;      ///< 0 = not yet assigned

    // ---- Feature queries (ent_tp_queries.cpp, ent_tp_characteristics.cpp) ----
    // Lengths are inches and points machine coordinates unless a name says otherwise;
    // "PCS" is the coordinate-system table entry of the given number.

    /// The plane code as a projection plane: '2'/'A' 'A', '4'/'C' 'C', '6'/'B' 'B',
    /// '5'/'D' '5'; other codes unchanged.
    [[nodiscard]] char GetProjectionPlane() const;
    /// The plane code for kinds 1, 2, 4, 8, 16, 32, 64; 0 for other kinds.
    [[nodiscard]] char GetPlaneCodeOfKind() const;
    /// For a point with plane code '2', '4', '6', '8' or '9': stores it and returns true.
    bool GetPointAxisCode(char& code) const;
    /// True for plane codes '1', '2', '4', '5', '6', '8', '9', 'D'.
    [[nodiscard]] bool HasAxisCode() const;
    /// Planes, cylinders, cones, spheres; points, lines, circles, thread locations in 3-D.
    [[nodiscard]] bool IsSpatialFeature() const;
    /// A distance whose plane code is '5', 'A', 'B', 'C' or 'D'.
    [[nodiscard]] bool IsPlanarDistance() const;
    /// Measured geometric records ('M', 'R', 'W'); program entries of sub-id 750 when asked.
    [[nodiscard]] bool IsMeasuredEntry(bool includeProgramEntries) const;
    /// Which axes the feature fixes a position along, by kind and codes.
    void GetFixedAxes(bool& x, bool& y, bool& z) const;
    /// The coordinate at which the feature, taken as a plane, cuts an axis of PCS pcs: the
    /// axis of the normal's largest component there, or axis (0..2) when not -1. With
    /// addOffset the report offset of the direction code is added; displayUnits scales.
    /// 0 when the axis runs parallel to the plane.
    [[nodiscard]] double GetValueInPcs(short pcs, bool addOffset, bool displayUnits, int axis) const;
    /// The feature's reference point; pcs serves planes only. Other kinds leave point.
    void GetMachineReferencePoint(double* point, short pcs) const;
    /// '6', '4' or '2' by the largest component of the normal in the feature's PCS.
    [[nodiscard]] char GetNormalPlaneCode() const;
    /// True for a plane that is a coordinate plane (x, y or z = 0) of the feature's PCS.
    [[nodiscard]] bool IsAxisAligned() const;
    /// Characteristic index in stored inches, plus or minus the size (index 3) when withSize.
    [[nodiscard]] double GetEdgeValue(int index, bool withSize, bool plus) const;
    /// 2-D form of a line in its plane (crossing point, axis index, angle in radians), or the
    /// crossing of a cylinder's or cone's axis with a coordinate plane. Other kinds: zeros.
    void GetProjectedLine(double* point, short& axisIndex, double& angle, bool forceAxis, int axis) const;
    /// Degrees (0..180) between the lines through hits 1-2 and 3-4; 0 with fewer than 4 hits.
    [[nodiscard]] double GetHitLinesAngle() const;
    /// Completes a four-point intersection from its hits, the first line probed with the
    /// first approach code, the second with the second; false (record unchanged) with fewer
    /// than 4 hits or parallel hit lines.
    bool ComputeFourPointIntersect(char firstApproach, char secondApproach);
    /// Completes a slot or web from its first two hits, probed with the two approach codes;
    /// false (record unchanged) with fewer.
    bool ComputeSlotFromHits(char firstApproach, char secondApproach);
    /// Report-offset index (6 XY, 7 YZ, 8 ZX) of the polar angle the plane code selects, or
    /// -1: points by 'A', 'B', 'C', other kinds by '2', '6', '4'.
    [[nodiscard]] int GetPolarOffsetIndex() const;

    /// Characteristic index 0..42 (0 outside): lengths times the unit factor (1 when raw),
    /// angles in degrees; addOffset adds the characteristic's report offset.
    [[nodiscard]] double GetCharacteristicValue(int index, bool addOffset, bool raw) const;
    /// "%+5.*lf" (signed) or "%5.*lf"; angle indexes as DMS text when the feature and the
    /// argument ask for degrees-minutes-seconds.
    [[nodiscard]] std::string FormatCharacteristicValue(int index, int precision, bool isSigned, bool anglesAsDms,
                                                        bool raw) const;
    /// Nominal, plus and minus limit of tolerance slot n (0..25), stored units; 0 outside.
    [[nodiscard]] double GetTolNominal(int n) const;
    [[nodiscard]] double GetTolPlus(int n) const;
    [[nodiscard]] double GetTolMinus(int n) const;
    /// Slot n carries a tolerance; false for n outside 0..25.
    [[nodiscard]] bool HasTolerance(int n) const;
    [[nodiscard]] bool HasTolFlag(int n) const;
    /// Nominal of slot 9 (G).
    [[nodiscard]] double GetGdtNominal() const;
    [[nodiscard]] std::string FormatTolNominal(int n) const;
    [[nodiscard]] std::string FormatTolPlus(int n) const;
    [[nodiscard]] std::string FormatTolMinus(int n) const;
    /// Twice the distance of the actual from the nominal position in the plane code's axes,
    /// in display units; 0 for plane codes without axes and for kinds without a position
    /// deviation (other than 1, 4, 16, 32, 84).
    [[nodiscard]] double GetTruePosition() const;
    [[nodiscard]] std::string FormatTruePosition() const;
    /// Direction of the position deviation in degrees; 0 for kinds other than 1, 4, 16, 84.
    [[nodiscard]] double GetTruePositionAngle() const;
    /// The angle as DMS text when the feature's bit 11 is set, else "%5.*lf".
    [[nodiscard]] std::string FormatTruePositionAngle() const;
    /// Material-condition bonus (never negative), plus the position tolerance and the PCS
    /// datum bonus when asked.
    [[nodiscard]] double GetBonusTolerance(bool addPositionTolerance, int group) const;
    /// Radius (radius size modes) or diameter; display units unless raw; 0 for other kinds.
    [[nodiscard]] double GetDiameter(bool raw) const;
    [[nodiscard]] std::string FormatDiameter() const;
    /// 25.4 when the feature is metric, else 1.0.
    [[nodiscard]] double GetUnitScale() const;
    /// Vector point against its nominal: which 273 the lateral distance from the nominal
    /// line, any other the deviation along the vector; inches. -1.0 without hits.
    [[nodiscard]] double GetVectorPointDeviation(int which) const;

    /// The kernel point of a point (its first position), a cone (its apex) or a kind-4096
    /// record (its machine point), taken into PCS target (target < 0 keeps machine
    /// coordinates); other kinds leave out unchanged. Always IW_SUCCESS.
    IwStatus BuildPointGeometry(IwContext& context, IwVector3d& out, short target) const;
    /// A line's segment, or the full circle of a circle or cone (cones of form code 3 give
    /// none), in PCS target; out is cleared first and set only on success. Other kinds:
    /// no curve and IW_SUCCESS. Otherwise the status of the last kernel call.
    IwStatus BuildCurveGeometry(IwContext& context, std::unique_ptr<IwBSplineCurve>& out, short target) const;
    /// A plane's 1 x 1 inch patch, a cylinder's or cone's patch between its axis points, a
    /// sphere, in PCS target; out is set only on success. Other kinds: IW_SUCCESS, none.
    IwStatus BuildSurfaceGeometry(IwContext& context, std::unique_ptr<IwBSplineSurface>& out, short target) const;

    /// Report row (nominal, plus, minus) of slot for value, from the process-control zones
    /// of zoneSubId when zone A exists (the level goes to CountControlLevel), else from
    /// the tolerance slot. Returns the marker: empty, "*" (outside zone B) or "**" (C).
    std::string GetReportTolerance(double value, int zoneSubId, int slot, double row[3]) const;
    /// Lines the feature takes in the printed report (command 57607) or the concise one.
    [[nodiscard]] int GetReportLineCount(int command) const;
    /// Display decimals: attribute 761, else the preset of the unit; 4 when none is set.
    [[nodiscard]] int GetPrecision() const;
    /// The feature number as "%d"; empty for numbers below 1.
    [[nodiscard]] std::string FormatFeatureNumber() const;
    /// A measured circle, cylinder or sphere with a size tolerance, measured with one probe.
    [[nodiscard]] bool IsReRunCandidate(bool check) const;
    /// Deviations of the hits from the CAD model binned into nBins (edges out, 5 counters:
    /// below L, below tL, above tU, above U, clipped); the hits of least and greatest
    /// deviation. The number of evaluated solutions; -1 without a model or profile band.
    int ComputeCadDeviationHistogram(double minPoint[3], double maxPoint[3], int nBins, int* bins, int counters[5],
                                     double* edges) const;
    /// One record per solution of each hit against the CAD model, at most count; false
    /// unless a reported scanned cloud with hits and a model. The band from attribute 461.
    bool ComputeCloudCadDeviations(CadDeviationRecord* records, int count, double& upperBand,
                                   double& lowerBand) const;
    /// Removes and deletes every hit with z below zLimit.
    void RemoveHitsBelow(double zLimit);

    /// The one-line description of the record: its label, or the text of its kind, then the
    /// extras asked for (recall note, reference list, point count, number prefix) and cut
    /// to maximumLength characters when that is above 1. Referenced features are named by
    /// their numbers in `program`, the feature list the record belongs to; without one they
    /// read -1.
    [[nodiscard]] std::string GetDescription(const CObList* program, bool recallNote, bool referenceList, int maximumLength, bool pointCount,
                                             bool numberPrefix) const;
    /// The short text of the plane code: "-Y", "-Z", "IR", "-X", "+X", "OR", "+Z", "+Y",
    /// "XY", "YZ", "ZX"; "3D" for every other code.
    [[nodiscard]] std::string GetPlaneDirectionText() const;
    // ---- end of feature queries ----

private:
    void CopyFrom(const ent_tp& source);
    void FreeOwned();
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
};
