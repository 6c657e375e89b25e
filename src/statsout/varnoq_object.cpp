/*
 * Keeps a statistics header together with its measurements and path links, and covers copying,
 * archive reading and writing, day and date queries, sorting and a date filter. Measurements sit
 * in a vector that may be absent, and one mark says whether the records are owned or borrowed;
 * removal deletes them only when owned. Links sit in a separate list that is always owned.
 * Serialize writes one layout and reads seven, passing the measurements through ReadMeasurements.
 * The day and moving figures all rest on one scan, StatsOfDay. The date filter is applied only by
 * IsInDateRange, not by the queries or sorts here.
 */
#include "statsout/varnoq_object.h"

#include "platform/archive.h"
#include "platform/ob_list.h"
#include "platform/text.h"
#include "statsout/time_stamp_io.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_paths.h"
#include "statsout/varnoq_prints.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The versionable mark lets Serialize see the stored schema number and read older layouts itself.
IMPLEMENT_SERIAL(CVarnoqObject, CObject, CVarnoqObject::kSchema | VERSIONABLE_SCHEMA)

namespace {

constexpr unsigned kSortByTime = 32776;
constexpr unsigned kSortByOperator = 32777;
constexpr unsigned kSortByRunIndex = 32814;

// Takes the pointer by reference so that the owner's member ends up null; AddPathLink then knows
// to make a new list.
void FreeList(CObList*& list)
{
    DeleteArchivedObject(list); // deletes the elements, then the list
    list = nullptr;
}

// A list read from a file must hold only records of the expected class.
void CheckElements(CArchive& ar, const CObList* list, const CRuntimeClass* cls, const char* what)
{
    // No list at all is valid; an empty element inside a list is not. The message counts from 1,
    // so the element at index 0 is reported as number 1.
    if (!list)
        return;
    int index = 0;
    for (POSITION pos = list->GetHeadPosition(); pos; ++index) {
        const CObject* element = list->GetNext(pos);
        if (!element || !element->IsKindOf(cls))
            ar.Fail(CArchiveException::badClass,
                    Format("%s %d is %s, not %s", what, index + 1,
                           element ? element->GetRuntimeClass()->m_lpszClassName : "empty",
                           cls->m_lpszClassName));
    }
}

// Copies the pointers only, so the list keeps its elements. The cast is unchecked: the caller must
// know that the list holds T, as CheckElements establishes for links read from a file.
template <typename T>
std::vector<T*> Elements(const CObList* list)
{
    std::vector<T*> out;
    if (!list)
        return out;
    for (POSITION pos = list->GetHeadPosition(); pos;)
        out.push_back(static_cast<T*>(list->GetNext(pos)));
    return out;
}

// Compares the doubles exactly, with no tolerance, and ignores operator, comment, fixtures and run
// index. Records that differ only in those count as the same, and a record whose value is NaN
// matches nothing, not even itself.
bool SameRecord(const CVarnoqData& a, const CVarnoqData& b)
{
    return a.m_value == b.m_value && a.m_timeStamp.m_dt == b.m_timeStamp.m_dt &&
           a.m_timeStamp.m_status == b.m_timeStamp.m_status && a.m_serialNumber == b.m_serialNumber;
}

} // namespace

void CVarnoqObject::ReadMeasurements(CArchive& ar)
{
    // The list is read into memory this thread keeps from one header to the next, then
    // copied into the header's own: a list of a quarter million takes fresh pages once, not
    // twice. A header inside a damaged list reads into a list of its own.
    thread_local std::vector<CObject*> kept;
    thread_local bool keptInUse = false;
    std::vector<CObject*> own;
    // Only the outermost call on a thread gets the kept vector. A nested call finds it taken and
    // uses its own, since clearing or filling the shared one would destroy the outer call's
    // half-read list.
    const bool useKept = !keptInUse;
    std::vector<CObject*>& read = useKept ? kept : own;
    keptInUse = keptInUse || useKept;
    // Runs on every way out, exceptions included. It drops the pointers but not the records, which
    // by then belong to m_data or have been freed, and it keeps the vector's capacity for the next
    // header. Only the call that took the kept vector gives it back.
    struct Done {
        std::vector<CObject*>& read;
        bool kept;
        ~Done()
        {
            read.clear();
            if (kept)
                keptInUse = false;
        }
    } done{read, useKept};
    std::size_t other = 0;
    const bool listed = ar.ReadObjectList(read, RUNTIME_CLASS(CVarnoqData), other);
    auto freeRead = [&read] {
        for (CObject* element : read)
            DeleteArchivedObject(element);
        read.clear();
    };
    // An index inside the list marks an element of the wrong class. The message is built before
    // freeRead, because it still needs the element's class name.
    if (other < read.size()) {
        const CObject* element = read[other];
        const std::string what = Format("measurement %zu is %s, not CVarnoqData", other + 1,
                                        element ? element->GetRuntimeClass()->m_lpszClassName : "empty");
        freeRead();
        ar.Fail(CArchiveException::badClass, what);
    }
    // m_data stays null here, which keeps a header without a list distinct from one with an empty
    // list.
    if (!listed)
        return;
    // Owned as soon as read, so a later failure frees them with the header.
    try {
        m_data = std::make_unique<VarnoqMeasurements>();
        // Reserving the full size up front means the push_backs below cannot allocate and so
        // cannot throw halfway, when some records would be owned by the header and others by
        // nobody.
        m_data->reserve(read.size());
    } catch (...) {
        freeRead();
        throw;
    }
    for (CObject* element : read)
        m_data->push_back(static_cast<CVarnoqData*>(element));
}

