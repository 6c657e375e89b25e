// Small operations on the record lists of a program.
#pragma once

class CObject;
class CObList;

/// The n-th element from the head (n > 0, 1 = first) or from the tail (n < 0, -1 = last);
/// null for a null list, n = 0, or |n| beyond the number of elements.
[[nodiscard]] CObject* GetNthObject(const CObList* list, short n);
