// The statistics database (".VNQ"): a file that parses stores, and what it stored parses
// again and stores the same bytes; read in pieces it gives the same result. Every failure is
// a result with a text, never a throw.
#include "platform/archive.h"
#include "platform/ob_list.h"
#include "statsout/varnoq_db.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

// Owns the headers a parse hands over.
struct Headers {
    CObList list;
    ~Headers()
    {
        while (!list.IsEmpty())
            DeleteArchivedObject(list.RemoveHead());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Headers first;
    const VarnoqResult result = ParseVarnoqDatabase(std::span<const std::uint8_t>(data, size), first.list);
    {
        // Read in pieces through a small window, as a file is read: the same result.
        std::size_t at = 0;
        CArchive pieces(size, [&](std::uint8_t* buffer, std::size_t want) {
            const std::size_t n = std::min({want, std::size_t{5}, size - at});
            if (n)
                std::memcpy(buffer, data + at, n);
            at += n;
            return n;
        }, 7);
        Headers again;
        const VarnoqResult read = ParseVarnoqDatabase(pieces, again.list);
        if (read.error != result.error || again.list.GetCount() != first.list.GetCount())
            __builtin_trap(); // the window changed what the bytes mean
    }
    if (!result.ok()) {
        if (!first.list.IsEmpty())
            __builtin_trap(); // a failed parse handed over headers
        return 0;
    }
    const std::vector<std::uint8_t> stored = StoreVarnoqDatabase(&first.list);
    Headers second;
    if (!ParseVarnoqDatabase(stored, second.list).ok() || StoreVarnoqDatabase(&second.list) != stored)
        __builtin_trap(); // parse, store, parse, store changed the bytes
    return 0;
}
