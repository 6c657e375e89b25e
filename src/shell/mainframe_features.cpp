// The main frame's operations on the feature list: the hits of the feature being
// measured, the n-th measurable feature and the numbering.
#include "shell/mainframe.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/record_list.h"
#include "platform/ob_list.h"
#include "scanning/profiler.h"

void CMainFrame::ClearHits()
{
    g_hitDirectionMask.m_mask = 0;
    FreeRecordList(&g_hitList, 'H');
    m_hitCount = 0;
    if (m_profiler)
        m_profiler->UpdateProfile(false);
    SetStatusText("");
}


// Kinds the operand commands count: the measurable geometry, and lines unless they were
// made by projection ('P').
static bool CountsAsFeature(const ent_tp& f)
{
    switch (f.m_kind) {
    case Kind::Point:
    case Kind::Circle:
    case Kind::Plane:
    case Kind::Cylinder:
    case Kind::Cone:
    case Kind::Sphere:
    case Kind::ThreadLocation:
    case Kind::Intersect4:
        return true;
    case Kind::Line:
        return f.m_creationCode != 'P';
    default:
        return false;
    }
}

ent_tp* CMainFrame::GetNthFeature(short n, bool skipDeleted)
{
    if (!m_program || !m_program->m_featureList)
        return nullptr;
    CObList* list = m_program->m_featureList;
    m_elementCount = list->GetCount();
    const int wanted = n < 0 ? -n : n;
    if (n == 0 || wanted > m_elementCount)
        return nullptr;

    // While an insertion is going on, counting starts at the insertion point.
    POSITION pos;
    int limit;
    if (m_insertState.IsActive() || m_libraryInsert) {
        pos = m_program->FindPositionByNumber(m_insertAfterNumber);
        limit = n > 0 ? m_elementCount - m_insertAfterNumber : m_insertAfterNumber;
    } else {
        pos = n > 0 ? list->GetHeadPosition() : list->GetTailPosition();
        limit = m_elementCount;
    }
    m_elementCount = limit;

    int counted = 0;
    for (int visited = 0; pos && visited < limit; ++visited) {
        auto* f = static_cast<ent_tp*>(n > 0 ? list->GetNext(pos) : list->GetPrev(pos));
        if (!f || (skipDeleted && f->m_formatFlags.IsBitSet(12)))
            continue;
        if (CountsAsFeature(*f) && ++counted == wanted)
            return f;
    }
    return nullptr;
}

void CMainFrame::RenumberFeatures()
{
    if (!m_program || !m_program->m_featureList)
        return;
    CObList* list = m_program->m_featureList;
    m_elementCount = list->GetCount();
    m_lastFeatureNumber = 0;
    m_featureCount = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* f = static_cast<ent_tp*>(list->GetNext(pos));
        if (f && f->m_featureNumber > 0) {
            ++m_featureCount;
            ++m_lastFeatureNumber;
            f->m_featureNumber = m_lastFeatureNumber;
        }
    }
}
