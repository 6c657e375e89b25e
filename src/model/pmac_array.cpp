/*
 * Keeps a motion path as an ordered list of pointers to points and attributes, and answers
 * questions about the points in it. The queries reach items through one checked cast, which turns
 * attributes and absent items into null, and several of them stop before the last item. Measured
 * points are numbered from 1, and the probe queries and the stand-off correction build on that
 * numbering. Items are freed explicitly, when the path is cleared, reassigned, reloaded or
 * stripped of leading interim points, and not by the destructor.
 */
#include "model/pmac_array.h"

#include "model/pmac_attrib.h"
#include "model/pmac_pt.h"
#include "platform/archive.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

// The last argument is the schema number; an archive holding this class with another schema is
// refused.
IMPLEMENT_SERIAL(CPmacArray, CObArray, 0)

namespace {
constexpr double kMmPerInch = 25.4;

bool IsPathItem(const CObject* e)
{
    return e && (e->IsKindOf(RUNTIME_CLASS(CPmacPt)) || e->IsKindOf(RUNTIME_CLASS(CPmacAttrib)));
}
} // namespace

// The base starts empty on purpose: assignment first deletes the array's own items, and pointers
// shared with `other` would be freed there.
CPmacArray::CPmacArray(const CPmacArray& other) : CObArray()
{
    *this = other;
}

CPmacArray& CPmacArray::operator=(const CPmacArray& source)
{
    // Without this, DeleteAll would free the very items about to be copied.
    if (&source == this)
        return *this;
    DeleteAll();
    // Absent items and items of other classes are dropped, so the copy can be shorter than the
    // source and its indices can shift.
    for (CObject* e : source.m_data) {
        if (!e)
            continue;
        if (e->IsKindOf(RUNTIME_CLASS(CPmacPt)))
            Add(new CPmacPt(*static_cast<CPmacPt*>(e)));
        else if (e->IsKindOf(RUNTIME_CLASS(CPmacAttrib)))
            Add(new CPmacAttrib(*static_cast<CPmacAttrib*>(e)));
    }
    return *this;
}

void CPmacArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CObArray::Serialize(ar);
        return;
    }
    // The present items must go before loading, since replacing the pointers would lose the last
    // reference to them.
    DeleteAll();
    CObArray::Serialize(ar);
    for (int i = 0; i < GetSize(); ++i) {
        const CObject* e = m_data[static_cast<size_t>(i)];
        if (!IsPathItem(e)) {
            // The class name is taken while e still exists; the loop below deletes it along with
            // the rest.
            const std::string what = e ? e->GetRuntimeClass()->m_lpszClassName : "absent object";
            // The array does not free its items when deleted: free them here.
            for (CObject* item : m_data)
                DeleteArchivedObject(item);
            // Fail throws, so the freed pointers must be gone first, or a later DeleteAll would
            // free them again.
            m_data.clear();
            ar.Fail(CArchiveException::badClass, Format("item %d of a motion path is a %s", i, what.c_str()));
        }
    }
}

void CPmacArray::DeleteAll()
{
    for (CObject* e : m_data)
        delete e;
    m_data.clear();
}

void CPmacArray::ConvertToPcs(int pcs)
{
    for (int i = 0; i < GetSize(); ++i)
        if (CPmacPt* p = PointAt(i))
            p->ConvertToPcs(pcs);
}

// Null stands for an attribute, an absent item or an index outside the array, so callers need only
// one test.
CPmacPt* CPmacArray::PointAt(int index) const
{
    CObject* e = GetAt(index);
    return e && e->IsKindOf(RUNTIME_CLASS(CPmacPt)) ? static_cast<CPmacPt*>(e) : nullptr;
}

CPmacPt* CPmacArray::GetFirstPoint() const
{
    for (int i = 0; i < GetSize(); ++i)
        if (CPmacPt* p = PointAt(i))
            return p;
    return nullptr;
}

CPmacPt* CPmacArray::GetLastPoint() const
{
    for (int i = GetSize() - 1; i >= 0; --i)
        if (CPmacPt* p = PointAt(i))
            return p;
    return nullptr;
}

CPmacPt* CPmacArray::FindFirstStandOff() const
{
    // GetSize is signed, so an empty path gives the bound -1 and the loop does not run.
    for (int i = 0; i < GetSize() - 1; ++i)
        if (CPmacPt* p = PointAt(i); p && p->GetType() == CPmacPt::typeStandOff)
            return p;
    return nullptr;
}

// A result of 0 is ambiguous: the first item is a stand-off, or there is none. FindFirstStandOff
// tells the two apart.
int CPmacArray::IndexOfFirstStandOff() const
{
    for (int i = 0; i < GetSize() - 1; ++i)
        if (const CPmacPt* p = PointAt(i); p && p->GetType() == CPmacPt::typeStandOff)
            return i;
    return 0;
}

int CPmacArray::CountMotionPoints() const
{
    int count = 0;
    for (int i = 0; i < GetSize(); ++i)
        if (const CPmacPt* p = PointAt(i))
            if (const int t = p->GetType(); t == CPmacPt::typeInterim || t == CPmacPt::typeStandOff)
                ++count;
    return count;
}