CVarnoqObject::CVarnoqObject() : m_created(COleDateTime::GetCurrentTime()) {}

CVarnoqObject::~CVarnoqObject()
{
    RemoveAllMeasurements();
    FreeList(m_paths);
}

// The target loses its own measurements and links as well, so this turns it into an empty header
// with the other's settings. The date filter is left as it was.
void CVarnoqObject::Copy(const CVarnoqObject& other)
{
    if (&other == this)
        return;
    m_nominal = other.m_nominal;
    m_plusTol = other.m_plusTol;
    m_minusTol = other.m_minusTol;
    m_limit1Upper = other.m_limit1Upper;
    m_limit1Lower = other.m_limit1Lower;
    m_manualUcl = other.m_manualUcl;
    m_manualLcl = other.m_manualLcl;
    m_limit3Upper = other.m_limit3Upper;
    m_limit3Lower = other.m_limit3Lower;
    m_lookback = other.m_lookback;
    m_subgroupSize = other.m_subgroupSize;
    m_characteristic = other.m_characteristic;
    m_featureId = other.m_featureId;
    m_textA = other.m_textA;
    m_textB = other.m_textB;
    m_name = other.m_name;
    m_date1 = other.m_date1;
    m_date2 = other.m_date2;
    m_date3 = other.m_date3;
    m_flags = other.m_flags;
    RemoveAllMeasurements();
    FreeList(m_paths);
}

void CVarnoqObject::CopyAll(const CVarnoqObject& other)
{
    if (&other == this)
        return;
    // Must come first: it empties both lists and clears the borrowed mark, so the copies added
    // below are owned by this header even when the other one only borrows its records.
    Copy(other);
    m_created = other.m_created;
    m_notCaptured = other.m_notCaptured;
    if (other.m_data)
        for (const CVarnoqData* data : *other.m_data)
            AddCopy(*data);
    for (const CVarnoqPaths* link : Elements<CVarnoqPaths>(other.m_paths)) {
        CVarnoqPaths* copy = AddPathLink(link->m_path, link->m_newestOnly);
        // AddPathLink starts a link at the zero date, so the time already taken has to be carried
        // over separately.
        copy->m_lastTaken = link->m_lastTaken;
    }
}

void CVarnoqObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order of these writes is the file layout and must match the reading path for schema
        // 6 below. A changed order or an added field needs a new schema number and a new case.
        ar << m_nominal << m_plusTol << m_minusTol << m_limit1Upper << m_limit1Lower << m_manualUcl
           << m_manualLcl << m_limit3Upper << m_limit3Lower << m_lookback << m_subgroupSize << m_characteristic
           << m_featureId << m_textA << m_textB << m_name;
        SerializeTimeStamp(ar, m_created);
        ar << m_notCaptured;
        ar.WriteObjectList(m_data.get());
        ar.WriteObject(m_paths);
        SerializeTimeStamp(ar, m_date1);
        SerializeTimeStamp(ar, m_date2);
        SerializeTimeStamp(ar, m_date3);
        m_flags.Serialize(ar);
        return;
    }

    const unsigned schema = ar.GetObjectSchema();
    // Refused before any field is read, as the layout of a newer schema is unknown here.
    if (schema > kSchema)
        ar.Fail(CArchiveException::badSchema,
                Format("header schema %u is newer than this program reads (%u)", schema, kSchema));
    ar >> m_nominal >> m_plusTol >> m_minusTol >> m_limit1Upper >> m_limit1Lower >> m_manualUcl >> m_manualLcl >>
        m_limit3Upper >> m_limit3Lower >> m_lookback >> m_subgroupSize >> m_characteristic >> m_featureId >>
        m_textA >> m_textB >> m_name;
    // Fields joined the layout step by step: the creation stamp from schema 1, the not-captured
    // mark from schema 2. A header from an older file keeps the values it had before the read.
    if (schema >= 1)
        SerializeTimeStamp(ar, m_created);
    if (schema >= 2)
        ar >> m_notCaptured;
    // Has to precede the measurements: it sets the seed that their prints start from, so a later
    // call would tie them to the previous header's name.
    if (VarnoqReadPrints* prints = VarnoqReadPrints::Active())
        prints->Header(m_name);
    ReadMeasurements(ar);
    // What follows the measurements depends on the schema. Schemas 0 to 2 end here, 4 adds the
    // flags, 5 puts three dates before them, and 6 puts the links before the dates.
    switch (schema) {
    case 3: {
        std::uint16_t oldFlags = 0; // that version's flag word, not used since
        // Read only to move the archive past it; otherwise the next object would start two bytes
        // early.
        ar >> oldFlags;
        break;
    }
    case 4:
        m_flags.Serialize(ar);
        break;
    case 5:
        SerializeTimeStamp(ar, m_date1);
        SerializeTimeStamp(ar, m_date2);
        SerializeTimeStamp(ar, m_date3);
        m_flags.Serialize(ar);
        break;
    case 6:
        // Stored in the member before the check, so that when the check throws, the destructor
        // still frees the list.
        m_paths = ReadObjectAs<CObList>(ar);
        CheckElements(ar, m_paths, RUNTIME_CLASS(CVarnoqPaths), "path link");
        SerializeTimeStamp(ar, m_date1);
        SerializeTimeStamp(ar, m_date2);
        SerializeTimeStamp(ar, m_date3);
        m_flags.Serialize(ar);
        break;
    default:
        break;
    }
}

int CVarnoqObject::GetCount() const
{
    return m_data ? static_cast<int>(m_data->size()) : 0;
}

// The record becomes the header's to delete, so the header must not be borrowing: with the
// borrowed mark set, RemoveAllMeasurements would leave this record behind.
void CVarnoqObject::Append(CVarnoqData* data)
{
    if (!m_data)
        m_data = std::make_unique<VarnoqMeasurements>();
    m_data->push_back(data);
}

CVarnoqData* CVarnoqObject::AddMeasurement(double value, const std::string& comment, std::int32_t notIncluded,
                                           const COleDateTime& stamp, const std::string& op,
                                           const std::string& serial, const std::string& fixture1,
                                           const std::string& fixture2, const std::string& fixture3,
                                           std::int32_t runIndex)
{
    auto* data = new CVarnoqData;
    data->m_value = value;
    data->m_comment = comment;
    data->m_notIncluded = notIncluded;
    data->m_timeStamp = stamp;
    data->m_operator = op;
    data->m_serialNumber = serial;
    data->m_fixture1 = fixture1;
    data->m_fixture2 = fixture2;
    data->m_fixture3 = fixture3;
    data->m_runIndex = runIndex;
    // Holds the record while Append runs, since making or growing the list can throw. It lets go
    // only once the list has the pointer.
    std::unique_ptr<CVarnoqData> owned(data);
    Append(data);
    owned.release();
    return data;
}

CVarnoqData* CVarnoqObject::AddCopy(const CVarnoqData& source)
{
    auto data = std::make_unique<CVarnoqData>();
    data->Copy(source);
    Append(data.get());
    return data.release();
}

CVarnoqData* CVarnoqObject::GetMeasurement(int index) const
{
    if (!m_data || index < 0 || static_cast<std::size_t>(index) >= m_data->size())
        return nullptr;
    return (*m_data)[static_cast<std::size_t>(index)];
}

COleDateTime CVarnoqObject::GetFirstDate() const
{
    if (!m_data)
        return COleDateTime::GetCurrentTime();
    // With a list but no active measurement this start value is returned as it is, so callers can
    // meet the year 9999.
    COleDateTime first(9999, 12, 31, 1, 1, 1);
    for (const CVarnoqData* data : *m_data)
        if (data->IsActive() && data->m_timeStamp.m_dt < first.m_dt)
            first = data->m_timeStamp;
    return first;
}

