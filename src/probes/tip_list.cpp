/*
 * Rebuilds a list view from the stylus database and finds a row again through the tip number kept
 * as its item data, so a lookup does not depend on the displayed text.
 */
#include "probes/tip_list.h"

#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/text.h"
#include "platform/ui/list_ctrl.h"
#include "probes/stylus_texts.h"

void FillTipList(const StylusDb& db, CListCtrl* list)
{
    if (!list)
        return;
    list->DeleteAllItems();
    LVCOLUMN column;
    // GetColumn fails as long as column 2 is missing, so the columns are added once and survive
    // each refill.
    if (!list->GetColumn(2, &column)) {
        list->InsertColumn(0, "Label", LVCFMT_CENTER, 110);
        list->InsertColumn(1, "Dia.", LVCFMT_CENTER, 90);
        list->InsertColumn(2, "Tip No.", LVCFMT_LEFT, 70);
    }
    // Advances for listed tips only, so skipping tip 0 leaves no gap in the row indices.
    int row = 0;
    for (POSITION pos = db.GetHeadPosition(); pos;) {
        auto* tip = static_cast<Stylus_tp*>(db.GetNext(pos));
        if (tip->m_tipNumber == 0)
            continue;
        const bool active = tip == db.GetCurrentTip() && tip->m_probeType < 10;
        const int image = tip->m_probeType + (active ? 11 : 1);
        list->InsertItem(row, TipLabelText(tip), image);
        list->SetItemData(row, static_cast<DWORD_PTR>(tip->m_tipNumber));
        list->SetItemText(row, 1, TipDiameterText(tip));
        list->SetItemText(row, 2, Format("%d", tip->m_tipNumber));
        ++row;
    }
}

int FindTipRow(const CListCtrl& list, int tipNumber)
{
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (static_cast<int>(list.GetItemData(i)) == tipNumber)
            return i;
    return -1;
}