int CPmacArray::CountMeasured() const
{
    int count = 0;
    for (int i = 0; i < GetSize() - 1; ++i)
        if (const CPmacPt* p = PointAt(i); p && p->GetType() == CPmacPt::typeMeasured)
            ++count;
    return count;
}

int CPmacArray::IndexOfMeasured(int k) const
{
    if (IsEmpty())
        return 0;
    int seen = 0;
    // The count rises only at measured points, because the increment comes last in the condition.
    // For k below 1 it can never match, so the result is -1.
    for (int i = 0; i < GetSize() - 1; ++i)
        if (const CPmacPt* p = PointAt(i); p && p->GetType() == CPmacPt::typeMeasured && ++seen == k)
            return i;
    return -1;
}

int CPmacArray::GetMeasuredProbe(int k) const
{
    // These tests make sure that IndexOfMeasured finds a real point, because its result is
    // dereferenced without another check.
    if (k < 1 || k > GetSize() - 1 || k > CountMeasured())
        return -1;
    return PointAt(IndexOfMeasured(k))->m_probe;
}

int CPmacArray::GetProbeChange(int k) const
{
    if (k < 2)
        return -1;
    const int next = GetMeasuredProbe(k + 1);
    // When point k + 1 does not exist, next is already -1, so both branches give -1. With measured
    // probes 1, 1, 2, 2, k = 2 gives 2 and k = 3 gives -1.
    return next != GetMeasuredProbe(k) ? next : -1;
}

bool CPmacArray::UsesSingleProbe() const
{
    const CPmacPt* first = nullptr;
    // Interim, stand-off and general points count here as well as measured ones; attributes are
    // skipped.
    for (int i = 0; i < GetSize() - 1; ++i) {
        const CPmacPt* p = PointAt(i);
        if (!p)
            continue;
        if (!first)
            first = p;
        else if (p->m_probe != first->m_probe)
            return false;
    }
    return first != nullptr;
}

CPmacPt* CPmacArray::GetMeasuredAt(int index) const
{
    CPmacPt* p = PointAt(index);
    return p && p->GetType() == CPmacPt::typeMeasured ? p : nullptr;
}

CPmacPt* CPmacArray::FindStandOffNear(int index, bool backwards) const
{
    if (backwards) {
        // The start is clamped into the path, so an index past the end begins at the last item.
        // Unlike the examined queries, this search includes that item.
        for (int i = std::min(index, GetSize() - 1); i >= 0; --i)
            if (CPmacPt* p = PointAt(i); p && p->GetType() == CPmacPt::typeStandOff)
                return p;
    } else {
        for (int i = std::max(index, 0); i < GetSize(); ++i)
            if (CPmacPt* p = PointAt(i); p && p->GetType() == CPmacPt::typeStandOff)
                return p;
    }
    return nullptr;
}

CPmacPt* CPmacArray::PopLeadingInterim()
{
    // The number of rounds is fixed before anything is removed. For interim, interim, measured it
    // is 2: both interims go, but the measured point is never looked at and the result is null.
    const int repetitions = GetSize() - 1;
    for (int r = 0; r < repetitions; ++r) {
        CObject* head = GetAt(0);
        CPmacPt* p = PointAt(0);
        if (!p)
            continue;
        const int type = p->GetType();
        if (type == CPmacPt::typeInterim) {
            // The item leaves the array before it is freed, so the path never holds a dead
            // pointer. A point returned below stays in the path, which still owns it.
            RemoveAt(0);
            delete head;
        } else if (type == CPmacPt::typeMeasured || type == CPmacPt::typeStandOff) {
            return p;
        }
    }
    return nullptr;
}

void CPmacArray::RecalcStandOffs(double distance)
{
    const int measured = CountMeasured();
    for (int k = 1; k <= measured; ++k) {
        const int index = IndexOfMeasured(k);
        const CPmacPt* mp = PointAt(index);
        if (index < 0 || !mp)
            break;
        // Positions are taken as inches, so a metric distance is converted: 5.08 becomes 0.2.
        const double step = mp->IsMetric() ? distance / kMmPerInch : distance;
        // A stand-off between two measured points is found by both and moved twice; the later
        // measured point decides its final distance.
        for (CPmacPt* so : {FindStandOffNear(index, true), FindStandOffNear(index, false)}) {
            if (!so)
                continue;
            double d[3];
            for (int c = 0; c < 3; ++c)
                d[c] = so->m_position[c] - mp->m_position[c];
            const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // A stand-off on its measured point gives no side to move it to.
            if (!(length > 0.0))
                continue;
            // Dividing by the length leaves the direction, so only the distance changes. From a
            // measured point (1, 1, 0), a stand-off at (0, 2, 0) with a step of 0.2 moves to about
            // (0.859, 1.141, 0).
            for (int c = 0; c < 3; ++c)
                so->m_position[c] = mp->m_position[c] + d[c] / length * step;
        }
    }
}
