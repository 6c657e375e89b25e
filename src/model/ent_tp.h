// The feature record: one measured, constructed or typed-in feature, program step or
// stylus change of a part program, with its owned hits, tolerance items, report offsets,
// SPC tags, attribute bag and motion path.
#pragma once
#include "model/ent_geometry.h"
#include "model/flag_words.h"
#include "platform/object.h"

#include <cstdint>
#include <string>

class CObList;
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

/// Geometry bytes a record of the kind carries in the archive at the given stored schema
/// (kind 4096 carries none before schema 2 or at an unknown schema).
[[nodiscard]] int GeometryBytesForKind(int kind, unsigned schema = 3);

/// True for the kinds with fitted geometry: 1, 2, 4, 8, 16, 32, 64, 83, 84 and 4096.
[[nodiscard]] bool IsGeometricKind(int kind);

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
    /// During a run the id of the stored feature being run (`g_runFeature`), raising
    /// `g_lastFeatureId` to it; otherwise a record without an id gets the next one. Returns the id.
    std::uint32_t AssignId();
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

private:
    void CopyFrom(const ent_tp& source);
    void FreeOwned();
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
};
