// Auto update: each header's path links name other database files; their measurements of
// the header of the same name that are newer than the last taken are copied in. Only
// existing local ".VNQ" files are read.
#pragma once
#include <string>
#include <vector>

class CVarnoqDb;

struct AutoUpdateReport {
    int copied = 0;                    ///< measurements copied in
    std::vector<std::string> problems; ///< one line per link that was not read
};

/// Whether a link path may be read: an absolute path of an existing regular file whose
/// name ends in ".VNQ" (any case).
[[nodiscard]] bool IsReadableLink(const std::string& path);

/// Runs the links of every header of `open` (only of the header `name` unless empty).
/// With `all`, every measurement of a linked header is copied; otherwise those later
/// than the link's last-taken stamp, which then moves to the newest one copied.
AutoUpdateReport ExecuteAutoUpdate(CVarnoqDb& open, const std::string& name, bool all);