COleDateTime CVarnoqObject::GetLastDate() const
{
    if (!m_data)
        return COleDateTime::GetCurrentTime();
    COleDateTime last;
    for (const CVarnoqData* data : *m_data)
        if (data->IsActive() && data->m_timeStamp.m_dt > last.m_dt)
            last = data->m_timeStamp;
    return last;
}

std::string CVarnoqObject::GetDateRangeText() const
{
    return GetFirstDate().Format("%m/%d/%Y") + " - " + GetLastDate().Format("%m/%d/%Y");
}

namespace {

// The start values lie crosswise so that the first value replaces both. Left untouched they give
// -1000000 - 1000000 = -2000000, the same number GetDayRange returns for a day without
// measurements.
struct DayStats {
    int count = 0;
    double sum = 0.0;
    double largest = -1000000.0;
    double smallest = 1000000.0;
};

// Leaves out inactive records, other days and values that are infinite or NaN; a single NaN would
// otherwise spoil the sum. A count of 0 means that the other fields hold nothing usable.
DayStats StatsOfDay(const VarnoqMeasurements* list, const COleDateTime& day)
{
    DayStats s;
    if (!list)
        return s;
    for (const CVarnoqData* data : *list) {
        if (!data->IsActive() || !data->IsSameDay(day) || !std::isfinite(data->m_value))
            continue;
        ++s.count;
        s.sum += data->m_value;
        s.largest = std::max(s.largest, data->m_value);
        s.smallest = std::min(s.smallest, data->m_value);
    }
    return s;
}

} // namespace

double CVarnoqObject::GetDayMean(const COleDateTime& day) const
{
    const DayStats s = StatsOfDay(m_data.get(), day);
    return s.count ? s.sum / s.count : 0.0;
}

double CVarnoqObject::GetDayRange(const COleDateTime& day) const
{
    const DayStats s = StatsOfDay(m_data.get(), day);
    return s.count ? s.largest - s.smallest : -2000000.0;
}

// Unlike the day figures this does not look at the value, so a day can be coded and still have a
// count of 0.
bool CVarnoqObject::HasCodedMeasurementOnDay(const COleDateTime& day) const
{
    if (m_data)
        for (const CVarnoqData* data : *m_data)
            if (data->IsActive() && data->IsSameDay(day) && !data->m_comment.empty())
                return true;
    return false;
}

void CVarnoqObject::GetMovingStats(const COleDateTime& centre, int window, double& mean, double& range) const
{
    mean = range = 0.0;
    // Integer division: a window of 5 gives 2, so days -2 to +2 are read; a window of 0 gives 0,
    // which reads the centre day alone. A negative window reads no day and leaves both results at
    // 0.
    const int half = (window - 1) / 2;
    double meanTotal = 0.0;
    double rangeTotal = 0.0;
    bool any = false;
    for (int d = -half; d <= half; ++d) {
        const DayStats s = StatsOfDay(m_data.get(), COleDateTime(centre.GetDayValue() + d));
        if (!s.count)
            continue;
        any = true;
        meanTotal += s.sum / s.count;
        rangeTotal += s.largest - s.smallest;
    }
    if (!any)
        return;
    // Divides by the window and not by the days found. With a window of 5 and only two days
    // measured, with means 10 and 20, the mean is 30 / 5 = 6.
    const double divisor = window == 0 ? 1.0 : static_cast<double>(window);
    mean = meanTotal / divisor;
    range = rangeTotal / divisor;
}

// Counts inactive measurements too, unlike the date and day queries.
std::int32_t CVarnoqObject::GetLastRunIndex() const
{
    std::int32_t last = 0;
    if (m_data)
        for (const CVarnoqData* data : *m_data)
            last = std::max(last, data->m_runIndex);
    return last;
}

// Clearing the mark along with the list matters: measurements added afterwards are owned, and a
// mark left set would keep them from being deleted.
void CVarnoqObject::RemoveAllMeasurements()
{
    if (m_data && !m_dataBorrowed) // borrowed records stay with their owner
        CVarnoqData::DeleteAll(*m_data);
    m_data.reset();
    m_dataBorrowed = false;
}

