// Deep copies of the owned sub-record lists of a feature record.
#pragma once

class CObList;

/// A new list with a copy of every tolerance item (tol_tp) of the source, in order;
/// null for a null source. Elements of other classes are left out.
[[nodiscard]] CObList* CopyTolList(const CObList* source);

/// A new list with a copy of every SPC tag (spctag_tp) of the source, in order; null
/// for a null source. Elements of other classes are left out.
[[nodiscard]] CObList* CopySpcTagList(const CObList* source);
