// The feature record's deep copy, its unique id and reference count, and the small
// predicates the commands ask of it.
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/creation_code.h"

#include "model/data_array.h"
#include "model/feature_subtypes.h"
#include "model/globals.h"
#include "model/hit_copy.h"
#include "model/hit_tp.h"
#include "model/pcs_transform.h"
#include "model/pmac_array.h"
#include "model/record_copy.h"
#include "platform/ob_list.h"
#include "platform/soft_assert.h"

#include <algorithm>
#include <cstring>

// Geometry bytes a copy carries. A digitized point cloud keeps its 88 bytes as the
// archive does, so a copied cloud still knows its vector.
static std::size_t CopiedGeometryBytes(int kind)
{
    return static_cast<std::size_t>(GeometryBytesForKind(kind, 3));
}

ent_tp::ent_tp(const ent_tp& source) : CObject()
{
    std::memset(&m_geometry, 0, sizeof m_geometry);
    CopyFrom(source);
}

ent_tp& ent_tp::operator=(const ent_tp& source)
{
    if (this == &source)
        return *this;
    // Unlike a plain overwrite, what the record owned is freed first: nothing leaks.
    FreeOwned();
    std::memset(&m_geometry, 0, sizeof m_geometry);
    CopyFrom(source);
    return *this;
}

void ent_tp::CopyFrom(const ent_tp& source)
{
    m_hitList = m_tolList = m_offsetList = m_spcTagList = nullptr;
    m_attributes = nullptr;
    m_motionPath = nullptr;

    if (source.m_hitList && !source.m_hitList->IsEmpty()) {
        CopyHits(this, source.m_hitList);
    }
    m_tolList = CopyTolList(source.m_tolList);
    CopyOffsetList(this, &source);
    m_spcTagList = CopySpcTagList(source.m_spcTagList);
    if (source.m_motionPath) {
        m_motionPath = new CPmacArray;
        *m_motionPath = *source.m_motionPath;
    }
    if (source.m_attributes) {
        m_attributes = new CDataArray;
        *m_attributes = *source.m_attributes;
    }

    m_kind = source.m_kind;
    m_creationCode = source.m_creationCode;
    m_subtype = source.m_subtype;
    m_label = source.m_label;
    m_axisCode = source.m_axisCode;
    m_featureNumber = source.m_featureNumber;
    m_referenceNumber = source.m_referenceNumber;
    m_pcsNumber = source.m_pcsNumber;
    std::copy(std::begin(source.m_location), std::end(source.m_location), m_location);
    m_planeCode = source.m_planeCode;
    m_directionCode = source.m_directionCode;
    m_probeNumber = source.m_probeNumber;
    m_hitCount = source.m_hitCount;
    std::copy(std::begin(source.m_reportOffsets), std::end(source.m_reportOffsets), m_reportOffsets);
    m_linked = source.m_linked;
    m_formatFlags = source.m_formatFlags;
    m_spcFlags = source.m_spcFlags;
    m_printFlags = source.m_printFlags;
    m_offsetFlags = source.m_offsetFlags;
    m_toleranceGroup = source.m_toleranceGroup;
    m_constructionCode = source.m_constructionCode;
    m_constructionChoice = source.m_constructionChoice;
    m_stepParameter = source.m_stepParameter;
    m_runValue = source.m_runValue;
    std::copy(std::begin(source.m_runVector), std::end(source.m_runVector), m_runVector);
    std::memcpy(m_geometry.bytes, source.m_geometry.bytes, CopiedGeometryBytes(m_kind));
    m_referenceCount = source.m_referenceCount;
    m_uniqueId = source.m_uniqueId;
}

void ent_tp::ReleaseReference()
{
    KX_ASSERT(m_referenceCount > 0, return);
    --m_referenceCount;
}

bool ent_tp::IsMeasured() const
{
    // A scanned polyline is measured whatever its creation code says.
    if (m_kind == Kind::Line)
        return m_subtype == subtype::kScannedPolyline || CreationOf(*this) == CreationCode::kMeasured;
    return KindUses(m_kind, kinduse::kMeasurable) &&
           (CreationOf(*this) == CreationCode::kMeasured || CreationOf(*this) == CreationCode::kMeasuredOther);
}

char ent_tp::GetApproachCode(double* approachVector) const
{
    if (!m_hitList) {
        switch (m_kind) {
        case Kind::Point:
        case Kind::Plane: return m_planeCode;
        case Kind::Line: return m_axisCode;
        default: return '5';
        }
    }
    if (m_kind == Kind::Point && CreationOf(*this) == CreationCode::kVectorPoint) {
        // A vector point: its approach direction, from the current PCS into machine axes.
        if (approachVector)
            PcsToMachine(approachVector, m_geometry.point.direction, Pcs().Current(), false);
        return '5';
    }
    if (m_hitList->IsEmpty())
        return '5';
    const auto* last = dynamic_cast<const hit_tp*>(m_hitList->GetTail());
    return last ? last->m_approachCode : '5';
}