// The mark is set only when the list is made here, so start with a header that has no list or
// already borrows. The const is cast away to fit the list's element type.
void CVarnoqObject::AddBorrowed(const CVarnoqData* data)
{
    if (!m_data) {
        m_data = std::make_unique<VarnoqMeasurements>();
        m_dataBorrowed = true;
    }
    m_data->push_back(const_cast<CVarnoqData*>(data));
}

void CVarnoqObject::BorrowAll(const VarnoqMeasurements& records)
{
    if (!m_data) {
        m_data = std::make_unique<VarnoqMeasurements>();
        m_dataBorrowed = true;
    }
    m_data->insert(m_data->end(), records.begin(), records.end());
}

CVarnoqData* CVarnoqObject::FindMeasurement(const CVarnoqData& record) const
{
    if (m_data)
        for (CVarnoqData* data : *m_data)
            if (SameRecord(*data, record))
                return data;
    return nullptr;
}

// Pointers to the removed record held elsewhere become invalid when the header owns it. Of several
// equal records only the first goes, and the rest keep their order.
bool CVarnoqObject::RemoveMeasurement(const CVarnoqData& record)
{
    if (!m_data)
        return false;
    const auto found =
        std::find_if(m_data->begin(), m_data->end(), [&](const CVarnoqData* data) { return SameRecord(*data, record); });
    if (found == m_data->end())
        return false;
    CVarnoqData* data = *found;
    m_data->erase(found);
    if (!m_dataBorrowed)
        delete data;
    return true;
}

void CVarnoqObject::SortMeasurements(unsigned command)
{
    if (!m_data)
        return;
    VarnoqMeasurements& items = *m_data;
    switch (command) {
    case kSortByTime:
        std::stable_sort(items.begin(), items.end(),
                         [](auto* a, auto* b) { return a->m_timeStamp.m_dt < b->m_timeStamp.m_dt; });
        break;
    case kSortByOperator:
        std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) {
            // The run index decides only between two records without an operator. Records sharing
            // the same operator keep their list order, and empty operators sort ahead of the
            // others.
            if (a->m_operator.empty() && b->m_operator.empty())
                return a->m_runIndex < b->m_runIndex;
            return a->m_operator < b->m_operator;
        });
        break;
    case kSortByRunIndex:
        std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->m_runIndex < b->m_runIndex; });
        break;
    default:
        return;
    }
}

CVarnoqPaths* CVarnoqObject::AddPathLink(const std::string& path, std::int32_t newestOnly)
{
    auto* link = new CVarnoqPaths(path, newestOnly);
    if (!m_paths)
        m_paths = new CObList;
    m_paths->AddTail(link);
    return link;
}

CVarnoqPaths* CVarnoqObject::GetPathLink(int n) const
{
    if (!m_paths || n < 1)
        return nullptr;
    // Positions count from 1 while FindIndex counts from 0, so n = 1 asks for index 0. A position
    // past the end gives null.
    POSITION pos = m_paths->FindIndex(n - 1);
    return pos ? static_cast<CVarnoqPaths*>(m_paths->GetAt(pos)) : nullptr;
}

bool CVarnoqObject::RemovePathLink(int n)
{
    if (!m_paths || n < 1)
        return false;
    POSITION pos = m_paths->FindIndex(n - 1);
    if (!pos)
        return false;
    // RemoveAt only unlinks the entry, so the link is deleted first, while the position still
    // leads to it. Later links move up: after removing 2 of 3, the old third is number 2.
    delete m_paths->GetAt(pos);
    m_paths->RemoveAt(pos);
    return true;
}

void CVarnoqObject::RemoveAllPathLinks()
{
    FreeList(m_paths);
}

int CVarnoqObject::GetPathCount() const
{
    return m_paths ? m_paths->GetCount() : 0;
}

void CVarnoqObject::SetDateRange(const COleDateTime& from, const COleDateTime& to, bool on)
{
    if (!on) {
        m_dateFilterOn = false;
        m_filterFrom = COleDateTime();
        m_filterTo = COleDateTime();
        return;
    }
    m_filterFrom = from;
    m_filterTo = to;
    // A range given backwards leaves the filter off, so every date passes rather than none.
    m_dateFilterOn = from.m_dt <= to.m_dt;
}

bool CVarnoqObject::IsInDateRange(const COleDateTime& date) const
{
    // Both ends are included, and the comparison covers the time of day as well as the date.
    return !m_dateFilterOn || (m_filterFrom.m_dt <= date.m_dt && date.m_dt <= m_filterTo.m_dt);
}
