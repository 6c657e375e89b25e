#include "varnoq/varnoq_document.h"

#include "statsout/varnoq_data.h"
#include "statsout/varnoq_object.h"
#include "statsout/varnoq_paths.h"

#include <unordered_set>


bool RecordFilter::PassesFixtures(const CVarnoqData& data) const
{
    if (!fixturesOn)
        return true;
    const std::string* fixture[3] = {&data.m_fixture1.str(), &data.m_fixture2.str(), &data.m_fixture3.str()};
    int constraining = 0, matched = 0;
    for (int k = 0; k < 3; ++k) {
        if (fixtures[k] == "ANY" || fixtures[k].empty())
            continue;
        ++constraining;
        if (fixtures[k] == "NONE" ? fixture[k]->empty() : *fixture[k] == fixtures[k])
            ++matched;
    }
    return constraining == 0 || (andComparison ? matched == constraining : matched > 0);
}

CVarnoqDb& VarnoqDocument::EnsureOpen()
{
    if (!m_open) {
        m_open = std::make_unique<CVarnoqDb>();
        m_open->Headers();
    }
    return *m_open;
}

void VarnoqDocument::ReplaceOpen(std::unique_ptr<CVarnoqDb> db)
{
    m_working.reset(); // it shows the records of the database going away
    m_open = std::move(db);
    for (auto& texts : m_fixtureTexts)
        texts.clear();
}

void VarnoqDocument::Free()
{
    m_working.reset();
    m_open.reset();
    for (auto& texts : m_fixtureTexts)
        texts.clear();
}

namespace {
constexpr std::size_t kAheadRecords = 8;

// Collects the distinct fixture texts in the order they first occur. Fixtures mostly repeat
// the measurement before: only a text that differs from the last one is looked up.
class FixtureTextCollector {
public:
    explicit FixtureTextCollector(std::array<std::vector<std::string>, 3>& texts) : m_texts(texts)
    {
        for (auto& list : m_texts)
            list.clear();
    }
    void Add(const CVarnoqData& data)
    {
        Add(0, data.m_fixture1);
        Add(1, data.m_fixture2);
        Add(2, data.m_fixture3);
    }

private:
    void Add(int k, const VarnoqText& fixture)
    {
        if (fixture.empty())
            return;
        const std::string& text = fixture.str();
        if (&text == m_last[k] || (m_last[k] && *m_last[k] == text))
            return;
        m_last[k] = &text;
        if (m_seen[k].insert(text).second)
            m_texts[k].push_back(text);
    }

    std::array<std::vector<std::string>, 3>& m_texts;
    std::array<std::unordered_set<std::string>, 3> m_seen;
    std::array<const std::string*, 3> m_last{};
};
} // namespace

void VarnoqDocument::RebuildWorking()
{
    m_working = std::make_unique<CVarnoqDb>();
    m_working->Headers();
    FixtureTextCollector fixtures(m_fixtureTexts);
    if (!m_open || !m_open->GetHeaders())
        return;
    // The end day counts to its last second: dates are entered without a time of day.
    const COleDateTime from(m_filter.from.GetDayValue());
    const COleDateTime to(m_filter.to.GetDayValue() + 1.0 - 1.0 / 86400.0);
    const CObList& headers = *m_open->GetHeaders();
    for (POSITION pos = headers.GetHeadPosition(); pos;) {
        const auto& header = *static_cast<const CVarnoqObject*>(headers.GetNext(pos));
        auto* copy = new CVarnoqObject;
        copy->Copy(header);
        copy->m_created = header.m_created;
        copy->m_notCaptured = header.m_notCaptured;
        for (int k = 1; k <= header.GetPathCount(); ++k) {
            const CVarnoqPaths* link = header.GetPathLink(k);
            copy->AddPathLink(link->m_path, link->m_newestOnly)->m_lastTaken = link->m_lastTaken;
        }
        copy->SetDateRange(from, to, m_filter.dateOn);
        // The working copy shows the open database's records, it does not copy them: a
        // million values would otherwise be held twice. The same pass gathers the fixture
        // texts, each record being read once.
        const std::size_t count = header.m_data ? header.m_data->size() : 0;
        if (count > 0 && !copy->m_dateFilterOn && !m_filter.fixturesOn) {
            copy->BorrowAll(*header.m_data); // every record passes
            for (std::size_t i = 0; i < count; ++i) {
                if (i + kAheadRecords < count)
                    __builtin_prefetch(&(*header.m_data)[i + kAheadRecords]->m_fixture3);
                fixtures.Add(*(*header.m_data)[i]);
            }
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                // The records lie apart in memory: the fields of one a few on are asked for now.
                if (i + kAheadRecords < count) {
                    const CVarnoqData* ahead = (*header.m_data)[i + kAheadRecords];
                    __builtin_prefetch(&ahead->m_timeStamp);
                    __builtin_prefetch(&ahead->m_fixture3);
                }
                const CVarnoqData* data = (*header.m_data)[i];
                fixtures.Add(*data);
                if (!copy->IsInDateRange(data->m_timeStamp) || !m_filter.PassesFixtures(*data))
                    continue;
                copy->AddBorrowed(data);
                if (copy->m_data->size() == 1) // room for all at once, not doubled step by step
                    copy->m_data->reserve(count);
            }
        }
        m_working->AddHeader(copy);
    }
}
