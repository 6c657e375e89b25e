// The stylus database file: a file that parses writes back, and that writing parses
// again to the same bytes; a refused file leaves the database as it was.
#include "model/stylus_db.h"
#include "probes/stylus_db_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    StylusDb db;
    const std::vector<std::uint8_t> before = StylusDbBytes(db);
    if (!ParseStylusDb(std::span<const std::uint8_t>(data, size), db).Ok()) {
        if (StylusDbBytes(db) != before)
            __builtin_trap(); // a refused file changed the database
        return 0;
    }
    const std::vector<std::uint8_t> written = StylusDbBytes(db);
    StylusDb again;
    if (!ParseStylusDb(written, again).Ok() || StylusDbBytes(again) != written)
        __builtin_trap(); // parse, write, parse, write changed the bytes
    return 0;
}
