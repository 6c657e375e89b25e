// The tip list of the select page: label, diameter and number of every tip but tip 0.
#pragma once

class CListCtrl;
class StylusDb;

/// Refills the list view (three columns added on first use); each row's data is its tip
/// number and its image the type's index (type + 11 for the active tip below type 10, else
/// type + 1). Nothing without a view.
void FillTipList(const StylusDb& db, CListCtrl* list);
/// The list row of a tip number, -1 when not listed.
[[nodiscard]] int FindTipRow(const CListCtrl& list, int tipNumber);
