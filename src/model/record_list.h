// Freeing the owned lists of sub-records that hang off a feature record.
#pragma once

class CObList;

/// Deletes every element of the list (each through its own virtual destructor), then
/// the list, and sets *list to null. `kind` names the element type for the reader
/// ('H' hits, 'T' tolerances, 'O' offset records, 'S' SPC tags); it changes nothing.
/// A null `list` or *list is left alone.
void FreeRecordList(CObList** list, char kind);

class ent_tp;
struct CObListPosition;
using POSITION = CObListPosition*;

/// Deletes the record in *record with its four lists, attribute bag and motion path,
/// removes the element at `pos` from `list` when both are given, and sets *record to null.
/// Nothing happens when *record is null. Never fails.
void DeleteFeatureRecord(CObList* list, ent_tp** record, POSITION pos);

/// Deletes every record of an owned feature list with all it owns (empty entries are
/// dropped), then the list, and sets *list to null. A null list is left alone.
void DeleteFeatureList(CObList** list);
