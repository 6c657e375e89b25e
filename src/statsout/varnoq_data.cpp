/*
 * Creates, stores, formats and frees single measurements, with care for files that hold very many
 * of them. When a file is opened, the archive makes each record through CreateObject and fills it
 * through Serialize, which shares repeated texts by way of a per-thread memory for each text
 * field. Records live in the record pool, and DeleteAll hands back the texts of a whole batch
 * field by field. The order of fields in Serialize is the file format, so its reading and writing
 * halves must change together.
 */
#include "statsout/varnoq_data.h"

#include "platform/archive.h"
#include "platform/text.h"
#include "statsout/time_stamp_io.h"
#include "statsout/varnoq_prints.h"
#include "statsout/varnoq_record_pool.h"

#include <cmath>

namespace {
// Indexes both the per-thread texts and the releases in DeleteAll. kTextFields is the array size
// and must stay last.
enum TextField { kComment, kOperator, kSerial, kFixture1, kFixture2, kFixture3, kTextFields };

constexpr std::size_t kAheadRecords = 8;

// The six texts are declared one after another, so the first and the last mark both ends of the
// range.
void PrefetchTexts(const CVarnoqData& record)
{
    __builtin_prefetch(&record.m_comment);
    __builtin_prefetch(&record.m_fixture3);
}

} // namespace

// As IMPLEMENT_SERIAL, except that a record made for reading skips the clock: its time
// stamp is read from the file at once, and asking the clock and the time zone took a good
// part of opening a million measurements.
CObject* CVarnoqData::CreateObject()
{
    return new CVarnoqData(ForReading{});
}
// VERSIONABLE_SCHEMA lets the archive pass older records on to Serialize; without it, a schema 0
// record would be refused before Serialize could handle it.
const CRuntimeClass CVarnoqData::classCVarnoqData("CVarnoqData", CVarnoqData::kSchema | VERSIONABLE_SCHEMA,
                                                  CVarnoqData::CreateObject, RUNTIME_CLASS(CObject));
const CRuntimeClass* CVarnoqData::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CVarnoqData);
}

CVarnoqData::CVarnoqData() : m_timeStamp(COleDateTime::GetCurrentTime()) {}

void* CVarnoqData::operator new(std::size_t size)
{
    return varnoqpool::Allocate(size);
}

void CVarnoqData::operator delete(void* record, std::size_t size) noexcept
{
    varnoqpool::Free(record, size);
}

void CVarnoqData::DeleteAll(std::span<CVarnoqData* const> records) noexcept
{
    VarnoqTextRelease texts[kTextFields];
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The records lie apart in memory: the texts of one a few on are asked for now.
        if (i + kAheadRecords < records.size() && records[i + kAheadRecords])
            PrefetchTexts(*records[i + kAheadRecords]);
        // Null entries are allowed and skipped, here as in the look-ahead above.
        CVarnoqData* record = records[i];
        if (!record)
            continue;
        texts[kComment].Release(record->m_comment);
        texts[kOperator].Release(record->m_operator);
        texts[kSerial].Release(record->m_serialNumber);
        texts[kFixture1].Release(record->m_fixture1);
        texts[kFixture2].Release(record->m_fixture2);
        texts[kFixture3].Release(record->m_fixture3);
        // Comes after the releases, because deleting the record ends the life of its text members.
        delete record;
    }
}

void CVarnoqData::Copy(const CVarnoqData& other)
{
    m_notIncluded = other.m_notIncluded;
    m_value = other.m_value;
    m_comment = other.m_comment;
    m_timeStamp = other.m_timeStamp;
    m_operator = other.m_operator;
    m_serialNumber = other.m_serialNumber;
    m_fixture1 = other.m_fixture1;
    m_fixture2 = other.m_fixture2;
    m_fixture3 = other.m_fixture3;
    m_runIndex = other.m_runIndex;
}

