/*
 * Brings measurements from linked database files into an open database. ExecuteAutoUpdate walks
 * the headers and their links, has IsReadableLink turn away unsuitable paths, loads each file into
 * a temporary database and appends measurements from the header of the same name. A link's
 * m_lastTaken carries over from one run to the next and decides what a later run takes. A link
 * that fails adds a line to the report and the run goes on.
 */
#include "varnoq/auto_update.h"

#include "platform/text.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "statsout/varnoq_paths.h"
#include "varnoq/measurement_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

bool IsReadableLink(const std::string& path)
{
    namespace fs = std::filesystem;
    // The length test comes first, so front() never meets an empty path and size() - 4 cannot
    // wrap. The shortest path that passes is "/.VNQ".
    if (path.size() < 5 || path.front() != '/')
        return false;
    std::string extension = path.substr(path.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // With an error_code, is_regular_file reports a failed lookup as false instead of throwing.
    std::error_code error;
    return extension == ".VNQ" && fs::is_regular_file(path, error);
}

AutoUpdateReport ExecuteAutoUpdate(CVarnoqDb& open, const std::string& name, bool all)
{
    AutoUpdateReport report;
    const CObList* headers = open.GetHeaders();
    if (!headers)
        return report;
    for (POSITION pos = headers->GetHeadPosition(); pos;) {
        auto* header = static_cast<CVarnoqObject*>(headers->GetNext(pos));
        if (!name.empty() && header->GetName() != name)
            continue;
        for (int n = 1; n <= header->GetPathCount(); ++n) {
            CVarnoqPaths* link = header->GetPathLink(n);
            if (link->m_path.empty())
                continue;
            if (!IsReadableLink(link->m_path)) {
                report.problems.push_back(Format("%s: %s is not an existing .VNQ file", header->GetName().c_str(),
                                                 link->m_path.c_str()));
                continue;
            }
            CVarnoqDb linked;
            // Past the wait the file is read as it stands: a save replaces it whole.
            linked.SetLockWait(BoundedFolderLockWait(kFolderLockWaitLimit));
            const VarnoqResult loaded = linked.Load(link->m_path);
            if (!loaded.ok()) {
                report.problems.push_back(loaded.error);
                continue;
            }
            const CVarnoqObject* source = linked.FindHeader(header->GetName());
            if (!source)
                continue;
            for (const CVarnoqData* each : MeasurementsOf(*source)) {
                const CVarnoqData& data = *each;
                if (all || link->m_lastTaken.m_dt <= 0.0 || data.m_timeStamp.m_dt > link->m_lastTaken.m_dt) {
                    header->AddCopy(data);
                    ++report.copied;
                    // With `all`, older measurements are copied too; this test keeps them from
                    // moving the stamp back.
                    if (data.m_timeStamp.m_dt > link->m_lastTaken.m_dt)
                        link->m_lastTaken = data.m_timeStamp;
                }
            }
        }
    }
    return report;
}
