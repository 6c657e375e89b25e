#include "varnoq/varnoq_document.h"

#include "statsout/varnoq_data.h"
#include "statsout/varnoq_object.h"
#include "statsout/varnoq_paths.h"
#include "varnoq/measurement_list.h"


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
}

void VarnoqDocument::Free()
{
    m_working.reset();
    m_open.reset();
}

void VarnoqDocument::RebuildWorking()
{
    m_working = std::make_unique<CVarnoqDb>();
    m_working->Headers();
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
        // million values would otherwise be held twice.
        for (const CVarnoqData* data : MeasurementsOf(header)) {
            if (!copy->IsInDateRange(data->m_timeStamp) || !m_filter.PassesFixtures(*data))
                continue;
            copy->AddBorrowed(data);
            if (copy->m_data->size() == 1) // room for all at once, not doubled step by step
                copy->m_data->reserve(static_cast<std::size_t>(header.GetCount()));
        }
        m_working->AddHeader(copy);
    }
}
