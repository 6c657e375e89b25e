// The two databases of Varnoq's window: the open one, loaded from and saved to its file,
// and the working copy the views show (every header and measurement, copied).
#pragma once
#include "statsout/varnoq_db.h"

#include <memory>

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
    /// fields and measurements. Empty when nothing is open.
    void RebuildWorking();
    [[nodiscard]] bool IsModified() const { return m_open && m_open->m_modified; }

private:
    std::unique_ptr<CVarnoqDb> m_open;
    std::unique_ptr<CVarnoqDb> m_working;
};
