/*
 * Manages the lifetime of the feature list and its archived form. The destructor and a load both
 * empty the object through the same deletion, and a loaded list is accepted only after each
 * element has proved to be a feature record, which the unchecked casts elsewhere in the class rely
 * on.
 */
#include "model/main_object.h"

#include "model/ent_tp.h"
#include "model/record_list.h"
#include "platform/archive.h"
#include "platform/ob_list.h"
#include "platform/text.h"

IMPLEMENT_SERIAL(MainObject, CObject, 1 | VERSIONABLE_SCHEMA)

MainObject::MainObject() : m_featureList(new CObList(10)) {}

MainObject::~MainObject()
{
    DeleteAllFeatures();
}

void MainObject::DeleteAllFeatures()
{
    // Each record's destructor frees its motion path and attribute bag with it.
    DeleteFeatureList(&m_featureList);
}

void MainObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteObject(m_featureList);
        return;
    }
    (void)ar.GetObjectSchema();
    DeleteAllFeatures();
    m_featureList = ReadObjectAs<CObList>(ar);
    if (!m_featureList)
        return;
    int index = 0;
    for (POSITION pos = m_featureList->GetHeadPosition(); pos; ++index) {
        const CObject* element = m_featureList->GetNext(pos);
        if (!element || !element->IsKindOf(RUNTIME_CLASS(ent_tp))) {
            const std::string name = element ? element->GetRuntimeClass()->m_lpszClassName : "absent object";
            DeleteArchivedObject(m_featureList);
            // Cleared before the failure is raised, so the destructor cannot delete the list a
            // second time.
            m_featureList = nullptr;
            ar.Fail(CArchiveException::badClass, Format("feature list entry %d is a %s", index + 1, name.c_str()));
        }
    }
}
