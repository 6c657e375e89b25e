// The feature library file "LIBRARY.PDL", byte for byte: one archived object list of
// feature records whose order carries the grouping (a tab-start step, then each entry's
// header step and records, then the next tab). Pure functions on bytes and records; the
// file wrapper is library_store.h.
#pragma once
#include "model/ent_tp.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

/// The records of one entry in order; the first is its header (kind 1024, sub-id 501).
using LibraryRecords = std::vector<std::unique_ptr<ent_tp>>;

/// One tab: its caption and its entries in list order.
struct LibraryTab {
    std::string caption;
    std::vector<LibraryRecords> entries;
};

/// Sub-ids of the library's program steps.
inline constexpr int kTabStartStep = 500;
inline constexpr int kEntryHeaderStep = 501;
inline constexpr int kLinkStartStep = 502;
inline constexpr int kLinkEndStep = 503;

/// Characters a tab caption keeps (the tab control's 79-character buffer).
inline constexpr std::size_t kMaxTabCaption = 78;
/// Characters of the step text field an entry name keeps in the header's text.
inline constexpr std::size_t kMaxEntryText = 79;

/// The sub-id of a program step (kind 1024); -1 for every other record.
[[nodiscard]] int LibraryStepId(const ent_tp& record);
/// The creation time of a header or link step: seconds since 1970-01-01 UTC, stored as
/// the double at byte 248 of the geometry block.
[[nodiscard]] double GetCreationTime(const ent_tp& record);
void SetCreationTime(ent_tp& record, double seconds);
/// The step's text field.
[[nodiscard]] std::string GetStepText(const ent_tp& record);
/// Sets the step text, cut to `maximum` characters.
void SetStepText(ent_tp& record, const std::string& text, std::size_t maximum = kMaxEntryText);

/// A new record as the tab start of the caption (cut to 78 characters).
[[nodiscard]] std::unique_ptr<ent_tp> MakeTabStart(const std::string& caption);
/// A new entry header: text = name cut to 79 characters, label = name, the time.
[[nodiscard]] std::unique_ptr<ent_tp> MakeEntryHeader(const std::string& name, double creationTime);

/// The file's bytes: a tab start per tab, then every record of its entries in order.
/// Throws nothing for records the archive can store.
[[nodiscard]] std::vector<std::uint8_t> WriteLibraryBytes(std::span<const LibraryTab> tabs);

/// The records of the file in order. Throws CArchiveException for a damaged or foreign
/// file: a premature end, an element that is absent or not a feature record, bytes after
/// the list; nothing read stays allocated then.
[[nodiscard]] LibraryRecords ReadLibraryRecords(std::span<const std::uint8_t> bytes);

/// Groups the records into tabs: a 500 step opens a tab, a 501 step an entry of the open
/// tab, other records join the open entry; records before the first tab or the first
/// entry of a tab are dropped.
[[nodiscard]] std::vector<LibraryTab> GroupLibrary(LibraryRecords records);

/// Every record of every entry whose header label equals the name exactly (headers
/// included), in file order.
[[nodiscard]] LibraryRecords SelectLibraryEntry(LibraryRecords records, const std::string& name);

/// 1 when the first header labelled as the link has the link's creation time, -1 when
/// it has another, 0 when no header has that label.
[[nodiscard]] int CompareLinkedRecords(const LibraryRecords& records, const ent_tp& link);

/// A deep copy of an entry's records.
[[nodiscard]] LibraryRecords CopyRecords(const LibraryRecords& records);
