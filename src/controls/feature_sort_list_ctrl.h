// The feature list of the feature selection dialog: a CFullSelListCtrl that sorts by a
// clicked column ("Feat" by kind icon, "Num" numerically, "Description" by text); a second
// click on the same column turns the order round. The sort state is shared by all.
#pragma once
#include "controls/full_sel_list_ctrl.h"

class CFeatureSortListCtrl : public CFullSelListCtrl {
    DECLARE_DYNAMIC(CFeatureSortListCtrl)
    DECLARE_MESSAGE_MAP()

public:
    void OnColumnClick(NMHDR* header, LRESULT* result);
    /// The comparer: sortData is the list; items are found by their item data.
    static int CompareByColumn(LPARAM first, LPARAM second, LPARAM sortData);

    /// The last sorted column and whether it sorts descending (program-wide).
    static int s_lastSortedColumn;
    static bool s_descending;
};
