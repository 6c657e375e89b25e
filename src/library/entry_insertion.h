// Putting a library entry into the current part program: copies at an offset in the current
// PCS, one after the other as a pattern, with new unique ids, feature numbers and the
// references between them renewed, PCS steps replayed, and optionally framed as a linked
// block. What needs the main window goes through the small host below.
#pragma once
#include "library/library_file.h"

#include <string>

class FeatureStore;
class IProgramDocument;

/// The steps of an entry that other areas carry out as it goes in: its stylus changes and
/// its coordinate systems. The library's host around it is one.
class ILibraryStepHost {
public:
    virtual ~ILibraryStepHost() = default;
    /// Makes the stylus of that number the active one before its records go in.
    virtual void ActivateStylus(int probeNumber) = 0;
    /// Replays a coordinate-system step (sub-ids 101 to 139) of the entry: the PCS command
    /// builds the system from the features just inserted and records its own step. Shows
    /// nothing; returns why the step could not be made again, empty when it was.
    virtual std::string ReplayPcsStep(const ent_tp& step) = 0;
};

/// What insertion asks of the program around it.
class ILibraryInsertHost : public ILibraryStepHost {
public:
    /// Recovery copy, results list, status line and graphics after the last copy.
    virtual void AfterInsertion() = 0;
};

struct InsertRequest {
    bool update = false;       ///< update mode: at the position, one linked copy
    int insertAfter = 0;       ///< feature number the copies go after; at or past the end appends
    double offset[3] = {};     ///< inches in the current PCS; copy i lies at offset x (i + 1)
    int copies = 1;
    bool linked = false;       ///< framed by link steps 502 and 503 (forced off above one copy)
};

struct InsertResult {
    int added = 0;          ///< records the program gained
    std::string failedStep; ///< the coordinate-system step that could not be made again
    std::string reason;     ///< why; empty when the entry went in
};

/// Inserts the entry (header first) into the store's program. All or nothing: when a
/// coordinate-system step of the entry cannot be made again from the inserted features,
/// the program, its coordinate systems and the id and number counters are put back as
/// they were before the call, and the result names the step and the reason. The entry's
/// PCS steps change the program's coordinate systems through the document.
InsertResult InsertLibraryEntry(const LibraryRecords& entry, const InsertRequest& request, IProgramDocument& document,
                       ILibraryInsertHost& host);
