// The two databases of Varnoq's window: the open one, loaded from and saved to its file,
// and the working copy the views show: per header the measurements that pass the record
// filters (date range, fixtures).
#pragma once
#include "platform/ole_date_time.h"
#include "statsout/varnoq_db.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CVarnoqData;

/// Which measurements the charts use. Fixture filters are "ANY", "NONE" (an empty
/// fixture) or a fixture text; they count only while fixtures are active.
struct RecordFilter {
    bool dateOn = false;
    /// Whole days; the end day is included to its last second.
    COleDateTime from, to;
    bool fixturesOn = false;
    std::array<std::string, 3> fixtures{"ANY", "ANY", "ANY"};
    /// All constraining fixture filters must match; otherwise any one of them.
    bool andComparison = false;

    /// True when the measurement passes the fixture filters. "ANY" constrains nothing,
    /// also in or-mode, so one chosen fixture selects only its own records.
    [[nodiscard]] bool PassesFixtures(const CVarnoqData& data) const;
};

class VarnoqDocument {
public:
    [[nodiscard]] CVarnoqDb* Open() const { return m_open.get(); }
    [[nodiscard]] CVarnoqDb* Working() const { return m_working.get(); }
    /// The open database, created empty (no path) when there is none.
    CVarnoqDb& EnsureOpen();
    /// Puts a loaded database in place of the open one.
    void ReplaceOpen(std::unique_ptr<CVarnoqDb> db);
    /// Frees both databases.
    void Free();
    /// Makes the working copy from the open database: every header with all its stored
    /// fields and links, and the measurements that pass the filter, in stored order (the
    /// open database's records themselves, not copies). Empty when nothing is open. Call
    /// it after every change of the open database's measurements.
    void RebuildWorking();
    [[nodiscard]] bool IsModified() const { return m_open && m_open->m_modified; }
    /// The distinct non-empty texts of fixtures 1 to 3 among all the open database's
    /// measurements, in the order they first occur, as of the last RebuildWorking; none
    /// once the open database is replaced or freed.
    [[nodiscard]] const std::array<std::vector<std::string>, 3>& FixtureTexts() const { return m_fixtureTexts; }

    [[nodiscard]] const RecordFilter& Filter() const { return m_filter; }
    /// Takes effect at the next RebuildWorking.
    void SetFilter(const RecordFilter& filter) { m_filter = filter; }

private:
    std::unique_ptr<CVarnoqDb> m_open;
    std::unique_ptr<CVarnoqDb> m_working;
    RecordFilter m_filter;
    std::array<std::vector<std::string>, 3> m_fixtureTexts;
};
