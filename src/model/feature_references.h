// Which features a record refers to (a recall its source, a construction its operands, a
// coordinate-system step its datums, a profile print or report cone its feature), and the
// reference counts of a whole program worked out again from them. Editing keeps references
// pointing back to earlier records; a count that went stale in an older file is corrected
// on load.
#pragma once
#include "platform/ob_list.h"

#include <cstdint>
#include <vector>

class ent_tp;

/// The unique ids of the features the record holds a reference on, as the record names
/// them, each once; empty when it names none (it may still refer by position, below).
[[nodiscard]] std::vector<std::uint32_t> ReferencedIds(const ent_tp& record);

/// True when the record names the feature with the id among its references.
[[nodiscard]] bool RefersTo(const ent_tp& record, std::uint32_t id);

/// For a record that names no ids (older files): how many of the last features before it
/// it took a reference on (a distance or angle 2, an orient or align step its count of
/// datums, an origin step 1); 0 otherwise.
[[nodiscard]] int PositionalReferenceCount(const ent_tp& record);

/// The features of the list that the record at `at` holds references on: those it names
/// that are in the list; when it names none that are, the positional rule counted back
/// from `at` over features that are not deleted. A feature named twice is listed once.
[[nodiscard]] std::vector<ent_tp*> ReferencedFeatures(const CObList& list, POSITION at);

/// Sets every record's reference count to the number of records that refer to it, as
/// ReferencedFeatures finds them.
void RecountReferences(CObList& list);
