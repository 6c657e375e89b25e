// The stylus database file, byte for byte: the archived tip list ("Stylus_tp" objects,
// schema 1), the reference sphere, the master and the active tip numbers. A pure
// reader and writer over bytes; the file wrapper is StylusDbStore.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class StylusDb;

/// The file's bytes for the database: tips in list order, the sphere, the master and the
/// active number (-1 for none).
[[nodiscard]] std::vector<std::uint8_t> StylusDbBytes(const StylusDb& db);

/// Empty on success; otherwise what is wrong and where ("tip 2 at byte 133: ...").
struct StylusDbParseResult {
    std::string error;
    [[nodiscard]] bool Ok() const { return error.empty(); }
};

/// Reads the bytes into `db`. On success the list holds the file's tips (a tip 0 added
/// in front when the file has none), master and active bound by number, the qualify tip
/// kept only when it is not a list tip. On failure `db` is left exactly as it was. Any
/// schema of "Stylus_tp" is read with the one field order; duplicate tip numbers, null or
/// repeated object tags, other classes and bytes after the end are refused. Never throws.
[[nodiscard]] StylusDbParseResult ParseStylusDb(std::span<const std::uint8_t> bytes, StylusDb& db);