namespace {

// The texts of the records read on this thread, by field: a million records then hold one
// copy of their operator's name.
VarnoqTextRepeat* PreviousTexts()
{
    // One set for each thread, so threads that read at the same time need no lock.
    thread_local VarnoqTextRepeat previous[kTextFields];
    return previous;
}

void ReadText(CArchive& ar, VarnoqText& text, VarnoqTextRepeat& previous)
{
    previous.Assign(text, ar.ReadTextView());
}

} // namespace

void CVarnoqData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_notIncluded << m_value << m_comment;
        SerializeTimeStamp(ar, m_timeStamp);
        ar << m_operator << m_serialNumber << m_fixture1 << m_fixture2 << m_fixture3 << m_runIndex;
        return;
    }
    // Asked once and kept, since an MFC archive gives an object's schema only once.
    const unsigned schema = ar.GetObjectSchema();
    if (schema > kSchema)
        ar.Fail(CArchiveException::badSchema,
                Format("measurement schema %u is newer than this program reads (%u)", schema, kSchema));
    VarnoqTextRepeat* previous = PreviousTexts();
    ar >> m_notIncluded >> m_value;
    ReadText(ar, m_comment, previous[kComment]);
    SerializeTimeStamp(ar, m_timeStamp);
    ReadText(ar, m_operator, previous[kOperator]);
    ReadText(ar, m_serialNumber, previous[kSerial]);
    ReadText(ar, m_fixture1, previous[kFixture1]);
    ReadText(ar, m_fixture2, previous[kFixture2]);
    ReadText(ar, m_fixture3, previous[kFixture3]);
    // A schema 0 record keeps run index 0, which IsActive counts as active.
    if (schema >= 1)
        ar >> m_runIndex;
    if (VarnoqReadPrints* prints = VarnoqReadPrints::Active())
        prints->Measurement(*this); // while the record is at hand
}

std::string CVarnoqData::FormatValue(int decimals) const
{
    // Any negative argument selects m_precision, and the result is held within 0 to 15: -1 with
    // precision 5 prints 2.125 as 2.12500, and 20 prints 15 decimals.
    const int places = decimals < 0 ? m_precision : decimals;
    return Format("%.*lf", places < 0 ? 0 : (places > 15 ? 15 : places), m_value);
}

std::string CVarnoqData::FormatTimeStamp() const
{
    return m_timeStamp.Format("%m/%d/%Y, %H:%M:%S");
}

std::string CVarnoqData::GetFixtureText() const
{
    // One filled fixture is enough for the full form, with blanks kept in place.
    if (m_fixture1.empty() && m_fixture2.empty() && m_fixture3.empty())
        return {};
    return "[ " + m_fixture1 + " \\ " + m_fixture2 + " \\ " + m_fixture3 + " ]";
}

bool CVarnoqData::IsSameDay(const COleDateTime& date) const
{
    return m_timeStamp.GetDayOfYear() == date.GetDayOfYear() && m_timeStamp.GetYear() == date.GetYear();
}

// An empty filter acts like "NONE", as it equals only an empty fixture.
static bool FixtureMatches(const std::string& filter, const std::string& fixture)
{
    if (filter == "ANY")
        return true;
    if (filter == "NONE")
        return fixture.empty();
    return filter == fixture;
}

bool CVarnoqData::MatchesFixtures(const std::string& filter1, const std::string& filter2,
                                  const std::string& filter3, bool andMode) const
{
    if (filter1 == "ANY" && filter2 == "ANY" && filter3 == "ANY")
        return true;
    const bool m1 = FixtureMatches(filter1, m_fixture1);
    const bool m2 = FixtureMatches(filter2, m_fixture2);
    const bool m3 = FixtureMatches(filter3, m_fixture3);
    // In or-mode a single "ANY" lets each record through, whatever the other two filters say.
    return andMode ? (m1 && m2 && m3) : (m1 || m2 || m3);
}
