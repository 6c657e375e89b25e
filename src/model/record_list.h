// Freeing the owned lists of sub-records that hang off a feature record.
#pragma once

class CObList;

/// Deletes every element of the list (each through its own virtual destructor), then
/// the list, and sets *list to null. `kind` names the element type for the reader
/// ('H' hits, 'T' tolerances, 'O' offset records, 'S' SPC tags); it changes nothing.
/// A null `list` or *list is left alone.
void FreeRecordList(CObList** list, char kind);
