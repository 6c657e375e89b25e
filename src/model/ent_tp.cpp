/*
 * Handles the lifetime and archive format of a feature record: construction, release of the owned
 * lists, and storing and loading. Store and Load go through the fields in the same order, with no
 * names or tags between them, so a change to one needs the same change in the other. Load also
 * branches on the stored schema, because older records lack some of the trailing parts.
 */
#include "model/ent_tp.h"

#include "model/data_array.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/offset_tp.h"
#include "model/pmac_array.h"
#include "model/record_list.h"
#include "model/spctag_tp.h"
#include "model/tol_tp.h"
#include "platform/archive.h"
#include "platform/ob_list.h"
#include "platform/text.h"

#include <cstring>
#include <typeinfo>

// The versionable flag lets records of other schemas reach Load, which then decides by schema what
// to read.
IMPLEMENT_SERIAL(ent_tp, CObject, 3 | VERSIONABLE_SCHEMA)

ent_tp::ent_tp() : m_pcsNumber(Pcs().Current())
{
    // A record's format word starts clear, not at the flag word's bilateral default.
    m_formatFlags = Bitflags::Of({});
    // Clears all 272 bytes, whatever the kind, so the bytes a kind's layout does not use are zero
    // as well.
    std::memset(&m_geometry, 0, sizeof m_geometry);
}

ent_tp::~ent_tp()
{
    FreeOwned();
}

void ent_tp::FreeOwned()
{
    // Each pointer is nulled after its delete, so a second call finds nothing left to free here.
    if (m_motionPath) {
        m_motionPath->DeleteAll();
        delete m_motionPath;
        m_motionPath = nullptr;
    }
    if (m_attributes) {
        m_attributes->DeleteAll();
        delete m_attributes;
        m_attributes = nullptr;
    }
    FreeRecordList(&m_hitList, 'H');
    FreeRecordList(&m_tolList, 'T');
    FreeRecordList(&m_offsetList, 'O');
    FreeRecordList(&m_spcTagList, 'S');
}

void ent_tp::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void ent_tp::Store(CArchive& ar) const
{
    // The kind comes first because Load needs it to know how many geometry bytes follow.
    ar << m_kind;
    ar.Write(m_geometry.bytes, static_cast<size_t>(GeometryBytesForKind(m_kind)));
    m_formatFlags.WriteRaw(ar);
    m_spcFlags.WriteRaw(ar);
    m_printFlags.WriteRaw(ar);
    m_offsetFlags.WriteRaw(ar);
    ar << m_subtype << m_directionCode;
    for (double v : m_reportOffsets)
        ar << v;
    ar << m_constructionCode << m_constructionChoice << m_stepParameter << m_uniqueId << m_referenceCount
       << m_featureNumber << m_referenceNumber << m_pcsNumber;
    for (double v : m_location)
        ar << v;
    // The kind is written a second time as part of the format; Load has to consume it. The
    // tolerance group is cut to one byte, so 300 would come back as 44.
    ar << m_planeCode << m_linked << m_creationCode << m_kind << m_axisCode
       << static_cast<std::uint8_t>(m_toleranceGroup) << m_probeNumber << m_hitCount;
    ar.WriteObject(m_hitList);
    ar.WriteObject(m_tolList);
    ar.WriteObject(m_motionPath);
    ar.WriteObject(m_offsetList);
    ar.WriteObject(m_spcTagList);
    ar << m_label;
    ar.WriteObject(m_attributes);
}

// A record list read "as any object" must be a list of the expected records, or the
// code that walks it would misread a foreign object.
static CObList* ReadRecordList(CArchive& ar, const CRuntimeClass* elementClass, const char* what)
{
    // A null class accepts any object, which leaves the type check, and the wording of the
    // failure, to this function.
    CObject* object = ar.ReadObject(nullptr);
    if (!object)
        return nullptr;
    if (!object->IsKindOf(RUNTIME_CLASS(CObList))) {
        // The name is copied before the object goes, as the message still needs it. The code after
        // the check relies on Fail not returning.
        const std::string name = object->GetRuntimeClass()->m_lpszClassName;
        DeleteArchivedObject(object);
        ar.Fail(CArchiveException::badClass, Format("%s is a %s, not a list", what, name.c_str()));
    }
    auto* list = static_cast<CObList*>(object);
    // An element of the same type as the one before passes as it did, without asking its
    // class again: a list of fifty hits asks once.
    const std::type_info* passed = nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const CObject* element = list->GetNext(pos);
        // typeid gives the element's dynamic type, so a derived record following a base record is
        // checked anew. An absent element never takes this shortcut and is rejected below.
        if (element && passed && typeid(*element) == *passed)
            continue;
        if (!element || (element->GetRuntimeClass() != elementClass && !element->IsKindOf(elementClass))) {
            const std::string name = element ? element->GetRuntimeClass()->m_lpszClassName : "absent object";
            DeleteArchivedObject(list);
            ar.Fail(CArchiveException::badClass, Format("%s holds a %s", what, name.c_str()));
        }
        passed = &typeid(*element);
    }
    return list;
}

void ent_tp::Load(CArchive& ar)
{
    // Taken before the nested objects are read from the same archive, since the value is still
    // needed after them.
    const unsigned schema = ar.GetObjectSchema();
    ar >> m_kind;
    ar.Read(m_geometry.bytes, static_cast<size_t>(GeometryBytesForKind(m_kind, schema)));
    m_formatFlags.ReadRaw(ar);
    m_spcFlags.ReadRaw(ar);
    m_printFlags.ReadRaw(ar);
    m_offsetFlags.ReadRaw(ar);
    ar >> m_subtype >> m_directionCode;
    for (double& v : m_reportOffsets)
        ar >> v;
    ar >> m_constructionCode >> m_constructionChoice >> m_stepParameter >> m_uniqueId >> m_referenceCount
        >> m_featureNumber >> m_referenceNumber >> m_pcsNumber;
    for (double& v : m_location)
        ar >> v;
    // Read through a one-byte variable, because the member is 32 bits wide and would take four
    // bytes from the archive.
    std::uint8_t group = 0;
    ar >> m_planeCode >> m_linked >> m_creationCode >> m_kind >> m_axisCode >> group >> m_probeNumber
        >> m_hitCount;
    m_toleranceGroup = group;
    m_hitList = ReadRecordList(ar, RUNTIME_CLASS(hit_tp), "hit list");
    m_tolList = ReadRecordList(ar, RUNTIME_CLASS(tol_tp), "tolerance list");
    m_motionPath = ReadObjectAs<CPmacArray>(ar);
    m_offsetList = ReadRecordList(ar, RUNTIME_CLASS(offset_tp), "report offset list");
    // With any other schema no tag list is read and the pointer stays as it was; the label follows
    // directly.
    if (schema >= 1 && schema <= 3)
        m_spcTagList = ReadRecordList(ar, RUNTIME_CLASS(spctag_tp), "SPC tag list");
    ar >> m_label;
    if (schema == 3)
        m_attributes = ReadObjectAs<CDataArray>(ar);
}
